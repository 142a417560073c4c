#include "engine/base/ContentFile.h"

#include "platform/Paths.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The one place where an engine path becomes a host path: letter case that does not match the
// disk is matched there.
std::string HostPath(const char* enginePath)
{
    return qg::platform::ResolvePath(enginePath);
}

} // namespace

int OpenContentFile(const char* enginePath)
{
    if (enginePath == nullptr || *enginePath == '\0')
        return kInvalidContentFile;
    const std::string path = HostPath(enginePath);
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return kInvalidContentFile;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return kInvalidContentFile;
    }
    return fd;
}

int64_t GetContentFileSize(int file)
{
    struct stat st;
    if (file < 0 || ::fstat(file, &st) != 0)
        return -1;
    return static_cast<int64_t>(st.st_size);
}

bool ReadContentFileAt(int file, uint64_t offset, void* buffer, size_t size)
{
    if (file < 0)
        return false;
    auto* out = static_cast<char*>(buffer);
    while (size > 0) {
        ssize_t n = ::pread(file, out, size, static_cast<off_t>(offset));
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

void CloseContentFile(int file)
{
    if (file >= 0)
        ::close(file);
}
