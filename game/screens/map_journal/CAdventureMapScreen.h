#pragma once
// The travel map, pushed opaque above an adventure or hidden-object scene: a back layer
// ("Data\AdventureMapScreenBack.xml"), the map layer with the hubs and the selected hub's
// blueprint, and a hint zoom on top that explains the map the first time two hubs are open.
// BTN_OK closes it and the scene below goes on; BTN_TAXI replaces the whole stack with the
// selected hub's first scene.
#include <cstdint>
#include <vector>

#include "engine/layers/CQGScreen.h"

class CAdventureMapLayer;
class CHintZoomLayer;

class CAdventureMapScreen : public CQGScreen {
public:
    // items: the ids of the items the player carries (the adventure screen's bar).
    CAdventureMapScreen(std::vector<int32_t> items, int sceneIndex, bool fromHog);
    // Without a bar of its own (a hidden-object scene): the items of the profile's saved
    // inventory, in order.
    CAdventureMapScreen(int sceneIndex, bool fromHog);

    void OnNotify(int senderId, int event, intptr_t arg1, intptr_t arg2, intptr_t parameter) override;
    void Create() override;
    bool OnCommand(int commandId) override;
    void OnFadeInDone() override;

    int m_sceneIndex;
    bool m_fromHog;
    std::vector<int32_t> m_items;
    // Owned by the screen's layer list.
    CAdventureMapLayer* m_mapLayer = nullptr;
    CHintZoomLayer* m_hintZoomLayer = nullptr;

private:
    bool m_leaving = false;
};
