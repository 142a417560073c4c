// vqr: packs folders into a ".vqr" resource archive, lists one, or extracts one.
//
//   vqr pack ARCHIVE FOLDER[=\Prefix]...   every file under each folder becomes an entry named
//                                           Prefix + "\" + its path below the folder, with
//                                           backslashes; a later folder's entry replaces an
//                                           earlier one of the same name
//   vqr list ARCHIVE                        prints each entry's size and name
//   vqr extract ARCHIVE FOLDER              writes every entry below FOLDER
#include "engine/base/CQGResourceArchive.h"
#include "platform/File.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Returns the exit code for a wrong command line, so callers can return it directly; failures
// during the work give 1 instead.
int Usage()
{
    std::fprintf(stderr,
                 "usage: vqr pack ARCHIVE FOLDER[=\\Prefix]...\n"
                 "       vqr list ARCHIVE\n"
                 "       vqr extract ARCHIVE FOLDER\n");
    return 2;
}

// Replaces the contents of out with the whole file. An empty file succeeds with an empty vector;
// if the file cannot be opened, out keeps what it held.
bool ReadBytes(const fs::path& path, std::vector<uint8_t>& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Writes through a temporary file and a rename, so a failed run leaves no half-written file.
// Archives are the program folder's: every account that starts the game reads them.
bool WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    return qg::platform::WriteNativeFileAtomic(path.string(), bytes, qg::platform::FileAccess::Shared);
}

// Loads the whole archive and parses its directory. The caller gets bytes as well as entries
// because an entry's offset and size index into bytes. Errors are printed here, so callers just
// return 1.
bool ReadArchive(const char* path, std::vector<uint8_t>& bytes, std::vector<CQGArchiveEntry>& entries)
{
    if (!ReadBytes(path, bytes)) {
        std::fprintf(stderr, "vqr: cannot read %s\n", path);
        return false;
    }
    if (bytes.size() < 4) {
        std::fprintf(stderr, "vqr: %s is not an archive (shorter than 4 bytes)\n", path);
        return false;
    }
    // The first four bytes are the directory's offset, low byte first: 10 02 00 00 gives 0x210, or
    // 528. The casts come before the shifts because a byte would otherwise promote to signed int,
    // too narrow for a high byte shifted by 24.
    const uint32_t directory = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                               static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    std::string error;
    // Keeps the pointer and the remaining length in range. In a 100-byte file with a stored offset
    // of 5000, at is 100 and the length is 0, while the parser still receives the original 5000
    // beside the file size.
    const size_t at = std::min<size_t>(directory, bytes.size());
    if (!ParseArchiveDirectory(bytes.data() + at, bytes.size() - at, directory, bytes.size(), entries, &error)) {
        std::fprintf(stderr, "vqr: %s is damaged: %s\n", path, error.c_str());
        return false;
    }
    return true;
}

int Pack(int argc, char** argv)
{
    if (argc < 4)
        return Usage();
    // Being sorted by key, the map also makes the order of the entries independent of the order in
    // which the folders are walked.
    std::map<std::string, CQGArchiveInput> byKey; // later folders replace earlier entries
    for (int i = 3; i < argc; ++i) {
        std::string arg = argv[i];
        std::string prefix;
        // The first '=' splits the argument, so a prefix may contain another one but a folder path
        // may not.
        const size_t eq = arg.find('=');
        if (eq != std::string::npos) {
            prefix = arg.substr(eq + 1);
            arg.resize(eq);
            // Brings the prefix to one leading backslash and no trailing one, since each path part
            // below adds its own: "Menu\" becomes "\Menu", and "\" becomes empty, which puts the
            // files at the root.
            while (!prefix.empty() && prefix.back() == '\\')
                prefix.pop_back();
            if (!prefix.empty() && prefix.front() != '\\')
                prefix.insert(prefix.begin(), '\\');
        }
        const fs::path root(arg);
        std::error_code ec;
        if (!fs::is_directory(root, ec)) {
            std::fprintf(stderr, "vqr: %s is not a folder\n", arg.c_str());
            return 1;
        }
        for (fs::recursive_directory_iterator it(root, ec), end; it != end; it.increment(ec)) {
            if (ec)
                break;
            // Folders get no entry of their own, so an empty folder leaves no trace in the
            // archive.
            if (!it->is_regular_file())
                continue;
            // Joining part by part gives backslashes whatever the platform's separator is. With
            // root "data" and prefix "\Gfx", data/Menu/Bob.png becomes "\Gfx\Menu\Bob.png".
            std::string name = prefix;
            for (const fs::path& part : fs::relative(it->path(), root)) {
                name += '\\';
                name += part.string();
            }
            CQGArchiveInput input;
            input.name = name;
            if (!ReadBytes(it->path(), input.data)) {
                std::fprintf(stderr, "vqr: cannot read %s\n", it->path().c_str());
                return 1;
            }
            // Assignment, unlike insert, overwrites an entry with the same key. The name stored in
            // the archive is then the later file's own spelling, not the key.
            byKey[ArchiveKey(name)] = std::move(input);
        }
        // An error while opening or advancing ends the loop just as a finished walk does. Without
        // this test a partly walked folder would be packed as if complete.
        if (ec) {
            std::fprintf(stderr, "vqr: cannot walk %s: %s\n", arg.c_str(), ec.message().c_str());
            return 1;
        }
    }
    std::vector<CQGArchiveInput> inputs;
    inputs.reserve(byKey.size());
    // Moves the file contents out rather than copying them; byKey is not used afterwards.
    for (auto& [key, input] : byKey)
        inputs.push_back(std::move(input));
    std::vector<uint8_t> archive;
    std::string error;
    if (!BuildArchive(inputs, archive, &error)) {
        std::fprintf(stderr, "vqr: %s\n", error.c_str());
        return 1;
    }
    // The output is touched only once every input has been read and the archive built, so an
    // earlier failure leaves an existing archive as it was.
    if (!WriteBytes(argv[2], archive)) {
        std::fprintf(stderr, "vqr: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

int List(int argc, char** argv)
{
    if (argc != 3)
        return Usage();
    std::vector<uint8_t> bytes;
    std::vector<CQGArchiveEntry> entries;
    if (!ReadArchive(argv[2], bytes, entries))
        return 1;
    for (const CQGArchiveEntry& e : entries)
        std::printf("%10u  %s\n", e.size, e.name.c_str());
    return 0;
}

// The parts of an entry name below the target folder; refuses names that could leave it.
bool SafeParts(const std::string& name, std::vector<std::string>& parts)
{
    // On a false return parts may already hold the leading pieces, so use it only when the result
    // is true.
    parts.clear();
    if (name.size() < 2 || name[0] != '\\')
        return false;
    size_t start = 1;
    for (;;) {
        // Cuts at each backslash: "\Menu\Bob.png" gives "Menu", then "Bob.png". A doubled or
        // trailing backslash yields an empty part, which is refused.
        const size_t end = name.find('\\', start);
        std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // A '/' would count as a separator once the part joins a path, and ':' can mark a drive on
        // Windows, so neither may appear inside a part.
        if (part.empty() || part == "." || part == ".." || part.find('/') != std::string::npos ||
            part.find(':') != std::string::npos)
            return false;
        parts.push_back(part);
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

int Extract(int argc, char** argv)
{
    if (argc != 4)
        return Usage();
    std::vector<uint8_t> bytes;
    std::vector<CQGArchiveEntry> entries;
    if (!ReadArchive(argv[2], bytes, entries))
        return 1;
    const fs::path root(argv[3]);
    int failures = 0;
    std::vector<std::string> parts;
    for (const CQGArchiveEntry& e : entries) {
        // An entry without a name has nowhere to go; it is passed over and not counted as a
        // failure.
        if (e.name.empty())
            continue;
        if (!SafeParts(e.name, parts)) {
            std::fprintf(stderr, "vqr: skipping entry with an unsafe name: %s\n", e.name.c_str());
            ++failures;
            continue;
        }
        fs::path target = root;
        for (const std::string& part : parts)
            target /= part;
        std::error_code ec;
        // The result is not tested here: a folder that could not be made shows up as a failed
        // write below.
        fs::create_directories(target.parent_path(), ec);
        // Offsets count from the start of the archive file. The copy lets the text step below
        // change the data in place without altering bytes.
        std::vector<uint8_t> data(bytes.begin() + e.offset, bytes.begin() + e.offset + e.size);
        if (IsArchiveTextName(e.name))
            ScrambleArchiveBytes(data.data(), data.size());
        if (!WriteBytes(target, data)) {
            std::fprintf(stderr, "vqr: cannot write %s\n", target.c_str());
            ++failures;
        }
    }
    // One bad entry does not stop the others, but it does turn the exit code into 1.
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the comparisons, which read argv[1]. Each command then checks its own
    // argument count.
    if (argc < 2)
        return Usage();
    if (std::strcmp(argv[1], "pack") == 0)
        return Pack(argc, argv);
    if (std::strcmp(argv[1], "list") == 0)
        return List(argc, argv);
    if (std::strcmp(argv[1], "extract") == 0)
        return Extract(argc, argv);
    return Usage();
}
