#pragma once
// The engine's own lenient DOM reader for content XML, and the handle through which loaders walk
// a parsed tree. The reader works on single bytes (byte 0 ends the document), compares names
// ignoring case and checks well-formedness only as far as the content needs.
#include <cstdint>

// Error codes of a parse. Codes 0 and 1 return the tree; every other code returns the empty handle.
enum CQGXMLError : int32_t {
    XMLPARSE_NONE = 0,
    XMLPARSE_UNCLOSED_ELEMENT = 1,  // an end tag named another element, or the data ended inside one
    XMLPARSE_MISSING_TAG_NAME = 4,  // "<" or "<?" not followed by a name
    XMLPARSE_BAD_END_TAG = 5,       // "</" not followed by a name and ">"
    XMLPARSE_STRAY_END_TAG = 7,     // an end tag that closes no open element
    XMLPARSE_UNCLOSED_SECTION = 8,  // the closing marker of a clear section is missing
    XMLPARSE_UNEXPECTED_TOKEN = 9,  // an unexpected token inside a tag
    XMLPARSE_NO_DOCUMENT = 11,      // null text
    XMLPARSE_BAD_ENTITY = 14,       // a bad or unknown entity
    XMLPARSE_TOO_DEEP = 16,         // elements nested deeper than kMaxXMLDepth
};

// Deeper nesting is refused rather than risking the stack (declarations count as a level too,
// since everything after one becomes its child).
constexpr int kMaxXMLDepth = 256;

struct CQGXMLParseResult {
    int32_t error = 0;
    int32_t line = 0;   // from 1; 0 when there is no error position
    int32_t column = 0; // from 1; every LF starts a new line
};

struct CQGXMLNodeData;

// A counted reference to one parsed element, or the empty handle. Every operation accepts the
// empty handle, which reads as an element with no name, children, texts or attributes. Texts and
// names returned stay valid while some handle keeps their element alive.
class CQGXMLElement {
public:
    CQGXMLElement() = default;
    CQGXMLElement(const CQGXMLElement& other);
    CQGXMLElement(CQGXMLElement&& other) noexcept;
    CQGXMLElement& operator=(const CQGXMLElement& other);
    CQGXMLElement& operator=(CQGXMLElement&& other) noexcept;
    ~CQGXMLElement();

    // Parses a whole NUL-terminated document. Without an error the handle is the single top-level
    // element when the document holds exactly one entry (a declaration then counts as that entry),
    // else the nameless document root. The text may be freed as soon as this returns.
    static CQGXMLElement ParseDocument(const char* text, CQGXMLParseResult* result = nullptr);

    // Makes this handle refer to other's element.
    void Assign(const CQGXMLElement& other);

    bool IsEmpty() const { return m_node == nullptr; }
    const char* GetName() const; // null for the empty handle and the document root
    int GetChildCount() const;
    CQGXMLElement GetChild(int index) const; // the empty handle outside 0 .. count - 1
    int GetTextCount() const;
    const char* GetText(int index) const; // "" outside 0 .. count - 1
    // The value of the first attribute of that name (ignoring case); null when absent, written
    // without "=", or for the empty handle.
    const char* GetAttribute(const char* name) const;
    bool HasAttribute(const char* name) const;
    bool IsDeclaration() const;

private:
    explicit CQGXMLElement(CQGXMLNodeData* node) : m_node(node) {}
    friend class CQGXMLParser;

    CQGXMLNodeData* m_node = nullptr;
};
