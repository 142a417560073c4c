#pragma once
// The small file API the engine uses. Paths are engine paths (Paths.h resolves them);
// the Native functions take native paths for the platform's own files.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qg::platform {

// Who may read a file written: the player alone (saves, settings: 0600, the folders made for
// them 0700), or every account of the machine (the program folder's files: 0644 in 0755
// folders), so that an installed copy can be started by another user.
enum class FileAccess { Private, Shared };

// Reads the whole file; false (data emptied) when it cannot be opened or read.
bool ReadWholeFile(std::string_view enginePath, std::vector<uint8_t>& data);

// Writes the file atomically: a temporary file beside it, flushed, then renamed over it, so a
// crash leaves the old or the new file, never a part. The file gets the mode of its access,
// whatever mode an old file had.
bool WriteFileAtomic(std::string_view enginePath, std::span<const uint8_t> data,
                     FileAccess access = FileAccess::Private);

bool FileExists(std::string_view enginePath);
bool DeleteFile(std::string_view enginePath);

// The names (engine form, in byte order) of the plain files directly in a folder whose name
// matches a wildcard pattern: '*' any run of characters, '?' one character, letters compared
// ignoring case. Empty when the folder cannot be read.
std::vector<std::string> FindFiles(std::string_view engineFolder, std::string_view pattern);
// The wildcard test FindFiles applies to one name.
bool MatchesWildcard(std::string_view name, std::string_view pattern);

bool ReadWholeNativeFile(const std::string& nativePath, std::vector<uint8_t>& data);
bool WriteNativeFileAtomic(const std::string& nativePath, std::span<const uint8_t> data,
                           FileAccess access = FileAccess::Private);

// A file open for reading by descriptor, read at named offsets (pread), so several readers can
// share one open archive without a shared file position. -1 when it cannot be opened or is not
// a regular file.
int OpenPositionalFile(std::string_view enginePath);
// The file's size in bytes, or -1.
int64_t PositionalFileSize(int file);
// Reads exactly size bytes at offset; false on an error or a short read.
bool ReadPositionalFileAt(int file, uint64_t offset, void* buffer, size_t size);
void ClosePositionalFile(int file);

// A file open for reading with seeking, for archives kept open.
class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&& other) noexcept;

    bool Open(std::string_view enginePath);
    bool OpenNative(const std::string& nativePath);
    void Close();
    bool IsOpen() const { return file_ != nullptr; }

    // Bytes read, less than count at the end or on an error.
    size_t Read(void* buffer, size_t count);
    bool Seek(uint64_t offset);
    uint64_t Tell() const;
    // The file's size at opening.
    uint64_t Size() const { return size_; }

private:
    std::FILE* file_ = nullptr;
    uint64_t size_ = 0;
};

// The steps of an atomic write: the temporary created, every byte handed to it, the temporary
// synced (the rename comes next).
enum class AtomicWriteStep { Created, Written, Synced };
// For tests: called at each step of every atomic write from now on (null: none). A test stops a
// writer there (a forked child that _exits is a write killed between its steps); a hook that
// returns false fails the step as a full or read-only disk would, and the write is refused with
// the old file kept.
using AtomicWriteHook = bool (*)(AtomicWriteStep);
void SetAtomicWriteHookForTest(AtomicWriteHook hook);

// A file written through a temporary beside it; Commit renames it into place. Destroying an
// uncommitted writer removes the temporary and leaves the old file as it was.
class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    bool Open(std::string_view enginePath, FileAccess access = FileAccess::Private);
    bool OpenNative(const std::string& nativePath, FileAccess access = FileAccess::Private);
    // False once any write failed; later writes are ignored.
    bool Write(const void* data, size_t count);
    // Flushes, syncs and renames; false (and nothing replaced) when any step or write failed.
    bool Commit();
    void Abandon();
    bool IsOpen() const { return file_ != nullptr; }

private:
    std::FILE* file_ = nullptr;
    std::string target_, temp_;
    bool failed_ = false;
};

} // namespace qg::platform
