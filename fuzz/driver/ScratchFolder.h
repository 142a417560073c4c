#pragma once
// Where a fuzz target writes the files an input becomes: in memory (/dev/shm) where the machine
// has it, else $TMPDIR or /tmp. Every input writes its files anew, and a disk's syncs would make
// those writes the whole cost of an input.
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

inline std::string ScratchBase()
{
    struct stat st {};
    if (stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) && access("/dev/shm", W_OK) == 0)
        return "/dev/shm";
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

// An empty folder below ScratchBase(), one for every target and process (none writes into it): a
// program folder for targets that read nothing from the disk (one that did not exist would have
// every lookup list the root folder for its name, case-blind).
inline const std::string& EmptyProgramFolder()
{
    static const std::string folder = [] {
        const std::string f = ScratchBase() + "/qg-fuzz-empty";
        mkdir(f.c_str(), 0700);
        return f + "/";
    }();
    return folder;
}
