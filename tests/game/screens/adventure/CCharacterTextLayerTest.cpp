#include "game/screens/adventure/CCharacterTextLayer.h"

#include <memory>
#include <optional>

#include "GameScreenFixture.h"
#include "engine/animation/CQGAnimationEffect.h"
#include "engine/sound/CQGSoundController.h"
#include "game/screens/shared/VoicePauseHold.h"

namespace {

constexpr int kFrames = 30;

// A subtitle file with the pages and timing values given, and an optional music constant.
std::string SubtitleXml(const std::vector<std::string>& pages, const std::vector<int>& timing,
                        const std::string& extra = "")
{
    std::string xml = "<Layer><AnimationEffect ID=\"ANI_CHARACTER_TEXT\" x=\"512\" y=\"626\" Align=\"ALIGN_CENTER\">"
                      "<TextEffect FontID=\"FONT_WHITE_TOP2\" Display=\"\"/></AnimationEffect>"
                      "<StringArray ID=\"STRING_CHARACTER_TEXT\">";
    for (const std::string& page : pages)
        xml += "<StringItem Display=\"" + page + "\"/>";
    xml += "</StringArray><Constant ID=\"INT_CHARACTER_TIMING\" Type=\"INT_ARRAY\">";
    for (int t : timing)
        xml += "<Item Value=\"" + std::to_string(t) + "\"/>";
    return xml + "</Constant>" + extra + "</Layer>";
}

// What the subtitle showed in one frame.
struct Sample {
    int t;
    std::string text;
    int alpha;
    bool shown;
};

class CharacterText : public GameScreenFixture {
protected:
    // A subtitle added to a layer of the host screen, reporting its end to the listener.
    CCharacterTextLayer* Show(const std::string& xml, int endCode = 7)
    {
        parent = host->AddLayer(std::make_unique<ListenerLayer>());
        parent->Activate(engine->GetGameTime());
        auto* subtitle = new CCharacterTextLayer(nullptr);
        GiveContent(*subtitle, xml);
        subtitle->SetId(SUBTITLE_LAYER);
        subtitle->m_listener = parent;
        subtitle->m_endCode = endCode;
        parent->AddChild(std::unique_ptr<CCharacterTextLayer>(subtitle), 0, 0);
        start = engine->GetGameTime();
        return subtitle;
    }

    // Frames of 10 ms until the subtitle has gone from its parent (or limit ms), sampling the
    // text effect after each frame.
    std::vector<Sample> Run(CCharacterTextLayer* subtitle, int limit = 20000)
    {
        std::vector<Sample> samples;
        CQGAnimationEffect* text = subtitle->m_textEffect;
        while (engine->GetGameTime() - start < limit && parent->FindChild(SUBTITLE_LAYER)) {
            Frame(10);
            if (!ended && !parent->reports.empty())
                ended = engine->GetGameTime() - start;
            if (!parent->FindChild(SUBTITLE_LAYER))
                break;
            samples.push_back({engine->GetGameTime() - start, text ? text->GetText().c_str() : "",
                               text ? text->GetAlpha() : 0, text && text->IsVisibleNow()});
        }
        return samples;
    }

    // The first and last sample time at which text shows fully, and the first time after
    // that at which it is gone; -1 where there is none.
    struct Span {
        int fullFrom = -1, fullTo = -1, goneAt = -1, fadeInFrom = -1;
    };
    static Span SpanOf(const std::vector<Sample>& samples, const std::string& text)
    {
        Span s;
        for (const Sample& x : samples) {
            if (x.text != text)
                continue;
            if (x.shown && s.fadeInFrom < 0)
                s.fadeInFrom = x.t;
            if (x.shown && x.alpha == 255) {
                if (s.fullFrom < 0)
                    s.fullFrom = x.t;
                s.fullTo = x.t;
            }
            if (s.fullFrom >= 0 && !x.shown && s.goneAt < 0)
                s.goneAt = x.t;
        }
        return s;
    }

    ListenerLayer* parent = nullptr;
    int start = 0;
    std::optional<int> ended;
};

} // namespace

TEST_F(CharacterText, PagesFadeInAndOutAtTheirTimesAndTheEndIsReportedOnce)
{
    CCharacterTextLayer* subtitle = Show(SubtitleXml({"one", "two"}, {1000, 4000, 6000}), 42);
    ASSERT_NE(subtitle->m_textEffect, nullptr);
    EXPECT_EQ(subtitle->GetPageCount(), 2);
    const std::vector<Sample> samples = Run(subtitle);

    // Within three 10 ms frames: the page timer moves from the frame after the layer was
    // added, the text from the frame after the timer started it, and a fade shows from its
    // first step.
    const Span one = SpanOf(samples, "one");
    EXPECT_NEAR(one.fadeInFrom, 800, kFrames);
    EXPECT_NEAR(one.fullFrom, 1000, kFrames);
    EXPECT_NEAR(one.fullTo, 3200, kFrames);
    EXPECT_NEAR(one.goneAt, 3400, kFrames);
    const Span two = SpanOf(samples, "two");
    EXPECT_NEAR(two.fadeInFrom, 3800, kFrames);
    EXPECT_NEAR(two.fullFrom, 4000, kFrames);
    EXPECT_NEAR(two.fullTo, 5200, kFrames);
    ASSERT_TRUE(ended.has_value());
    EXPECT_NEAR(*ended, 5400, kFrames);
    EXPECT_EQ(parent->reports, (std::vector<Report>{{SUBTITLE_LAYER, 0, 0, 42}}));
    // Gone from its parent at the next draw.
    EXPECT_EQ(parent->FindChild(SUBTITLE_LAYER), nullptr);
}

TEST_F(CharacterText, TheTimerKeyframesFollowTheTimingList)
{
    struct Case {
        std::vector<int> timing;
        std::vector<int> durations;
    } cases[] = {
        // t0 - 200, then per page t[i] - t[i-1] - 600 and a 600 ms gap before the next page.
        {{1000, 4000, 6000}, {800, 2400, 600, 1400}},
        // A first time below 200 starts the first page at once; gaps under 600 ms become 0.
        {{100, 500, 3000}, {0, 0, 600, 1900}},
        // Three pages.
        {{800, 3600, 6400, 9000}, {600, 2200, 600, 2200, 600, 2000}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> pages(c.timing.size() - 1, "page");
        CCharacterTextLayer* subtitle = Show(SubtitleXml(pages, c.timing));
        ASSERT_NE(subtitle->m_pageTimer, nullptr);
        EXPECT_EQ(subtitle->m_pageTimer->GetId(), SUBTITLE_PAGE_TIMER);
        std::vector<int> durations;
        for (int k = 0; k < subtitle->m_pageTimer->GetKeyframeCount(); ++k)
            durations.push_back(subtitle->m_pageTimer->GetKeyframe(k).duration);
        EXPECT_EQ(durations, c.durations) << c.timing[0];
    }
}

TEST_F(CharacterText, ThreePagesShowInTurnAndTheLastFadesBeforeTheEnd)
{
    CCharacterTextLayer* subtitle = Show(SubtitleXml({"a", "b", "c"}, {800, 3600, 6400, 9000}));
    const std::vector<Sample> samples = Run(subtitle);
    struct Expected {
        const char* text;
        int fadeInFrom, fullFrom, fullTo;
    } expected[] = {{"a", 600, 800, 2800}, {"b", 3400, 3600, 5600}, {"c", 6200, 6400, 8200}};
    for (const Expected& e : expected) {
        const Span s = SpanOf(samples, e.text);
        EXPECT_NEAR(s.fadeInFrom, e.fadeInFrom, kFrames) << e.text;
        EXPECT_NEAR(s.fullFrom, e.fullFrom, kFrames) << e.text;
        EXPECT_NEAR(s.fullTo, e.fullTo, kFrames) << e.text;
    }
    ASSERT_TRUE(ended.has_value());
    EXPECT_NEAR(*ended, 8400, kFrames);
}

TEST_F(CharacterText, ASubtitleWithNothingToShowStillEnds)
{
    struct Case {
        const char* what;
        std::vector<std::string> pages;
        std::vector<int> timing;
        int shown;
    } cases[] = {
        {"no pages", {}, {500, 2000}, 0},
        {"no timing", {"a", "b"}, {}, 0},
        {"one time only", {"a"}, {500}, 0},
        {"fewer times than pages + 1", {"a", "b", "c"}, {500, 2000, 4000}, 2},
    };
    for (const Case& c : cases) {
        ended.reset();
        CCharacterTextLayer* subtitle = Show(SubtitleXml(c.pages, c.timing));
        EXPECT_EQ(subtitle->GetPageCount(), c.shown) << c.what;
        Run(subtitle);
        EXPECT_EQ(parent->FindChild(SUBTITLE_LAYER), nullptr) << c.what;
        EXPECT_EQ(parent->reports.size(), 1u) << c.what;
    }
}

TEST_F(CharacterText, AReplacedSubtitleLeavingLateKeepsTheVoicePauseOfTheNewOne)
{
    ASSERT_EQ(GetVoicePauseHolds(), 0);
    CCharacterTextLayer* old = Show(SubtitleXml({"old"}, {500, 3000}));
    EXPECT_TRUE(engine->GetPauseWhileInactive());
    // A new subtitle replaces it: the old one is only queued for deletion.
    parent->DeleteChildLater(old);
    auto* replacement = new CCharacterTextLayer(nullptr);
    GiveContent(*replacement, SubtitleXml({"new"}, {500, 3000}));
    replacement->SetId(SUBTITLE_LAYER);
    parent->AddChild(std::unique_ptr<CCharacterTextLayer>(replacement), 0, 0);
    g_needsRedraw = true;
    Frame(10); // the draw deletes the old one
    EXPECT_EQ(parent->GetChildren().size(), 1u);
    EXPECT_TRUE(engine->GetPauseWhileInactive());
    EXPECT_EQ(GetVoicePauseHolds(), 1);
    Frames(4000, 10);
    EXPECT_TRUE(parent->GetChildren().empty());
    EXPECT_FALSE(engine->GetPauseWhileInactive());
    EXPECT_EQ(GetVoicePauseHolds(), 0);
    // Without a listener nothing is reported.
    EXPECT_TRUE(parent->reports.empty());
}

TEST_F(CharacterText, AMusicTrackPlaysOverItsStylesPadUntilTheEndTime)
{
    CQGSoundController* sound = engine->GetSound();
    if (!sound->IsAvailable())
        GTEST_SKIP() << "no sound output";
    struct Case {
        const char* extra;
        int track, pad, countdown;
    } cases[] = {
        // Without an end constant the music lasts to the last time + 600 ms.
        {"<String ID=\"STRING_MUSIC_CUSTOM\" Display=\"MUSIC_REGAL_2\"/>", MUSIC_REGAL_2, MUSIC_REGAL_PAD, 6600},
        {"<String ID=\"STRING_MUSIC_CUSTOM\" Display=\"MUSIC_TRAVEL_4\"/>"
         "<Constant ID=\"INT_MUSIC_END_MS\" Type=\"INT\" Value=\"2500\"/>",
         MUSIC_TRAVEL_4, MUSIC_TRAVEL_PAD, 2500},
        // A track of no style goes over the mystery pad.
        {"<String ID=\"STRING_MUSIC_CUSTOM\" Display=\"MUSIC_STORY_CREDITS\"/>", MUSIC_STORY_CREDITS,
         MUSIC_MYSTERY_PAD, 6600},
    };
    for (const Case& c : cases) {
        Show(SubtitleXml({"one", "two"}, {1000, 4000, 6000}, c.extra));
        const CQGMusicSequencer& music = sound->GetSequencer();
        EXPECT_TRUE(music.IsDirect()) << c.track;
        EXPECT_EQ(music.GetDirectTrack(), sound->GetStream(c.track)) << c.track;
        EXPECT_EQ(music.GetDirectAmbience(), sound->GetStream(c.pad)) << c.track;
        EXPECT_EQ(music.GetDirectCountdown(), c.countdown) << c.track;
    }
}

TEST_F(CharacterText, TheDemoSubtitlesReadAsTheyShouldAndEnd)
{
    parent = host->AddLayer(std::make_unique<ListenerLayer>());
    parent->Activate(engine->GetGameTime());
    for (const char* file : {"Data\\Adventures\\Subtitles\\Aunt\\Portrait.xml",
                             "Data\\Adventures\\Subtitles\\Aunt\\Phonograph.xml"}) {
        parent->reports.clear();
        auto* subtitle = new CCharacterTextLayer(file);
        ASSERT_NE(subtitle->GetContent(), nullptr) << file;
        subtitle->SetId(SUBTITLE_LAYER);
        subtitle->m_listener = parent;
        parent->AddChild(std::unique_ptr<CCharacterTextLayer>(subtitle), 0, 0);
        start = engine->GetGameTime();
        EXPECT_EQ(subtitle->GetPageCount(), 2) << file;
        ASSERT_NE(subtitle->m_textEffect, nullptr) << file;
        EXPECT_NE(subtitle->m_textEffect->GetFont(), nullptr) << file;
        Run(subtitle);
        EXPECT_EQ(parent->reports.size(), 1u) << file;
    }
}
