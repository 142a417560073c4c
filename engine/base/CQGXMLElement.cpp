/*
 * Parses NUL-terminated XML text into a tree of reference-counted nodes and reads that tree
 * through handles. Run starts ParseContent at depth 0; for a child it calls ParseElement, which
 * reads attributes with ParseTag, goes back into ParseContent for the contents and has Finish pack
 * that depth's scratch Frame into a node. These methods share the read position, the recorded
 * error and the pending end tag, so each goes on where the last token ended. A handle holds one
 * count on its node and a parent one on each child, so a kept handle keeps its subtree alive, but
 * not its parent.
 */
#include "engine/base/CQGXMLElement.h"

#include <cstdlib>
#include <cstring>
#include <deque>
#include <new>
#include <vector>

// One element as it lies in memory: the record, its arrays and all its strings share one
// allocation, sized exactly when the element is complete.
struct CQGXMLAttribute {
    const char* name;
    const char* value; // null for an attribute written without "="
};

struct CQGXMLClearSection {
    const char* content;
    // Both markers point into the constant marker table, not into the node's own block.
    const char* openingMarker;
    const char* closingMarker;
};

struct CQGXMLNodeData {
    const char* name; // null for the document root
    CQGXMLNodeData** children;
    const char** texts;
    CQGXMLClearSection* clearSections;
    CQGXMLAttribute* attributes;
    CQGXMLNodeData* parent; // not counted
    int32_t childCount;
    int32_t textCount;
    int32_t clearSectionCount;
    int32_t attributeCount;
    // Counts the handles on this node plus one for its parent. It is a plain integer, so handles
    // into one tree must not be copied or dropped on two threads at once.
    int32_t refCount;
    bool declaration;
};

namespace {

struct ClearMarker {
    const char* opening;
    const char* closing;
    // The lengths leave out the final NUL and must be kept in step with the marker texts.
    size_t openingLength;
    size_t closingLength;
};

// Tried in this order; the opening marker ignoring case, the closing one exactly.
constexpr ClearMarker kClearMarkers[] = {
    {"<![CDATA[", "]]>", 9, 3},
    {"<PRE>", "</PRE>", 5, 6},
    {"<Script>", "</Script>", 8, 9},
    {"<!--", "-->", 4, 3},
    {"<!DOCTYPE", ">", 9, 1},
};

inline bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

inline char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

// True when text begins with prefix, ignoring ASCII case.
bool StartsWithNoCase(const char* text, const char* prefix, size_t length)
{
    // A NUL in text differs from the prefix's byte and ends the loop, so a short input is not read
    // past its end.
    for (size_t i = 0; i < length; ++i)
        if (LowerAscii(text[i]) != LowerAscii(prefix[i]))
            return false;
    return true;
}

bool EqualsNoCase(const char* a, const char* b)
{
    // Folding changes only the case bit, so a difference in any other bit settles it at once
    // (most names of a lookup differ in their first byte).
    if (((*a ^ *b) & ~0x20) != 0)
        return false;
    for (;; ++a, ++b) {
        if (LowerAscii(*a) != LowerAscii(*b))
            return false;
        if (*a == '\0')
            return true;
    }
}

void Retain(CQGXMLNodeData* node)
{
    if (node != nullptr)
        ++node->refCount;
}

void Release(CQGXMLNodeData* node)
{
    if (node == nullptr || --node->refCount > 0)
        return;
    for (int32_t i = 0; i < node->childCount; ++i) {
        // A handle may keep the child longer than this node, and its parent pointer would then
        // lead into freed memory.
        node->children[i]->parent = nullptr;
        Release(node->children[i]);
    }
    std::free(node);
}

enum class TokenKind {
    End,
    Clear,
    Quoted,
    ShortClose, // "/>"
    EndTag,     // "</"
    Declaration, // "<?"
    Tag,        // "<"
    Equals,
    Close,      // ">"
    Text,
};

// Points into the input text and copies nothing, so a token is usable as long as that text is.
struct Token {
    TokenKind kind;
    const char* begin;
    const char* end; // one past the token (a quoted token includes both quotes)
    // Index into kClearMarkers for a Clear token, -1 for the other kinds.
    int clearIndex;
};

// Scratch of one open element; kept per depth and reused between elements.
struct Frame {
    std::vector<CQGXMLNodeData*> children;
    // Offsets into chars, not pointers, because chars may move as it grows. Finish turns them into
    // addresses once the block exists.
    std::vector<uint32_t> texts;
    std::vector<std::pair<uint32_t, int>> clears;    // content offset, marker index
    // The wider signed type leaves room for -1 beside every 32-bit offset.
    std::vector<std::pair<uint32_t, int64_t>> attrs; // name offset, value offset or -1
    std::vector<char> chars;                          // NUL-terminated strings

    // Drops the child pointers without releasing them: by then the finished node owns those
    // counts. The vectors keep their capacity for the next element at this depth.
    void Clear()
    {
        children.clear();
        texts.clear();
        clears.clear();
        attrs.clear();
        chars.clear();
    }

    // Returns where the string begins. Adding "ab" to an empty buffer gives 0 and takes three
    // bytes with the NUL, so the next string begins at 3.
    uint32_t AddString(const char* begin, const char* end)
    {
        uint32_t offset = static_cast<uint32_t>(chars.size());
        chars.insert(chars.end(), begin, end);
        chars.push_back('\0');
        return offset;
    }
};

} // namespace

// How the attribute part of a tag ended.
enum class TagEnd {
    Content,     // ">": the content follows
    ShortClosed, // "/>"
    Error,
};

// How an element's parse ended.
enum class ElementEnd {
    Closed,     // its end tag or "/>"
    Unclosed,   // an end tag of another element remains to be matched above
    EndOfData,  // the data ended; the whole parse stops
    Error,      // the whole parse stops with the recorded error
};

class CQGXMLParser {
public:
    explicit CQGXMLParser(const char* text) : m_start(text), m_pos(text) {}

    CQGXMLElement Run(CQGXMLParseResult* result);

private:
    Token NextToken();
    Token TextToken(const char* begin, const char* from);
    ElementEnd ParseElement(int depth, const Token& name, bool declaration);
    TagEnd ParseTag(int depth, bool declaration);
    ElementEnd ParseContent(int depth, const char* name, size_t nameLength, bool declaration, bool hasParent);
    bool StoreText(Frame& frame, const char* begin, const char* end, bool decode);
    bool Decode(Frame& frame, const char* begin, const char* end);
    bool EndTagMatches(const char* name, size_t length) const;
    CQGXMLNodeData* Finish(int depth, const char* nameBegin, const char* nameEnd, bool declaration);
    void Fail(int32_t code, const char* at);
    void RecordUnclosed(const char* at);
    Frame& FrameAt(int depth);

    // Kept unchanged so that Run can work out the line and column of an error.
    const char* m_start;
    const char* m_pos;
    int32_t m_error = 0;
    const char* m_errorPos = nullptr;
    // The name of the end tag that an inner element could not match, waiting for an outer one,
    // and where that end tag began.
    const char* m_pendingEndTag = nullptr;
    const char* m_pendingEndTagStart = nullptr;
    std::deque<Frame> m_frames; // by depth; a deque keeps references stable as it grows
    // The element completed by the last ParseElement.
    CQGXMLNodeData* m_finished = nullptr;
};

Frame& CQGXMLParser::FrameAt(int depth)
{
    while (static_cast<size_t>(depth) >= m_frames.size())
        m_frames.emplace_back();
    return m_frames[depth];
}

// Replaces an earlier record, so an error that stops the parse takes the place of an unclosed
// element noted before it.
void CQGXMLParser::Fail(int32_t code, const char* at)
{
    m_error = code;
    m_errorPos = at;
}

// Keeps whatever is already recorded, so with several unclosed elements the first one found gives
// the position.
void CQGXMLParser::RecordUnclosed(const char* at)
{
    if (m_error == 0) {
        m_error = XMLPARSE_UNCLOSED_ELEMENT;
        m_errorPos = at;
    }
}

// Reads on to white space or markup. A slash ends the text just before ">", so "a/b" stays one
// token, while "a/>" gives "a" and then a ShortClose. White space that ends the token is consumed;
// a markup character is left for the next call.
Token CQGXMLParser::TextToken(const char* begin, const char* from)
{
    const char* p = from;
    for (;;) {
        char c = *p;
        if (c == '\0' || c == '<' || c == '>' || c == '=' || (c == '/' && p[1] == '>'))
            break;
        if (IsSpace(c)) {
            m_pos = p + 1;
            return {TokenKind::Text, begin, p, -1};
        }
        ++p;
    }
    m_pos = p;
    return {TokenKind::Text, begin, p, -1};
}

Token CQGXMLParser::NextToken()
{
    const char* p = m_pos;
    while (IsSpace(*p))
        ++p;
    char c = *p;
    if (c == '\0') {
        m_pos = p;
        return {TokenKind::End, p, p, -1};
    }
    if (c == '<') {
        // Tried before the other "<" forms. "<PRE>" is therefore a raw section in either case,
        // while "<PRE a='1'>" does not match the marker, which includes the ">", and is read as an
        // ordinary element.
        for (int i = 0; i < static_cast<int>(std::size(kClearMarkers)); ++i) {
            const ClearMarker& m = kClearMarkers[i];
            if (StartsWithNoCase(p, m.opening, m.openingLength)) {
                m_pos = p + m.openingLength;
                return {TokenKind::Clear, p, m_pos, i};
            }
        }
        if (p[1] == '/') {
            m_pos = p + 2;
            return {TokenKind::EndTag, p, m_pos, -1};
        }
        if (p[1] == '?') {
            m_pos = p + 2;
            return {TokenKind::Declaration, p, m_pos, -1};
        }
        m_pos = p + 1;
        return {TokenKind::Tag, p, m_pos, -1};
    }
    if (c == '"' || c == '\'') {
        // A "<" before the closing quote means that the quote was not closed, so the search cannot
        // run on into the following markup.
        const char* q = p + 1;
        while (*q != c && *q != '\0' && *q != '<')
            ++q;
        if (*q == c) {
            m_pos = q + 1;
            return {TokenKind::Quoted, p, m_pos, -1};
        }
        // Not a quoted token: the quote begins a text token.
        return TextToken(p, p + 1);
    }
    if (c == '/' && p[1] == '>') {
        m_pos = p + 2;
        return {TokenKind::ShortClose, p, m_pos, -1};
    }
    if (c == '=') {
        m_pos = p + 1;
        return {TokenKind::Equals, p, m_pos, -1};
    }
    if (c == '>') {
        m_pos = p + 1;
        return {TokenKind::Close, p, m_pos, -1};
    }
    // The first character is taken without a check, so a lone "/" becomes text and the position
    // moves forward.
    return TextToken(p, p + 1);
}

// Appends [begin, end) to the frame's characters with its entities replaced, then a NUL. On a bad
// entity the buffer is cut back to its old size, the error points at the "&" and false comes back.
bool CQGXMLParser::Decode(Frame& frame, const char* begin, const char* end)
{
    std::vector<char>& out = frame.chars;
    const size_t mark = out.size();
    const char* p = begin;
    while (p < end) {
        const char* amp = static_cast<const char*>(std::memchr(p, '&', end - p));
        if (amp == nullptr) {
            out.insert(out.end(), p, end);
            break;
        }
        out.insert(out.end(), p, amp);
        p = amp + 1;
        if (p < end && *p == '#') {
            ++p;
            uint32_t base = 10;
            if (p < end && (*p == 'x' || *p == 'X')) {
                base = 16;
                ++p;
            }
            uint32_t value = 0; // wraps; only the lowest 8 bits are kept
            for (;;) {
                // An entity has to end within the given range; a ";" further on in the input does
                // not count.
                if (p >= end) {
                    out.resize(mark);
                    Fail(XMLPARSE_BAD_ENTITY, amp);
                    return false;
                }
                char c = *p;
                if (c == ';')
                    break;
                uint32_t digit;
                if (c >= '0' && c <= '9')
                    digit = static_cast<uint32_t>(c - '0');
                else if (base == 16 && c >= 'a' && c <= 'f')
                    digit = static_cast<uint32_t>(c - 'a' + 10);
                else if (base == 16 && c >= 'A' && c <= 'F')
                    digit = static_cast<uint32_t>(c - 'A' + 10);
                else {
                    out.resize(mark);
                    Fail(XMLPARSE_BAD_ENTITY, amp);
                    return false;
                }
                // For "&#65;" this gives 6, then 6 * 10 + 5 = 65, stored as "A". "&#x141;" gives
                // 321, of which the low 8 bits, 65, remain.
                value = value * base + digit;
                ++p;
            }
            ++p; // the ";"
            out.push_back(static_cast<char>(value & 0xFF));
            continue;
        }
        static constexpr struct {
            const char* text;
            size_t length;
            char value;
        } kNamed[] = {{"amp;", 4, '&'}, {"lt;", 3, '<'}, {"gt;", 3, '>'}, {"quot;", 5, '"'}, {"apos;", 5, '\''}};
        bool matched = false;
        for (const auto& e : kNamed) {
            // The length check comes first so that the compare stays inside the range. Output is
            // not scanned again: "&amp;lt;" becomes "&lt;" and not "<".
            if (static_cast<size_t>(end - p) >= e.length && StartsWithNoCase(p, e.text, e.length)) {
                out.push_back(e.value);
                p += e.length;
                matched = true;
                break;
            }
        }
        if (!matched) {
            out.resize(mark);
            Fail(XMLPARSE_BAD_ENTITY, amp);
            return false;
        }
    }
    out.push_back('\0');
    return true;
}

// Stores a pending text run [begin, end) with its trailing white space removed.
bool CQGXMLParser::StoreText(Frame& frame, const char* begin, const char* end, bool decode)
{
    while (end > begin && IsSpace(end[-1]))
        --end;
    // Taken before anything is appended, as the new string will start here. It is entered in texts
    // only once decoding has succeeded.
    uint32_t offset = static_cast<uint32_t>(frame.chars.size());
    if (decode) {
        if (!Decode(frame, begin, end))
            return false;
    } else {
        frame.AddString(begin, end);
    }
    frame.texts.push_back(offset);
    return true;
}

// Whether the remembered end tag's name closes an element of this name: equal ignoring case,
// and the byte after the matched name ends a name.
bool CQGXMLParser::EndTagMatches(const char* name, size_t length) const
{
    // The document level has no name, so no end tag can close it.
    if (name == nullptr || m_pendingEndTag == nullptr)
        return false;
    // The compare stops at the first difference, so it never passes the input's final NUL.
    for (size_t i = 0; i < length; ++i)
        if (LowerAscii(m_pendingEndTag[i]) != LowerAscii(name[i]))
            return false;
    // Without this check "</abc>" would close an element named "ab", whose two letters match.
    char after = m_pendingEndTag[length];
    return IsSpace(after) || after == '/' || after == '<' || after == '=' || after == '>';
}

// Packs the frame of this depth into one block: the record, the four arrays, then the strings with
// the element's name last. The sizes are summed first, which is why each part's offset is noted on
// the way.
CQGXMLNodeData* CQGXMLParser::Finish(int depth, const char* nameBegin, const char* nameEnd, bool declaration)
{
    Frame& f = FrameAt(depth);
    // Includes the NUL; 0 for the document root, which has no name and keeps the null pointer from
    // the zeroed record.
    const size_t nameLength = nameBegin ? static_cast<size_t>(nameEnd - nameBegin) + 1 : 0;
    size_t size = sizeof(CQGXMLNodeData);
    const size_t childrenAt = size;
    size += f.children.size() * sizeof(CQGXMLNodeData*);
    const size_t textsAt = size;
    size += f.texts.size() * sizeof(const char*);
    const size_t clearsAt = size;
    size += f.clears.size() * sizeof(CQGXMLClearSection);
    const size_t attrsAt = size;
    size += f.attrs.size() * sizeof(CQGXMLAttribute);
    // The strings come last because they need no alignment; placed earlier, they could leave the
    // pointer arrays misaligned.
    const size_t charsAt = size;
    size += f.chars.size() + nameLength;

    char* block = static_cast<char*>(std::malloc(size));
    if (block == nullptr)
        throw std::bad_alloc();
    auto* node = new (block) CQGXMLNodeData{};
    char* chars = block + charsAt;
    if (!f.chars.empty())
        std::memcpy(chars, f.chars.data(), f.chars.size());
    if (nameBegin != nullptr) {
        char* name = chars + f.chars.size();
        std::memcpy(name, nameBegin, nameLength - 1);
        name[nameLength - 1] = '\0';
        node->name = name;
    }
    node->childCount = static_cast<int32_t>(f.children.size());
    node->children = reinterpret_cast<CQGXMLNodeData**>(block + childrenAt);
    for (size_t i = 0; i < f.children.size(); ++i) {
        // The child's count moves from the frame to this node, so no Retain is needed.
        node->children[i] = f.children[i];
        f.children[i]->parent = node;
    }
    node->textCount = static_cast<int32_t>(f.texts.size());
    node->texts = reinterpret_cast<const char**>(block + textsAt);
    for (size_t i = 0; i < f.texts.size(); ++i)
        node->texts[i] = chars + f.texts[i];
    node->clearSectionCount = static_cast<int32_t>(f.clears.size());
    node->clearSections = reinterpret_cast<CQGXMLClearSection*>(block + clearsAt);
    for (size_t i = 0; i < f.clears.size(); ++i) {
        const ClearMarker& m = kClearMarkers[f.clears[i].second];
        node->clearSections[i] = {chars + f.clears[i].first, m.opening, m.closing};
    }
    node->attributeCount = static_cast<int32_t>(f.attrs.size());
    node->attributes = reinterpret_cast<CQGXMLAttribute*>(block + attrsAt);
    for (size_t i = 0; i < f.attrs.size(); ++i) {
        const auto& a = f.attrs[i];
        node->attributes[i] = {chars + a.first, a.second < 0 ? nullptr : chars + a.second};
    }
    // This single count goes to the caller, who passes it to a parent's frame or to a handle.
    node->refCount = 1;
    node->declaration = declaration;
    // The next element at this depth uses the same frame and must find it empty.
    f.Clear();
    return node;
}

// Reads the attributes of an element just opened, up to its ">" or "/>".
TagEnd CQGXMLParser::ParseTag(int depth, bool declaration)
{
    Frame& f = FrameAt(depth);
    // What the next token is expected to be. For a="1" b> the steps are Name, Equals, Value and
    // Name again, then b waits in Equals until ">" shows that it has no value.
    enum class Sub { Name, Equals, Value } sub = Sub::Name;
    const char* nameBegin = nullptr;
    const char* nameEnd = nullptr;

    // An attribute written without "="; at the tag's end a declaration's final "?" goes first.
    auto storeValueless = [&](bool atTagEnd) {
        const char* e = nameEnd;
        if (atTagEnd && declaration) {
            // In <?xml version="1.0"?> the last "?" arrives as a text token of its own. Taking it
            // off leaves an empty name, so no attribute is stored.
            if (e > nameBegin && e[-1] == '?')
                --e;
            if (e == nameBegin)
                return;
        }
        f.attrs.push_back({f.AddString(nameBegin, e), -1});
    };

    for (;;) {
        Token t = NextToken();
        switch (sub) {
        case Sub::Name:
            if (t.kind == TokenKind::Text) {
                nameBegin = t.begin;
                nameEnd = t.end;
                sub = Sub::Equals;
            } else if (t.kind == TokenKind::Close) {
                return TagEnd::Content;
            } else if (t.kind == TokenKind::ShortClose) {
                return TagEnd::ShortClosed;
            } else {
                Fail(XMLPARSE_UNEXPECTED_TOKEN, t.begin);
                return TagEnd::Error;
            }
            break;
        case Sub::Equals:
            // A second name in place of "=" completes the previous attribute without a value and
            // starts a new one.
            if (t.kind == TokenKind::Text) {
                storeValueless(false);
                nameBegin = t.begin;
                nameEnd = t.end;
            } else if (t.kind == TokenKind::Equals) {
                sub = Sub::Value;
            } else if (t.kind == TokenKind::Close || t.kind == TokenKind::ShortClose) {
                storeValueless(true);
                return t.kind == TokenKind::Close ? TagEnd::Content : TagEnd::ShortClosed;
            } else {
                Fail(XMLPARSE_UNEXPECTED_TOKEN, t.begin);
                return TagEnd::Error;
            }
            break;
        case Sub::Value: {
            if (t.kind != TokenKind::Text && t.kind != TokenKind::Quoted) {
                Fail(XMLPARSE_UNEXPECTED_TOKEN, t.begin);
                return TagEnd::Error;
            }
            const char* vb = t.begin;
            const char* ve = t.end;
            if (t.kind == TokenKind::Quoted) {
                ++vb;
                --ve;
            }
            // Covers an unquoted last value: in <?xml version=1?> the token is "1?" and the value
            // becomes "1".
            if (declaration && ve > vb && ve[-1] == '?')
                --ve;
            uint32_t nameOffset = f.AddString(nameBegin, nameEnd);
            // Decode appends the value right behind the name, so the current size is the value's
            // offset.
            uint32_t valueOffset = static_cast<uint32_t>(f.chars.size());
            if (!Decode(f, vb, ve))
                return TagEnd::Error;
            f.attrs.push_back({nameOffset, valueOffset});
            sub = Sub::Name;
            break;
        }
        }
    }
}

// Starts after the name token has been read. The node is left in m_finished with one count, which
// the caller must take over before the next ParseElement overwrites the field.
ElementEnd CQGXMLParser::ParseElement(int depth, const Token& name, bool declaration)
{
    FrameAt(depth);
    ElementEnd end;
    switch (ParseTag(depth, declaration)) {
    case TagEnd::Error:
        end = ElementEnd::Error;
        break;
    case TagEnd::ShortClosed:
        end = ElementEnd::Closed;
        break;
    default:
        end = ParseContent(depth, name.begin, static_cast<size_t>(name.end - name.begin), declaration, true);
        break;
    }
    // Built as far as it got, also on errors, so that the tree owns everything made.
    m_finished = Finish(depth, name.begin, name.end, declaration);
    return end;
}

// Reads texts, sections and children until this element ends. The result tells the caller whether
// to read on, to try the pending end tag on its own name, or to stop.
ElementEnd CQGXMLParser::ParseContent(int depth, const char* name, size_t nameLength, bool declaration,
                                      bool hasParent)
{
    const char* run = nullptr; // the pending text run
    for (;;) {
        // Only markup starts with "<" (or is the final NUL), so everything up to the next "<"
        // belongs to the pending text run.
        const char* p = m_pos;
        // Leading white space is skipped before a run begins and StoreText trims the end, so "  a
        // b  <c>" gives the text "a b". White space alone makes no text.
        while (IsSpace(*p))
            ++p;
        if (*p != '<' && *p != '\0') {
            if (run == nullptr)
                run = p;
            while (*p != '<' && *p != '\0')
                ++p;
        }
        m_pos = p;
        Token t = NextToken();
        switch (t.kind) {
        case TokenKind::End:
            // A declaration and the document level have no end tag to wait for, so the end of the
            // data is no error for them.
            if (!declaration && hasParent)
                RecordUnclosed(t.begin);
            return ElementEnd::EndOfData;
        case TokenKind::Tag:
        case TokenKind::Declaration: {
            if (run != nullptr && !StoreText(FrameAt(depth), run, t.begin, true))
                return ElementEnd::Error;
            run = nullptr;
            Token childName = NextToken();
            if (childName.kind != TokenKind::Text) {
                Fail(XMLPARSE_MISSING_TAG_NAME, childName.begin);
                return ElementEnd::Error;
            }
            // Checked before going deeper, as each level is a nested call here and again in
            // Release.
            if (depth + 1 > kMaxXMLDepth) {
                Fail(XMLPARSE_TOO_DEEP, t.begin);
                return ElementEnd::Error;
            }
            ElementEnd childEnd = ParseElement(depth + 1, childName, t.kind == TokenKind::Declaration);
            // Taken over before the result is looked at, so that a partly built child also has an
            // owner and is freed with the tree.
            FrameAt(depth).children.push_back(m_finished);
            if (childEnd == ElementEnd::Error || childEnd == ElementEnd::EndOfData)
                return childEnd;
            if (childEnd == ElementEnd::Unclosed) {
                // In <a><b></a> the end tag does not fit b, so b ends as Unclosed and its parent
                // tries the same tag here. It fits a, which counts as closed, and parsing goes on
                // behind it.
                if (EndTagMatches(name, nameLength)) {
                    m_pendingEndTag = nullptr;
                    return ElementEnd::Closed;
                }
                return ElementEnd::Unclosed;
            }
            break;
        }
        case TokenKind::EndTag: {
            if (run != nullptr && !StoreText(FrameAt(depth), run, t.begin, true))
                return ElementEnd::Error;
            run = nullptr;
            Token endName = NextToken();
            // When no name follows "</", no further token is read and the test below fails on the
            // one already in hand.
            Token close = endName.kind == TokenKind::Text ? NextToken() : endName;
            if (endName.kind != TokenKind::Text || close.kind != TokenKind::Close) {
                Fail(XMLPARSE_BAD_END_TAG, t.begin);
                return ElementEnd::Error;
            }
            m_pendingEndTag = endName.begin;
            m_pendingEndTagStart = t.begin;
            if (EndTagMatches(name, nameLength)) {
                m_pendingEndTag = nullptr;
                return ElementEnd::Closed;
            }
            // Noted but not fatal: an outer element may still match the tag, and Run then keeps
            // the tree together with this error.
            RecordUnclosed(t.begin);
            return ElementEnd::Unclosed;
        }
        case TokenKind::Clear: {
            Frame& f = FrameAt(depth);
            // Passing false leaves entities in this text as they are written, unlike text that
            // stands before a tag.
            if (run != nullptr)
                StoreText(f, run, t.begin, false);
            run = nullptr;
            const ClearMarker& m = kClearMarkers[t.clearIndex];
            // The first closing marker ends the section, so sections do not nest. Everything up to
            // it is stored raw, white space included: "<!-- a -->" gives " a ".
            const char* close = std::strstr(m_pos, m.closing);
            if (close == nullptr) {
                Fail(XMLPARSE_UNCLOSED_SECTION, t.begin);
                return ElementEnd::Error;
            }
            f.clears.push_back({f.AddString(m_pos, close), t.clearIndex});
            m_pos = close + m.closingLength;
            break;
        }
        default:
            // Not reached: every other token lies inside the pending text run.
            break;
        }
    }
}

CQGXMLElement CQGXMLParser::Run(CQGXMLParseResult* result)
{
    FrameAt(0);
    ElementEnd end = ParseContent(0, nullptr, 0, false, false);
    // No level matched the tag, as in "<a></b>". This replaces the unclosed-element record and,
    // unlike that one, costs the caller the tree.
    if (end == ElementEnd::Unclosed)
        Fail(XMLPARSE_STRAY_END_TAG, m_pendingEndTagStart);
    CQGXMLNodeData* root = Finish(0, nullptr, nullptr, false);
    CQGXMLNodeData* top = root;
    // A document that holds a single node and nothing else is returned as that node. With a
    // comment or second element beside it, the nameless document root is returned instead.
    if (root->childCount == 1 && root->textCount == 0 && root->clearSectionCount == 0 && root->attributeCount == 0) {
        top = root->children[0];
        // Retained first, because releasing the root also drops its count on the child and would
        // free it. Afterwards the child has one count and no parent.
        Retain(top);
        Release(root);
    }
    // An unclosed element is the one error that leaves a usable tree; the others give an empty
    // handle.
    if (m_error != XMLPARSE_NONE && m_error != XMLPARSE_UNCLOSED_ELEMENT) {
        Release(top);
        top = nullptr;
    }
    if (result != nullptr) {
        *result = CQGXMLParseResult{};
        result->error = m_error;
        if (m_error != XMLPARSE_NONE && m_errorPos != nullptr) {
            int32_t line = 1;
            const char* lineStart = m_start;
            for (const char* p = m_start; p < m_errorPos; ++p) {
                if (*p == '\n') {
                    ++line;
                    lineStart = p + 1;
                }
            }
            result->line = line;
            result->column = static_cast<int32_t>(m_errorPos - lineStart) + 1;
        }
    }
    return CQGXMLElement(top);
}

CQGXMLElement CQGXMLElement::ParseDocument(const char* text, CQGXMLParseResult* result)
{
    if (text == nullptr) {
        if (result != nullptr)
            *result = CQGXMLParseResult{XMLPARSE_NO_DOCUMENT, 0, 0};
        return CQGXMLElement();
    }
    // The parser lives for this call alone. The nodes copy what they need, so the caller may free
    // text as soon as the tree is returned.
    CQGXMLParser parser(text);
    return parser.Run(result);
}

CQGXMLElement::CQGXMLElement(const CQGXMLElement& other) : m_node(other.m_node)
{
    Retain(m_node);
}

// Takes the count over from other, which becomes an empty handle; on that, counts read as 0 and
// names as null.
CQGXMLElement::CQGXMLElement(CQGXMLElement&& other) noexcept : m_node(other.m_node)
{
    other.m_node = nullptr;
}

CQGXMLElement& CQGXMLElement::operator=(const CQGXMLElement& other)
{
    Assign(other);
    return *this;
}

CQGXMLElement& CQGXMLElement::operator=(CQGXMLElement&& other) noexcept
{
    // Without this test, moving a handle onto itself would release its node and then lose the
    // pointer.
    if (this != &other) {
        Release(m_node);
        m_node = other.m_node;
        other.m_node = nullptr;
    }
    return *this;
}

CQGXMLElement::~CQGXMLElement()
{
    Release(m_node);
}

void CQGXMLElement::Assign(const CQGXMLElement& other)
{
    if (this == &other)
        return;
    // Retain first: the old node may be the only thing keeping the new one alive.
    Retain(other.m_node);
    Release(m_node);
    m_node = other.m_node;
}

// The pointer lies in the node's block and stays valid while a handle keeps that node alive. Null
// for an empty handle and for the document root.
const char* CQGXMLElement::GetName() const
{
    return m_node ? m_node->name : nullptr;
}

int CQGXMLElement::GetChildCount() const
{
    return m_node ? m_node->childCount : 0;
}

CQGXMLElement CQGXMLElement::GetChild(int index) const
{
    if (m_node == nullptr || index < 0 || index >= m_node->childCount)
        return CQGXMLElement();
    CQGXMLNodeData* child = m_node->children[index];
    // The new handle takes over a count without adding one, so it has to be added here.
    Retain(child);
    return CQGXMLElement(child);
}

int CQGXMLElement::GetTextCount() const
{
    return m_node ? m_node->textCount : 0;
}

const char* CQGXMLElement::GetText(int index) const
{
    // An index out of range gives an empty string and not null, so the result can be used without
    // a check.
    if (m_node == nullptr || index < 0 || index >= m_node->textCount)
        return "";
    return m_node->texts[index];
}

// Null means either that the attribute is absent or that it was written without "="; HasAttribute
// tells the two apart. Of several attributes with the same name, the first one written counts.
const char* CQGXMLElement::GetAttribute(const char* name) const
{
    if (m_node == nullptr || name == nullptr)
        return nullptr;
    // Readers ask for many names that are absent, each a walk over every attribute.
    const CQGXMLAttribute* const attributes = m_node->attributes;
    const int32_t count = m_node->attributeCount;
    for (int32_t i = 0; i < count; ++i)
        if (EqualsNoCase(attributes[i].name, name))
            return attributes[i].value;
    return nullptr;
}

bool CQGXMLElement::HasAttribute(const char* name) const
{
    if (m_node == nullptr || name == nullptr)
        return false;
    for (int32_t i = 0; i < m_node->attributeCount; ++i)
        if (EqualsNoCase(m_node->attributes[i].name, name))
            return true;
    return false;
}

bool CQGXMLElement::IsDeclaration() const
{
    return m_node != nullptr && m_node->declaration;
}
