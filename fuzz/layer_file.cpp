// Reads arbitrary bytes as a layer file. The input is cut at NUL bytes: the first part is the
// document, part n is what "Include" of any file named "<n>.xml" reads, served from memory.
// Lookups and the record lists are walked afterwards.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/CQGFontDescription.h"
#include "fuzz/driver/DocumentParts.h"
#include "fuzz/driver/FuzzerFlags.h"
#include "fuzz/driver/ScratchFolder.h"
#include "fuzz/driver/LayerContentParts.h"
#include "engine/base/CQGResourceManager.h"
#include "engine/base/ProgramFolder.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/layers/CQGGlobalContent.h"
#include "engine/layers/CQGLayerContent.h"

using namespace fuzz_layer;


extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    PutDefaultFuzzerFlags(argc, argv, {kFewerRareFeatures});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // What every input shares: an empty program folder (nothing is read from the disk), the
    // layer-content factory and the include reader over the parts.
    static const bool ready = [] {
        SetProgramFolder(EmptyProgramFolder().c_str());
        InstallLayerContentFactory();
        SetLayerIncludeReader(ServeDocumentPart);
        return true;
    }();
    (void)ready;
    SplitDocumentParts(data, size);
    NullMedia media;
    {
        CQGResourceManager manager(nullptr, nullptr);
        manager.SetMedia(&media);
        std::unique_ptr<CQGXMLBase> loader(CQGXMLBase::CreateFromXml(DocumentParts()[0].c_str()));
        if (loader && loader->GetName() == "Layer") {
            volatile size_t sink = Walk(*static_cast<CQGLayerContent*>(loader.get()));
            (void)sink;
        }
        FreeGlobalContent();
    }
    ReleaseDocumentParts();
    // The input's names go with it, so that what an input takes it gives back.
    ResetResourceNameRegistry();
    return 0;
}
