#pragma once
// The layer of a hidden-object screen on which the scene is played. It owns the rendered scene
// picture and the twelve find slots and sets the rules of a click: a hit on an object to find
// or on a bonus removes it and starts its animation, a hit on a popup opener opens its popup, a
// miss goes to the animations layer (whose miss rule may lock clicks for a while). It also
// serves the hint button, the periodic glints, the hover halo of the openers and the find slots
// of the scene save. The story's screen builds it as CGameAdventureSceneLayer, which fills in
// the find list, completion and the deal; the operations of a timed play are kept minimal, as
// no screen of the game starts one.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/CQGString.h"
#include "engine/layers/CQGLayer.h"
#include "game/content/CXMLGameScene.h"

class CAchievementTracker;
class CGameSceneAnimationsLayer;
class CPopupSceneLayer;
class CQGHost;
class CQGLayerItemGroup;

// An offscreen 32-bit picture, through the engine's display when there is one.
std::unique_ptr<CQGImage> MakeSceneImage(CQGHost* engine, int width, int height);

// The find slots' list indices for the scene save; an empty slot is kNoFindSlotObject.
constexpr int kNoFindSlotObject = 0xFFFF;

class CGameSceneLayer : public CQGLayer {
public:
    CGameSceneLayer(const char* layerFile, const char* sceneFile, int visit);
    ~CGameSceneLayer() override;

    void OnNotify(int senderId, int event, intptr_t arg1, intptr_t arg2, intptr_t parameter) override;
    void Draw() override;
    void DrawAfterChildren() override;
    void OnActivate() override;
    void OnCreate() override;
    bool OnLButtonDown(unsigned flags, int x, int y) override;
    void OnMouseMove(unsigned flags, int x, int y) override;
    void SetHover(bool hovered, unsigned flags) override;
    bool OnTimer(int timerId, int firingIndex, int parameter) override;
    void OnEnabledChanged() override;

    // --- The play's operations; the story layer overrides most of them.
    // Deals the find slots (with keep the restored ones stay), shows the find list and renders
    // the scene with the objects' rectangles.
    virtual void DealItems(bool keep);
    // The find list has come up: play starts.
    virtual void OnSceneShown();
    // Closes every popup, deals again and starts play.
    virtual void RestartScene();
    // The profile's bonus counters back to 0.
    virtual void ResetRoundCounters();
    // Relaxed play hides the bonus objects of kinds 2 and 3.
    virtual void SetRelaxedMode(bool relaxed);
    virtual CAchievementTracker* GetAchievementTracker();
    // After a find: the entries of the find list that changed.
    virtual void UpdateItemList(CHogFindSlots& slots);
    virtual bool IsFinished() const;
    // The whole find list anew.
    virtual void RedrawItemList(CHogFindSlots& slots);
    virtual void FinishScene();
    // The last object was found.
    virtual void CompleteScene();
    virtual void AddBonus(int index);

    // --- Built by the screen.
    // A popup layer for every opener, appended to the screen's layers and hidden.
    void CreatePopupLayers();
    void AttachAnimationsLayer(CGameSceneAnimationsLayer* layer);

    // --- Play.
    // A find or a bonus at (x, y), its top-left in this layer's coordinates.
    void OnObjectFound(CSceneObject* object, int x, int y);
    void OpenPopup(CSceneObject* opener);
    // The hint button: a remaining object of the open popup, else of the whole scene.
    void ShowHint();
    void SetClickLock(bool locked);
    // The periodic glints; each says whether its timer keeps running.
    bool GlintNextCoin();
    bool GlintPopupWithObjects();
    CPopupSceneLayer* GetOpenPopupLayer() const;
    CPopupScene* GetOpenPopupScene() const;
    // Where a hint for the object shows: its centre (clamped to the hint area) and top-left.
    void GetHintPosition(const CSceneObject& object, QGPoint& centre, QGPoint& topLeft) const;
    void UpdateHover(CSceneObject* object);
    // The scene picture cleared to black and rendered again.
    void RenderScene(bool setRects);
    CPopupSceneLayer* FindPopupLayer(const CSceneObject* opener) const;

    // --- The find slots of the scene save: list indices, kNoFindSlotObject for none.
    std::vector<int> GetFindSlotIndices() const;

    int m_visit;
    CQGString m_scenePath;
    CXMLGameScene* m_scene = nullptr; // shared, owned by the resource manager (or a test)
    CHogFindSlots m_findSlots{};
    std::unique_ptr<CQGImage> m_sceneImage;
    int m_hidePercent[3] = {0, 0, 0};
    QGRect m_hintRect{};
    CGameSceneAnimationsLayer* m_animLayer = nullptr;
    // In opener order; the popup layers belong to the screen.
    std::vector<std::pair<CSceneObject*, CPopupSceneLayer*>> m_popupLayers;
    CQGLayerItemGroup* m_coverGroup = nullptr;
    int m_mouseX = -200;
    int m_mouseY = -200;
    bool m_hover = true;
    // Play has started (clicks and hover are ignored before).
    bool m_playActive = false;
    bool m_finished = false;
    bool m_clickLocked = false;
    bool m_relaxed = false;
    int m_glintCounter = 0;

private:
    void ReplayTipClick(intptr_t packedPoint);
    // The information dialog of a found object that has a text.
    void ShowObjectInfo(const CSceneObject& object);
};
