#pragma once
// The two process-wide contents every screen shares: the global layer content (its constants
// and packed cells answer lookups that ask for the global content first) and the global string
// table, from which every XML reader takes its display texts by id. Window thread only.
#include <cstdint>

#include "engine/base/CQGXMLElement.h"

class CQGLayerContent;
struct CQGStringMapEntry;

// Null until a global content was read.
CQGLayerContent* GetGlobalContent();

// Reads a layer file (whole path) through the resource manager as the new global content.
// On failure the content held so far stays. A content that is replaced stays alive until
// FreeGlobalContent, since layers read earlier may share its keyframes.
bool LoadGlobalLayerContent(const char* path);

// Merges a string file (whole path, root "Strings") into the global table: keys the table
// already holds keep their entry, so the first file read wins. False when the file is missing,
// does not parse or has another root.
bool LoadGlobalStrings(const char* path);

// Frees the global content (and every one it replaced) and the string table.
void FreeGlobalContent();

// The "String" constant 201 of the global content, or null.
const char* GetHardwareConfirmText();

// The entry under the key (compared byte for byte), or null.
const CQGStringMapEntry* FindGlobalString(const char* key);

// The displayed text of an element: the table's entry named by the id attribute when the table
// has it (x and y, when given, then receive the entry's offsets), else the literal attribute
// (null when absent; x and y untouched). The names default to "Display" and "DisplayID". The
// text belongs to the table or the element.
const char* ReadDisplayText(const CQGXMLElement& element, int32_t* x, int32_t* y, const char* literalName = nullptr,
                            const char* idName = nullptr);
