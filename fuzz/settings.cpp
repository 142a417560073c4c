// Reads arbitrary bytes as the settings file (UTF-8 on disk, Windows-1252 in memory). Every key
// and value name the input's lines mention is queried; then one value is written, which saves the
// whole file again, and after reading that file back every query must answer as before.
#include "fuzz/driver/ScratchFolder.h"
#include "platform/Codepage1252.h"
#include "platform/File.h"
#include "platform/Settings.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

using namespace qg::platform;

namespace {

struct Answer {
    bool open = false;
    bool typed = false;
    SettingsType type = SettingsType::Dword;
    uint32_t dword = 0;
    std::string text;
    bool operator==(const Answer&) const = default;
};

constexpr const char* kWrittenKey = "fuzz\\written";

// The key this target writes, a key above it or below it: their answers change by the write.
bool NearWrittenKey(std::string key)
{
    for (char& c : key)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    key.erase(0, key.find_first_not_of('\\'));
    key.erase(key.find_last_not_of('\\') + 1);
    const std::string written = kWrittenKey;
    return written.compare(0, key.size(), key) == 0 || key.compare(0, written.size(), written) == 0;
}

// Candidate names: what stands between brackets, and what stands before an '=' (the parser trims
// them the same way, so untrimmed candidates simply find nothing).
void Candidates(const std::string& text, std::vector<std::string>& keys, std::vector<std::string>& names)
{
    size_t pos = 0;
    while (pos < text.size() && keys.size() + names.size() < 64) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        size_t open = line.find('['), close = line.rfind(']');
        if (open != std::string::npos && close != std::string::npos && close > open &&
            !NearWrittenKey(line.substr(open + 1, close - open - 1)))
            keys.push_back(line.substr(open + 1, close - open - 1));
        if (size_t eq = line.find('='); eq != std::string::npos) {
            size_t from = line.find_first_not_of(" \t");
            names.push_back(line.substr(from < eq ? from : 0, eq - (from < eq ? from : 0)));
            size_t last = names.back().find_last_not_of(" \t");
            names.back().resize(last == std::string::npos ? 0 : last + 1);
        }
    }
}

std::vector<Answer> Ask(const std::vector<std::string>& keys, const std::vector<std::string>& names)
{
    std::vector<Answer> answers;
    for (const std::string& key : keys) {
        SettingsKey k = OpenSettingsKey(SettingsRoot::CurrentUser, key);
        Answer opened;
        opened.open = k != nullptr;
        answers.push_back(opened);
        if (!k)
            continue;
        for (const std::string& name : names) {
            Answer a;
            a.open = true;
            a.typed = QuerySettingsType(k, name, a.type);
            if (QuerySettingsDword(k, name, a.dword) != a.typed || QuerySettingsString(k, name, a.text) != a.typed)
                std::abort();
            answers.push_back(a);
        }
        CloseSettingsKey(k);
    }
    return answers;
}

const std::string& FilePath()
{
    static const std::string path = [] {
        return ScratchBase() + "/qg-fuzz-settings-" + std::to_string(getpid()) + ".ini";
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = FilePath();
    if (!WriteNativeFileAtomic(path, std::span(data, size)))
        return 0;
    std::vector<std::string> keys, names;
    Candidates(Utf8ToCp1252(std::string(reinterpret_cast<const char*>(data), size)), keys, names);

    SetSettingsFiles(path, "");
    const std::vector<Answer> before = Ask(keys, names);
    SettingsKey written = CreateSettingsKey(SettingsRoot::CurrentUser, kWrittenKey);
    const bool saved = written && SetSettingsString(written, "Text", "\"quoted\" \\ \x01\xE9");
    CloseSettingsKey(written);
    if (saved) {
        SetSettingsFiles(path, "");
        std::vector<Answer> after = Ask(keys, names);
        if (after != before)
            std::abort();
        SettingsKey k = OpenSettingsKey(SettingsRoot::CurrentUser, kWrittenKey);
        std::string text;
        if (!k || !QuerySettingsString(k, "Text", text) || text != "\"quoted\" \\ \x01\xE9")
            std::abort();
        CloseSettingsKey(k);
    }
    SetSettingsFiles("", "");
    unlink(path.c_str());
    return 0;
}
