// A layer file and the documents it includes, loaded as the program loads them: the input is cut
// at NUL bytes, part 0 is written as "Data\Main.xml" of a program folder and part n as both
// "<n>.xml" and "Data\<n>.xml"; the resource manager reads the layer file from the disk and
// "Include" and "Src" documents are found and parsed through it. The records are walked after.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "fuzz/driver/ScratchFolder.h"
#include "engine/base/CQGResourceManager.h"
#include "engine/base/ProgramFolder.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/layers/CQGGlobalContent.h"
#include "engine/layers/CQGLayerContent.h"
#include "fuzz/driver/DocumentParts.h"
#include "fuzz/driver/LayerContentParts.h"
#include "platform/File.h"
#include "platform/Folders.h"

namespace {

const std::string& Folder()
{
    static const std::string folder = [] {
        std::string f = ScratchBase() + "/qg-fuzz-include-" + std::to_string(getpid());
        qg::platform::CreateFolder(f);
        qg::platform::CreateFolder(f + "/Data");
        return f + "/";
    }();
    return folder;
}

bool Write(const std::string& path, const std::string& text)
{
    return qg::platform::WriteNativeFileAtomic(
        path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SplitDocumentParts(data, size);
    const std::vector<std::string>& parts = DocumentParts();
    // A handful of files is plenty; more would only slow the fuzzer down.
    const size_t files = std::min<size_t>(parts.size(), 8);
    if (!Write(Folder() + "Data/Main.xml", parts[0]))
        return 0;
    for (size_t n = 1; n < files; ++n)
        if (!Write(Folder() + std::to_string(n) + ".xml", parts[n]) ||
            !Write(Folder() + "Data/" + std::to_string(n) + ".xml", parts[n]))
            return 0;
    SetProgramFolder(Folder().c_str());
    ResetResourceNameRegistry();
    InstallLayerContentFactory();
    SetLayerIncludeReader(nullptr);
    fuzz_layer::NullMedia media;
    {
        CQGResourceManager manager(nullptr, nullptr);
        manager.SetMedia(&media);
        if (CQGResourceManager::GetEngineManager() != &manager)
            std::abort();
        CQGXMLBase* loader = manager.GetLayerContent("Data\\Main.xml");
        if (loader && loader->GetName() == "Layer") {
            volatile size_t sink = fuzz_layer::Walk(*static_cast<CQGLayerContent*>(loader));
            (void)sink;
        }
        FreeGlobalContent();
    }
    for (size_t n = 1; n < files; ++n) {
        unlink((Folder() + std::to_string(n) + ".xml").c_str());
        unlink((Folder() + "Data/" + std::to_string(n) + ".xml").c_str());
    }
    return 0;
}
