// Every text the content draws can be read: the first view of each screen a new player meets,
// from the main menu to the first hidden-object room and the first puzzle, is drawn on the
// headless backend, and each text block there must have a contrast of at least 4.5:1 (WCAG AA)
// against the pixels behind it as they are drawn at run time.
#include "Playthrough.h"
#include "TextContrast.h"

#include <cstdlib>
#include <fstream>

#include "engine/display/CQGAlign.h"
#include "game/screens/map_journal/CAdventureMapLayer.h"
#include "game/screens/map_journal/CAdventureMapScreen.h"
#include "game/screens/menus/CConfirmDlg.h"
#include "game/screens/adventure/CGameAdventureButtonLayer.h"
#include "game/screens/map_journal/CGoalScreen.h"
#include "game/screens/menus/CMenuLayer.h"
#include "game/screens/menus/CMenuScreen.h"
#include "game/screens/menus/CUserNameDlg.h"

namespace {

class ReadableText : public Playthrough {
protected:
    void SetUp() override
    {
        frameMs = 15;
        UseFolders(fs::temp_directory_path() / ("qg_readable_" + std::to_string(::getpid())), true);
        InstallPuzzleAddons();
    }

    // Every text block of the frame on screen reads at 4.5:1 or better: within the area given,
    // else the top screen's (a dialog's texts: what it dims below it is not for reading meanwhile).
    void ExpectReadable(const std::string& view, QGRect area = {})
    {
        if (IsEmptyRect(area))
            for (const auto& layer : TopScreen()->GetLayers())
                area = UnionRect(area, layer->GetDrawnRect());
        std::vector<text_contrast::Block> blocks = text_contrast::Measure(g_app->m_engine);
        std::erase_if(blocks, [&](const text_contrast::Block& b) { return !RectsOverlap(area, b.box); });
        if (const char* folder = std::getenv("QG_TEXT_CONTRAST_FRAMES"))
            SaveFrame(std::string(folder) + "/" + view + ".ppm");
        if (blocks.empty())
            Fail(view + ": no text drawn (" + TopScreenText() + ")");
        for (const text_contrast::Block& block : blocks)
            if (block.ratio < text_contrast::kMinimumRatio)
                unreadable.push_back(view + ": " + text_contrast::Describe(block));
    }
    // The frame as a PPM file, to look at what was measured.
    void SaveFrame(const std::string& path)
    {
        const std::vector<uint32_t> pixels = text_contrast::Draw(g_app->m_engine);
        std::ofstream out(path, std::ios::binary);
        out << "P6\n" << text_contrast::kWidth << " " << text_contrast::kHeight << "\n255\n";
        for (uint32_t p : pixels) {
            const char rgb[3] = {char(p >> 16), char(p >> 8), char(p)};
            out.write(rgb, 3);
        }
    }
    // The caption of a hint zoom: the rest of the screen lies darkened around the ring on purpose.
    void ExpectCaptionReadable(const std::string& view, CHintZoomLayer& zoom)
    {
        const int half = zoom.m_captionFont ? zoom.m_captionFont->MeasureMaxLineWidth(zoom.m_caption.c_str()) / 2 : 200;
        int lines = 1;
        for (const char* c = zoom.m_caption.c_str(); *c; ++c)
            lines += *c == '\n';
        const float reach = static_cast<float>(lines * 20 + 10);
        QGRect box{};
        float minX = 0, minY = 0;
        // The lines hang below the anchor, or stand above it.
        const bool below = zoom.m_captionAlign == ALIGN_TOP;
        const QGRect shown{-half - 10, below ? -5 : static_cast<int>(-reach), half + 10, below ? static_cast<int>(reach) : 5};
        zoom.m_captionMatrix.TransformRect(shown, box, minX, minY);
        ExpectReadable(view, box);
    }
    // Until the zoom holds the view, its caption at full strength.
    void WaitForZoom(CHintZoomLayer* zoom)
    {
        if (!zoom || !WaitUntil([&] { return zoom->IsZooming(); }, 6000))
            Fail("no hint zoom comes (" + TopScreenText() + ")");
        Wait(700);
    }
    // Every text below the ratio, gathered so that one run names them all.
    void TearDown() override
    {
        std::string list;
        for (const std::string& text : unreadable)
            list += "\n  " + text;
        EXPECT_TRUE(unreadable.empty()) << unreadable.size() << " texts cannot be read:" << list;
        Playthrough::TearDown();
    }

    std::vector<std::string> unreadable;
};

TEST_F(ReadableText, OnEveryFirstViewOfANewPlayer)
{
    Step("the main menu", [&] {
        StartGame();
        ExpectScreen<CMenuScreen>("the main menu");
        Wait(1000);
        ExpectReadable("main-menu");
    });
    Step("the new-player dialog", [&] {
        Press(Top<CMenuScreen>()->m_frontLayer, BTN_MAIN_STORY);
        ExpectScreen<CUserNameDlg>("the new-player dialog");
        Wait(600);
        Type("Tess");
        Wait(100);
        ExpectReadable("new-player");
        Key(VK_RETURN);
    });
    Step("the automatic-hint question", [&] {
        ExpectScene("BMB", 20000);
        ExpectScreen<CConfirmDlg>("the automatic-hint question", 6000);
        Wait(600);
        ExpectReadable("autohint-question");
        Press(Top<CConfirmDlg>()->m_layer, BTN_YES);
        ExpectScene("BMB");
    });
    Step("the hall's greeting", [&] {
        CHintZoomLayer* zoom = AdventureScreen()->m_hintZoomLayer;
        WaitForZoom(zoom);
        ExpectCaptionReadable("hall-greeting", *zoom);
        EndHintZoom(zoom);
    });
    Step("a description", [&] {
        ClickOn("BMB_FUSEBOX");
        ExpectText("Locked.", 1000);
        Wait(200);
        ExpectReadable("description");
        Wait(4000);
    });
    Step("the goals and a new goal", [&] {
        ClickOn("BMB_LETTER");
        CollectJournalItem();
        ExpectScreen<CGoalScreen>("the goals");
        Wait(600);
        ExpectReadable("goals");
        ClickOn("BTN_CLOSE");
        ExpectScene("BMB");
        CGameAdventureLayer& layer = *AdventureScreen()->m_sceneLayer;
        if (WaitUntil([&] { return layer.GetGoalNotice() && layer.GetGoalNotice()->IsRunning(); }, 3000)) {
            Wait(700);
            ExpectReadable("new-goal");
        }
        Wait(4000);
    });
    Step("the map", [&] {
        ClickOn("BMB_MAPFRAME");
        auto* map = ExpectScreen<CAdventureMapScreen>("the map");
        WaitForZoom(map->m_hintZoomLayer);
        ExpectCaptionReadable("map-first-hint", *map->m_hintZoomLayer);
        EndHintZoom(map->m_hintZoomLayer);
        WaitForZoom(map->m_hintZoomLayer);
        ExpectCaptionReadable("map-second-hint", *map->m_hintZoomLayer);
        EndHintZoom(map->m_hintZoomLayer);
        // The hall's hub chosen: its plan, title and labels.
        const CMapHub* hall = map->m_mapLayer->GetHereHub();
        if (!hall)
            Fail("the map shows no hub of the hall");
        ClickAt(hall->x + 90, hall->y + 70);
        Wait(600);
        ExpectReadable("map-hub");
        ClickOn("BTN_OK");
        ExpectScene("BMB");
    });
    Step("the fuse box's help", [&] {
        ClickOn("BMB_COAT");
        Wait(1000);
        ClickOn("BMB_FUSE");
        Wait(1500);
        ClickOn("BMB_KEY");
        Wait(500);
        ClickAt(850, 600);
        Wait(1000);
        ClickAt(850, 600);
        Wait(1000);
        Use("INV_BRASSKEY", "BMB_FUSEBOX");
        ExpectState("BMB_FUSEBOX_OPEN", "TRUE");
        ClickExit("BMH");
        ExpectScene("BMH");
        CGameAdventureLayer& layer = *AdventureScreen()->m_sceneLayer;
        auto* help = dynamic_cast<CQGAnimationEffect*>(layer.CQGLayer::FindFrameProcessor(ANI_PUZZLE_HELP));
        if (!help || !WaitUntil([&] { return help->IsRunning() && help->GetAlpha() == 255; }, 5000))
            Fail("the puzzle's help does not show");
        ExpectReadable("puzzle-help");
        ClickExit("BMB");
        ExpectScene("BMB");
    });
    Step("the first hidden-object room", [&] {
        ClickExit("BMF");
        ExpectHog("BMF");
        WaitForZoom(HogScreen()->m_hintZoomLayer);
        ExpectCaptionReadable("hog-first-hint", *HogScreen()->m_hintZoomLayer);
        EndHintZoom(HogScreen()->m_hintZoomLayer);
        Wait(1000);
        ExpectReadable("hog-find-list");
    });
}

} // namespace
