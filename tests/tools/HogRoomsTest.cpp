// The four hidden-object rooms as built: every object of a find list is fair to find. Its
// picture (whose alpha is its hit mask) is at least 24 pixels across, at least a third of it is
// seen past the covers and the objects drawn over it, and none lies under the top bar's
// buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/CQGXMLElement.h"
#include "engine/display/CQGImage.h"
#include "engine/display/CQGImageFiles.h"
#include "platform/File.h"

namespace {

const std::string kStage = std::string(QG_BINARY_DIR) + "/archive-stage/Resources/Data/Scenes/";

struct Placed {
    std::string id, display;
    int x = 0, y = 0;
    std::unique_ptr<CQGImage> image;
};

std::unique_ptr<CQGImage> Picture(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!qg::platform::ReadWholeNativeFile(path, bytes))
        return nullptr;
    auto image = std::make_unique<CQGImage>();
    if (!image->Decode(bytes.data(), bytes.size(), GetImageFileType(path.c_str())))
        return nullptr;
    return image;
}

CQGXMLElement Document(const std::string& path, std::vector<uint8_t>& bytes)
{
    EXPECT_TRUE(qg::platform::ReadWholeNativeFile(path, bytes)) << path;
    bytes.push_back(0);
    return CQGXMLElement::ParseDocument(reinterpret_cast<const char*>(bytes.data()));
}

int Alpha(const Placed& p, int x, int y)
{
    const int ix = x - p.x, iy = y - p.y;
    if (!p.image || ix < 0 || iy < 0 || ix >= p.image->width || iy >= p.image->height)
        return 0;
    return static_cast<int>(p.image->Pixel(ix, iy) >> 24);
}

class HogRooms : public ::testing::TestWithParam<const char*> {};

TEST_P(HogRooms, EveryObjectOfTheListIsFairToFind)
{
    const std::string code = GetParam();
    std::vector<uint8_t> sceneBytes, layerBytes;
    CQGXMLElement scene = Document(kStage + code + "_Scene.xml", sceneBytes).GetChild(0);
    CQGXMLElement layer = Document(kStage + code + "_Layer.xml", layerBytes).GetChild(0);
    ASSERT_TRUE(scene.GetName() && layer.GetName());
    // The scene's objects in file order (the first is drawn on top), then the covers above all.
    std::vector<Placed> objects, covers;
    for (int i = 0; i < scene.GetChildCount(); ++i) {
        CQGXMLElement e = scene.GetChild(i);
        if (std::string(e.GetName()) != "Object" || std::string(e.GetAttribute("ID")) == "BONUS_COIN")
            continue;
        Placed p{e.GetAttribute("ID"), e.HasAttribute("Display") ? e.GetAttribute("Display") : "",
                 std::atoi(e.GetAttribute("x")), std::atoi(e.GetAttribute("y")), nullptr};
        if (p.display.empty())
            continue; // the backdrop
        p.image = Picture(kStage + "Art/" + code + "/" + p.id + ".png");
        ASSERT_NE(p.image, nullptr) << p.id;
        objects.push_back(std::move(p));
    }
    for (int i = 0; i < layer.GetChildCount(); ++i) {
        CQGXMLElement group = layer.GetChild(i);
        if (std::string(group.GetName()) != "Group")
            continue;
        for (int k = 0; k < group.GetChildCount(); ++k) {
            CQGXMLElement e = group.GetChild(k);
            Placed p{e.GetAttribute("ID"), "", std::atoi(e.GetAttribute("x")), std::atoi(e.GetAttribute("y")), nullptr};
            p.image = Picture(kStage + "Art/" + code + "/" + e.GetAttribute("Src"));
            ASSERT_NE(p.image, nullptr) << p.id;
            covers.push_back(std::move(p));
        }
    }
    ASSERT_GE(objects.size(), 9u); // the rest of a list may be in a sub-scene
    for (size_t n = 0; n < objects.size(); ++n) {
        const Placed& o = objects[n];
        int own = 0, seen = 0, left = 1 << 20, right = -1, top = 1 << 20, bottom = -1, underBar = 0;
        for (int y = o.y; y < o.y + o.image->height; ++y)
            for (int x = o.x; x < o.x + o.image->width; ++x) {
                if (Alpha(o, x, y) <= 10) // the hit test's threshold
                    continue;
                ++own;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                underBar += y < 44;
                bool hidden = false;
                for (const Placed& c : covers)
                    hidden = hidden || Alpha(c, x, y) > 128;
                for (size_t m = 0; m < n && !hidden; ++m)
                    hidden = Alpha(objects[m], x, y) > 10;
                seen += !hidden;
            }
        SCOPED_TRACE(code + " " + o.id + " \"" + o.display + "\"");
        ASSERT_GT(own, 0);
        EXPECT_GE(std::max(right - left, bottom - top) + 1, 24) << "too small to find";
        EXPECT_GE(3 * seen, own) << "less than a third of it is seen (" << seen << " of " << own << " pixels)";
        EXPECT_EQ(underBar, 0) << "under the top bar";
    }
}

INSTANTIATE_TEST_SUITE_P(Demo, HogRooms, ::testing::Values("BMF", "OSC", "SJB", "BPE"));

} // namespace
