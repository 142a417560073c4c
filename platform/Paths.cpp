#include "platform/Paths.h"

#include "platform/Codepage1252.h"
#include "platform/Folders.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace qg::platform {
namespace {

std::string g_base;

bool Exists(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// The entry of folder whose name matches name without case; "" when none. Sorted, so the
// choice among several is the same on every run.
std::string MatchInFolder(const std::string& folder, std::string_view name)
{
    DIR* dir = opendir(folder.empty() ? "/" : folder.c_str());
    if (dir == nullptr)
        return {};
    std::string wanted = Utf8ToCp1252(name);
    std::vector<std::string> matches;
    while (const dirent* e = readdir(dir)) {
        const std::string_view entry(e->d_name);
        // A name is never longer in the code page than in UTF-8: a shorter entry cannot match.
        if (entry.size() < wanted.size() || entry == "." || entry == "..")
            continue;
        if (SameIgnoringCase1252(Utf8ToCp1252(entry), wanted))
            matches.emplace_back(entry);
    }
    closedir(dir);
    if (matches.empty())
        return {};
    std::sort(matches.begin(), matches.end());
    return matches.front();
}

// Whether path has "//" from `from` on.
bool HasEmptyComponent(const std::string& path, size_t from)
{
    return memmem(path.data() + from, path.size() - from, "//", 2) != nullptr;
}

} // namespace

std::string ToNativePath(std::string_view enginePath)
{
    std::string path = Cp1252ToUtf8(enginePath);
    for (size_t i = path.find('\\'); i != std::string::npos; i = path.find('\\', i + 1))
        path[i] = '/';
    if (!path.empty() && path.front() == '/')
        return path;
    std::string base = g_base.empty() ? ProgramFolder() : g_base;
    if (!base.empty() && base.back() != '/')
        base += '/';
    return base + path;
}

std::string ToEnginePath(std::string_view nativePath)
{
    std::string path = Utf8ToCp1252(nativePath);
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::string ResolvePath(std::string_view enginePath)
{
    std::string native = ToNativePath(enginePath);
    if (Exists(native) || native.empty() || native.front() != '/')
        return native;
    // Built in place: a path of thousands of components must not copy its prefix for each.
    std::string out;
    out.reserve(native.size());
    size_t pos = 1;
    bool matching = true;
    while (pos <= native.size()) {
        size_t end = native.find('/', pos);
        if (end == std::string::npos)
            end = native.size();
        const std::string_view part(native.data() + pos, end - pos);
        const bool last = end == native.size();
        pos = end + 1;
        if (part.empty()) {
            if (!last)
                continue;
            out += '/';
            break;
        }
        const size_t folderEnd = out.size();
        out += '/';
        out += part;
        if (matching && part != "." && part != ".." && !Exists(out)) {
            out.resize(folderEnd);
            const std::string found = MatchInFolder(out, part);
            matching = !found.empty();
            out += '/';
            out += matching ? std::string_view(found) : part;
            // Below a folder that does not exist nothing matches: the rest is kept as it is,
            // at once when it has no empty component to drop.
            if (!matching && !last && !HasEmptyComponent(native, end)) {
                out.append(native, end);
                break;
            }
        }
    }
    return out.empty() ? std::string("/") : out;
}

void SetPathBase(std::string_view nativeFolder) { g_base = nativeFolder; }

} // namespace qg::platform
