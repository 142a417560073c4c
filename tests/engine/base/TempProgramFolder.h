#pragma once
// A program folder of its own in a fresh temporary directory, removed again at the end.
#include "engine/base/ProgramFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class TempProgramFolder {
public:
    // The folder ends in '\\' as engine folders do, or in '/' as native ones do.
    explicit TempProgramFolder(bool nativeSeparator = false)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qgcontentXXXXXX").string();
        m_root = mkdtemp(pattern.data());
        SetProgramFolder((m_root.string() + (nativeSeparator ? "/" : "")).c_str());
    }
    ~TempProgramFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
        SetProgramFolder("");
    }

    // Writes a file at a backslash path relative to the folder.
    void Write(const std::string& relative, const std::string& bytes) const
    {
        std::filesystem::path p = Host(relative);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    std::filesystem::path Host(std::string relative) const
    {
        for (char& c : relative)
            if (c == '\\')
                c = '/';
        return m_root / relative;
    }

    // The engine path of a file in the folder.
    std::string Path(const std::string& relative) const { return std::string(GetProgramFolder().c_str()) + relative; }

private:
    std::filesystem::path m_root;
};
