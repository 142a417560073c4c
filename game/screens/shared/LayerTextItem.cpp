#include "game/screens/shared/LayerTextItem.h"

#include <map>

#include "engine/layers/CQGLayerContent.h"

namespace {

struct Remembered {
    CQGString fileText;
    CQGString written;
};

// Keyed by item. An item whose text is no longer what was last written into it is a new item
// at a reused address (a content read again), so its text is the file's.
std::map<const CQGLayerItemText*, Remembered>& Store()
{
    static std::map<const CQGLayerItemText*, Remembered> store;
    return store;
}

Remembered& Remember(CQGLayerItemText* item)
{
    auto [it, added] = Store().try_emplace(item);
    if (added || !(item->text == it->second.written))
        it->second = Remembered{item->text, item->text};
    return it->second;
}

void Write(CQGLayerItemText* item, const CQGString& text)
{
    Remembered& remembered = Remember(item);
    item->text = text;
    remembered.written = text;
}

} // namespace

CQGLayerItemText* FindTextItem(const CQGLayerContent* content, int32_t id)
{
    if (!content)
        return nullptr;
    for (CQGLayerItemPos* item = content->GetStaticItems(); item; item = item->next)
        if (item->type == LAYER_ITEM_TEXT && item->id == id)
            return static_cast<CQGLayerItemText*>(item);
    return nullptr;
}

CQGString GetFileText(CQGLayerItemText* item) { return Remember(item).fileText; }

bool SetLayerText(const CQGLayerContent* content, int32_t id, const char* text)
{
    CQGLayerItemText* item = FindTextItem(content, id);
    if (!item)
        return false;
    Write(item, text && *text ? CQGString(text) : Remember(item).fileText);
    return true;
}

bool FormatLayerText(const CQGLayerContent* content, int32_t id, std::initializer_list<CContentFormatArg> args)
{
    CQGLayerItemText* item = FindTextItem(content, id);
    if (!item)
        return false;
    const CQGString format = Remember(item).fileText;
    Write(item, FormatContentText(format.c_str(), args));
    return true;
}
