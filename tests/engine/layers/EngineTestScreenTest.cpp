// The demo's engine test screen, built from the program folder's archives inside a started
// engine on the headless backend, run for some seconds of frames and clicked through.
#include <string>
#include <vector>

#include "engine/animation/CQGAnimationEffect.h"
#include "engine/animation/CQGMoviePlayer.h"
#include "engine/animation/CQGParticleEmitter.h"
#include "engine/animation/CQGParticleEngine.h"
#include "engine/base/ProgramFolder.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/layers/CQGButtonLayer.h"
#include "engine/layers/CQGCheckBoxLayer.h"
#include "engine/layers/CQGLayerContent.h"
#include "engine/layers/CQGListBoxLayer.h"
#include "engine/layers/CQGRadioButtonLayer.h"
#include "engine/layers/CQGScrollBarLayer.h"
#include "engine/layers/CQGTextEntryLayer.h"
#include "tests/engine/runtime/EngineFixture.h"

namespace {

// Builds the test screen's layer the way screens build theirs and logs what reaches it.
class TestScreen : public CQGScreen {
public:
    explicit TestScreen(std::vector<std::string>& log) : m_log(log) {}
    void Create() override
    {
        auto owned = std::make_unique<CQGLayer>("Data\\EngineTest.xml");
        if (!owned->GetContent())
            return;
        layer = AddLayer(std::move(owned), 0, 0); // builds the file's runtime objects
    }
    // Logged and passed on, so the widgets' own commands (arrows) reach them as in a real screen.
    bool OnCommand(int id) override
    {
        m_log.push_back("command " + std::to_string(id));
        return false;
    }
    void OnNotify(int sender, int event, intptr_t, intptr_t, intptr_t) override
    {
        m_log.push_back("notify " + std::to_string(sender) + " " + std::to_string(event));
    }
    CQGLayer* layer = nullptr;

private:
    std::vector<std::string>& m_log;
};

} // namespace

class EngineTestScreen : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        savedFolder = GetProgramFolder().c_str();
        SetProgramFolder((std::string(QG_PROGRAM_DIR) + "/").c_str());
    }
    void TearDown() override
    {
        if (engine)
            engine->DeleteAllScreens(false);
        EngineFixture::TearDown();
        SetProgramFolder(savedFolder.c_str());
    }

    void Frame(int ms)
    {
        Advance(static_cast<uint32_t>(ms));
        engine->Update(engine->GetGameTime() + ms, ms);
        engine->Draw(false);
    }
    void Frames(int ms)
    {
        for (int t = 0; t < ms; t += 20)
            Frame(20);
    }
    void Click(int x, int y)
    {
        PointAt(x, y);
        engine->OnMouseMove(0, x, y);
        Frame(20);
        engine->OnLButtonDown(1, x, y);
        Frame(20);
        engine->OnLButtonUp(0, x, y);
        Frame(20);
    }
    // The centre of what the child drew last frame, in screen pixels.
    static QGPoint Centre(const CQGLayer* child)
    {
        const QGRect& r = child->GetOwnDrawnRect();
        return QGPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    bool Logged(const std::string& line) const
    {
        for (const std::string& s : log)
            if (s == line)
                return true;
        return false;
    }

    // Starts the engine with the test screen on top; its layer, or null when it was not built.
    CQGLayer* OpenScreen()
    {
        Start();
        if (!engine)
            return nullptr;
        auto* screen = new TestScreen(log);
        engine->PushScreen(std::unique_ptr<CQGScreen>(screen), false, false, false);
        engine->Draw(false);
        Frame(20);
        return screen->layer && screen->layer->GetContent() ? screen->layer : nullptr;
    }

    std::string savedFolder;
};

TEST_F(EngineTestScreen, BuildsRunsAndAnswers)
{
    CQGLayer* layer = OpenScreen();
    ASSERT_NE(layer, nullptr) << "the test screen's layer file is in Resources.vqr";

    std::vector<CQGAnimationEffect*> effects;
    CQGParticleEngine* particles = nullptr;
    CQGMoviePlayer* movie = nullptr;
    for (auto* node = layer->GetFrameProcessors().GetHead(); node; node = node->next) {
        CQGFrameProcessor* p = node->item;
        if (p->GetType() == FRAME_PROCESSOR_EFFECT)
            effects.push_back(static_cast<CQGAnimationEffect*>(p));
        else if (p->GetType() == FRAME_PROCESSOR_PARTICLES)
            particles = static_cast<CQGParticleEngine*>(p);
        else if (p->GetType() == FRAME_PROCESSOR_MOVIE)
            movie = static_cast<CQGMoviePlayer*>(p);
    }
    ASSERT_EQ(effects.size(), 3u);
    ASSERT_NE(particles, nullptr);
    ASSERT_NE(movie, nullptr);
    // The number effect follows the particle engine it names.
    EXPECT_EQ(effects[2]->GetFollowedPosition(), &particles->m_position);

    Frames(2000);
    for (CQGAnimationEffect* effect : effects)
        EXPECT_TRUE(effect->IsStarted()) << "effect " << GetResourceName(effect->GetId()).c_str();
    int live = 0;
    for (const auto& emitter : particles->Emitters())
        live += emitter->LiveCount();
    EXPECT_GT(live, 0);

    // Every widget answers a press at the middle of what it drew.
    struct Widget {
        const char* id;
        std::string expected;
    };
    const int slider = GetResourceId("SLIDER_ENGINE_TEST");
    const Widget commands[] = {
        {"BTN_ENGINE_TEST", "command " + std::to_string(GetResourceId("BTN_ENGINE_TEST"))},
        {"CHECKBOX_ENGINE_TEST", "command " + std::to_string(GetResourceId("CHECKBOX_ENGINE_TEST"))},
        {"RBTN_ENGINE_TEST_A", "command " + std::to_string(GetResourceId("RBTN_ENGINE_TEST_A"))},
        {"RBTN_ENGINE_TEST_B", "command " + std::to_string(GetResourceId("RBTN_ENGINE_TEST_B"))},
    };
    for (const Widget& w : commands) {
        CQGLayer* child = layer->FindChild(GetResourceId(w.id));
        ASSERT_NE(child, nullptr) << w.id;
        const QGPoint p = Centre(child);
        Click(p.x, p.y);
        EXPECT_TRUE(Logged(w.expected)) << w.id << " at " << p.x << "," << p.y;
    }
    auto* box = dynamic_cast<CQGCheckBoxLayer*>(layer->FindChild(GetResourceId("CHECKBOX_ENGINE_TEST")));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsChecked());
    auto* radioB = dynamic_cast<CQGRadioButtonLayer*>(layer->FindChild(GetResourceId("RBTN_ENGINE_TEST_B")));
    auto* radioA = dynamic_cast<CQGRadioButtonLayer*>(layer->FindChild(GetResourceId("RBTN_ENGINE_TEST_A")));
    ASSERT_TRUE(radioA && radioB);
    EXPECT_TRUE(radioB->IsChecked());
    EXPECT_FALSE(radioA->IsChecked());

    // The slider's knob reports the press upward.
    CQGLayer* sliderLayer = layer->FindChild(slider);
    ASSERT_NE(sliderLayer, nullptr);
    ASSERT_FALSE(sliderLayer->GetChildren().empty());
    sliderLayer->SetNotifyTarget(true, false, 0);
    const QGPoint knob = Centre(sliderLayer->GetChildren()[0].get());
    Click(knob.x, knob.y);
    EXPECT_TRUE(Logged("notify " + std::to_string(slider) + " " + std::to_string(NOTIFY_VALUE_CHANGED)));

    // The text entry takes the focus.
    auto* entry = dynamic_cast<CQGTextEntryLayer*>(layer->FindChild(GetResourceId("TEXTENTRY_ENGINE_TEST")));
    ASSERT_NE(entry, nullptr);
    Click(entry->GetScreenPosition().x + 5, entry->GetScreenPosition().y + 5);
    EXPECT_TRUE(entry->HasFocus());

    // The movie plays to its end and says so.
    movie->SetNotifyTarget(movie->NotifiesLayer(), true);
    ASSERT_TRUE(movie->Start());
    for (int i = 0; i < 1500 && !movie->HasEnded(); ++i)
        Frame(20);
    EXPECT_TRUE(movie->HasEnded());
    EXPECT_TRUE(Logged("notify " + std::to_string(movie->GetId()) + " " + std::to_string(NOTIFY_MOVIE_ENDED)));
}

TEST_F(EngineTestScreen, ListBoxAndScrollBarAnswerClicks)
{
    CQGLayer* layer = OpenScreen();
    ASSERT_NE(layer, nullptr);
    const int listId = GetResourceId("LISTBOX_ENGINE_TEST");
    const int barId = GetResourceId("SCROLLBAR_ENGINE_TEST");
    auto* list = dynamic_cast<CQGListBoxLayer*>(layer->FindChild(listId));
    auto* bar = dynamic_cast<CQGScrollBarLayer*>(layer->FindChild(barId));
    ASSERT_TRUE(list && bar);

    // More rows than the list shows, so its arrows come alive.
    for (int i = 0; i < 6; ++i)
        list->AddItem(("Row " + std::to_string(i)).c_str(), 100 + i, i % 4);
    bar->SetNotifyTarget(true, false, 0);
    bar->SetRange(64);
    Frames(100);
    log.clear();

    // A click on the second row selects it and sends the list's id.
    const QGPoint origin = list->GetScreenPosition();
    const auto rowCentre = [&](int row) {
        return QGPoint{origin.x + list->GetWidth() / 2, origin.y + row * list->GetRowHeight() + list->GetRowHeight() / 2};
    };
    QGPoint p = rowCentre(1);
    Click(p.x, p.y);
    EXPECT_EQ(list->GetSelection(), 1);
    EXPECT_TRUE(Logged("command " + std::to_string(listId))) << "row at " << p.x << "," << p.y;

    // Its down arrow scrolls one row and the selection moves with it (the bar, with arrows of
    // its own, stays); a click on the last line then picks the row shown there.
    ASSERT_NE(list->GetDownArrow(), nullptr);
    p = Centre(list->GetDownArrow());
    Click(p.x, p.y);
    EXPECT_EQ(list->GetFirstRow(), 1) << "list arrow at " << p.x << "," << p.y;
    EXPECT_EQ(list->GetSelection(), 2);
    EXPECT_EQ(bar->GetPosition(), 0);
    log.clear();
    p = rowCentre(2);
    Click(p.x, p.y);
    EXPECT_EQ(list->GetSelection(), 3);
    EXPECT_TRUE(Logged("command " + std::to_string(listId)));

    // A click left of the rows selects nothing and sends nothing.
    log.clear();
    Click(origin.x + 1, rowCentre(0).y);
    EXPECT_EQ(list->GetSelection(), 3);
    EXPECT_FALSE(Logged("command " + std::to_string(listId)));

    // The scroll bar's down arrow moves it one item, and it says so.
    const std::string moved = "notify " + std::to_string(barId) + " " + std::to_string(NOTIFY_VALUE_CHANGED);
    ASSERT_TRUE(bar->GetDownArrow() && bar->GetThumb());
    ASSERT_TRUE(bar->GetThumb()->IsShown());
    log.clear();
    p = Centre(bar->GetDownArrow());
    Click(p.x, p.y);
    EXPECT_EQ(bar->GetPosition(), 1) << "bar arrow at " << p.x << "," << p.y;
    EXPECT_TRUE(Logged(moved));

    // A click in the track below the thumb pages down, and one above it pages back.
    const QGPoint barOrigin = bar->GetScreenPosition();
    const QGRect& track = bar->GetTrackRect();
    const int x = barOrigin.x + (track.left + track.right) / 2;
    log.clear();
    Click(x, barOrigin.y + track.bottom - 2);
    EXPECT_EQ(bar->GetPosition(), 1 + CQGScrollBarLayer::kPage);
    EXPECT_TRUE(Logged(moved));
    Click(x, barOrigin.y + track.top + 1);
    EXPECT_EQ(bar->GetPosition(), 1);
}
