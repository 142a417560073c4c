/*
 * Turns the window title and the platform's paths into the folder names and engine-form paths the
 * program keeps. GetSpecialFolder reads the maker and product names from g_appNames, so these must
 * be filled before it is called with subfolders. ExecutableBaseName and FolderOfPath work on the
 * text alone.
 */
#include "engine/runtime/CQGAppNames.h"

#include "platform/Codepage1252.h"
#include "platform/Folders.h"
#include "platform/Paths.h"

CQGAppNames g_appNames;

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

} // namespace

CQGString BuildProductFolderName(const CQGString& title)
{
    CQGString name;
    for (int i = 0; i < title.GetLength(); ++i) {
        // A title "Lost Isle: 2!" gives "Lost Isle 2", which leaves no separator or colon in the
        // folder name.
        char c = title[i];
        if (c == ' ' || qg::platform::IsAlphaNumeric1252(static_cast<unsigned char>(c)))
            name.AppendChar(c);
    }
    return name;
}

namespace {

bool FolderExists(const CQGString& path)
{
    return qg::platform::FolderExists(qg::platform::ToNativePath(path.c_str()));
}

} // namespace

void CreateFolder(const CQGString& path) { qg::platform::CreateFolder(qg::platform::ToNativePath(path.c_str())); }

CQGString GetSpecialFolder(int folderId, bool withSubfolders)
{
    const std::string base = qg::platform::SpecialFolder(folderId);
    CQGString folder = base.empty() ? CQGString() : CQGString(qg::platform::ToEnginePath(base).c_str());
    if (folder.IsEmpty() || !FolderExists(folder))
        return CQGString();
    // Trailing separators go first so the appends below do not double them.
    while (folder.GetLength() > 1 && IsSeparator(folder[folder.GetLength() - 1]))
        folder = folder.Prefix(folder.GetLength() - 1);
    if (withSubfolders) {
        folder.AppendChar('\\');
        folder.Append(g_appNames.makerFolderName);
        // The maker folder must exist before the product folder inside it. CreateFolder reports
        // nothing, so the FolderExists test afterwards catches a failure.
        CreateFolder(folder);
        folder.AppendChar('\\');
        folder.Append(g_appNames.productFolderName);
        CreateFolder(folder);
        if (!FolderExists(folder))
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
    // Just the last dot counts: "C:\Games\Quest.v2.exe" gives "Quest.v2".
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
