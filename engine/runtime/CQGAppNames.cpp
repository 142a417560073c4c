#include "engine/runtime/CQGAppNames.h"

#include "engine/runtime/CQGSystemServices.h"
#include "platform/Codepage1252.h"

CQGAppNames g_appNames;

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

} // namespace

CQGString BuildProductFolderName(const CQGString& title)
{
    CQGString name;
    for (int i = 0; i < title.GetLength(); ++i) {
        char c = title[i];
        if (c == ' ' || qg::platform::IsAlphaNumeric1252(static_cast<unsigned char>(c)))
            name.AppendChar(c);
    }
    return name;
}

void CreateFolder(const CQGString& path) { SystemServices().createFolder(path); }

CQGString GetSpecialFolder(int folderId, bool withSubfolders)
{
    CQGSystemServices& sys = SystemServices();
    CQGString folder = sys.specialFolderBase(folderId);
    if (folder.IsEmpty() || !sys.folderExists(folder))
        return CQGString();
    while (folder.GetLength() > 1 && IsSeparator(folder[folder.GetLength() - 1]))
        folder = folder.Prefix(folder.GetLength() - 1);
    if (withSubfolders) {
        folder.AppendChar('\\');
        folder.Append(g_appNames.makerFolderName);
        CreateFolder(folder);
        folder.AppendChar('\\');
        folder.Append(g_appNames.productFolderName);
        CreateFolder(folder);
        if (!sys.folderExists(folder))
            return CQGString();
    }
    folder.AppendChar('\\');
    return folder;
}

CQGString GetSharedFolder() { return g_appNames.sharedFolder; }

CQGString ExecutableBaseName(const CQGString& path)
{
    int start = 0;
    for (int i = 0; i < path.GetLength(); ++i)
        if (path[i] == '/' || path[i] == ':' || path[i] == '\\')
            start = i + 1;
    CQGString name = path.SubstringFrom(start);
    for (int i = name.GetLength() - 1; i >= 0; --i)
        if (name[i] == '.')
            return name.Prefix(i);
    return name;
}

CQGString FolderOfPath(const CQGString& path)
{
    for (int i = path.GetLength() - 1; i >= 0; --i)
        if (IsSeparator(path[i]))
            return path.Prefix(i + 1);
    return CQGString();
}
