/*
 * Turns profile numbers and scene indices into full paths and carries out the reading, writing and
 * deleting behind them. An empty path stands for a missing folder, and Read, Write and Delete
 * answer it with false before reaching the platform calls. Write and Save report a failure through
 * Refuse, which prints the reason and raises a flag; TakeRefusalNotice later hands that flag out
 * once per session. Cleaning up after interrupted writes depends on the same file names that the
 * path builders produce, so a new kind of saved file has to be added to both.
 */
#include "game/content/CSaveFolder.h"

#include "engine/base/CQGSerializable.h"
#include "engine/base/CQGStream.h"
#include "engine/runtime/CQGAppNames.h"
#include "platform/File.h"
#include "platform/Folders.h"
#include "platform/Paths.h"

#include <cctype>
#include <cstdio>

namespace {

constexpr const char* kUserListName = "list.usr";
constexpr const char* kHighScoresName = "highscores.dat";

// Tests the half-open range from..to. An empty range fails, so "_A3.sav" without a profile number
// is not taken for a saved file. The cast is needed because isdigit is undefined for negative char
// values.
bool AllDigits(const std::string& text, size_t from, size_t to)
{
    if (from >= to)
        return false;
    for (size_t i = from; i < to; ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

// "list.usr", "highscores.dat", "<n>.usr" or "<n>_A<i>.sav".
bool IsSavedFileName(const std::string& name)
{
    // Tested before the ".usr" rule, which would turn "list.usr" down for its letters.
    if (name == kUserListName || name == kHighScoresName)
        return true;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".usr") == 0)
        return AllDigits(name, 0, name.size() - 4);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".sav") == 0) {
        // In "3_A12.sav" the mark is at 1, so the digits checked are "3" and, from 3 up to 5,
        // "12".
        const size_t mark = name.find("_A");
        return mark != std::string::npos && AllDigits(name, 0, mark) && AllDigits(name, mark + 2, name.size() - 4);
    }
    return false;
}

} // namespace

// Built on the first call and shared by every caller, so a refusal in one screen is seen by
// whichever asks for the notice.
CSaveFolder& GameSaveFolder()
{
    static CSaveFolder folder;
    return folder;
}

CQGString CSaveFolder::GetFolder() const { return GetSharedFolder(); }

// Asked anew at each call rather than remembered, so a folder that disappears during play is
// noticed.
bool CSaveFolder::IsUsable() const
{
    const CQGString folder = GetFolder();
    return !folder.IsEmpty() && qg::platform::FolderExists(qg::platform::ResolvePath(folder.c_str()));
}

// Without a folder every name is empty, so that no file is read, written or deleted relative to
// the working or the program folder instead.
CQGString CSaveFolder::InFolder(const CQGString& name) const
{
    const CQGString folder = GetFolder();
    return folder.IsEmpty() ? CQGString() : CQGString::Concat(folder, name);
}

CQGString CSaveFolder::GetProfilePath(int32_t number) const
{
    CQGString name;
    name.Format("%d.usr", number);
    return InFolder(name);
}

CQGString CSaveFolder::GetProfilePattern() const { return InFolder(CQGString("*.usr")); }

CQGString CSaveFolder::GetUserListPath() const { return InFolder(CQGString(kUserListName)); }

CQGString CSaveFolder::GetHighScoresPath() const { return InFolder(CQGString(kHighScoresName)); }

CQGString CSaveFolder::GetSceneSavePath(int32_t profile, int sceneIndex) const
{
    CQGString name;
    name.Format("%d_A%d.sav", profile, sceneIndex);
    return InFolder(name);
}

std::vector<std::string> CSaveFolder::FindFiles(const char* pattern) const
{
    const CQGString folder = GetFolder();
    return folder.IsEmpty() ? std::vector<std::string>() : qg::platform::FindFiles(folder.c_str(), pattern);
}

// The underscore right after the number keeps profiles apart: "1_*.sav" matches "1_A3.sav" but not
// "11_A3.sav".
CQGString CSaveFolder::GetSceneSavePattern(int32_t profile)
{
    CQGString pattern;
    pattern.Format("%d_*.sav", profile);
    return pattern;
}

bool CSaveFolder::Read(const CQGString& path, std::vector<uint8_t>& data) const
{
    data.clear();
    return !path.IsEmpty() && qg::platform::ReadWholeFile(path.c_str(), data);
}

// An empty path decides the wording before created is looked at. The flag is raised in all three
// cases.
void CSaveFolder::Refuse(const char* what, const CQGString& path, bool created)
{
    if (path.IsEmpty())
        std::fprintf(stderr, "%s: cannot create it: there is no save folder\n", what);
    else if (!created)
        std::fprintf(stderr, "%s: cannot create %s\n", what, path.c_str());
    else
        std::fprintf(stderr, "%s: cannot write %s; the old file is kept\n", what, path.c_str());
    m_refused = true;
}

bool CSaveFolder::Write(const CQGString& path, std::span<const uint8_t> data, const char* what)
{
    if (path.IsEmpty()) {
        Refuse(what, path, false);
        return false;
    }
    // The path is the caller's: it may lie outside the shared folder (a host of its own).
    if (!qg::platform::WriteFileAtomic(path.c_str(), data)) {
        // The writer answers only yes or no, so the state of the folder picks the message:
        // unusable reads as "cannot create", usable as "cannot write".
        Refuse(what, path, IsUsable());
        return false;
    }
    return true;
}

bool CSaveFolder::Save(CQGSerializable& object, const CQGString& path, const char* what,
                       const QGFileCipherKey* cipher)
{
    CQGStream stream;
    if (cipher != nullptr)
        stream.SetCipher(*cipher);
    // Unlike Write, this needs a usable shared folder whatever the path is.
    if (!IsUsable() || !stream.OpenWrite(path.c_str())) {
        Refuse(what, path, false);
        return false;
    }
    object.Serialize(stream);
    // Serialize returns nothing, so the result of Close is what tells whether the data reached the
    // file; it must be checked before success is reported.
    if (stream.Close() != 0) {
        Refuse(what, path, true);
        return false;
    }
    return true;
}

bool CSaveFolder::Delete(const CQGString& path) const
{
    return !path.IsEmpty() && qg::platform::DeleteFile(path.c_str());
}

void CSaveFolder::DeleteMatching(const CQGString& pattern) const
{
    const CQGString folder = GetFolder();
    if (folder.IsEmpty())
        return;
    // FindFiles gives bare names, so the folder is put in front of each one again.
    for (const std::string& name : FindFiles(pattern.c_str()))
        qg::platform::DeleteFile(std::string(folder.c_str()) + name);
}

bool CSaveFolder::IsSaveDebris(const std::string& name)
{
    // The atomic writer's temporary: the target's name, '.', six characters of mkstemp.
    constexpr size_t kSuffix = 7;
    if (name.size() <= kSuffix || name[name.size() - kSuffix] != '.')
        return false;
    for (size_t i = name.size() - kSuffix + 1; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    // For "3.usr.a1B2c3" the dot is at 5 and the part before it, "3.usr", is a saved name, so the
    // file counts as a leftover.
    return IsSavedFileName(name.substr(0, name.size() - kSuffix));
}

int CSaveFolder::RemoveDebris() const
{
    const CQGString folder = GetFolder();
    if (folder.IsEmpty())
        return 0;
    const std::string base = folder.c_str();
    int removed = 0;
    // The pattern is only a first sieve. It also lets "notes.backup" through, which IsSaveDebris
    // then turns down because "notes" is no saved name.
    for (const std::string& name : FindFiles("*.??????"))
        if (IsSaveDebris(name) && qg::platform::DeleteFile(base + name))
            ++removed;
    return removed;
}

// The refusal flag stays up after the notice; the second flag keeps later refusals silent until
// ResetSession.
bool CSaveFolder::TakeRefusalNotice()
{
    if (!m_refused || m_told)
        return false;
    m_told = true;
    return true;
}

void CSaveFolder::ResetSession()
{
    m_refused = false;
    m_told = false;
}
