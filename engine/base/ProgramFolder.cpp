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
    if (f.IsEmpty() || f[f.GetLength() - 1] != '\\')
        f.AppendChar('\\');
    Folder() = f;
}

const CQGString& GetProgramFolder()
{
    return Folder();
}
