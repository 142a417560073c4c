#pragma once
// The Text items of a layer file that code writes at run time: a dialog's title, a play time
// or a percentage formatted from the item's own text. A layer file is read once per run and
// shared by every layer built from it, so the text the file gave is kept the first time an item
// is written; later writes start from it again and an empty text puts it back.
#include <cstdint>
#include <initializer_list>

#include "game/content/ContentTextFormat.h"

class CQGLayerContent;
class CQGLayerItemText;

// The first Text item of the content with the id, or null.
CQGLayerItemText* FindTextItem(const CQGLayerContent* content, int32_t id);

// The item's text as its file gave it.
CQGString GetFileText(CQGLayerItemText* item);

// The item shows text, or its file text when text is null or empty. False without such an item.
bool SetLayerText(const CQGLayerContent* content, int32_t id, const char* text);

// The item shows its file text formatted with the arguments (FormatContentText: a format that
// does not fit them shows as it stands). False without such an item.
bool FormatLayerText(const CQGLayerContent* content, int32_t id, std::initializer_list<CContentFormatArg> args);
