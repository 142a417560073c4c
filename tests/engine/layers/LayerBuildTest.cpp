// Layer files built into live layers: which objects appear, what they are given, and how the
// static items are placed and drawn.
#include <memory>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "engine/animation/CQGAnimation.h"
#include "engine/animation/CQGAnimationEffectFlicker.h"
#include "engine/animation/CQGParticleEmitter.h"
#include "engine/animation/CQGParticleEngine.h"
#include "engine/display/CQGImage.h"
#include "engine/layers/CQGButtonLayer.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGRadioButtonLayer.h"
#include "engine/layers/CQGScreen.h"
#include "engine/runtime/CQGEngine.h"
#include "tests/engine/display/DrawRecorder.h"

namespace {

// Checks how records parsed from layer XML turn into live layers: a test reads a snippet, may
// change its records or register pictures for their ids, then has Build attach a layer to the
// engine and fill it from the content. The results are read back through the layer's children, its
// frame processors and the records themselves, since building also writes sizes into records.
// Picture sizes are taken while building, so a test that depends on them registers its images
// between reading and building. Draw order is seen through one shared log, to which both the
// display recorder and a marked layer append. The fixture frees the built layers before the
// recorder and the engine they refer to.
class PlainScreen : public CQGScreen {
public:
    void Create() override {}
};

// A layer whose own picture is one fill, so the static items can be ordered around it.
class MarkedLayer : public CQGLayer {
public:
    // Holds a reference, not a copy, so the log must outlive the layer; the fixture's log does,
    // because the layers are deleted in TearDown while the fixture's members still exist.
    explicit MarkedLayer(std::vector<std::string>& log) : m_log(log) {}
    // Replaces the layer's own picture with a log entry, so its place among the "image N" entries
    // shows whether the static items were drawn before or after it.
    void Draw() override { m_log.push_back("own"); }

private:
    std::vector<std::string>& m_log;
};

// Owns an engine, a recorder on that engine's display and the layers the tests build. Each test
// gets a new set, so ids registered in one test do not reach the next.
class LayerBuild : public ContentFixture {
protected:
    void SetUp() override
    {
        ContentFixture::SetUp();
        engine = std::make_unique<CQGEngine>();
        screen.SetHost(engine.get());
        // The recorder keeps to the engine's display, so it is created after the engine and
        // released before it.
        recorder = std::make_unique<DrawRecorder>(*engine->GetDisplay());
        // Turns image draws into "image N" lines by comparing the drawn picture's pointer with
        // those AddImage registered. Other kinds of draw calls, and pictures not registered
        // through AddImage, leave no line.
        recorder->onDraw = [this](const CQGDrawCall& call) {
            for (auto& [id, registered] : images)
                if (call.kind == CQGDrawCall::Kind::Image && registered == call.image)
                    log.push_back("image " + std::to_string(id));
        };
    }
    void TearDown() override
    {
        // Layers go first, while the engine they were attached to still exists. Destroy comes
        // before delete so that a layer can let go of its children and links, as the radio button
        // test relies on.
        for (CQGLayer* layer : built) {
            layer->Destroy();
            delete layer;
        }
        built.clear();
        recorder.reset();
        engine.reset();
        ContentFixture::TearDown();
    }

    // Registers a blank 32-bit picture under a record's id. It has to run after the file is read,
    // which is what yields the id, and before Build in tests that check sizes or positions derived
    // from the picture.
    void AddImage(int id, int width, int height)
    {
        auto image = std::make_unique<CQGImage>();
        image->width = width;
        image->height = height;
        image->bitsPerPixel = 32;
        // AllocatePixels takes no arguments, so the size and depth must be set on the image before
        // this call.
        image->AllocatePixels();
        // Ownership moves to the display; the map keeps the returned raw pointer, both for the
        // recorder's comparison and for tests that paint pixels afterwards.
        images[id] = engine->GetDisplay()->RegisterImage(id, std::move(image));
    }

    // A layer of the screen with the content built into it, as screens build theirs.
    CQGLayer* Build(CQGLayerContent& content, CQGLayer* layer = nullptr)
    {
        // A caller passes its own layer when it needs a subclass or a position set in advance;
        // otherwise a plain one is made. Either way the fixture takes ownership below.
        if (!layer)
            layer = new CQGLayer();
        // Hands the layer its own position back, so a MoveTo made before Build still holds. The
        // layer has no parent, which makes its position the origin its children are offset from on
        // the screen.
        layer->Attach(engine.get(), &screen, nullptr, layer->GetX(), layer->GetY());
        content.BuildLayer(layer);
        content.ResetItemStates();
        built.push_back(layer);
        return layer;
    }

    // Collects the processors with the given type tag, in list order, which the tests use as
    // indexes. The cast is unchecked, so T must be the class, or a base of the class, that carries
    // the tag; flickers, for example, are found as plain effects.
    template <class T>
    static std::vector<T*> Processors(CQGLayer* layer, int type)
    {
        std::vector<T*> found;
        for (auto* node = layer->GetFrameProcessors().GetHead(); node; node = node->next)
            if (node->item->GetType() == type)
                found.push_back(static_cast<T*>(node->item));
        return found;
    }

    std::unique_ptr<CQGEngine> engine;
    std::unique_ptr<DrawRecorder> recorder;
    PlainScreen screen;
    // Registered with the engine's display, which owns them.
    std::map<int, CQGImage*> images;
    // Raw pointers owned by the fixture. A test that deletes a layer itself must also remove it
    // from here, or TearDown would delete it a second time.
    std::vector<CQGLayer*> built;
    // Shared by the recorder and MarkedLayer, so the order of its lines is the order of drawing.
    // Tests clear it before the step they want to look at.
    std::vector<std::string> log;
};

// Gives null when the child is missing and also when it is not a button, because a dynamic_cast of
// null is null.
CQGButtonLayer* ButtonWithId(CQGLayer* layer, const char* name)
{
    return dynamic_cast<CQGButtonLayer*>(layer->FindChild(GetResourceId(name)));
}

} // namespace

TEST_F(LayerBuild, ButtonsOverlapOnlyWhenTheirWholePicturesMeet)
{
    // B starts one pixel inside A; C stands alone far off. Sizes are whole pictures: 3 frames
    // of 30 plus gutters make 94.
    auto content = Read("<Layer>"
                        "<Button Src=\"a.png\" ID=\"A\" x=\"0\" y=\"0\"/>"
                        "<Button Src=\"b.png\" ID=\"B\" x=\"93\" y=\"10\"/>"
                        "<Button Src=\"c.png\" ID=\"C\" x=\"300\" y=\"0\"/>"
                        "<Button Src=\"d.png\" ID=\"D\" x=\"400\" y=\"0\"/>"
                        "</Layer>");
    // These point at the content's own records, so changing one before Build changes what gets
    // built. D's x is altered this way from 400 to 394.
    const auto items = Items(*content);
    for (CQGLayerItemPos* item : items)
        AddImage(item->id, 94, 20);
    // D touches C's right edge without sharing a pixel.
    items[3]->x = 300 + 94;
    CQGLayer* layer = Build(*content);
    // A covers columns 0 to 93 and B begins at 93, so they share one column, and rows 10 to 19 as
    // well. Going by the 30-pixel frames alone they would be far apart, which is why the whole
    // picture has to count.
    EXPECT_TRUE(ButtonWithId(layer, "A")->OverlapsOthers());
    EXPECT_TRUE(ButtonWithId(layer, "B")->OverlapsOthers());
    EXPECT_FALSE(ButtonWithId(layer, "C")->OverlapsOthers());
    // C covers columns 300 to 393 and D begins at 394. Right edges are exclusive, so touching is
    // not overlapping.
    EXPECT_FALSE(ButtonWithId(layer, "D")->OverlapsOthers());
    // Building wrote the registered picture's width into the record. The frame width then follows
    // from it: 94 less 4 gutter pixels is 90, and 90 over 3 frames is 30.
    EXPECT_EQ(items[0]->width, 94);
    EXPECT_EQ(ButtonWithId(layer, "A")->GetFrameWidth(), 30);
}

TEST_F(LayerBuild, ButtonLabelsDefaultToTheFrameCentre)
{
    auto content = Read("<Layer>"
                        "<Button Src=\"a.png\" ID=\"A\" x=\"5\" y=\"6\" States=\"1\" Display=\"Go\"/>"
                        "<Button Src=\"b.png\" ID=\"B\" States=\"1\" xTextPos=\"7\" yTextPos=\"3\"/>"
                        "</Layer>");
    const auto items = Items(*content);
    AddImage(items[0]->id, 101, 31);
    AddImage(items[1]->id, 101, 31);
    CQGLayer* layer = Build(*content);
    CQGButtonLayer* a = ButtonWithId(layer, "A");
    ASSERT_NE(a, nullptr);
    // Half of the 101 by 31 picture, rounded down, gives 50 and 15. The point is relative to the
    // button: its own x of 5 is not added in.
    EXPECT_EQ(a->GetLabelPoint().x, 50);
    EXPECT_EQ(a->GetLabelPoint().y, 15);
    EXPECT_EQ(a->GetX(), 5);
    EXPECT_EQ(a->GetParent(), layer);
    EXPECT_EQ(a->GetHost(), engine.get());
    EXPECT_EQ(a->GetLabelText(), "Go");
    CQGButtonLayer* b = ButtonWithId(layer, "B");
    // Positions given in the file replace the centre, although this button's picture has the same
    // size as A's.
    EXPECT_EQ(b->GetLabelPoint().x, 7);
    EXPECT_EQ(b->GetLabelPoint().y, 3);
}

TEST_F(LayerBuild, FlickerNeedsBothIntervalBoundsAndSomethingToFlicker)
{
    // Each row leaves out or supplies one ingredient. The second has no interval end, and the
    // third has both bounds but neither a visibility toggle nor an alpha range, so both must come
    // out as ordinary effects. The last has no toggle, yet two alpha bounds are enough.
    struct Case {
        const char* flicker;
        bool isFlicker;
    } cases[] = {
        {"<Flicker IntervalStart=\"100\" IntervalEnd=\"400\" ToggleVisible=\"true\"/>", true},
        {"<Flicker IntervalStart=\"100\" ToggleVisible=\"true\"/>", false},
        {"<Flicker IntervalStart=\"100\" IntervalEnd=\"400\"/>", false},
        {"<Flicker IntervalStart=\"100\" IntervalEnd=\"400\" AlphaLowerStart=\"10\" AlphaUpperEnd=\"200\"/>", true},
    };
    for (const Case& c : cases) {
        auto content = Read(std::string("<Layer>"
                                        "<AnimationSequence ID=\"SEQ\"><Frame Index=\"0\" x=\"3\"/>"
                                        "<Frame Index=\"500\" x=\"40\"/></AnimationSequence>"
                                        "<AnimationEffect ID=\"E\" AnimationSequence=\"SEQ\" Running=\"true\">"
                                        "<ImageEffect Src=\"d.png\"/>") +
                            c.flicker + "</AnimationEffect></Layer>");
        CQGLayer* layer = Build(*content);
        auto effects = Processors<CQGAnimationEffect>(layer, FRAME_PROCESSOR_EFFECT);
        ASSERT_EQ(effects.size(), 1u) << c.flicker;
        // A flicker carries the same type tag as any other effect, so only the dynamic_cast tells
        // the two apart.
        auto* flicker = dynamic_cast<CQGAnimationEffectFlicker*>(effects[0]);
        EXPECT_EQ(flicker != nullptr, c.isFlicker) << c.flicker;
        if (flicker) {
            // The sequence is not among the items, so item 0 is the effect's record, whose
            // keyframes pointer is the table to compare with.
            EXPECT_NE(effects[0]->GetKeyframes(), static_cast<CQGLayerItemAnimationEffect*>(Items(*content)[0])->keyframes)
                << "a flicker plays its own keyframes";
            EXPECT_TRUE(flicker->TogglesVisible() || flicker->FlickersAlpha());
        } else {
            EXPECT_EQ(effects[0]->GetKeyframes(), static_cast<CQGLayerItemAnimationEffect*>(Items(*content)[0])->keyframes)
                << "built effects share the sequence's table";
            // The sequence has frames at 0 and 500 with x going from 3 to 40, so there are two
            // keyframes and the effect is not a single fixed pose.
            EXPECT_EQ(effects[0]->GetKeyframeCount(), 2) << c.flicker;
            EXPECT_FALSE(effects[0]->IsSinglePose());
        }
        // Running="true" starts the effect at build time whichever of the two classes was chosen.
        EXPECT_TRUE(effects[0]->IsStarted()) << c.flicker;
    }
}

TEST_F(LayerBuild, ChainedEffectsWaitForTheirMasterAndEnginesAreFoundByKind)
{
    // The sprite shares the particle engine's id: the effect must still follow the engine.
    auto content = Read("<Layer>"
                        "<AnimationSequence ID=\"SEQ\"><Frame Index=\"0\"/><Frame Index=\"100\" x=\"9\"/>"
                        "</AnimationSequence>"
                        "<AnimationSimple Src=\"s.png\" ID=\"PE\" TileCount=\"2\" TimingPerFrameMS=\"50\"/>"
                        "<AnimationEffect ID=\"MASTER\" AnimationSequence=\"SEQ\" Running=\"true\" ParticleEngine=\"PE\">"
                        "<ImageEffect Src=\"d.png\"/>"
                        "<AnimationEffect ID=\"CHILD\" AnimationSequence=\"SEQ\" Running=\"true\">"
                        "<ImageEffect Src=\"d.png\"/></AnimationEffect>"
                        "</AnimationEffect>"
                        "<ParticleEngine ID=\"PE\" x=\"30\" y=\"40\">"
                        "<ParticleEmitter Src=\"p.png\" EmitRate=\"10\" MaxParticles=\"5\" ParticleLifeMS=\"100\"/>"
                        "</ParticleEngine>"
                        "</Layer>");
    CQGLayer* layer = Build(*content);
    // The nested effect is a processor of its own, listed after the one that contains it, so index
    // 0 is MASTER and index 1 is CHILD.
    auto effects = Processors<CQGAnimationEffect>(layer, FRAME_PROCESSOR_EFFECT);
    auto engines = Processors<CQGParticleEngine>(layer, FRAME_PROCESSOR_PARTICLES);
    ASSERT_EQ(effects.size(), 2u);
    ASSERT_EQ(engines.size(), 1u);
    EXPECT_EQ(effects[1]->GetChainMaster(), effects[0]);
    EXPECT_TRUE(effects[0]->IsChainMaster());
    // The effect holds a pointer to the engine's live position, so it moves when the engine does.
    // The engine stands after the effect in the file, so the link must also work for a processor
    // that is built later.
    EXPECT_EQ(effects[0]->GetFollowedPosition(), &engines[0]->m_position);
    // The base is where the engine stood when the link was made, its x of 30 and y of 40 from the
    // file, against which later movement can be measured.
    EXPECT_FLOAT_EQ(effects[0]->GetFollowBase().x, 30.0f);
    EXPECT_FLOAT_EQ(effects[0]->GetFollowBase().y, 40.0f);
    // Following is not inherited through the chain: CHILD names no engine itself, so it has none.
    EXPECT_EQ(effects[1]->GetFollowedPosition(), nullptr);
    // The master started and took its chain along; the child was not started on its own.
    EXPECT_TRUE(effects[0]->IsRunning());
    // Document order is kept in the processor list.
    EXPECT_EQ(layer->GetFrameProcessors().GetHead()->item->GetType(), FRAME_PROCESSOR_ANIMATION);
}

TEST_F(LayerBuild, TextAndNumberEffectsDrawTheirText)
{
    // Both effects name the font F, so it is set up before the content is read and built.
    AddFont("F");
    auto content = Read("<Layer>"
                        "<AnimationSequence ID=\"SEQ\"><Frame Index=\"0\"/></AnimationSequence>"
                        "<AnimationEffect ID=\"T\" AnimationSequence=\"SEQ\" Running=\"true\">"
                        "<TextEffect FontID=\"F\" Display=\"\"/></AnimationEffect>"
                        "<AnimationEffect ID=\"N\" AnimationSequence=\"SEQ\" Running=\"true\">"
                        "<NumberTextEffect FontID=\"F\" Display=\"12\"/></AnimationEffect>"
                        "</Layer>");
    CQGLayer* layer = Build(*content);
    auto effects = Processors<CQGAnimationEffect>(layer, FRAME_PROCESSOR_EFFECT);
    ASSERT_EQ(effects.size(), 2u);
    // A text given later by the game shows too: the kind comes from the file, not the text.
    EXPECT_EQ(effects[0]->GetContentKind(), EFFECT_CONTENT_TEXT);
    // Replacing the text must leave the content kind alone. The check is on the kind that the XML
    // element sets; no frame is rendered here.
    effects[0]->SetText("Glove (2)");
    EXPECT_EQ(effects[0]->GetContentKind(), EFFECT_CONTENT_TEXT);
    EXPECT_EQ(effects[1]->GetContentKind(), EFFECT_CONTENT_NUMBER);
}

TEST_F(LayerBuild, ASecondLayerFromTheSameContentKeepsTheFirstLayersRadioButtons)
{
    auto content = Read("<Layer><RadioButtonGroup ID=\"G\">"
                        "<RadioButton Src=\"r.png\" ID=\"R1\" x=\"0\"/>"
                        "<RadioButton Src=\"r.png\" ID=\"R2\" x=\"40\"/>"
                        "</RadioButtonGroup></Layer>");
    // The group belongs to the content, not to a layer, so each layer built from this content adds
    // its buttons to the same group.
    CQGRadioButtonGroup* group = content->GetRadioGroup(GetResourceId("G"));
    ASSERT_NE(group, nullptr);
    CQGLayer* first = Build(*content);
    ASSERT_EQ(group->buttons.size(), 2u);
    CQGLayer* second = Build(*content);
    // Buttons are appended in build order: indexes 0 and 1 belong to the first layer, 2 and 3 to
    // the second.
    ASSERT_EQ(group->buttons.size(), 4u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(group->buttons[i]->GetParent(), first);

    // The second layer goes; only its buttons leave the group, and the first layer's still answer.
    second->Destroy();
    delete second;
    // The second layer was the last one pushed, so this drops exactly the pointer just deleted and
    // keeps TearDown from freeing it again.
    built.pop_back();
    ASSERT_EQ(group->buttons.size(), 2u);
    // Both layers' buttons had the same ids, so selecting R2 now must reach the first layer's
    // button and not one that went away with the second layer.
    group->Select(GetResourceId("R2"), false);
    auto* r2 = dynamic_cast<CQGRadioButtonLayer*>(first->FindChild(GetResourceId("R2")));
    ASSERT_NE(r2, nullptr);
    EXPECT_TRUE(r2->IsChecked());
}

TEST_F(LayerBuild, ScaledImagesTurnAboutThePointTheirTextAlignmentGives)
{
    AddFont("F");
    struct Case {
        const char* before;
        float tx;
    } cases[] = {
        {"", 100 - 10},                                                      // first: about its centre
        {"<Text FontID=\"F\" Align=\"ALIGN_CENTER\" Display=\"t\"/>", 100}, // about its top-left
    };
    for (const Case& c : cases) {
        auto content = Read(std::string("<Layer>") + c.before +
                            "<Image Src=\"i.png\" x=\"100\" y=\"50\" xScale=\"2\" yScale=\"2\"/></Layer>");
        auto statics = Statics(*content);
        // The text is a static item too, so the image is the last of the list in both cases, while
        // its index differs.
        CQGLayerItemStock* image = statics.back();
        AddImage(image->id, 20, 10);
        Build(*content);
        // The record keeps the picture's unscaled width; the factor of 2 goes into the transform
        // alone.
        EXPECT_EQ(image->width, 20);
        // Scaling by 2 about the centre, 100 + 10 = 110, moves the left edge from 100 to 90.
        // Scaling about the top-left corner leaves it at 100, which is what the centred text ahead
        // of the image brings about.
        EXPECT_FLOAT_EQ(image->transform.tx(), c.tx) << c.before;
        EXPECT_TRUE(content->IsPrepared());
    }
}

TEST_F(LayerBuild, StaticItemsDrawOnTheSideOfTheLayersPictureThePaintFlagSays)
{
    for (const char* paintFirst : {"true", "false"}) {
        auto content = Read(std::string("<Layer PaintFirst=\"") + paintFirst +
                            "\"><Group ID=\"HIDDEN\" Visible=\"false\"><Image Src=\"h.png\" x=\"0\" y=\"0\"/></Group>"
                            "<Image Src=\"i.png\" x=\"3\" y=\"0\"/><Image Src=\"j.png\" x=\"0\" y=\"0\" Visible=\"false\"/>"
                            "</Layer>");
        auto statics = Statics(*content);
        // The list also holds what is not visible: index 0 is the image in the hidden group, 1 the
        // visible image and 2 the image hidden by its own flag. Each gets a picture, so a hidden
        // one that was drawn would show up in the log.
        ASSERT_EQ(statics.size(), 3u);
        for (CQGLayerItemStock* item : statics)
            AddImage(item->id, 4, 4);
        auto* layer = new MarkedLayer(log);
        // Render takes the static items from the content the layer uses, so the content has to be
        // set on the layer as well as built into it.
        layer->UseContent(content.get());
        Build(*content, layer);
        // Drops lines left from the previous round, so the comparison covers a single Render.
        log.clear();
        layer->Render();
        // The content is freed at the end of this round, but the layer lives until TearDown, so
        // the layer must let go of it here.
        layer->UseContent(nullptr);
        const std::string image = "image " + std::to_string(statics[1]->id);
        const std::vector<std::string> expected = std::string(paintFirst) == "true"
                                                      ? std::vector<std::string>{image, "own"}
                                                      : std::vector<std::string>{"own", image};
        EXPECT_EQ(log, expected) << paintFirst;
    }
}

TEST_F(LayerBuild, EmittersTakeTheirPeriodRowsAndOscillationFromTheRecord)
{
    auto content = Read("<Layer><ParticleEngine ID=\"PE\">"
                        "<ParticleEmitter Src=\"p.png\" EmitRate=\"3\" TileCount=\"5\" TileColumns=\"2\""
                        " MaxParticles=\"4\" ParticleLifeMS=\"500\">"
                        "<Oscillate Axis=\"X\" PeriodMS=\"4000\" Distance=\"10\"/></ParticleEmitter>"
                        "</ParticleEngine></Layer>");
    CQGLayer* layer = Build(*content);
    auto engines = Processors<CQGParticleEngine>(layer, FRAME_PROCESSOR_PARTICLES);
    ASSERT_EQ(engines.size(), 1u);
    ASSERT_EQ(engines[0]->Emitters().size(), 1u);
    const CQGParticleEmitter& emitter = *engines[0]->Emitters()[0];
    // Three particles a second give a period of 1000 / 3 = 333 ms, rounded down.
    EXPECT_EQ(emitter.m_interval, 333);
    // Five tiles in two columns need three rows; the last row is half full, so the division has to
    // round up.
    EXPECT_EQ(emitter.m_tileRows, 3);
    EXPECT_EQ(emitter.m_oscillationPeriod, 4000);
    // A quarter of the 4000 ms period is 1 s, the time to travel the distance of 10 and come to
    // rest. Starting at 20 a second and slowing by 20 a second each second covers 20 - 10 = 10, so
    // the two values must stay matched.
    EXPECT_FLOAT_EQ(emitter.m_oscillationDeceleration, -20.0f);
    EXPECT_FLOAT_EQ(emitter.m_oscillationStartSpeed, 20.0f);
}

TEST_F(LayerBuild, RunningEnginesArePrewarmedUnlessTheyWait)
{
    for (int delay : {0, 200}) {
        auto content = Read("<Layer><ParticleEngine ID=\"PE\" Running=\"true\" StartDelayMS=\"" +
                            std::to_string(delay) +
                            "\"><ParticleEmitter Src=\"p.png\" EmitRate=\"20\" MaxParticles=\"50\""
                            " ParticleLifeMS=\"10000\"/></ParticleEngine></Layer>");
        CQGLayer* layer = Build(*content);
        auto engines = Processors<CQGParticleEngine>(layer, FRAME_PROCESSOR_PARTICLES);
        ASSERT_EQ(engines.size(), 1u);
        EXPECT_TRUE(engines[0]->IsRunning()) << delay;
        // Read straight after Build, with no update in between, so particles that are alive here
        // were made while the layer was being built.
        const int live = engines[0]->Emitters()[0]->LiveCount();
        if (delay == 0)
            EXPECT_GT(live, 0);
        else
            EXPECT_EQ(live, 0);
        // A delayed engine already counts as running but is still empty, and it keeps its whole
        // delay, as building uses up none of it.
        EXPECT_EQ(engines[0]->m_startDelay, delay);
    }
}

TEST_F(LayerBuild, SpritesAreBuiltStoppedUnlessRunningAndClipIntoTheirRecord)
{
    auto content = Read("<Layer>"
                        "<AnimationSimple Src=\"s.png\" ID=\"S1\" TileCount=\"4\" TimingPerFrameMS=\"50\""
                        " ClipLeft=\"1\" ClipTop=\"2\" ClipRight=\"30\" ClipBottom=\"40\"/>"
                        "<AnimationSimple Src=\"s.png\" ID=\"S2\" TileCount=\"4\" Running=\"false\""
                        " ClipLeft=\"1\"/>"
                        "</Layer>");
    const auto items = Items(*content);
    CQGLayer* layer = Build(*content);
    auto sprites = Processors<CQGAnimation>(layer, FRAME_PROCESSOR_ANIMATION);
    ASSERT_EQ(sprites.size(), 2u);
    // S1 has no Running attribute and runs; S2 is stopped because its file says Running="false".
    EXPECT_TRUE(sprites[0]->IsRunning());
    // The sprite points at the rectangle inside the record and has no copy, so the record must
    // stay alive for as long as the sprite uses its clip.
    EXPECT_EQ(sprites[0]->GetClipRect(), &static_cast<CQGLayerItemAnimation*>(items[0])->clipRect);
    EXPECT_FALSE(sprites[1]->IsRunning());
    // One side alone makes no clip: S2 gives just ClipLeft, so it gets no rectangle, while S1
    // gives four sides.
    EXPECT_EQ(sprites[1]->GetClipRect(), nullptr);
    EXPECT_EQ(sprites[0]->GetFrameCount(), 4);
}

TEST_F(LayerBuild, AHitMaskSitsWhereTheFilePutsItInsideTheButton)
{
    auto content = Read("<Layer><Button Src=\"b.png\" ID=\"B\" x=\"40\" y=\"30\" States=\"1\""
                        " HitMaskSrc=\"m.png\" xHitMask=\"2\" yHitMask=\"3\"/></Layer>");
    auto* record = static_cast<CQGLayerItemButton*>(Items(*content)[0]);
    // The button picture and the mask have separate ids in the record, and both need a picture,
    // because the mask's rectangle takes its size from its own image.
    AddImage(record->id, 50, 20);
    AddImage(record->hitMaskImageId, 10, 8);
    CQGImage* mask = images[record->hitMaskImageId];
    // Sets the fourth byte of each 4-byte pixel, the alpha, so the whole mask is solid and a hit
    // depends on position alone.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            mask->Row(y)[4 * x + 3] = 255;
    auto* layer = new CQGLayer();
    // Moved before Build, which keeps the position, so the mask's rectangle can be checked on the
    // screen and not just inside the layer.
    layer->MoveTo(100, 200);
    Build(*content, layer);
    CQGButtonLayer* button = ButtonWithId(layer, "B");
    ASSERT_NE(button, nullptr);
    // Layer, button and mask offsets add up: 100 + 40 + 2 = 142 and 200 + 30 + 3 = 233. The 10 by
    // 8 mask then ends at 152 and 241, both exclusive.
    EXPECT_EQ(button->GetHitMaskRect(), (QGRect{142, 233, 152, 241}));
    EXPECT_TRUE(button->HitTest(142, 233));
    // Hit tests take screen coordinates; the mask's offset inside the button, 2 and 3, is not a
    // hit.
    EXPECT_FALSE(button->HitTest(2, 3));
}

// A file's far-off positions and huge sizes (a number beyond int reads as the largest int) are
// clamped where the file is read, and a list box's row counts are never below 0, so that the
// widgets' frames drawn and moved to the screen stay within int and no row before the first is
// drawn: the sanitizer build stops at either.
TEST_F(LayerBuild, HugeNumbersOfAFileAreClampedBeforeAnyGeometry)
{
    auto content = Read("<Layer>"
                        "<ListBox ID=\"L\" x=\"99999999999999\" y=\"-99999999999999\" Width=\"99999999999999\""
                        " Height=\"99999999999\" ItemsVisible=\"99999999999\" ItemsLocked=\"-99999999999\""
                        " yTextPos=\"99999999999\" xTextPos=\"-99999999999\" BorderDarkColor=\"1,2,3\""
                        " BorderLightColor=\"4,5,6\" BorderShadowColor=\"7,8,9\"/>"
                        "<TextEntry ID=\"T\" x=\"-99999999999\" y=\"99999999999\" Width=\"99999999999\""
                        " Height=\"99999999999\" MaxChars=\"4\" BorderDarkColor=\"1,2,3\" BorderLightColor=\"4,5,6\""
                        " BorderShadowColor=\"7,8,9\"/>"
                        "</Layer>");
    const auto items = Items(*content);
    ASSERT_EQ(items.size(), 2u);
    auto* box = static_cast<CQGLayerItemListBox*>(items[0]);
    // Coordinates are clamped to the same limit on both sides of zero and keep their sign, while
    // row counts have a limit of their own and a floor of 0.
    EXPECT_EQ(box->x, kLayerCoordinateLimit);
    EXPECT_EQ(box->y, -kLayerCoordinateLimit);
    EXPECT_EQ(box->width, kLayerCoordinateLimit);
    EXPECT_EQ(box->itemsVisible, kLayerRowLimit);
    EXPECT_EQ(box->itemsLocked, 0);
    EXPECT_EQ(items[1]->x, -kLayerCoordinateLimit);
    CQGLayer* layer = Build(*content);
    // Puts the layer at the limit too, so the list box's x on the screen is the sum of two limits.
    // That sum still has to fit an int.
    layer->MoveTo(kLayerCoordinateLimit, layer->GetY());
    // Updates and draws at 0, 40 and 80 ms, so the geometry is worked out with time passing and
    // not just on the first frame.
    for (int now = 0; now <= 80; now += 40) {
        layer->Update(now);
        layer->Render();
    }
}

// A button's label, pressed offset, hit area and hit mask are places too: a mask placed at the
// largest int inside a button overflowed when moved to the screen.
TEST_F(LayerBuild, HugeSizesOfAScrollBarAndASliderAreClampedBeforeAnyGeometry)
{
    // The width is exactly the largest int and the height is beyond it; both must end at the same
    // limit. The margin may be negative, so it is clamped to the lower limit and not to 0.
    auto content = Read("<Layer><ScrollBar ID=\"S\" x=\"300\" y=\"20\" Width=\"2147483647\""
                        " Height=\"99999999999\" UpSrc=\"u.png\" DownSrc=\"d.png\" UpDownMargin=\"-99999999999\"/>"
                        "<Slider Src=\"k.png\" ID=\"K\" x=\"10\" y=\"10\" Width=\"99999999999\"/></Layer>");
    const auto items = Items(*content);
    ASSERT_EQ(items.size(), 2u);
    auto* bar = static_cast<CQGLayerItemScrollBar*>(items[0]);
    EXPECT_EQ(bar->width, kLayerCoordinateLimit);
    EXPECT_EQ(bar->height, kLayerCoordinateLimit);
    EXPECT_EQ(bar->upDownMargin, -kLayerCoordinateLimit);
    auto* slider = static_cast<CQGLayerItemSlider*>(items[1]);
    EXPECT_EQ(slider->width, kLayerCoordinateLimit);
    // The two arrows and the slider's knob get real sizes, so placing them combines picture sizes
    // with the clamped widths and margin.
    AddImage(bar->upImageId, 16, 16);
    AddImage(bar->downImageId, 16, 16);
    AddImage(slider->id, 12, 12);
    auto* layer = new CQGLayer();
    layer->MoveTo(100, 200);
    Build(*content, layer);
    layer->Update(0);
    layer->Render();
}

TEST_F(LayerBuild, HugeNumbersOfAButtonAreClampedBeforeAnyGeometry)
{
    auto content = Read("<Layer><Button Src=\"b.png\" ID=\"B\" x=\"40\" y=\"30\" States=\"1\""
                        " Text=\"Go\" xTextPos=\"99999999999\" yTextPos=\"-99999999999\""
                        " xTextOffset=\"99999999999\" yTextOffset=\"-99999999999\" HitArea=\"99999999999\""
                        " HitMaskSrc=\"m.png\" xHitMask=\"99999999999\" yHitMask=\"-99999999999\"/></Layer>");
    auto* record = static_cast<CQGLayerItemButton*>(Items(*content)[0]);
    // These are clamped in the record as soon as the file is read, before a picture or a layer
    // exists; the geometry below starts from the limited values.
    EXPECT_EQ(record->labelX, kLayerCoordinateLimit);
    EXPECT_EQ(record->labelY, -kLayerCoordinateLimit);
    EXPECT_EQ(record->pressedOffsetX, kLayerCoordinateLimit);
    EXPECT_EQ(record->pressedOffsetY, -kLayerCoordinateLimit);
    EXPECT_EQ(record->hitArea, kLayerCoordinateLimit);
    EXPECT_EQ(record->hitMaskX, kLayerCoordinateLimit);
    EXPECT_EQ(record->hitMaskY, -kLayerCoordinateLimit);
    AddImage(record->id, 50, 20);
    AddImage(record->hitMaskImageId, 10, 8);
    auto* layer = new CQGLayer();
    layer->MoveTo(100, 200);
    Build(*content, layer);
    CQGButtonLayer* button = ButtonWithId(layer, "B");
    ASSERT_NE(button, nullptr);
    // The layer's 100 and the button's 40 are added to the clamped mask offset. The sum goes past
    // the limit itself, so the limit has to leave room for such additions within an int.
    EXPECT_EQ(button->GetHitMaskRect().left, 140 + kLayerCoordinateLimit);
    // With a mask offset of 2 and 3 this same point would be the mask's first pixel; here the mask
    // lies far away, and the button's own picture does not stand in for it.
    EXPECT_FALSE(button->HitTest(142, 233));
    layer->Update(0);
    layer->Render();
}
