#pragma once
// The scene layer of an adventure screen: it shows the scene model of its scene code, keeps it
// in step with the game state, routes the player's input (to the scene's puzzle first, then to
// the drag of a draggable object, the exits, the zoom views and the scene's objects), sets the
// hover cursor and the caption bubble, opens and closes zoom views, draws the scene, and turns
// the player's mouse into events raised through the profile. Its parts by role:
// CAdventureDrag (a draggable object picked up, moved or turned and put down),
// CAdventureActionRunner (the profile's event actions carried out and their ends reported) and
// CAdventurePuzzleHost (the scene's puzzle made, owned and answered). Leaving the scene goes
// through the adventure screen. The layer covers the whole screen; its coordinates are screen
// coordinates.
//
// The layer's own code is cut in three: CGameAdventureLayer.cpp (life, refresh, drawing,
// press, drag, drop, skip), CGameAdventureLayerHover.cpp (hover, captions, zoom views) and
// CGameAdventureLayerHints.cpp (the hint request, the hint voices, the puzzle help).
#include <cstdint>
#include <memory>

#include "engine/base/CQGString.h"
#include "engine/layers/CQGLayer.h"
#include "game/content/CAdventureSceneView.h"
#include "game/content/HintKind.h"
#include "game/screens/adventure/CAdventureDrag.h"

class CAdventureActionRunner;
class CAdventureObject;
class CAdventurePuzzleHost;
class CAdventureZoomAniEffect;
class CGameAdventureAddon;
class CGameAdventureButtonLayer;
class CGameAdventureScreen;
class CGameAdventureUILayer;
class CGameTopLayer;
class CHintTextAniEffect;
class CHintZoomLayer;
class CJournalElementLayer;
class CQGAnimationEffect;
class CQGButtonLayer;
class CQGImageText;
class CQGParticleEngine;
class CXMLAdventure;
struct CAdventureNavigation;

// The other layers of an adventure screen the scene layer works with; any may be null.
struct CAdventureSceneLayers {
    CGameTopLayer* top = nullptr;
    CGameAdventureButtonLayer* buttons = nullptr;
    CHintZoomLayer* hintZoom = nullptr;
    CJournalElementLayer* journal = nullptr;
};

class CGameAdventureLayer : public CQGLayer, public CAdventureSceneView {
public:
    // The scene is the scene file of the code; scene, when given, is the scene model to play in
    // its place (shared, not owned).
    CGameAdventureLayer(const char* sceneCode, const CAdventureSceneLayers& layers, CXMLAdventure* scene = nullptr);
    ~CGameAdventureLayer() override;

    // The inventory bar, made after this layer because it works with it.
    void ConnectInventoryBar(CGameAdventureUILayer* bar);

    // --- Layer slots.
    void OnNotify(int senderId, int event, intptr_t arg1, intptr_t arg2, intptr_t parameter) override;
    void Draw() override;
    void OnActivate() override;
    void OnCreate() override;
    void OnDestroy() override;
    bool OnCommand(int commandId) override;
    bool OnLButtonDown(unsigned flags, int x, int y) override;
    void OnMouseMove(unsigned flags, int x, int y) override;
    void OnDragEnd(unsigned flags, int x, int y) override;
    void OnDrag(unsigned flags, int x, int y) override;
    void SetHover(bool inside, unsigned flags) override;
    bool OnUpdate() override;
    bool OnTimer(int timerId, int firingIndex, int parameter) override;
    // The whole screen is the layer's.
    bool HitTest(int x, int y) override;

    // --- Scene play.
    // Applies the game state: conditions, exit events, states, the zoom view, exit markers,
    // sparkles and a newly announced goal.
    void RefreshScene();
    // The object under a point: the puzzle's, the scene's, or the drop target under the hand's
    // picture; none in the bottom corners.
    CAdventureObject* FindObjectAt(int x, int y);
    // The inventory bar puts the item in hand down at (x, y): true when the drop is over,
    // false when the item stays in the hand.
    bool DropHeldItem(int x, int y, int heldSlot);
    void UpdateCarryRollover(int x, int y);
    void GiveItemToHand(int32_t itemId);
    // The item now in the hand stays there when the drop being handled ends.
    void KeepItemInHand();
    // The confirmed skip: the puzzle's own, else SKIP for the scene.
    void Skip();
    CQGAnimationEffect* CreateGlint(const QGRect& rect, int32_t imageId) override;
    void FadeOutNewGoal();
    // Starts the notice of a newly active goal (or of the one held), unless the scene is being
    // made or left or a hint zoom holds the view.
    void AnnounceNextGoal();
    // A notice showing when a hint zoom comes is taken down and shown again after it.
    void HoldNewGoal();
    // Puts the dragged object down with the pointer at (x, y).
    void EndDrag(int x, int y);
    // The end of the pointer capture that a drag started.
    void EndPointerDrag();
    // The profile and the high scores written as the story ends.
    void SaveAfterStory();

    // --- Hover, captions and zoom views.
    bool UpdateExitHover(int x, int y);
    bool UpdateObjectHover(bool noCursorChange, bool force, int x, int y);
    void AfterClick(int x, int y);
    void ShowBubble(const char* text, int style, bool hold);
    // The information text of an object, shown below the pointer; the hovered object's text
    // counts as seen.
    void ShowObjectInfo(const char* text);
    void PlaceBubble();
    void OpenZoomView();
    void CloseZoomView();
    // The open zoom view closes after the state the closing action left.
    void CloseZoomViewForAction();
    // An open zoom view stays open until an action closes it.
    void LockZoomView();
    // The open zoom view rendered (the puzzle drawing into it); null when it cannot be made.
    std::unique_ptr<CQGImage> RenderZoomImage();

    // --- Hints (CGameAdventureLayerHints.cpp).
    // Points at what to do next: the puzzle help while the skip button is up, the puzzle's own
    // hint, the hidden-object exit and the puzzle exit once per visit, then the scene's hint
    // search. True when the hint costs a coin.
    bool RequestHint(bool skipShown);
    // Points at an exit (forced: also one that was pointed at before); true when it did.
    bool HintExits(bool force);
    void ShowPuzzleHelp(int32_t textId, bool late);
    void DismissPuzzleHelp();
    void PlayHintVoice(HintKind kind);

    // --- CAdventureSceneView over this layer's content.
    CAdventureImageSize GetImageSize(int32_t imageId) override;
    bool HitTestImage(int32_t imageId, int x, int y, int radius) override;
    std::unique_ptr<CQGBitMask> CreateHitMask(int32_t imageId) override;
    std::unique_ptr<CQGImage> CreateImageCopy(int32_t imageId) override;
    void DrawImageIntoImage(CQGImage& target, int32_t imageId, const CQGMatrix& matrix, int alpha) override;
    void DrawSceneObject(const CAdventureObject& object, int x, int y) override;
    void DrawImage(int32_t imageId, const CQGMatrix& matrix, int alpha) override;
    CQGFrameProcessor* FindFrameProcessor(int32_t id) override;
    void ShowGlint(CQGAnimationEffect& glint, const QGRect& rect, int32_t imageId) override;
    void HideGlint(CQGAnimationEffect& glint) override;
    using CQGLayer::DrawImage;

    // --- What the parts and the screen ask of the scene.
    // A running hint zoom zooms out.
    void StopHintZoom();
    void PlaySound(int32_t soundId);
    std::vector<CQGString> GetConstantTexts(int32_t id) const;
    CQGImageText* GetFont(int32_t fontId);
    // The screen this layer belongs to, when it is an adventure screen.
    CGameAdventureScreen* GetAdventureScreen() const;
    int32_t GetHeldItem() const;
    // Raises an event with the item in hand and the closing flag; on a change the scene is
    // refreshed and the frame redrawn. True on a change.
    virtual bool RaiseEvent(int32_t type, int32_t target);

    // --- The scene's state as the player sees it.
    const CQGString& GetSceneCode() const { return m_sceneName; }
    CXMLAdventure* GetScene() const { return m_scene; }
    CGameAdventureAddon* GetPuzzle() const;
    CGameAdventureUILayer* GetInventoryBar() const { return m_inventoryBar; }
    bool IsClosing() const { return m_closing; }
    // The popup of the open zoom view, -1 when none; its frame on the screen.
    int32_t GetOpenPopupId() const { return m_openPopupId; }
    const QGRect& GetZoomFrame() const { return m_frameRect; }
    bool IsZoomLocked() const { return m_zoomLocked; }
    CAdventureZoomAniEffect* GetZoomOpenEffect() const { return m_zoomOpenEffect; }
    CAdventureObject* GetHoveredObject() const { return m_hoveredObject; }
    CAdventureNavigation* GetHoveredExit() const { return m_hoveredExit; }
    // A rectangular zoom frame rather than the round one.
    bool IsZoomFrameWide() const { return m_frameWide; }
    // The caption bubble and the new-goal notice (in the top layer's processors).
    CHintTextAniEffect* GetCaptionBubble() const { return m_descBubble; }
    CQGAnimationEffect* GetGoalNotice() const { return m_goalPopup; }
    // The marker over the puzzle exit while it is the way to go.
    CQGParticleEngine* GetPuzzleMarker() const { return m_puzzleMarker; }
    // Whether the hint pointed at the hidden-object exit and at the puzzle exit this visit.
    bool IsHogExitHinted() const { return m_hogExitHinted; }
    bool IsPuzzleExitHinted() const { return m_puzzleExitHinted; }
    const CAdventureDrag& GetDrag() const { return m_drag; }

protected:
    // Hands a taken exit to the screen, which builds the next one.
    virtual void LeaveBy(const CAdventureNavigation& exit);

private:
    void UpdateExitMarker(CQGParticleEngine*& marker, int markerId, CAdventureNavigation*& marked,
                          CAdventureNavigation* navigation);
    void TakeExit(const CAdventureNavigation& exit);
    bool ClickClosesZoom(int x, int y) const;
    void SetLayerCursor(int kind);
    void ResetLayerCursor();
    void StopBubble();
    void FinishBubble();
    // The profile and the high scores written when the scene is left.
    void SaveAfterScene();

    CGameTopLayer* m_topLayer;
    CGameAdventureButtonLayer* m_buttonLayer;
    CHintZoomLayer* m_hintZoomLayer;
    CJournalElementLayer* m_journalElementLayer;
    CGameAdventureUILayer* m_inventoryBar = nullptr;
    CQGString m_sceneName;
    CQGString m_scenePath;
    // Shared, owned by the resource manager (or by a test that gives it to the constructor).
    CXMLAdventure* m_scene = nullptr;
    std::unique_ptr<CXMLAdventure> m_ownedScene; // the empty scene of a missing scene file
    CHintTextAniEffect* m_descBubble = nullptr;       // in the top layer's processors
    CQGAnimationEffect* m_goalPopup = nullptr;        // in the top layer's processors
    CQGAnimationEffect* m_goalPopupTitle = nullptr;   // in the top layer's processors
    CQGString m_heldGoal; // the goal whose notice a hint zoom took down
    CQGParticleEngine* m_hogMarker = nullptr;
    CQGParticleEngine* m_puzzleMarker = nullptr;
    CAdventureNavigation* m_lastHogExit = nullptr;
    CAdventureNavigation* m_lastPuzzleExit = nullptr;
    bool m_hoverInside = false;
    CAdventureNavigation* m_hoveredExit = nullptr;
    CAdventureObject* m_hoveredObject = nullptr;
    CAdventureObject* m_clickedObject = nullptr;
    int m_lastX = -200;
    int m_lastY = -200;
    QGRect m_bubbleClamp{};
    int m_bubbleOffsetX = 0;
    int m_bubbleOffsetY = 0;
    CAdventureDrag m_drag;
    int32_t m_openPopupId = -1;
    QGRect m_frameRect{};
    int32_t m_frameImageId = -1;
    bool m_frameWide = false;
    CQGLayer* m_closeZoomButton = nullptr;
    CAdventureZoomAniEffect* m_zoomOpenEffect = nullptr; // in this layer's processors
    CQGAnimationEffect* m_zoomOpenCorner = nullptr;
    CQGAnimationEffect* m_zoomCloseEffect = nullptr;
    CQGAnimationEffect* m_zoomCloseCorner = nullptr;
    bool m_zoomLocked = false;
    bool m_keepItemInHand = false;
    bool m_creating = false;
    bool m_closing = false;
    bool m_hogExitHinted = false;
    bool m_puzzleExitHinted = false;
    std::unique_ptr<CAdventurePuzzleHost> m_puzzleHost;
    std::unique_ptr<CAdventureActionRunner> m_actions;
};

// Points of the bottom corners belong to the inventory bar's arrows, not to the scene.
bool IsInBottomCorner(int x, int y);
// The centre of a rectangle, halves rounded toward the top-left.
QGPoint RectCentre(const QGRect& r);
