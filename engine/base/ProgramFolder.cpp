#include "engine/base/ProgramFolder.h"

namespace {

CQGString& Folder()
{
    static CQGString folder;
    return folder;
}

} // namespace

void SetProgramFolder(const char* folder)
{
    CQGString f(folder);
    // Native folders end in '/', engine ones in '\'; either separator ends the folder.
    if (!f.IsEmpty() && f[f.GetLength() - 1] != '\\' && f[f.GetLength() - 1] != '/')
        f.AppendChar('\\');
    Folder() = f;
}

const CQGString& GetProgramFolder()
{
    return Folder();
}
