#include "game/content/CSaveFolder.h"

#include "game/content/CHighScoreData.h"
#include "game/content/CUserData.h"
#include "game/content/CUserListData.h"
#include "platform/File.h"
#include "tests/game/content/SaveFolderFixture.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace {

namespace fs = std::filesystem;
using qg::platform::AtomicWriteStep;

class SaveFolderTest : public SaveFolderFixture {
protected:
    void SetUp() override
    {
        SaveFolderFixture::SetUp();
        GameSaveFolder().ResetSession();
    }
    void TearDown() override
    {
        qg::platform::SetAtomicWriteHookForTest(nullptr);
        GameSaveFolder().ResetSession();
        SaveFolderFixture::TearDown();
    }

    // The names in the save folder that are not the saved files themselves.
    std::set<std::string> Temporaries() const
    {
        std::set<std::string> names;
        for (const std::string& name : SavedFiles())
            if (CSaveFolder::IsSaveDebris(name))
                names.insert(name);
        return names;
    }
};

// Each kind of saved file: its name in the folder and the game's own way of writing it.
struct SavedFileKind {
    const char* name;
    std::function<bool()> save;
};

std::vector<SavedFileKind> SavedFileKinds()
{
    return {
        {"0.usr",
         [] {
             CUserData profile;
             profile.Reset(0);
             profile.SetName(CQGString("Tess"));
             return profile.Save();
         }},
        {"list.usr",
         [] {
             CUserListData players;
             players.SetCurrentUser(players.AddUser(CQGString("Tess")));
             return players.Save();
         }},
        {"highscores.dat",
         [] {
             CHighScoreData scores;
             scores.Reset();
             return scores.Save();
         }},
        {"0_A12.sav",
         [] {
             const uint8_t bytes[] = {'S', 'Y', 1, 0, 0, 0xFF, 0xFF};
             return GameSaveFolder().Write(GameSaveFolder().GetSceneSavePath(0, 12), bytes, "scene save");
         }},
    };
}

} // namespace

TEST_F(SaveFolderTest, NamesEveryFileTheGameSaves)
{
    const std::string saves = folder.Path("Saves\\");
    CSaveFolder& files = GameSaveFolder();
    EXPECT_EQ(std::string(files.GetFolder().c_str()), saves);
    EXPECT_EQ(std::string(files.GetProfilePath(3).c_str()), saves + "3.usr");
    EXPECT_EQ(std::string(files.GetProfilePattern().c_str()), saves + "*.usr");
    EXPECT_EQ(std::string(files.GetUserListPath().c_str()), saves + "list.usr");
    EXPECT_EQ(std::string(files.GetHighScoresPath().c_str()), saves + "highscores.dat");
    EXPECT_EQ(std::string(files.GetSceneSavePath(2, 58).c_str()), saves + "2_A58.sav");
    EXPECT_EQ(CSaveFolder::GetSceneSavePattern(2), "2_*.sav");
}

TEST_F(SaveFolderTest, OnlyTheTemporariesOfSavedFilesCountAsDebris)
{
    const struct {
        const char* name;
        bool debris;
    } cases[] = {
        {"0.usr.a1B2c3", true},      {"17.usr.XXXXXX", true},      {"list.usr.Qw3rTy", true},
        {"highscores.dat.000000", true}, {"3_A58.sav.zzzzzz", true},
        {"0.usr", false},            {"list.usr", false},          {"list.usr.bak", false},
        {"list.usr.abcdefg", false}, {"list.usr.abc-de", false},   {"notes.txt.abcdef", false},
        {"x.usr.abcdef", false},     {"3_B58.sav.abcdef", false},  {"_A58.sav.abcdef", false},
        {".usr.abcdef", false},      {"settings.ini.abcdef", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSaveFolder::IsSaveDebris(c.name), c.debris) << c.name;
}

// A writer killed between its steps (in a child, which ends right there) leaves the old file as
// it was and its temporary beside it; the next start removes the temporary and nothing else.
TEST_F(SaveFolderTest, AWriteKilledBetweenItsStepsKeepsTheOldFileAndItsDebrisGoesAtTheNextStart)
{
    static AtomicWriteStep killAt;
    size_t left = 0;
    for (const SavedFileKind& kind : SavedFileKinds()) {
        ASSERT_TRUE(kind.save()) << kind.name;
        const std::string old = ReadSaved(kind.name);
        ASSERT_FALSE(old.empty());
        for (AtomicWriteStep step : {AtomicWriteStep::Created, AtomicWriteStep::Written, AtomicWriteStep::Synced}) {
            SCOPED_TRACE(std::string(kind.name) + " killed at step " + std::to_string(static_cast<int>(step)));
            killAt = step;
            const pid_t child = fork();
            if (child == 0) {
                qg::platform::SetAtomicWriteHookForTest([](AtomicWriteStep at) {
                    if (at == killAt)
                        _exit(0);
                    return true;
                });
                kind.save();
                _exit(1); // the write went through: the kill never came
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            EXPECT_EQ(ReadSaved(kind.name), old);
            EXPECT_EQ(Temporaries().size(), ++left);
        }
    }
    // Files beside the saves that only look like their temporaries stay.
    for (const char* name : {"list.usr.bak", "notes.txt.abcdef", "x.usr.abcdef"})
        WriteSaved(name, "keep");
    const std::set<std::string> before = SavedFiles();
    EXPECT_EQ(GameSaveFolder().RemoveDebris(), 12);
    EXPECT_TRUE(Temporaries().empty());
    for (const char* name : {"0.usr", "list.usr", "highscores.dat", "0_A12.sav", "list.usr.bak", "notes.txt.abcdef",
                             "x.usr.abcdef"})
        EXPECT_EQ(SavedFiles().count(name), 1u) << name;
    EXPECT_EQ(SavedFiles().size(), before.size() - 12);
    CUserData profile;
    EXPECT_TRUE(profile.Validate(0));
}

// A disk that refuses a step (full, or read-only) refuses the save: the old file stays, no
// temporary is left, and the player is to be told once in the session.
TEST_F(SaveFolderTest, ARefusedWriteKeepsTheOldFileAndIsToBeToldOnce)
{
    static AtomicWriteStep refuseAt;
    for (const SavedFileKind& kind : SavedFileKinds()) {
        ASSERT_TRUE(kind.save()) << kind.name;
        const std::string old = ReadSaved(kind.name);
        for (AtomicWriteStep step : {AtomicWriteStep::Created, AtomicWriteStep::Written, AtomicWriteStep::Synced}) {
            SCOPED_TRACE(std::string(kind.name) + " refused at step " + std::to_string(static_cast<int>(step)));
            refuseAt = step;
            qg::platform::SetAtomicWriteHookForTest([](AtomicWriteStep at) { return at != refuseAt; });
            EXPECT_FALSE(kind.save());
            qg::platform::SetAtomicWriteHookForTest(nullptr);
            EXPECT_EQ(ReadSaved(kind.name), old);
            EXPECT_TRUE(Temporaries().empty());
        }
    }
    EXPECT_TRUE(GameSaveFolder().TakeRefusalNotice());
    EXPECT_FALSE(GameSaveFolder().TakeRefusalNotice()) << "told once a session";
}

// Without a folder for its saves the game refuses them and says so; it never writes them into
// the program folder instead.
TEST_F(SaveFolderTest, WithoutAUsableFolderEverySaveIsRefusedAndNothingLandsElsewhere)
{
    for (const char* where : {"", "Gone\\"}) {
        SCOPED_TRACE(where);
        GameSaveFolder().ResetSession();
        g_appNames.sharedFolder = *where ? folder.Path(where).c_str() : "";
        EXPECT_FALSE(GameSaveFolder().IsUsable());
        for (const SavedFileKind& kind : SavedFileKinds())
            EXPECT_FALSE(kind.save()) << kind.name;
        EXPECT_TRUE(GameSaveFolder().TakeRefusalNotice());
        for (const auto& entry : fs::recursive_directory_iterator(folder.Host("")))
            EXPECT_TRUE(entry.is_directory() || entry.path().filename() == "condition.cgt") << entry.path();
    }
}

// On a small filesystem of its own (a child in a mount namespace of its own, where the test may
// mount one): a full disk, then the same folder read-only. The child says by its exit code what
// failed; 77 when no filesystem could be mounted.
TEST_F(SaveFolderTest, AFullDiskAndAReadOnlyFolderRefuseTheSaveAndKeepTheOldFile)
{
    const fs::path saves = Saved("");
    const pid_t child = fork();
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", saves.c_str(), "tmpfs", 0, "size=64k,mode=0700") != 0)
            _exit(77);
        const std::vector<SavedFileKind> kinds = SavedFileKinds();
        for (const SavedFileKind& kind : kinds)
            if (!kind.save())
                _exit(2);
        std::vector<std::string> old;
        for (const SavedFileKind& kind : kinds)
            old.push_back(ReadSaved(kind.name));
        // Fill what is left of the disk.
        if (std::FILE* filler = std::fopen((saves / "filler").c_str(), "wb")) {
            const std::vector<char> block(4096, 'x');
            while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
            }
            std::fclose(filler);
        }
        const auto refusedAndKept = [&] {
            for (size_t i = 0; i < kinds.size(); ++i)
                if (kinds[i].save() || ReadSaved(kinds[i].name) != old[i] || !Temporaries().empty())
                    return false;
            return true;
        };
        if (!refusedAndKept())
            _exit(3);
        fs::remove(saves / "filler");
        if (mount(nullptr, saves.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=64k") != 0)
            _exit(4);
        if (!refusedAndKept())
            _exit(5);
        _exit(GameSaveFolder().TakeRefusalNotice() ? 0 : 6);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no small filesystem can be mounted here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1-2 first saves, 3 the full disk, 4-5 the read-only folder, 6 no notice";
}
