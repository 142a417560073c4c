// The contact sheet: every scene of the demo drawn from the real content on the headless
// engine, its first view beside its solved view, one PNG a scene (CODE.png), so that anyone can
// look the whole demo over at a glance. Run by the build target `contact_sheet`; the folder is
// QG_CONTACT_SHEET_DIR (default: contact-sheet below the build folder).
//
// A hidden-object scene's solved view is the room with everything of its list found; an
// adventure scene's, the scene with its <CODE>_SOLVED state set where the story has one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/ResourceNameRegistry.h"
#include "game/content/SceneCodes.h"
#include "tests/game/puzzles/PuzzleSceneFixture.h"
#include "tests/game/screens/HogScreenFixture.h"
#include "tools/art/Canvas.h"
#include "tools/art/PictureFile.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;

std::string OutputFolder()
{
    const char* folder = std::getenv("QG_CONTACT_SHEET_DIR");
    return folder ? folder : QG_BINARY_DIR "/contact-sheet";
}

// The frame the engine draws now.
std::vector<uint32_t> DrawFrame(CQGEngine& engine)
{
    g_needsRedraw = true;
    engine.Draw(false);
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight, 0);
    qg::platform::VideoDevice* device = engine.GetDisplay()->Device();
    if (!device || !device->ReadPixels({0, 0, kWidth, kHeight}, pixels.data(), kWidth * 4))
        pixels.clear();
    return pixels;
}

// The two views side by side with a gap, written as CODE.png.
void WriteSheet(const std::string& code, const std::vector<uint32_t>& first, const std::vector<uint32_t>& solved)
{
    using namespace qg::tools;
    Canvas sheet(2 * kWidth + 16, kHeight);
    sheet.PaintArea(0, 0, sheet.Width(), sheet.Height(), Flat({32, 32, 32, 255}));
    const std::vector<uint32_t>* views[] = {&first, &solved};
    for (int v = 0; v < 2; ++v)
        for (size_t i = 0; i < views[v]->size(); ++i) {
            const uint32_t p = (*views[v])[i];
            sheet.Set(v * (kWidth + 16) + int(i % kWidth), int(i / kWidth),
                      {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255), 255});
        }
    std::filesystem::create_directories(OutputFolder());
    std::string error;
    EXPECT_TRUE(SavePicture(sheet, OutputFolder() + "/" + code + ".png", PictureType::Png, &error)) << error;
}

// The demo's scene codes of one kind, from the story's files.
std::vector<std::string> Codes(bool hog)
{
    std::vector<std::string> codes;
    for (const auto& entry : std::filesystem::directory_iterator(QG_SOURCE_DIR "/demo/story")) {
        const std::string code = entry.path().stem().string();
        const int index = GetSceneIndex(code.c_str());
        if (entry.path().extension() == ".story" && index >= 0 && index < kSceneCount &&
            (SceneCodeTable[index].kind == SCENE_HOG) == hog)
            codes.push_back(code);
    }
    std::sort(codes.begin(), codes.end());
    return codes;
}

class HogSheet : public HogScreenFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(HogSheet, FirstAndSolvedView)
{
    const std::string code = GetParam();
    CGameAdventureHOGScreen* screen = Enter(code.c_str());
    ASSERT_NE(screen, nullptr);
    const std::vector<uint32_t> first = DrawFrame(*engine);
    CXMLGameScene& scene = *screen->m_sceneLayer->m_scene;
    // Everything of the list found: only the room and the coins stay.
    for (int i = 0; i < scene.GetObjectCount(); ++i)
        if (!scene.GetObjectAt(i)->m_displayName.IsEmpty())
            scene.GetObjectAt(i)->m_visible = false;
    screen->m_sceneLayer->RenderScene(false);
    Frames(100);
    const std::vector<uint32_t> solved = DrawFrame(*engine);
    ASSERT_FALSE(first.empty()) << "the display gives no pixels";
    WriteSheet(code, first, solved);
}
INSTANTIATE_TEST_SUITE_P(Scenes, HogSheet, ::testing::ValuesIn(Codes(true)));

class AdventureSheet : public PuzzleSceneFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(AdventureSheet, FirstAndSolvedView)
{
    const std::string code = GetParam();
    Set((code + "_INTRO").c_str(), STATE_TRUE);
    Enter(code.c_str());
    const std::vector<uint32_t> first = DrawFrame(*engine);
    ASSERT_FALSE(first.empty()) << "the display gives no pixels";
    std::vector<uint32_t> solved = first;
    const std::string flag = code + "_SOLVED";
    if (FindResourceId(flag.c_str()) >= 0) {
        engine->DeleteAllScreens(false);
        Frame(20);
        Set(flag.c_str(), STATE_TRUE);
        Enter(code.c_str());
        solved = DrawFrame(*engine);
    }
    WriteSheet(code, first, solved);
}
INSTANTIATE_TEST_SUITE_P(Scenes, AdventureSheet, ::testing::ValuesIn(Codes(false)));

} // namespace
