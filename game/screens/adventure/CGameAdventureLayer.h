#pragma once
// The scene layer of an adventure screen: it shows the scene model of its scene code, keeps it
// in step with the game state, hosts the scene's puzzle and offers it every input first, picks
// up and moves or turns draggable objects, sets the hover cursor and the caption bubble, takes
// exits, opens and closes zoom views, and turns the player's mouse into events raised through
// the profile. As a receiver of the profile's event actions it carries them out (texts, zoom
// locks, inventory, animations, movies, timers, sounds, subtitles, scene changes ...) and
// turns the ends of what it started into end events; ends still owed are raised when the
// scene is left. The layer covers the whole screen; its coordinates are screen coordinates.
//
// The code is cut in four: CGameAdventureLayer.cpp (life, refresh, drawing, press, drag,
// drop, skip), CGameAdventureLayerHover.cpp (hover, captions, zoom views),
// CGameAdventureLayerActions.cpp (the event actions and end reports) and
// CGameAdventureLayerHints.cpp (the hint request, the hint voices, the puzzle help).
#include <cstdint>
#include <memory>
#include <set>

#include "engine/base/CQGString.h"
#include "engine/layers/CQGLayer.h"
#include "game/content/CAdventureAddonHost.h"
#include "game/content/CAdventureSceneView.h"
#include "game/content/HintKind.h"

class CAdventureObject;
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
class CQGParticleEngine;
class CXMLAdventure;
struct CAdventureNavigation;
struct EventAction;

// The action timer of START_TIMER; its parameter is the action's item.
inline constexpr int kActionTimerId = 1703;

class CGameAdventureLayer : public CQGLayer, public CAdventureSceneView, public CAdventureAddonHost {
public:
    CGameAdventureLayer(const char* sceneCode, CGameTopLayer* topLayer, CGameAdventureButtonLayer* buttonLayer,
                        CHintZoomLayer* hintZoomLayer);
    ~CGameAdventureLayer() override;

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
    void RefreshScene() override;
    // The object under a point: the puzzle's, the scene's, or the drop target under the hand's
    // picture; none in the bottom corners.
    CAdventureObject* FindObjectAt(int x, int y);
    // The inventory bar puts the item in hand down at (x, y): true when the drop is over,
    // false when the item stays in the hand.
    bool DropHeldItem(int x, int y, int heldSlot);
    void UpdateCarryRollover(int x, int y);
    void GiveItemToHand(int32_t itemId);
    void KeepItemInHand() override;
    // The confirmed skip: the puzzle's own, else SKIP for the scene.
    void Skip();
    CQGAnimationEffect* CreateGlint(const QGRect& rect, int32_t imageId) override;
    void FadeOutNewGoal();
    // Starts the notice of a newly active goal (or of the one held), unless the scene is being
    // made or left or a hint zoom holds the view.
    void AnnounceNextGoal();
    // A notice showing when a hint zoom comes is taken down and shown again after it.
    void HoldNewGoal();
    void EndDrag(int x, int y);
    // The pointer's angle around the dragged object's pivot since the pick-up, in [0, 360).
    float GetDragAngle(int x, int y) const;

    // --- Hover, captions and zoom views.
    bool UpdateExitHover(int x, int y);
    bool UpdateObjectHover(bool noCursorChange, bool force, int x, int y);
    void AfterClick(int x, int y);
    void ShowBubble(const char* text, int style, bool hold);
    void PlaceBubble();
    void OpenZoomView();
    void CloseZoomView();
    // The open zoom view rendered (the puzzle drawing into it); null when it cannot be made.
    std::unique_ptr<CQGImage> RenderZoomImage();

    // --- Hints (CGameAdventureLayerHints.cpp).
    // Points at what to do next: the puzzle help while the skip button is up, the puzzle's own
    // hint, the hidden-object exit and the puzzle exit once per visit, then the scene's hint
    // search. True when the hint costs a coin.
    bool RequestHint(bool skipShown);
    // Points at an exit (forced: also one that was pointed at before); true when it did.
    bool HintExits(bool force);
    void ShowPuzzleHelp(int32_t textId, bool late) override;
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

    // --- CAdventureAddonHost: what the scene's puzzle asks of this layer.
    CAdventureObject* FindObject(int32_t id) override;
    bool IsClosing() const override { return m_closing; }
    int32_t GetState(int32_t id) const override;
    void SetState(int32_t id, int32_t value) override;
    bool FireEvent(int32_t type, int32_t target, int32_t held) override;
    int32_t GetProfileNumber() const override;
    CQGString GetProfileName() const override;
    CQGConditionPosition GetPosition(int32_t id) const override;
    void SetPosition(int32_t id, CQGConditionPosition position) override;
    CQGString GetSaveFilePath(int sceneIndex) const override;
    void PlaySound(int32_t soundId) override;
    void PlaySoundDelayed(int32_t soundId, int delayMs) override;
    int GetElapsed() const override { return CQGLayer::GetElapsed(); }
    uint32_t GetTickCount() const override;
    void BeginDrag(const QGRect& clamp) override;
    void EndDrag() override;
    CQGLayer* GetLayer() override { return this; }
    const char* GetConstantText(int32_t id) const override { return GetConstantString(id); }
    std::vector<CQGString> GetConstantTexts(int32_t id) const override;
    QGPoint GetConstantPoint(int32_t id) const override { return CQGLayer::GetConstantPoint(id); }
    QGRect GetConstantRect(int32_t id) const override { return CQGLayer::GetConstantRect(id); }
    bool GetImageSize(int32_t imageId, int& width, int& height) override;
    CQGImageText* GetFont(int32_t fontId) override;

    // The screen this layer belongs to, when it is an adventure screen.
    CGameAdventureScreen* GetAdventureScreen() const;
    int32_t GetHeldItem() const;
    // Raises an event with the item in hand and the closing flag; on a change the scene is
    // refreshed and the frame redrawn. True on a change.
    virtual bool RaiseEvent(int32_t type, int32_t target);

    CGameTopLayer* m_topLayer;
    CGameAdventureButtonLayer* m_buttonLayer;
    CHintZoomLayer* m_hintZoomLayer;
    CGameAdventureUILayer* m_inventoryBar = nullptr;
    CJournalElementLayer* m_journalElementLayer = nullptr;
    CQGString m_sceneName;
    CQGString m_scenePath;
    // Shared, owned by the resource manager (or by a test that sets it before the layer is
    // attached).
    CXMLAdventure* m_scene = nullptr;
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
    CAdventureObject* m_dragObject = nullptr;
    int m_dragStartTime = 0;
    int m_dragStartX = 0;
    int m_dragStartY = 0;
    float m_dragAngle = 0.0f;
    int m_dragDX = 0;
    int m_dragDY = 0;
    float m_dragStartAngle = 0.0f;
    QGRect m_dragClamp{};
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
    std::set<int32_t> m_pendingAnimations;
    std::set<int32_t> m_pendingMovies;
    std::set<int32_t> m_pendingTimers;
    std::set<int32_t> m_pendingSubtitles;
    bool m_creating = false;
    bool m_closing = false;
    std::unique_ptr<CGameAdventureAddon> m_puzzle;
    bool m_hogExitHinted = false;
    bool m_puzzleExitHinted = false;

    using CQGLayer::DrawImage;

private:
    void RunAction(const EventAction& action);
    void StartAnimation(const EventAction& action);
    void StopAnimation(int32_t id, bool clear);
    void EndAnimation(int32_t id);
    void StartMovie(const EventAction& action);
    void StartTimer(const EventAction& action);
    void ClearTimer(int32_t id);
    void StartSubtitle(const EventAction& action);
    void GameOver();
    bool HandleEndReport(int senderId, int event, intptr_t arg2);
    void RaisePendingEnds();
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
    // The finished story recorded: high score, progress, the completed mark.
    void SaveAfterStory();

    std::unique_ptr<CXMLAdventure> m_ownedScene; // the empty scene of a missing scene file
};

// Points of the bottom corners belong to the inventory bar's arrows, not to the scene.
bool IsInBottomCorner(int x, int y);
// The centre of a rectangle, halves rounded toward the top-left.
QGPoint RectCentre(const QGRect& r);
