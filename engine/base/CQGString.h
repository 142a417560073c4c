#pragma once
// The engine's one string type: a reference-counted, copy-on-write byte string of
// Windows-1252 text, passed by value everywhere. The object is a single pointer to the first
// character; a header {count, length, capacity} sits just before it in the same heap block.
// Copies share the block; any write first gives the string a private copy.
#include <atomic>
#include <compare>
#include <concepts>
#include <cstdarg>
#include <cstddef>
#include <functional>

// Names a string-table entry, so that loading by id is never confused with copying text.
struct CQGStringResource {
    unsigned id;
};

class CQGString {
public:
    CQGString() noexcept;
    CQGString(const CQGString& other);
    CQGString(CQGString&& other) noexcept;
    // Copies the text; null or "" gives the shared empty string.
    CQGString(const char* text);
    // Loads the string-table entry; a missing entry gives the empty string.
    explicit CQGString(CQGStringResource resource);
    // n copies of ch (n <= 0 gives the empty string).
    CQGString(int n, char ch);
    ~CQGString();

    CQGString& operator=(const CQGString& other);
    CQGString& operator=(CQGString&& other) noexcept;
    CQGString& operator=(const char* text);

    const char* c_str() const noexcept { return m_chars; }
    operator const char*() const noexcept { return m_chars; }
    int GetLength() const noexcept { return header()->length; }
    bool IsEmpty() const noexcept { return header()->length == 0; }
    // Byte at index; index == length reads the terminating NUL.
    template <std::integral I>
    char operator[](I index) const noexcept { return m_chars[index]; }

    // Drops this string's share of its buffer and points at the shared empty string.
    void Release();
    // As Release, but leaves an already empty string untouched.
    void Clear();
    // Shares other's buffer (copies the characters when other's buffer may not be shared).
    void Assign(const CQGString& other);
    // null counts as "".
    void AssignText(const char* text);
    // UTF-16 text converted to Windows-1252; unmappable characters become '?'.
    void AssignWide(const char16_t* text);
    // As AssignWide for at most n code units (stopping early at a NUL); the length is the
    // number of bytes the conversion produced.
    void AssignWideN(const char16_t* text, int n);

    // Gives the string a private buffer with room for n characters, old content discarded.
    // A private buffer that is already large enough is kept with its length unchanged.
    void AllocBuffer(int n);
    // Replaces a shared buffer by a private copy of the same length.
    void MakeUnique();
    // A private, writable buffer with room for at least n characters (plus NUL), holding the
    // current characters. Follow the writes with UpdateLength.
    char* WritableBuffer(int n);
    // Sets the length to the position of the first NUL and returns it.
    int UpdateLength();

    static CQGString Concat(const CQGString& a, const CQGString& b);
    static CQGString ConcatText(const CQGString& a, const char* b);
    static CQGString ConcatTextFirst(const char* a, const CQGString& b);

    // Appends n bytes; reallocates to exactly the new length when the private buffer is too small.
    void AppendBytes(const char* bytes, int n);
    void Append(const char* text);
    void AppendChar(char ch);

    // At most count characters from start; negative arguments count as 0.
    CQGString Substring(int start, int count) const;
    CQGString SubstringFrom(int start) const;
    CQGString Prefix(int n) const;
    CQGString LastChar() const;
    // The text from pos up to the next delimiter; pos moves past it. Consecutive delimiters give
    // empty tokens; a trailing delimiter gives no empty last token.
    CQGString NextToken(char delimiter, int& pos) const;
    // The text from pos up to the next CR or LF; pos moves past the whole run of CR and LF, so
    // empty lines are skipped.
    CQGString NextLine(int& pos) const;
    // The digits after the first 'x' or 'X' read as hexadecimal, else the whole text as decimal,
    // both as strtol reads them (saturating at the int range).
    int ToInt() const;

    // printf-style formatting into this string; returns the new length.
    int FormatV(const char* format, va_list args);
    int Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The format is the string-table entry id.
    int FormatResource(unsigned id, ...);
    // Loads the string-table entry of any length; true when it exists and is non-empty.
    bool LoadResource(unsigned id);
    // "m:ss"; minutes and seconds must be in 0..59, other values give the empty string.
    void FormatMinutesSeconds(int minutes, int seconds);

    // Cuts trailing blanks, tabs, CR, LF, VT and FF.
    void TrimTrailingSpace();
    // Removes leading white space of the same set.
    void TrimLeadingSpace();
    // Index clipped to 0..length; returns the new length.
    int InsertChar(int index, char ch);
    // Index clipped to 0..length; null or "" changes nothing. Returns the new length.
    int InsertText(int index, const char* text);
    // Removes up to count characters from index (clipped at the end); returns the old length.
    int Erase(int index, int count);

    friend bool operator==(const CQGString& a, const CQGString& b) noexcept;
    friend bool operator==(const CQGString& a, const char* b) noexcept;
    // Byte-wise (unsigned) order, for use as a map key.
    friend std::strong_ordering operator<=>(const CQGString& a, const CQGString& b) noexcept;
    friend std::strong_ordering operator<=>(const CQGString& a, const char* b) noexcept;
    // Spelled out beside <=>: std::less<> only looks for a declared operator<, and without one it
    // would compare the two strings' character pointers through the implicit conversion.
    friend bool operator<(const CQGString& a, const CQGString& b) noexcept { return (a <=> b) < 0; }

private:
    struct Header {
        std::atomic<int> count; // negative: never shared (only the shared empty string)
        int length;
        int capacity;
    };

    struct EmptyBlock;
    static EmptyBlock s_empty;

    Header* header() const noexcept { return reinterpret_cast<Header*>(m_chars) - 1; }
    bool IsSharedEmpty() const noexcept;
    bool IsPrivate() const noexcept;
    static char* EmptyChars() noexcept;
    static void ReleaseBuffer(char* chars) noexcept;
    static char* NewBuffer(int capacity, int length);
    void Replace(char* chars) noexcept;
    void SetLength(int n) noexcept;
    void CopyFrom(const char* bytes, int n);
    static CQGString ConcatBuffers(const char* a, int na, const char* b, int nb);

    char* m_chars;
};

static_assert(sizeof(CQGString) == sizeof(void*));

// value with ',' between groups of three digits, e.g. "-1,234,567".
void FormatGroupedNumber(int value, CQGString& target);
// "m:ss" of seconds with whole hours dropped: 3725 gives "2:05".
void FormatSeconds(int seconds, CQGString& target);

template <>
struct std::hash<CQGString> {
    size_t operator()(const CQGString& s) const noexcept;
};
