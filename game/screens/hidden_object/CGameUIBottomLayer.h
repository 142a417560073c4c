#pragma once
// The panel along the bottom of a hidden-object screen: the find list of twelve entries (a name
// that several dealt objects share shows with its count, found entries are dimmed and struck
// through) and the hint coin button. The list comes up entry by entry; its first entry plays the
// opening sound and its twelfth starts the play. The story panel (CGameAdventureUIBottomLayer)
// adds the way back to the adventure scene.
#include <cstdint>

#include "engine/base/CQGString.h"
#include "engine/layers/CQGLayer.h"
#include "game/content/CXMLGameScene.h"

class CGameSceneLayer;
class CQGAnimationEffect;
class CCoinButton;
class CQGButtonLayer;

// How one find-list entry reads.
struct CHogListEntry {
    int count = 0;         // the objects of the name on the list
    bool inPopup = false;  // a remaining one lies inside a popup
    CQGString text;        // as shown: the name, with the remaining count for a shared name
    int remaining = 0;     // of them still to find
    CQGString fullText;    // the name, with the whole count for a shared name
};

class CGameUIBottomLayer : public CQGLayer {
public:
    CGameUIBottomLayer(const char* layerFile, CGameSceneLayer* sceneLayer);
    ~CGameUIBottomLayer() override;

    void OnNotify(int senderId, int event, intptr_t arg1, intptr_t arg2, intptr_t parameter) override;
    void Draw() override;
    void OnActivate() override;
    void OnCreate() override;
    std::unique_ptr<CQGButtonLayer> CreateButton(int widgetId, int imageId, int frameCount,
                                                 int stripDirection) override;

    // The twelfth entry has come up.
    virtual void StartPlay();
    // The first entry has come up.
    virtual void PlayOpenSound();

    // The whole list anew, each entry appearing after the one before.
    void RedrawItemList(CHogFindSlots& slots);
    // After a find: counts, pulses, dimming and strike lines.
    void UpdateItemList(CHogFindSlots& slots);
    // An empty slot reads as an empty entry.
    static CHogListEntry FormatEntry(const CSceneObject* object);
    // The coin button shows the player's coins; animate plays the count's change.
    void ShowHintCoins(int32_t coins, bool animate);

    CGameSceneLayer* m_sceneLayer;
    CQGAnimationEffect* m_textEffects[kHogFindSlotCount] = {};
    CQGAnimationEffect* m_lineEffects[kHogFindSlotCount] = {};
    bool m_firstRedraw = true;
    CCoinButton* m_coinButton = nullptr; // a child of this layer
    int32_t m_shownCoins = 0;

private:
    void ChooseFont(CQGAnimationEffect& text, bool inPopup);
};
