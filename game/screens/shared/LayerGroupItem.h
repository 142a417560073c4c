#pragma once
// The Group items of a layer file that code shows and hides: a dialog's messages ("the name is
// taken", "make a player first") and the parts of a page. Items are found in the layer's content
// by their id; every layer built from a file shares its content, so the state is the file's
// until the next layer of the file resets it.
#include <cstdint>

class CQGLayer;
class CQGLayerContent;
class CQGLayerItemGroup;

// The first Group item of the content with the id, or null.
CQGLayerItemGroup* FindGroupItem(const CQGLayerContent* content, int32_t id);

// Shows or hides the group and asks for a redraw; false without such an item.
bool ShowGroupItem(const CQGLayerContent* content, int32_t id, bool visible);

// Whether the group shows; false without such an item.
bool IsGroupItemShown(const CQGLayerContent* content, int32_t id);

// Draws the items of the layer's content that belong to the group, whether it shows or not (a
// layer that draws a group itself keeps it hidden in its file); nothing without such a group.
void DrawGroupMembers(CQGLayer& layer, int32_t id);
