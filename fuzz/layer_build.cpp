// Arbitrary bytes as a layer file built into a live layer, as screens build theirs: the records
// become sprites, effects, particle engines, movies and widgets of a layer of an engine that is
// never started, which then runs a few frames, draws some of them, takes pointer input and is
// torn down.
// The input is cut at NUL bytes as for the layer-file target (part n is "<n>.xml" of an Include).
// Every image name stands for one small picture.
#include <cstdint>
#include <memory>

#include "engine/base/CQGResourceManager.h"
#include "engine/base/ProgramFolder.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/display/CQGDisplay.h"
#include "engine/display/CQGImage.h"
#include "engine/layers/CQGGlobalContent.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGLayerContent.h"
#include "engine/layers/CQGScreen.h"
#include "engine/runtime/CQGEngine.h"
#include "engine/runtime/QGWindowMessages.h"
#include "fuzz/driver/DocumentParts.h"
#include "fuzz/driver/LayerContentParts.h"

namespace {

class PlainScreen : public CQGScreen {
public:
    void Create() override {}
};

// A small picture for every name the document gave an id.
void RegisterPictures(CQGDisplay& display)
{
    for (int32_t id = kFirstFreshResourceId; !GetResourceName(id).IsEmpty(); ++id) {
        auto image = std::make_unique<CQGImage>();
        image->width = 40;
        image->height = 24;
        image->bitsPerPixel = 32;
        image->AllocatePixels();
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width * 4; ++x)
                image->Row(y)[x] = static_cast<uint8_t>(x * 7 + y * 3);
        display.RegisterImage(id, std::move(image));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CQGEngine* engine = new CQGEngine();
    SplitDocumentParts(data, size);
    SetProgramFolder("/nonexistent-layer-fuzz");
    ResetResourceNameRegistry();
    InstallLayerContentFactory();
    SetLayerIncludeReader(ServeDocumentPart);
    fuzz_layer::NullMedia media;
    {
        CQGResourceManager manager(nullptr, nullptr);
        manager.SetMedia(&media);
        std::unique_ptr<CQGXMLBase> loader(CQGXMLBase::CreateFromXml(DocumentParts()[0].c_str()));
        if (loader && loader->GetName() == "Layer") {
            auto* content = static_cast<CQGLayerContent*>(loader.get());
            RegisterPictures(*engine->GetDisplay());
            PlainScreen screen;
            screen.SetHost(engine);
            auto layer = std::make_unique<CQGLayer>();
            layer->Attach(engine, &screen, nullptr, 0, 0);
            content->BuildLayer(layer.get());
            content->ResetItemStates();
            // Every frame runs, a few are drawn: drawing a frame of particles costs far more than
            // running it, and one drawn frame reaches the same code as the next.
            for (int now = 0; now <= 400; now += 40) {
                layer->Update(now);
                if (now % 200 == 0)
                    layer->Render();
            }
            layer->DispatchMouseMove(0, 20, 12);
            layer->DispatchMouseButton(WM_LBUTTONDOWN, 0, 20, 12);
            layer->DispatchMouseButton(WM_LBUTTONUP, 0, 20, 12);
            layer->Update(440);
            layer->Destroy();
        }
        FreeGlobalContent();
    }
    SetLayerIncludeReader(nullptr);
    ReleaseDocumentParts();
    engine->GetDisplay()->DeleteAllImages();
    return 0;
}
