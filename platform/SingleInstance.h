#pragma once
// One running copy, in place of the named mutex and FindWindow across processes.
// The lock is a file in the runtime folder named after the title, held with flock for the life
// of the process, so a crashed copy never leaves a lock behind. Beside it a unix socket lets
// a second copy ask the first to raise its window; every message pump of the first copy answers
// without blocking.
#include <string_view>

namespace qg::platform {

enum class InstanceLock {
    Acquired,       // we are the first copy
    AlreadyRunning, // another copy holds the lock
    Failed,         // no runtime folder or the lock file cannot be made; carry on as the only copy
};

// Takes the lock named after title (characters other than letters, digits, '-', '_' and '.'
// become '_'). Later calls with the lock held return Acquired. runtimeFolder "" means
// RuntimeFolder().
InstanceLock AcquireInstanceLock(std::string_view title, std::string_view runtimeFolder = {});

// In the second copy: asks the copy holding the lock to raise its window of this class and
// title (restored when minimised, else shown, then brought to the front). True when it answered
// that it did; false when no copy answered within about two seconds or it has no such window,
// so the caller shows its error message.
bool RaiseRunningCopy(std::string_view className, std::string_view title);

// In the first copy: answers the raise requests that wait, without blocking. The message pump
// calls it; returns how many were answered.
int ServeRaiseRequests();

// Drops the lock and the socket (at exit, and for tests).
void ReleaseInstanceLock();

} // namespace qg::platform
