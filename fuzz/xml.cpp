// Parses arbitrary bytes as a document and walks the whole tree it gives.
#include "engine/base/CQGXMLElement.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Counts nodes and text bytes so that each returned string is read to its terminator.
size_t Walk(const CQGXMLElement& e, int depth)
{
    size_t n = 1;
    if (e.GetName() != nullptr)
        n += std::strlen(e.GetName());
    for (int i = 0; i < e.GetTextCount(); ++i)
        n += std::strlen(e.GetText(i));
    n += e.GetAttribute("ID") != nullptr;
    n += e.HasAttribute("x");
    // Descent stops two levels past kMaxXMLDepth, which bounds the recursion even if the parsed
    // tree is deeper than that limit.
    if (depth < kMaxXMLDepth + 2)
        for (int i = 0; i < e.GetChildCount(); ++i)
            n += Walk(e.GetChild(i), depth + 1);
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char> text(data, data + size);
    // ParseDocument receives no length, so the copied bytes need a terminator, also when size is
    // 0.
    text.push_back('\0');
    CQGXMLParseResult result;
    CQGXMLElement doc = CQGXMLElement::ParseDocument(text.data(), &result);
    volatile size_t sink = Walk(doc, 0);
    (void)sink;
    return 0;
}
