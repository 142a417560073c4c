// Loads arbitrary bytes as a text table through the loader factory.
#include "engine/base/CQGStringMap.h"
#include "engine/base/CQGXMLBase.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char> text(data, data + size);
    // CreateFromXml is given no length, so the copy needs this closing zero, even when the input
    // is empty.
    text.push_back('\0');
    CQGXMLBase* loader = CQGXMLBase::CreateFromXml(text.data());
    if (loader != nullptr && loader->GetName() == "Strings") {
        size_t total = 0;
        for (const auto& [id, entry] : static_cast<CQGStringMap*>(loader)->GetEntries())
            total += std::strlen(id.c_str()) + static_cast<size_t>(entry->text.GetLength()) +
                     static_cast<size_t>(entry->x & 1);
        // The volatile store keeps the reads of the loop above from being optimised away.
        volatile size_t sink = total;
        (void)sink;
    }
    // Roots with another name are freed here too, and deleting null does nothing.
    delete loader;
    return 0;
}
