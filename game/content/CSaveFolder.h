#pragma once
// The folder of every file the game saves (the player list, the profiles, the scene saves and
// the puzzles' side saves in them, the high scores): it builds each file's name, reads and
// writes them through the platform's one atomic writer, clears what died writes left behind,
// and remembers a refused save until the player has been told of it. Screens and puzzles ask
// the one process-wide object (GameSaveFolder()) rather than naming files themselves.
#include "engine/base/CQGString.h"
#include "engine/base/QGFileCipherKey.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CQGSerializable;

class CSaveFolder {
public:
    // The folder with its trailing backslash: the application's shared folder. Empty when the
    // start found none it could use (then every save is refused, never moved elsewhere).
    CQGString GetFolder() const;
    bool IsUsable() const;

    CQGString GetProfilePath(int32_t number) const;          // "<folder><n>.usr"
    CQGString GetProfilePattern() const;                     // "<folder>*.usr"
    CQGString GetUserListPath() const;                       // "<folder>list.usr"
    CQGString GetHighScoresPath() const;                     // "<folder>highscores.dat"
    CQGString GetSceneSavePath(int32_t profile, int sceneIndex) const; // "<folder><p>_A<i>.sav"
    // The file-name pattern of one profile's scene saves, "<p>_*.sav" (no folder).
    static CQGString GetSceneSavePattern(int32_t profile);

    // Whole file; false (data emptied) when it cannot be read.
    bool Read(const CQGString& path, std::vector<uint8_t>& data) const;
    // The file replaced whole, or left as it was. A refusal is said on stderr under what and
    // kept for the player's notice.
    bool Write(const CQGString& path, std::span<const uint8_t> data, const char* what);
    // The object serialised to path, enciphered when a key is given; as Write otherwise.
    bool Save(CQGSerializable& object, const CQGString& path, const char* what,
              const QGFileCipherKey* cipher = nullptr);
    bool Delete(const CQGString& path) const;
    // The names (in byte order) of the folder's plain files that match the wildcard pattern.
    std::vector<std::string> FindFiles(const char* pattern) const;
    // Every file of the folder whose name matches the wildcard pattern; failures are ignored.
    void DeleteMatching(const CQGString& pattern) const;

    // Removes the temporaries that writes of saved files left when the program died in the
    // middle of them: exactly a saved file's name followed by the writer's "." and six
    // characters. Nothing else of the folder is touched. Returns how many went.
    int RemoveDebris() const;
    // Whether name is one of those temporaries.
    static bool IsSaveDebris(const std::string& name);

    // True once a save was refused (or the folder is unusable) and the player has not been
    // told in this session; taking it marks the player told, so the notice comes once.
    bool TakeRefusalNotice();
    // Records a refusal not reported through Write (a folder that cannot be used).
    void NoteRefusal() { m_refused = true; }
    // A new session, for tests: nothing refused, nothing told.
    void ResetSession();

private:
    CQGString InFolder(const CQGString& name) const;
    void Refuse(const char* what, const CQGString& path, bool created);

    bool m_refused = false;
    bool m_told = false;
};

// The game's one save folder.
CSaveFolder& GameSaveFolder();
