// The content tools are deterministic: run again, each writes byte for byte what the build
// staged for the archives (nothing hangs on time, addresses or unset memory).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/File.h"
#include "tests/engine/base/TempProgramFolder.h"

namespace fs = std::filesystem;

namespace {

// Runs the built tools into a temporary folder and compares the results with the build's
// archive-stage folder, which must have been filled before these tests run.
class ToolOutputs : public ::testing::Test {
protected:
    // Returns the status of the shell command, 0 for success. The tool's own output is thrown
    // away, so run the command by hand to see why it failed.
    static int Run(const std::string& tool, const std::string& args)
    {
        const std::string command = std::string(QG_BINARY_DIR) + "/tools/" + tool + " " + args + " >/dev/null 2>&1";
        return std::system(command.c_str());
    }

    // Every file the run wrote below `written` equals the staged file of the same path.
    static void ExpectSameAsStaged(const fs::path& written, const fs::path& staged)
    {
        // Counted so that a tool which writes nothing does not pass as equal.
        int files = 0;
        // Walks only what was written: staged files that this run did not make are not looked at,
        // which lets one tool be compared with a folder that several tools fill.
        for (const auto& entry : fs::recursive_directory_iterator(written)) {
            if (!entry.is_regular_file())
                continue;
            const fs::path relative = fs::relative(entry.path(), written);
            std::vector<uint8_t> again, built;
            // A failed assertion leaves only this helper; the calling test carries on.
            ASSERT_TRUE(qg::platform::ReadWholeNativeFile(entry.path().string(), again));
            ASSERT_TRUE(qg::platform::ReadWholeNativeFile((staged / relative).string(), built)) << relative;
            // Compared inside EXPECT_TRUE so that a difference does not print both files byte by
            // byte.
            EXPECT_TRUE(again == built) << relative << " differs from the build's";
            ++files;
        }
        EXPECT_GT(files, 0);
    }

    static fs::path Stage() { return fs::path(QG_BINARY_DIR) / "archive-stage"; }

    TempProgramFolder folder{true};
    // Built from `folder`, so it has to be declared after it: members are initialised in the order
    // of declaration.
    const fs::path root = folder.Host("");
};

TEST_F(ToolOutputs, InterfacePictures)
{
    ASSERT_EQ(Run("ui_art/make_ui_art", "--fonts " QG_DEJAVU_DIR " " + root.string()), 0);
    ExpectSameAsStaged(root, Stage() / "Resources");
}

TEST_F(ToolOutputs, PicturesOfAnArtManifest)
{
    ASSERT_EQ(Run("demo_art/make_demo_art", "--fonts " QG_DEJAVU_DIR " --looks " QG_SOURCE_DIR "/demo/looks.txt --art " QG_SOURCE_DIR
                                                        "/demo/art " QG_SOURCE_DIR "/demo/fixed_art.txt " + root.string()), 0);
    // Compared with the stage itself, not one archive's folder, so the paths written here include
    // the archive folder's name.
    ExpectSameAsStaged(root, Stage());
}

TEST_F(ToolOutputs, SoundsMoviesAndAnimationFiles)
{
    ASSERT_EQ(Run("sounds/make_sounds", "--group samples " + (root / "streams").string() + " " + (root / "samples").string()), 0);
    ExpectSameAsStaged(root / "samples", Stage() / "Resources");
    // The voices are spoken again (no cache), and their subtitle files timed again.
    ASSERT_EQ(Run("sounds/make_sounds", "--group voices --subtitles " QG_SOURCE_DIR "/demo/Data/Adventures/Subtitles " +
                                            (root / "voices").string() + " " + (root / "subtitles").string()),
              0);
    // One run fills two archives: the speech goes to Resources2, its subtitle files to Resources.
    ExpectSameAsStaged(root / "voices", Stage() / "Resources2");
    ExpectSameAsStaged(root / "subtitles", Stage() / "Resources");

    // The next two tools are given the full path of a single file, so its folder is made first.
    fs::create_directories(root / "Data/Movies");
    // The arguments have to match those of the build, or the bytes would differ for a good reason.
    ASSERT_EQ(Run("ivf_maker/make_clip", "--look tablet --fps 40 " + (root / "Data/Movies/OsdTablet.ivf").string() + " 320 240 60"), 0);
    fs::create_directories(root / "Data/Menu");
    ASSERT_EQ(Run("vqan_writer/vqan_writer", (root / "Data/Menu/Pendulum.ani").string()), 0);
    std::vector<uint8_t> again, built;
    for (const char* file : {"Data/Movies/OsdTablet.ivf", "Data/Menu/Pendulum.ani"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(qg::platform::ReadWholeNativeFile((root / file).string(), again));
        // The path decides the archive: the clip under Movies is staged in Resources3, the
        // animation in Resources.
        const fs::path staged = Stage() / (std::string(file).find("Movies") != std::string::npos ? "Resources3" : "Resources") / file;
        ASSERT_TRUE(qg::platform::ReadWholeNativeFile(staged.string(), built));
        EXPECT_TRUE(again == built);
    }
}

// A bad manifest stops the tool with an error and writes nothing.
TEST_F(ToolOutputs, ABadManifestStopsTheArtToolBeforeItWrites)
{
    const fs::path manifest = root / "bad.txt";
    // Only the second entry is wrong, in its look "sparkly". A tool that drew entries as it read
    // them would already have written First.png.
    const std::string text = "- out/First.png 8x8 flat \"\" png\n- out/Second.png 8x8 sparkly \"\" png\n";
    ASSERT_TRUE(qg::platform::WriteNativeFileAtomic(manifest.string(), std::vector<uint8_t>(text.begin(), text.end())));
    // The output goes to a subfolder that does not exist yet, because the manifest itself lies in
    // `root`.
    EXPECT_NE(Run("demo_art/make_demo_art", "--fonts " QG_DEJAVU_DIR " " + manifest.string() + " " + (root / "stage").string()), 0);
    EXPECT_FALSE(fs::exists(root / "stage"));
}

} // namespace
