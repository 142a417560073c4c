// Arbitrary bytes as a layer file built into a live layer, as screens build theirs: the records
// become sprites, effects, particle engines, movies and widgets of a layer of an engine that is
// never started, which then runs a few frames, draws some of them, takes pointer input and is
// torn down.
// The input is cut at NUL bytes as for the layer-file target (part n is "<n>.xml" of an Include).
// Every image name stands for one small picture.
#include <cstdint>
#include <cstring>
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

namespace {

class PlainScreen : public CQGScreen {
public:
    void Create() override {}
};

// The pixels every picture shows, made once: each picture is a copy of them.
const CQGImage& PicturePattern()
{
    static const std::unique_ptr<CQGImage> pattern = [] {
        auto image = std::make_unique<CQGImage>();
        image->width = 20;
        image->height = 12;
        image->bitsPerPixel = 32;
        image->AllocatePixels();
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width * 4; ++x)
                image->Row(y)[x] = static_cast<uint8_t>(x * 7 + y * 3);
        return image;
    }();
    return *pattern;
}

// A small picture for every id the document took, named or not (an image without a name takes
// one too). Each input gets its own copies, as drawing may change a picture.
void RegisterPictures(CQGDisplay& display)
{
    const CQGImage& pattern = PicturePattern();
    const int32_t end = TakeFreshResourceId();
    for (int32_t id = kFirstFreshResourceId; id < end; ++id) {
        auto image = std::make_unique<CQGImage>();
        image->width = pattern.width;
        image->height = pattern.height;
        image->bitsPerPixel = pattern.bitsPerPixel;
        image->AllocatePixels(false);
        std::memcpy(image->pixels, pattern.pixels, size_t(pattern.stride) * size_t(pattern.height));
        display.RegisterImage(id, std::move(image));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // What every input shares: the engine, a program folder that does not exist (nothing is
    // read from the disk), the layer-content factory and the include reader over the parts.
    static CQGEngine* engine = [] {
        SetProgramFolder("/nonexistent-layer-fuzz");
        InstallLayerContentFactory();
        SetLayerIncludeReader(ServeDocumentPart);
        // The first resource manager made is the engine's manager while it lives. Were it the
        // engine's own, the image paths and fonts of every input would stay for the next; with
        // this one made first, each input's manager is the engine's manager and takes them along.
        CQGResourceManager first(nullptr, nullptr);
        return new CQGEngine();
    }();
    SplitDocumentParts(data, size);
    {
        CQGResourceManager manager(engine->GetSound(), engine->GetDisplay());
        manager.SetMedia(engine->GetResourceManager()->GetMedia());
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
    ReleaseDocumentParts();
    engine->GetDisplay()->DeleteAllImages();
    engine->GetDisplay()->DeleteAllFonts();
    // The input's names go with it, so that what an input takes it gives back.
    ResetResourceNameRegistry();
    return 0;
}
