#include "engine/runtime/CQGAppNames.h"

#include "engine/runtime/CQGSystemServices.h"

CQGAppNames g_appNames;

namespace {

// Letters and digits of Windows-1252 as the system's character classes count them.
bool IsAlphaNumeric1252(unsigned char c)
{
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return true;
    switch (c) {
    case 0x83: case 0x8A: case 0x8C: case 0x8E: case 0x9A: case 0x9C: case 0x9E: case 0x9F:
    case 0xAA: case 0xB5: case 0xBA:
        return true;
    default:
        return (c >= 0xC0 && c != 0xD7 && c != 0xF7);
    }
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

} // namespace

CQGString BuildProductFolderName(const CQGString& title)
{
    CQGString name;
    for (int i = 0; i < title.GetLength(); ++i) {
        char c = title[i];
        if (c == ' ' || IsAlphaNumeric1252(static_cast<unsigned char>(c)))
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
