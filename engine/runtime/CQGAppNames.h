#pragma once
// The names and folders the program builds once at start (CQGApp::BuildNamesAndFolders):
// the title, the folder names under which settings and saves are kept, and the folders.
// Paths are in the engine's form (backslashes, Windows-1252), converted when a file is
// opened; folders end with a backslash.
#include "engine/base/CQGString.h"

struct CQGAppNames {
    CQGString title;             // string-table entry 64, else the executable's base name
    CQGString productFolderName; // the title without characters that are neither blank nor alphanumeric
    CQGString makerFolderName;   // "TolvoGrib"
    CQGString executablePath;
    CQGString executableBaseName;
    CQGString programFolder;
    CQGString perUserFolder;
    CQGString sharedFolder;      // profiles, saves, player list, high scores, crash report
    CQGString documentsFolder;
    CQGString versionText;       // "v.%d.%d.%d.%d"
    CQGString distributorId;     // first line of "Data\Distributor.txt"
};

extern CQGAppNames g_appNames;

// Shell folder ids the folder lookup understands.
enum QGSpecialFolderId : int {
    kFolderPersonal = 5,
    kFolderAppData = 26,
    kFolderLocalAppData = 28,
    kFolderCommonAppData = 35,
    kFolderCommonDocuments = 46,
};

// Keeps the blanks and the alphanumeric characters (Windows-1252 letters included).
CQGString BuildProductFolderName(const CQGString& title);
// The base of one shell folder plus, with subfolders, the maker and product folders (created
// here), with a trailing separator; empty when the folder is not there.
CQGString GetSpecialFolder(int folderId, bool withSubfolders);
// Creates one folder with normal per-user permissions; the result is not checked.
void CreateFolder(const CQGString& path);
CQGString GetSharedFolder();
// The executable's base name: text after the last '/', ':' or backslash, without the last '.'
// and what follows.
CQGString ExecutableBaseName(const CQGString& path);
// The path up to and including its last separator.
CQGString FolderOfPath(const CQGString& path);
