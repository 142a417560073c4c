/*
 * Implements the string as one pointer to characters with a counted header just before them; empty
 * strings can point at one static block that is neither counted nor freed. Operations that grow
 * the text build and fill the new block first and then let Replace drop the old share, so a source
 * inside the old block stays readable and a failed allocation keeps the text. AllocBuffer is the
 * exception, as it discards the content. Editing methods call MakeUnique or test IsPrivate before
 * changing characters or header, because other strings may share both. Lengths are checked against
 * INT_MAX / 2 before a block is allocated.
 */
#include "engine/base/CQGString.h"

#include "platform/Codepage1252.h"
#include "platform/StringTable.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

// Same layout as a heap block, header first and characters right after, so header() works on the
// empty string without a special case.
struct CQGString::EmptyBlock {
    Header header;
    char text[4];
};

// constinit fills the block before any dynamic initialisation runs, so a global CQGString
// constructed early can already point at it. Its count of -1 makes MakeUnique leave it alone, and
// its capacity of 0 makes AllocBuffer replace it for any n above 0.
constinit CQGString::EmptyBlock CQGString::s_empty{{-1, 0, 0}, {}};

namespace {

// A fixed set that ignores the locale. The Windows-1252 no-break space (0xA0) is not in it, so
// trimming stops there.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int TextLength(const char* text)
{
    if (text == nullptr)
        return 0;
    size_t n = std::strlen(text);
    if (n > static_cast<size_t>(INT_MAX / 2))
        throw std::length_error("CQGString: text too long");
    return static_cast<int>(n);
}

// Adds in 64 bits, so the sum cannot overflow before it is tested: two lengths of 1,000,000,000
// exceed the limit of 1,073,741,823 and throw. Callers pass 0 as b to check a single size.
int CheckedSum(int a, int b)
{
    long long sum = static_cast<long long>(a) + b;
    if (sum > INT_MAX / 2)
        throw std::length_error("CQGString: text too long");
    return static_cast<int>(sum);
}

// The limit is tested before text[n] is read, so text without a terminator is read for at most
// limit units. A negative limit gives 0.
int WideLength(const char16_t* text, int limit)
{
    int n = 0;
    if (text != nullptr)
        while (n < limit && text[n] != 0)
            ++n;
    return n;
}

} // namespace

// --- buffer plumbing ---

char* CQGString::EmptyChars() noexcept
{
    return s_empty.text;
}

bool CQGString::IsSharedEmpty() const noexcept
{
    return m_chars == s_empty.text;
}

bool CQGString::IsPrivate() const noexcept
{
    // The count test alone would also accept the shared empty block, whose count is -1.
    return !IsSharedEmpty() && header()->count.load(std::memory_order_acquire) <= 1;
}

// Capacity leaves out the terminator, hence the extra byte. The block starts with a count of 1,
// which belongs to the caller, and the characters before the terminator are unset, so the caller
// must fill all length of them.
char* CQGString::NewBuffer(int capacity, int length)
{
    void* block = ::operator new(sizeof(Header) + static_cast<size_t>(capacity) + 1);
    Header* h = new (block) Header{1, length, capacity};
    char* chars = reinterpret_cast<char*>(h + 1);
    chars[length] = '\0';
    return chars;
}

void CQGString::ReleaseBuffer(char* chars) noexcept
{
    if (chars == s_empty.text)
        return;
    Header* h = reinterpret_cast<Header*>(chars) - 1;
    // fetch_sub returns the count before the subtraction, so an old value of 1 means this was the
    // last share. The acquire-release order lets the last holder see what other threads did with
    // the block before it is destroyed.
    if (h->count.fetch_sub(1, std::memory_order_acq_rel) - 1 <= 0) {
        h->~Header();
        ::operator delete(h);
    }
}

void CQGString::Replace(char* chars) noexcept
{
    ReleaseBuffer(m_chars);
    m_chars = chars;
}

// The buffer must already be private, with a capacity of at least n.
void CQGString::SetLength(int n) noexcept
{
    if (IsSharedEmpty())
        return; // only ever asked for length 0 here
    header()->length = n;
    m_chars[n] = '\0';
}

void CQGString::CopyFrom(const char* bytes, int n)
{
    AllocBuffer(n);
    // memmove, because the source may be the tail of this same buffer, as in s = s.c_str() + 1.
    // Such a text fits the capacity, so AllocBuffer keeps a private buffer and the source stays in
    // place.
    if (n > 0)
        std::memmove(m_chars, bytes, static_cast<size_t>(n));
    SetLength(n);
}

// --- construction and assignment ---

CQGString::CQGString() noexcept : m_chars(EmptyChars()) {}

CQGString::CQGString(const CQGString& other) : m_chars(EmptyChars())
{
    Assign(other);
}

CQGString::CQGString(CQGString&& other) noexcept : m_chars(other.m_chars)
{
    // If other kept the pointer, two destructors would give back a single share.
    other.m_chars = EmptyChars();
}

CQGString::CQGString(const char* text) : m_chars(EmptyChars())
{
    AssignText(text);
}

CQGString::CQGString(CQGStringResource resource) : m_chars(EmptyChars())
{
    LoadResource(resource.id);
}

CQGString::CQGString(int n, char ch) : m_chars(EmptyChars())
{
    if (n > 0) {
        m_chars = NewBuffer(CheckedSum(n, 0), n);
        std::memset(m_chars, static_cast<unsigned char>(ch), static_cast<size_t>(n));
    }
}

CQGString::~CQGString()
{
    ReleaseBuffer(m_chars);
}

CQGString& CQGString::operator=(const CQGString& other)
{
    Assign(other);
    return *this;
}

// The old buffer of this string passes to other and lives on there. A self-move changes nothing.
CQGString& CQGString::operator=(CQGString&& other) noexcept
{
    std::swap(m_chars, other.m_chars);
    return *this;
}

CQGString& CQGString::operator=(const char* text)
{
    AssignText(text);
    return *this;
}

void CQGString::Release()
{
    Replace(EmptyChars());
}

// The difference from Release shows on a private buffer of length 0: Clear keeps it, with its
// capacity, for later use.
void CQGString::Clear()
{
    if (!IsEmpty())
        Release();
}

void CQGString::Assign(const CQGString& other)
{
    if (m_chars == other.m_chars)
        return;
    bool otherUnshareable = other.header()->count.load(std::memory_order_acquire) < 0;
    bool selfUnshareable = !IsSharedEmpty() && header()->count.load(std::memory_order_acquire) < 0;
    // When other is the shared empty string, CopyFrom runs with length 0, so a private buffer here
    // keeps its capacity and only its length drops to 0.
    if (otherUnshareable || selfUnshareable) {
        CopyFrom(other.m_chars, other.GetLength());
        return;
    }
    other.header()->count.fetch_add(1, std::memory_order_relaxed);
    Replace(other.m_chars);
}

void CQGString::AssignText(const char* text)
{
    CopyFrom(text, TextLength(text));
}

void CQGString::AssignWide(const char16_t* text)
{
    AssignWideN(text, INT_MAX / 2);
}

void CQGString::AssignWideN(const char16_t* text, int n)
{
    int units = WideLength(text, n);
    AllocBuffer(units);
    // Windows-1252 has one byte per character and a character takes at least one UTF-16 unit, so
    // room for units bytes is enough.
    size_t bytes = units > 0 ? qg::platform::Utf16ToCp1252(text, static_cast<size_t>(units), m_chars) : 0;
    SetLength(static_cast<int>(bytes));
}

void CQGString::AllocBuffer(int n)
{
    if (n < 0)
        n = 0;
    Header* h = header();
    if (h->count.load(std::memory_order_acquire) > 1 || h->capacity < n) {
        // Pointing at the empty block first keeps m_chars valid if NewBuffer throws.
        Replace(EmptyChars());
        if (n > 0)
            m_chars = NewBuffer(CheckedSum(n, 0), n);
    }
}

void CQGString::MakeUnique()
{
    // A count below 2 covers both a sole owner and the empty block, so callers that write
    // afterwards must still handle the shared empty string themselves.
    if (IsSharedEmpty() || header()->count.load(std::memory_order_acquire) < 2)
        return;
    int length = GetLength();
    char* copy = NewBuffer(length, length);
    std::memcpy(copy, m_chars, static_cast<size_t>(length));
    Replace(copy);
}

char* CQGString::WritableBuffer(int n)
{
    if (n < 0)
        n = 0;
    if (IsPrivate() && header()->capacity >= n)
        return m_chars;
    int length = GetLength();
    // Room is the larger of n and the current length, so a small n never cuts the text.
    char* fresh = NewBuffer(CheckedSum(n > length ? n : length, 0), length);
    std::memcpy(fresh, m_chars, static_cast<size_t>(length) + 1);
    Replace(fresh);
    return m_chars;
}

int CQGString::UpdateLength()
{
    MakeUnique();
    if (IsSharedEmpty())
        return 0;
    // The search stops at the capacity, so a buffer filled without a terminator does not run on;
    // SetLength then writes one at the end.
    int length = static_cast<int>(strnlen(m_chars, static_cast<size_t>(header()->capacity)));
    SetLength(length);
    return length;
}

// --- concatenation and append ---

CQGString CQGString::ConcatBuffers(const char* a, int na, const char* b, int nb)
{
    CQGString result;
    int total = CheckedSum(na, nb);
    // Leaves the result on the shared empty block instead of allocating one for no characters.
    if (total == 0)
        return result;
    result.m_chars = NewBuffer(total, total);
    if (na > 0)
        std::memcpy(result.m_chars, a, static_cast<size_t>(na));
    if (nb > 0)
        std::memcpy(result.m_chars + na, b, static_cast<size_t>(nb));
    return result;
}

CQGString CQGString::Concat(const CQGString& a, const CQGString& b)
{
    return ConcatBuffers(a.m_chars, a.GetLength(), b.m_chars, b.GetLength());
}

CQGString CQGString::ConcatText(const CQGString& a, const char* b)
{
    return ConcatBuffers(a.m_chars, a.GetLength(), b, TextLength(b));
}

CQGString CQGString::ConcatTextFirst(const char* a, const CQGString& b)
{
    return ConcatBuffers(a, TextLength(a), b.m_chars, b.GetLength());
}

void CQGString::AppendBytes(const char* bytes, int n)
{
    if (n <= 0)
        return;
    int length = GetLength();
    int total = CheckedSum(length, n);
    // Spare room is used only in a private buffer. After a reallocation the capacity equals the
    // length, so the next append allocates again; a loop of AppendChar calls copies the text each
    // time unless WritableBuffer reserved room first.
    if (IsPrivate() && header()->capacity >= total) {
        std::memmove(m_chars + length, bytes, static_cast<size_t>(n));
        SetLength(total);
        return;
    }
    // The bytes may lie in the old buffer, so it is released only after the copy.
    char* fresh = NewBuffer(total, total);
    std::memcpy(fresh, m_chars, static_cast<size_t>(length));
    std::memcpy(fresh + length, bytes, static_cast<size_t>(n));
    Replace(fresh);
}

void CQGString::Append(const char* text)
{
    if (text != nullptr && *text != '\0')
        AppendBytes(text, TextLength(text));
}

void CQGString::AppendChar(char ch)
{
    AppendBytes(&ch, 1);
}

// --- substrings and parsing ---

CQGString CQGString::Substring(int start, int count) const
{
    if (start < 0)
        start = 0;
    if (count < 0)
        count = 0;
    int length = GetLength();
    if (start >= length)
        return CQGString();
    // Compares with the remainder rather than computing start + count, which would overflow for
    // the INT_MAX passed by SubstringFrom. For "hello" from 3, the count is cut to 2 and gives
    // "lo".
    if (count > length - start)
        count = length - start;
    return ConcatBuffers(m_chars + start, count, nullptr, 0);
}

CQGString CQGString::SubstringFrom(int start) const
{
    return Substring(start, INT_MAX);
}

CQGString CQGString::Prefix(int n) const
{
    return Substring(0, n);
}

CQGString CQGString::LastChar() const
{
    int length = GetLength();
    return length == 0 ? CQGString() : Substring(length - 1, 1);
}

// With ',' the text "a,,b" gives "a" (pos 2), "" (pos 3) and "b" (pos 4). An empty result can be a
// token or the end, so a loop must test pos against the length.
CQGString CQGString::NextToken(char delimiter, int& pos) const
{
    int length = GetLength();
    if (pos < 0)
        pos = 0;
    if (pos >= length)
        return CQGString();
    const void* found = std::memchr(m_chars + pos, static_cast<unsigned char>(delimiter), static_cast<size_t>(length - pos));
    int end = found ? static_cast<int>(static_cast<const char*>(found) - m_chars) : length;
    CQGString token = Substring(pos, end - pos);
    pos = found ? end + 1 : length;
    return token;
}

// From pos 0, "a\r\n\r\nb" gives "a" with pos 5, then "b" with pos 6. Text that begins with a line
// break gives one empty line first, since the run is skipped only after the line is taken.
CQGString CQGString::NextLine(int& pos) const
{
    int length = GetLength();
    if (pos < 0)
        pos = 0;
    if (pos >= length)
        return CQGString();
    int end = pos;
    while (end < length && m_chars[end] != '\r' && m_chars[end] != '\n')
        ++end;
    CQGString line = Substring(pos, end - pos);
    while (end < length && (m_chars[end] == '\r' || m_chars[end] == '\n'))
        ++end;
    pos = end;
    return line;
}

int CQGString::ToInt() const
{
    // The first x anywhere in the text selects hexadecimal: "0x1F" is parsed from "1F" and gives
    // 31. A sign before the x is not seen.
    const char* x = std::strpbrk(m_chars, "xX");
    long value = x ? std::strtol(x + 1, nullptr, 16) : std::strtol(m_chars, nullptr, 10);
    // The run time this text format comes from has a 32-bit long; saturate as it would.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// --- formatting and loading ---

int CQGString::FormatV(const char* format, va_list args)
{
    if (format == nullptr) {
        Clear();
        return 0;
    }
    va_list measure;
    // Measuring consumes an argument list, so it works on a copy and args stays intact for the
    // real formatting below.
    va_copy(measure, args);
    int needed = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (needed <= 0) {
        Clear();
        return 0;
    }
    // A fresh buffer, because the arguments may point into the current one.
    char* fresh = NewBuffer(CheckedSum(needed, 0), 0);
    std::vsnprintf(fresh, static_cast<size_t>(needed) + 1, format, args);
    Replace(fresh);
    // Counts up to the first NUL, so a zero byte produced by %c shortens the result below needed.
    SetLength(static_cast<int>(std::strlen(m_chars)));
    return GetLength();
}

int CQGString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int length = FormatV(format, args);
    va_end(args);
    return length;
}

int CQGString::FormatResource(unsigned id, ...)
{
    CQGString format;
    format.LoadResource(id);
    va_list args;
    va_start(args, id);
    // A missing entry leaves the format empty, so FormatV measures 0, clears this string and
    // returns 0.
    int length = FormatV(format.c_str(), args);
    va_end(args);
    return length;
}

bool CQGString::LoadResource(unsigned id)
{
    constexpr int kFirstSize = 256;
    char local[kFirstSize];
    int loaded = qg::platform::LoadString(id, local, kFirstSize);
    // Up to 253 characters are accepted as complete; 254 or more count as possibly cut.
    if (kFirstSize - loaded > 2) {
        CopyFrom(local, loaded);
        return loaded != 0;
    }
    // The text may have been cut at the buffer's end: grow until it fits with room to spare.
    int size = kFirstSize;
    // WritableBuffer(511) provides 512 bytes with the terminator, matching the size passed to
    // LoadString; each further round adds 256 to both.
    do {
        char* buffer = WritableBuffer(size + 255);
        size += 256;
        loaded = qg::platform::LoadString(id, buffer, size);
    } while (size - loaded <= 2);
    UpdateLength();
    return loaded != 0;
}

void CQGString::FormatMinutesSeconds(int minutes, int seconds)
{
    if (minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59) {
        Clear();
        return;
    }
    Format("%d:%02d", minutes, seconds);
}

void FormatSeconds(int seconds, CQGString& target)
{
    // The remainder keeps the sign, so -5 reaches FormatMinutesSeconds as 0 and -5 and gives the
    // empty string.
    seconds %= 3600;
    target.FormatMinutesSeconds(seconds / 60, seconds % 60);
}

void FormatGroupedNumber(int value, CQGString& target)
{
    // Widened first, because negating INT_MIN does not fit an int.
    long long v = value;
    bool negative = v < 0;
    std::string digits = std::to_string(negative ? -v : v);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when a multiple of three digits remains: the 7 digits of
        // 1234567 get one at i = 1 and i = 4. The test on i keeps 123 from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    if (negative)
        out.insert(out.begin(), '-');
    target.AssignText(out.c_str());
}

// --- in-place editing ---

void CQGString::TrimTrailingSpace()
{
    if (IsEmpty())
        return;
    MakeUnique();
    int end = GetLength();
    while (end > 0 && IsSpace(m_chars[end - 1]))
        --end;
    if (end != GetLength())
        SetLength(end);
}

void CQGString::TrimLeadingSpace()
{
    MakeUnique();
    int length = GetLength();
    int skip = 0;
    while (skip < length && IsSpace(m_chars[skip]))
        ++skip;
    if (skip == 0)
        return;
    // The extra byte moves the terminator along. The shared empty string has returned above with
    // skip 0, so its header is not written.
    std::memmove(m_chars, m_chars + skip, static_cast<size_t>(length - skip) + 1);
    header()->length = length - skip;
}

int CQGString::InsertChar(int index, char ch)
{
    MakeUnique();
    int length = GetLength();
    if (index < 0)
        index = 0;
    if (index > length)
        index = length;
    int total = CheckedSum(length, 1);
    if (IsSharedEmpty() || header()->capacity < total) {
        char* fresh = NewBuffer(total, length);
        std::memcpy(fresh, m_chars, static_cast<size_t>(length) + 1);
        Replace(fresh);
    }
    // Opens a gap of one byte, moving the tail with its terminator: inserting 'b' at 1 in "ac"
    // moves two bytes, 'c' and the NUL.
    std::memmove(m_chars + index + 1, m_chars + index, static_cast<size_t>(length - index) + 1);
    m_chars[index] = ch;
    header()->length = total;
    return total;
}

int CQGString::InsertText(int index, const char* text)
{
    if (index < 0)
        index = 0;
    if (text == nullptr || *text == '\0')
        return GetLength();
    // std::less gives a total order even for pointers into unrelated objects, which the built-in <
    // does not promise.
    std::less<const char*> before;
    // The range includes the terminator's byte. The copy lies outside this buffer, so the call
    // recurses only once.
    if (!IsSharedEmpty() && !before(text, m_chars) && before(text, m_chars + header()->capacity + 1)) {
        std::string copy(text); // the text lies in our own buffer, which is about to move
        return InsertText(index, copy.c_str());
    }
    int n = TextLength(text);
    MakeUnique();
    int length = GetLength();
    if (index > length)
        index = length;
    int total = CheckedSum(length, n);
    if (IsSharedEmpty() || header()->capacity < total) {
        char* fresh = NewBuffer(total, length);
        std::memcpy(fresh, m_chars, static_cast<size_t>(length) + 1);
        Replace(fresh);
    }
    std::memmove(m_chars + index + n, m_chars + index, static_cast<size_t>(length - index) + 1);
    std::memcpy(m_chars + index, text, static_cast<size_t>(n));
    header()->length = total;
    return total;
}

int CQGString::Erase(int index, int count)
{
    int length = GetLength();
    if (index < 0)
        index = 0;
    // Returning before MakeUnique avoids a needless copy, and keeps the shared empty string, of
    // length 0, from reaching the header write below.
    if (count <= 0 || index >= length)
        return length;
    MakeUnique();
    if (count > length - index)
        count = length - index;
    // Erasing 3 from index 2 of "abcdef" moves two bytes, 'f' and the NUL, leaving "abf".
    std::memmove(m_chars + index, m_chars + index + count, static_cast<size_t>(length - index - count) + 1);
    header()->length = length - count;
    return length;
}

// --- comparison and hashing ---

namespace {

std::strong_ordering CompareBytes(const char* a, size_t na, const char* b, size_t nb)
{
    int c = std::memcmp(a, b, na < nb ? na : nb);
    if (c != 0)
        return c < 0 ? std::strong_ordering::less : std::strong_ordering::greater;
    // When one text is a prefix of the other, the shorter sorts first: "ab" before "abc".
    return na <=> nb;
}

} // namespace

bool operator==(const CQGString& a, const CQGString& b) noexcept
{
    return a.GetLength() == b.GetLength() && std::memcmp(a.m_chars, b.m_chars, static_cast<size_t>(a.GetLength())) == 0;
}

bool operator==(const CQGString& a, const char* b) noexcept
{
    if (b == nullptr)
        return a.IsEmpty();
    size_t n = std::strlen(b);
    return n == static_cast<size_t>(a.GetLength()) && std::memcmp(a.m_chars, b, n) == 0;
}

std::strong_ordering operator<=>(const CQGString& a, const CQGString& b) noexcept
{
    return CompareBytes(a.m_chars, static_cast<size_t>(a.GetLength()), b.m_chars, static_cast<size_t>(b.GetLength()));
}

std::strong_ordering operator<=>(const CQGString& a, const char* b) noexcept
{
    // Null orders as "", in agreement with operator==, where null equals an empty string.
    if (b == nullptr)
        b = "";
    return CompareBytes(a.m_chars, static_cast<size_t>(a.GetLength()), b, std::strlen(b));
}

size_t std::hash<CQGString>::operator()(const CQGString& s) const noexcept
{
    // FNV-1a
    size_t h = sizeof(size_t) == 8 ? 14695981039346656037ull : 2166136261u;
    const size_t prime = sizeof(size_t) == 8 ? 1099511628211ull : 16777619u;
    for (int i = 0; i < s.GetLength(); ++i) {
        // The cast keeps bytes from 0x80 up from being sign-extended into the high bits of the
        // hash.
        h ^= static_cast<unsigned char>(s[i]);
        h *= prime;
    }
    return h;
}
