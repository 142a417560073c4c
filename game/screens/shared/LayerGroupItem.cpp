/*
 * Finds the groups of a layer's content by id and reads or changes their visible flag, or draws
 * their members. The other functions go through FindGroupItem, which accepts null content, so a
 * missing content and a missing id end the same way.
 */
#include "game/screens/shared/LayerGroupItem.h"

#include "engine/base/QGFrameFlags.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGLayerContent.h"
#include "engine/layers/CQGLayerItem.h"

CQGLayerItemGroup* FindGroupItem(const CQGLayerContent* content, int32_t id)
{
    if (!content)
        return nullptr;
    for (CQGLayerItemGroup* group = content->GetGroups(); group; group = group->next)
        if (group->id == id)
            return group;
    return nullptr;
}

bool ShowGroupItem(const CQGLayerContent* content, int32_t id, bool visible)
{
    CQGLayerItemGroup* group = FindGroupItem(content, id);
    if (!group)
        return false;
    // A redraw is requested just for a real change, so a caller may repeat the same state without
    // cost.
    if (group->visible != visible)
        g_needsRedraw = true;
    group->visible = visible;
    return true;
}

bool IsGroupItemShown(const CQGLayerContent* content, int32_t id)
{
    const CQGLayerItemGroup* group = FindGroupItem(content, id);
    return group && group->visible;
}

void DrawGroupMembers(CQGLayer& layer, int32_t id)
{
    CQGLayerContent* content = layer.GetContent();
    const CQGLayerItemGroup* group = FindGroupItem(content, id);
    if (!group)
        return;
    // Members are matched by the group's address, not its id, and are drawn in list order, so
    // later items cover earlier ones.
    for (CQGLayerItemStock* item = content->GetStaticItems(); item; item = static_cast<CQGLayerItemStock*>(item->next))
        if (item->group == group)
            content->DrawItem(&layer, item);
}
