#pragma once
// A throwaway program folder and player folders for a test that starts the engine on a real X
// display: program/Data with its distributor file, and the XDG folders pointed at it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

inline std::filesystem::path MakeXvfbProgramFolder(const char* prefix)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    for (const char* sub : {"program/Data", "data", "config", "runtime"})
        std::filesystem::create_directories(root / sub);
    std::filesystem::permissions(root / "runtime", std::filesystem::perms::owner_all);
    std::ofstream(root / "program" / "Data" / "Distributor.txt") << "XVFB\n";
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
    return root;
}
