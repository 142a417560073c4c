#pragma once
// Reads a save folder the real program wrote as the next start reads it: every profile passes
// its own checks, and the player list, the high scores and every scene save carry a check value
// that matches their bytes. What does not hold is named.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/CQGStream.h"
#include "engine/runtime/CQGAppNames.h"
#include "game/content/CSaveFolder.h"
#include "game/content/CUserData.h"
#include "game/content/CUserListData.h"
#include "platform/Paths.h"

namespace real_program {

struct SavedFolderReport {
    std::vector<std::string> bad;   // files that fail their checks
    std::vector<std::string> debris; // temporaries of writes that died
    int files = 0;                  // saved files read
};

inline std::vector<uint8_t> FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The plain saved files end in the standard CRC-32 of every byte before it, big-endian.
inline bool CheckValueMatches(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() < 4)
        return false;
    const size_t body = bytes.size() - 4;
    const uint32_t stored = uint32_t{bytes[body]} << 24 | uint32_t{bytes[body + 1]} << 16 |
                            uint32_t{bytes[body + 2]} << 8 | bytes[body + 3];
    return stored == ~CQGStream::UpdateCrc(0xFFFFFFFFu, bytes.data(), body);
}

// The folder's files checked; the profiles through the game's own reader, under the demo's
// distributor id, so the process-wide names are set for the time of the check.
inline SavedFolderReport CheckSavedFolder(const std::filesystem::path& folder)
{
    SavedFolderReport report;
    if (!std::filesystem::is_directory(folder))
        return report;
    const CQGAppNames names = g_appNames;
    g_appNames.sharedFolder = qg::platform::ToEnginePath(folder.string() + "/").c_str();
    g_appNames.distributorId = "DEMO";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (CSaveFolder::IsSaveDebris(name)) {
            report.debris.push_back(name);
            continue;
        }
        const bool profile = name.size() > 4 && name.compare(name.size() - 4, 4, ".usr") == 0 &&
                             std::isdigit(static_cast<unsigned char>(name[0]));
        const bool plain = name == "list.usr" || name == "highscores.dat" ||
                           (name.size() > 4 && name.compare(name.size() - 4, 4, ".sav") == 0);
        bool good = true;
        if (profile) {
            CUserData read;
            good = read.Validate(std::stoi(name));
        } else if (plain) {
            good = CheckValueMatches(FileBytes(entry.path()));
        } else {
            continue;
        }
        ++report.files;
        if (!good)
            report.bad.push_back(name);
    }
    g_appNames = names;
    return report;
}

// A player list naming one current player, as a player who has played before leaves it.
inline bool PutPlayerInPlace(const std::filesystem::path& folder, const char* name)
{
    std::filesystem::create_directories(folder);
    const CQGAppNames names = g_appNames;
    g_appNames.sharedFolder = qg::platform::ToEnginePath(folder.string() + "/").c_str();
    CUserListData players;
    players.SetCurrentUser(players.AddUser(CQGString(name)));
    const bool saved = players.Save();
    g_appNames = names;
    return saved;
}

} // namespace real_program
