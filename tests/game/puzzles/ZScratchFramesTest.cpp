// Scratch: frames of each close-up before and after a move (not committed).
#include "PuzzleSceneFixture.h"
#include "engine/display/CQGDisplay.h"
#include "platform/VideoDevice.h"
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

// Writes the engine's picture to disk as binary PPM files, for looking at by eye; nothing is
// compared.
class ScratchFrames : public PuzzleSceneFixture {
protected:
    void Save(const std::string& name)
    {
        g_needsRedraw = true;
        engine->Draw(false);
        std::vector<uint32_t> px(1024 * 768);
        engine->GetDisplay()->Device()->ReadPixels({0, 0, 1024, 768}, px.data(), 1024 * 4);
        // QG_FRAMES names the output folder. The stream does not create it, so it has to exist
        // already.
        std::ofstream out(std::string(std::getenv("QG_FRAMES")) + "/" + name + ".ppm", std::ios::binary);
        out << "P6\n1024 768\n255\n";
        for (uint32_t p : px) {
            // Red sits in bits 16 to 23, green in 8 to 15 and blue in the lowest 8, so 0x00FF8040
            // is written as 255, 128, 64. The top byte is dropped, as PPM has no alpha.
            const char rgb[3] = {char(p >> 16), char(p >> 8), char(p)};
            out.write(rgb, 3);
        }
    }
};

TEST_F(ScratchFrames, All)
{
    // Without an output folder the test skips itself, which keeps it out of ordinary runs.
    if (!std::getenv("QG_FRAMES"))
        GTEST_SKIP();
    const char* code = std::getenv("QG_CODE");
    if (std::string(code) == "GTD") {
        // The profile is prepared before Enter, so the scene is entered with the puzzle already
        // started and its seven coins active.
        profile->SetState(GetResourceId("GTD_COINFLIPPUZZLE_STARTED"), STATE_TRUE);
        for (int n = 1; n <= 7; ++n)
            profile->SetState(GetResourceId(("GTD_COIN" + std::to_string(n) + "_MASK").c_str()), ACTIVE_POINT);
    }
    Enter(code);
    Save(std::string(code) + "-0");
    if (std::string(code) == "GTD") {
        for (int n : {1, 3, 2, 4})
            TapObject(("GTD_COIN" + std::to_string(n) + "_MASK").c_str());
        TapObject("GTD_COIN6_MASK");
        // Two pictures follow the last tap: one shortly after it and one after a much longer run.
        Frames(100);
        Save(std::string(code) + "-spin");
        Frames(1000);
        Save(std::string(code) + "-1");
        return;
    }
    if (std::string(code) == "WAF") {
        for (const char* paint : {"INV_REDPAINT", "INV_YELLOWPAINT", "INV_BLUEPAINT"}) {
            screen->m_inventoryBar->AddHoldItem(Id(paint));
            Frames(400);
            Tap(600, 620);
            Frames(200);
        }
        TapObject("WAF_REDCAN_MASK");
        // The two cans share out the seven areas: 1, 3, 4 and 6 after the red one, 2, 5 and 7
        // after the blue.
        for (int n : {1, 3, 4, 6})
            TapObject(("WAF_" + std::to_string(n) + "_MASK").c_str());
        TapObject("WAF_BLUECAN_MASK");
        for (int n : {2, 5, 7})
            TapObject(("WAF_" + std::to_string(n) + "_MASK").c_str());
        Frames(300);
        Save(std::string(code) + "-1");
        return;
    }
    if (std::string(code) == "BPJ") {
        Set("BPJ_CHART", VISIBLE);
        Frames(300);
    } else if (std::string(code) == "SPE") {
        TapObject("SPE_SHEET");
        Frames(300);
    } else {
        Skip();
        Frames(1500);
    }
    Save(std::string(code) + "-1");
}
