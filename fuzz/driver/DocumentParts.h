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

// Parts served for the current input: the program's own source of included documents reads at
// most kMaxSrcDocumentsPerLoader of them for a loader, and so does this one for an input, or
// parts that include each other twice over would be read 2^depth times.
inline int& ServedDocumentParts()
{
    static int served = 0;
    return served;
}

inline void SplitDocumentParts(const uint8_t* data, size_t size)
{
    ServedDocumentParts() = 0;
    std::vector<std::string>& parts = DocumentParts();
    parts.assign(1, std::string());
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            parts.emplace_back();
        else
            parts.back().push_back(static_cast<char>(data[i]));
    }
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
        ++ServedDocumentParts() > kMaxSrcDocumentsPerLoader)
        return false;
    CQGXMLParseResult result;
    document = CQGXMLElement::ParseDocument(parts[static_cast<size_t>(n)].c_str(), &result);
    return result.error == XMLPARSE_NONE;
}
