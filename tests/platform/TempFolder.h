#pragma once
// A fresh folder under the temporary folder, removed with everything in it at the end.
#include <cstdlib>
#include <filesystem>
#include <string>

class TempFolder {
public:
    TempFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/qgtest-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr)
            path_ = pattern + "/";
    }
    ~TempFolder()
    {
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's path with a trailing '/'.
    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& sub) const { return path_ + sub; }

private:
    std::string path_;
};
