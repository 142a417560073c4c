// Arbitrary bytes as a layer file built into a live layer, as screens build theirs: the records
// become sprites, effects, particle engines, movies and widgets of a layer of an engine that is
// never started, which then runs a few frames, draws some of them, takes pointer input and is
// torn down.
// The input is cut at NUL bytes as for the layer-file target (part n is "<n>.xml" of an Include).
// Every image name stands for one small picture.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/base/CQGResourceManager.h"
#include "engine/base/ProgramFolder.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/display/CQGDisplay.h"
#include "engine/display/CQGImage.h"
#include "engine/display/CQGImageText.h"
#include "engine/layers/CQGGlobalContent.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGLayerContent.h"
#include "engine/layers/CQGScreen.h"
#include "engine/runtime/CQGEngine.h"
#include "engine/runtime/QGWindowMessages.h"
#include "fuzz/driver/DocumentParts.h"
#include "fuzz/driver/FuzzerFlags.h"
#include "fuzz/driver/ScratchFolder.h"
#include "platform/FontEngine.h"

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
    for (int32_t id = kFirstFreshResourceId; id < end; ++id)
        display.RegisterImage(id, pattern.CopyPixels());
}

// A face several fonts draw with: FreeType state is only touched by one call at a time.
class SharedFace : public qg::platform::Font {
public:
    explicit SharedFace(std::shared_ptr<qg::platform::Font> face) : m_face(std::move(face)) {}
    const qg::platform::FontTextMetrics& GetTextMetrics() const override { return m_face->GetTextMetrics(); }
    uint32_t GetGlyphIndex(char32_t codePoint) override { return m_face->GetGlyphIndex(codePoint); }
    bool RenderGlyphGrey(char32_t codePoint, qg::platform::GlyphBitmapMetrics& metrics,
                         std::vector<uint8_t>& bitmap) override
    {
        return m_face->RenderGlyphGrey(codePoint, metrics, bitmap);
    }
    bool GetGlyphMetrics(char32_t codePoint, qg::platform::GlyphBitmapMetrics& metrics) override
    {
        return m_face->GetGlyphMetrics(codePoint, metrics);
    }
    std::vector<qg::platform::KerningPairInfo> GetKerningPairs(const std::vector<char32_t>& among) override
    {
        return m_face->GetKerningPairs(among);
    }
    const std::string& GetFamily() const override { return m_face->GetFamily(); }

private:
    std::shared_ptr<qg::platform::Font> m_face;
};

// A font just made, copied to draw with the shared face.
std::unique_ptr<CQGImageText> CopyFont(const CQGImageText& from, const std::shared_ptr<qg::platform::Font>& face)
{
    return std::make_unique<CQGImageText>(from, face ? std::make_unique<SharedFace>(face) : nullptr);
}

// The engine's media, except that a TrueType font made once for a description is copied for
// every later input that asks for the same one: making a font renders and blurs 94 glyphs,
// which cost more than the rest of an input together.
class SharedFontMedia : public CQGResourceMedia {
public:
    SharedFontMedia(CQGResourceMedia& media, CQGDisplay& display) : m_media(media), m_display(display) {}

    bool CreateImage(int32_t id, const uint8_t* data, size_t size, int32_t type, int32_t transparentColor) override
    {
        return m_media.CreateImage(id, data, size, type, transparentColor);
    }
    bool MergeAlphaImage(int32_t id, const uint8_t* data, size_t size, int32_t type) override
    {
        return m_media.MergeAlphaImage(id, data, size, type);
    }
    void RemoveImage(int32_t id) override { m_media.RemoveImage(id); }
    int32_t GetImageFileType(const char* path) override { return m_media.GetImageFileType(path); }
    bool HasFont(int32_t id) override { return m_media.HasFont(id); }
    bool AddTrueTypeFont(const CQGFontDescription& description, int32_t id) override
    {
        if (m_display.GetFont(id))
            return m_media.AddTrueTypeFont(description, id);
        const Key key{FaceKey(description.faceName.c_str()), description.pointSize, description.baseOffset, description.bold,
                      description.italic, description.underline, description.colour, description.dropShadow};
        ++m_requests;
        auto made = m_made.find(key);
        if (made == m_made.end()) {
            const bool added = m_media.AddTrueTypeFont(description, id);
            CQGImageText* font = m_display.GetFont(id);
            if (!font)
                return added;
            // The face moves to the cache; the font just made draws with it like its copies.
            std::shared_ptr<qg::platform::Font> face(std::move(font->platformFont));
            if (face)
                font->platformFont = std::make_unique<SharedFace>(face);
            const size_t bytes = PageBytes(*font);
            if (bytes > kMostFontBytes)
                return added;
            while (!m_made.empty() && (m_made.size() >= kMostFonts || m_bytes + bytes > kMostFontBytes)) {
                auto oldest = std::min_element(m_made.begin(), m_made.end(), [](const auto& a, const auto& b) {
                    return a.second.lastUse < b.second.lastUse;
                });
                m_bytes -= oldest->second.bytes;
                m_made.erase(oldest);
            }
            m_made.emplace(key, Made{face, CopyFont(*font, face), m_requests, bytes});
            m_bytes += bytes;
            return added;
        }
        made->second.lastUse = m_requests;
        m_display.RegisterFont(id, CopyFont(*made->second.font, made->second.face));
        return true;
    }
    bool AddBitmapFont(const char* descriptorPath, int32_t id) override
    {
        return m_media.AddBitmapFont(descriptorPath, id);
    }
    void* InstallFontData(const uint8_t* data, size_t size) override
    {
        void* handle = m_media.InstallFontData(data, size);
        // A family may resolve to another face now.
        if (handle) {
            m_made.clear();
            m_bytes = 0;
        }
        return handle;
    }
    void RemoveFontData(void* handle) override { m_media.RemoveFontData(handle); }
    bool LoadStream(int32_t id, const char* path, uint32_t offset, uint32_t size, bool loop) override
    {
        return m_media.LoadStream(id, path, offset, size, loop);
    }
    void LoadGlobalLayerContent(const char* path) override { m_media.LoadGlobalLayerContent(path); }
    void LoadGlobalStrings(const char* path) override { m_media.LoadGlobalStrings(path); }
    void FreeGlobalContent() override { m_media.FreeGlobalContent(); }

private:
    // Mutated inputs make many descriptions: the ones asked for last stay, as many as a grown
    // corpus uses (a few hundred), but a large point size makes many large pages.
    static constexpr size_t kMostFonts = 512, kMostFontBytes = size_t(256) << 20;
    // Families are found whatever their case, and every family not installed draws with the
    // fallback face: a mutated name is the same font as the fallback.
    static std::string FaceKey(const char* family)
    {
        auto& fonts = qg::platform::FontEngine::Instance();
        // The system's fonts are registered on the first family not found; a family among them
        // must not be taken for the fallback before that.
        static const bool registered = (fonts.AddSystemFonts(), true);
        (void)registered;
        if (!fonts.HasFamily(family))
            return std::string();
        std::string key = family;
        for (char& c : key)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return key;
    }
    static size_t PageBytes(const CQGImageText& font)
    {
        size_t bytes = 0;
        for (const auto& page : font.pages)
            bytes += size_t(page->stride) * size_t(page->height);
        return bytes;
    }
    using Key = std::tuple<std::string, int32_t, int32_t, bool, bool, bool, int32_t, int32_t>;
    struct Made {
        std::shared_ptr<qg::platform::Font> face;
        std::unique_ptr<CQGImageText> font;
        uint64_t lastUse = 0;
        size_t bytes = 0;
    };
    CQGResourceMedia& m_media;
    CQGDisplay& m_display;
    std::map<Key, Made> m_made;
    uint64_t m_requests = 0;
    size_t m_bytes = 0;
};

// Every particle runs and draws the same code as the first few, but an emitter without a limit
// that emits for ever (or in large clusters) reaches thousands during its warm-up: such an
// emitter would make the cost of its input many times that of all the rest. The warm-up's steps
// add up to two minutes of particle time, so a fast emitter also tries to emit that many times:
// two a second still fill the 16 within seconds of it.
void LimitParticles(CQGLayerContent& content)
{
    constexpr int32_t kMostParticles = 16, kMostPerCluster = 4;
    constexpr float kMostPerSecond = 2;
    for (CQGLayerItemPos* item = content.GetItems(); item; item = item->next)
        if (item->type == LAYER_ITEM_PARTICLE_ENGINE)
            for (auto* e = static_cast<CQGLayerItemParticleEngine*>(item)->emitters; e; e = e->next) {
                if (e->maxParticles <= 0 || e->maxParticles > kMostParticles)
                    e->maxParticles = kMostParticles;
                e->clusterCount = std::min(e->clusterCount, kMostPerCluster);
                e->emitRate = std::min(e->emitRate, kMostPerSecond);
            }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    PutDefaultFuzzerFlags(argc, argv, {kFewerRareFeatures});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // What every input shares: the engine, an empty program folder (nothing is read from the
    // disk), the layer-content factory and the include reader over the parts.
    static CQGEngine* engine = [] {
        SetProgramFolder(EmptyProgramFolder().c_str());
        InstallLayerContentFactory();
        SetLayerIncludeReader(ServeDocumentPart);
        // The first resource manager made is the engine's manager while it lives. Were it the
        // engine's own, the image paths and fonts of every input would stay for the next; with
        // this one made first, each input's manager is the engine's manager and takes them along.
        CQGResourceManager first(nullptr, nullptr);
        return new CQGEngine();
    }();
    static SharedFontMedia media(*engine->GetResourceManager()->GetMedia(), *engine->GetDisplay());
    SplitDocumentParts(data, size);
    {
        CQGResourceManager manager(engine->GetSound(), engine->GetDisplay());
        manager.SetMedia(&media);
        std::unique_ptr<CQGXMLBase> loader(CQGXMLBase::CreateFromXml(DocumentParts()[0].c_str()));
        if (loader && loader->GetName() == "Layer") {
            auto* content = static_cast<CQGLayerContent*>(loader.get());
            RegisterPictures(*engine->GetDisplay());
            PlainScreen screen;
            screen.SetHost(engine);
            auto layer = std::make_unique<CQGLayer>();
            layer->Attach(engine, &screen, nullptr, 0, 0);
            LimitParticles(*content);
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
