/*
 * Reads, writes, finds and deletes files through POSIX calls and stdio. Functions that take an
 * engine path turn it into a native one with ResolvePath before touching the disk. Whole-file
 * reads go through InputFile and whole-file writes through AtomicFileWriter, which fills a
 * temporary and puts it in the target's place only in Commit. A writer is used in the order open,
 * write, commit; leaving out the last step discards the work. The test hook is one global that all
 * writers share.
 */
#include "platform/File.h"

#include "platform/Codepage1252.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qg::platform {
namespace {

AtomicWriteHook g_writeHook = nullptr;

bool PassStep(AtomicWriteStep step) { return g_writeHook == nullptr || g_writeHook(step); }

// A new temporary file beside target, with the mode of its access.
std::FILE* OpenTemporary(const std::string& target, std::string& temp, FileAccess access)
{
    // The temporary lies in the target's own folder, so the later rename stays within one file
    // system, where it replaces the target in a single step. mkstemp overwrites the six X
    // characters in the string itself, which then holds the real name.
    temp = target + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) {
        temp.clear();
        return nullptr;
    }
    // mkstemp makes it 0600; the mode is set whatever the umask or an old file's mode.
    if (access == FileAccess::Shared && fchmod(fd, 0644) != 0) {
        // A failure after creation removes the file and empties temp, since AtomicFileWriter takes
        // a non-empty name to mean a temporary that is still to be deleted.
        close(fd);
        unlink(temp.c_str());
        temp.clear();
        return nullptr;
    }
    std::FILE* f = fdopen(fd, "wb");
    if (f == nullptr) {
        close(fd);
        unlink(temp.c_str());
        temp.clear();
    }
    return f;
}

// A rename is a change to the folder, so the folder is synced too for the new name to survive a
// power loss. Errors are ignored because the new file is already in place by then.
void SyncFolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    // The slash is kept so that "/a.txt" gives "/" and not an empty name; a path without a slash
    // lies in the current folder.
    std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

} // namespace

void SetAtomicWriteHookForTest(AtomicWriteHook hook) { g_writeHook = hook; }

bool ReadWholeNativeFile(const std::string& nativePath, std::vector<uint8_t>& data)
{
    data.clear();
    InputFile f;
    if (!f.OpenNative(nativePath))
        return false;
    data.resize(static_cast<size_t>(f.Size()));
    // Fewer bytes than the measured size means an error or a file that shrank meanwhile, and both
    // count as failure.
    if (f.Read(data.data(), data.size()) != data.size()) {
        data.clear();
        return false;
    }
    // A file that grew since it was measured (or a /proc file of size 0) is read to its end.
    uint8_t chunk[4096];
    while (size_t n = f.Read(chunk, sizeof chunk))
        data.insert(data.end(), chunk, chunk + n);
    return true;
}

bool WriteNativeFileAtomic(const std::string& nativePath, std::span<const uint8_t> data, FileAccess access)
{
    AtomicFileWriter w;
    // The chain stops at the first failure, and the writer's destructor then removes the
    // temporary.
    return w.OpenNative(nativePath, access) && w.Write(data.data(), data.size()) && w.Commit();
}

bool ReadWholeFile(std::string_view enginePath, std::vector<uint8_t>& data)
{
    return ReadWholeNativeFile(ResolvePath(enginePath), data);
}

bool WriteFileAtomic(std::string_view enginePath, std::span<const uint8_t> data, FileAccess access)
{
    return WriteNativeFileAtomic(ResolvePath(enginePath), data, access);
}

bool FileExists(std::string_view enginePath)
{
    struct stat st {};
    return stat(ResolvePath(enginePath).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DeleteFile(std::string_view enginePath) { return unlink(ResolvePath(enginePath).c_str()) == 0; }

int OpenPositionalFile(std::string_view enginePath)
{
    if (enginePath.empty())
        return -1;
    const std::string path = ResolvePath(enginePath);
    int fd;
    do {
        fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    struct stat st {};
    // Opening a folder read-only succeeds, so the type has to be checked. Asking the open
    // descriptor, not the path, means the answer is about the very file that will be read.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

int64_t PositionalFileSize(int file)
{
    struct stat st {};
    if (file < 0 || fstat(file, &st) != 0)
        return -1;
    return static_cast<int64_t>(st.st_size);
}

bool ReadPositionalFileAt(int file, uint64_t offset, void* buffer, size_t size)
{
    if (file < 0)
        return false;
    auto* out = static_cast<char*>(buffer);
    while (size > 0) {
        // pread may return less than asked: if 60 of 100 bytes arrive, the next round asks for 40
        // at offset + 60. A result of 0 is the end of the file and fails the call, with the buffer
        // possibly part filled.
        ssize_t n = pread(file, out, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        out += n;
        size -= static_cast<size_t>(n);
        offset += static_cast<uint64_t>(n);
    }
    return true;
}

void ClosePositionalFile(int file)
{
    if (file >= 0)
        close(file);
}

bool MatchesWildcard(std::string_view name, std::string_view pattern)
{
    // Greedy with one backtrack point: the last '*' seen and where in name it started.
    size_t n = 0, p = 0, star = std::string_view::npos, resume = 0;
    // For name "aab" and pattern "*ab", the star first stands for nothing and 'a' matches, then
    // 'b' fails against the second 'a'. The star takes one more character, matching resumes at
    // name index 1, and "ab" fits. Remembering the last star is enough, because giving more
    // characters to an earlier one cannot make a match that the last one could not.
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || FoldCase1252(static_cast<unsigned char>(pattern[p])) ==
                                             FoldCase1252(static_cast<unsigned char>(name[n])))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // Stars left over at the end stand for nothing, so "save" matches "save*".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::vector<std::string> FindFiles(std::string_view engineFolder, std::string_view pattern)
{
    std::vector<std::string> names;
    const std::string folder = ResolvePath(engineFolder);
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return names;
    while (const dirent* e = readdir(dir)) {
        // The pattern is tested against the converted name, which is also what is returned, but
        // stat below needs the bytes of the name as they are on disk.
        const std::string name = Utf8ToCp1252(e->d_name);
        if (name == "." || name == ".." || !MatchesWildcard(name, pattern))
            continue;
        struct stat st {};
        if (stat((folder + (folder.empty() || folder.back() == '/' ? "" : "/") + e->d_name).c_str(), &st) == 0 &&
            S_ISREG(st.st_mode))
            names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

InputFile::~InputFile() { Close(); }

InputFile::InputFile(InputFile&& other) noexcept : file_(other.file_), size_(other.size_)
{
    // The source must let go of the stream, or both destructors would close it.
    other.file_ = nullptr;
    other.size_ = 0;
}

InputFile& InputFile::operator=(InputFile&& other) noexcept
{
    // Without this test, assigning an object to itself would close its file and lose it.
    if (this != &other) {
        Close();
        file_ = other.file_;
        size_ = other.size_;
        other.file_ = nullptr;
        other.size_ = 0;
    }
    return *this;
}

bool InputFile::Open(std::string_view enginePath) { return OpenNative(ResolvePath(enginePath)); }

bool InputFile::OpenNative(const std::string& nativePath)
{
    // An earlier file is closed first, even if the new one then fails to open.
    Close();
    int fd = open(nativePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return false;
    }
    file_ = fdopen(fd, "rb");
    // Once fdopen succeeds the stream owns the descriptor and fclose closes it; until then it has
    // to be closed by hand.
    if (file_ == nullptr) {
        close(fd);
        return false;
    }
    size_ = static_cast<uint64_t>(st.st_size);
    return true;
}

void InputFile::Close()
{
    if (file_ != nullptr)
        std::fclose(file_);
    file_ = nullptr;
    size_ = 0;
}

size_t InputFile::Read(void* buffer, size_t count)
{
    if (file_ == nullptr || count == 0)
        return 0;
    return std::fread(buffer, 1, count, file_);
}

bool InputFile::Seek(uint64_t offset)
{
    // Seeking past the end succeeds; the next Read then returns 0.
    return file_ != nullptr && fseeko(file_, static_cast<off_t>(offset), SEEK_SET) == 0;
}

uint64_t InputFile::Tell() const
{
    if (file_ == nullptr)
        return 0;
    off_t at = ftello(file_);
    return at < 0 ? 0 : static_cast<uint64_t>(at);
}

AtomicFileWriter::~AtomicFileWriter() { Abandon(); }

bool AtomicFileWriter::Open(std::string_view enginePath, FileAccess access)
{
    return OpenNative(ResolvePath(enginePath), access);
}

bool AtomicFileWriter::OpenNative(const std::string& nativePath, FileAccess access)
{
    // Reopening a writer discards a temporary that was not committed.
    Abandon();
    file_ = OpenTemporary(nativePath, temp_, access);
    if (file_ == nullptr)
        return false;
    target_ = nativePath;
    failed_ = false;
    if (!PassStep(AtomicWriteStep::Created)) {
        Abandon();
        return false;
    }
    return true;
}

bool AtomicFileWriter::Write(const void* data, size_t count)
{
    if (file_ == nullptr || failed_)
        return false;
    // Writing nothing succeeds without calling fwrite, as the data pointer of an empty span may be
    // null.
    if (count != 0 && std::fwrite(data, 1, count, file_) != count)
        failed_ = true;
    return !failed_;
}

bool AtomicFileWriter::Commit()
{
    if (file_ == nullptr)
        return false;
    // The order matters: fflush moves the stream's buffer to the kernel, and fsync then puts it on
    // disk. Both come before the rename, or a crash could leave the target's name on incomplete
    // data.
    bool ok = !failed_ && std::fflush(file_) == 0 && PassStep(AtomicWriteStep::Written) &&
              fsync(fileno(file_)) == 0 && PassStep(AtomicWriteStep::Synced);
    // fclose stands on the left so that it runs even when an earlier step failed; the other way
    // round the stream would leak. Its own error also stops the rename.
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (ok && std::rename(temp_.c_str(), target_.c_str()) == 0) {
        SyncFolderOf(target_);
        temp_.clear();
        return true;
    }
    // The target has not been touched here. On success and failure alike file_ is null and temp_
    // empty afterwards, so the destructor finds nothing to remove.
    unlink(temp_.c_str());
    temp_.clear();
    return false;
}

void AtomicFileWriter::Abandon()
{
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    // temp_ is non-empty only while a temporary awaits its rename, so a second call, or one after
    // Commit, deletes nothing.
    if (!temp_.empty()) {
        unlink(temp_.c_str());
        temp_.clear();
    }
    failed_ = false;
}

} // namespace qg::platform
