#pragma once
// Fuzz inputs that hold several documents: the bytes cut at NUL bytes, part 0 the main document
// and part n what an Include of any file named "<n>.xml" reads, served from memory.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/CQGXMLBase.h"
#include "engine/base/CQGXMLElement.h"

inline std::vector<std::string>& DocumentParts()
{
    static std::vector<std::string> parts;
    return parts;
}

// Parts served for the current input. The program's own source of included documents reads at
// most kMaxSrcDocumentsPerLoader of them for a loader (the layer-include target reaches that
// limit); this one serves fewer: parts that include each other twice over reach any limit, and
// every read past the first few of a part runs the code the first ones ran, at a cost that grew
// to hundreds of milliseconds an input.
constexpr int kMostServedDocumentParts = 32;
inline int& ServedDocumentParts()
{
    static int served = 0;
    return served;
}

// Each part parsed once for the current input (parts that are included many times over would
// otherwise be parsed each time).
struct ParsedDocumentPart {
    bool parsed = false;
    bool ok = false;
    CQGXMLElement document;
};
inline std::vector<ParsedDocumentPart>& ParsedDocumentParts()
{
    static std::vector<ParsedDocumentPart> parsed;
    return parsed;
}

inline void SplitDocumentParts(const uint8_t* data, size_t size)
{
    ServedDocumentParts() = 0;
    std::vector<std::string>& parts = DocumentParts();
    parts.clear();
    const char* text = reinterpret_cast<const char*>(data);
    const char* end = text + size;
    for (;;) {
        const char* nul =
            text == end ? nullptr : static_cast<const char*>(std::memchr(text, 0, static_cast<size_t>(end - text)));
        parts.emplace_back(text, nul ? nul : end);
        if (!nul)
            break;
        text = nul + 1;
    }
    ParsedDocumentParts().assign(parts.size(), ParsedDocumentPart());
}

// Frees the parts at the end of an input, so that what an input takes it gives back.
inline void ReleaseDocumentParts()
{
    DocumentParts().clear();
    ParsedDocumentParts().clear();
}

// The include reader over the parts: a path whose file name is "<n>.xml" with n a part number.
inline bool ServeDocumentPart(const char* path, CQGXMLElement& document)
{
    const std::vector<std::string>& parts = DocumentParts();
    const char* name = std::strrchr(path, '\\');
    name = name ? name + 1 : path;
    char* end = nullptr;
    const long n = std::strtol(name, &end, 10);
    if (end == name || std::strcmp(end, ".xml") != 0 || n < 1 || n >= static_cast<long>(parts.size()) ||
        ++ServedDocumentParts() > kMostServedDocumentParts)
        return false;
    ParsedDocumentPart& part = ParsedDocumentParts()[static_cast<size_t>(n)];
    if (!part.parsed) {
        CQGXMLParseResult result;
        part.document = CQGXMLElement::ParseDocument(parts[static_cast<size_t>(n)].c_str(), &result);
        part.parsed = true;
        part.ok = result.error == XMLPARSE_NONE;
    }
    // The tree is only read, so every include of the part may share it.
    document = part.document;
    return part.ok;
}
