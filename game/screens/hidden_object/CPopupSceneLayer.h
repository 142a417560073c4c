#pragma once
// One popup sub-scene of a hidden-object scene: a 300 x 225 picture of the popup's objects that
// grows out of its opener with its four borders, takes the clicks inside it (finds and misses)
// and shrinks back into the opener when it is closed: at once by a click on the scene, or 3 s
// after its last object was found. The scene layer makes one per opener; the screen owns it.
#include <cstdint>
#include <memory>

#include "engine/layers/CQGLayer.h"

class CGameSceneAnimationsLayer;
class CGameSceneLayer;
class CPopupScene;
class CQGAnimationEffect;
class CSceneObject;

enum PopupSceneState : int {
    POPUP_CLOSING = 0,
    POPUP_CLOSED = 1,
    POPUP_OPENING = 2,
    POPUP_OPEN = 3,
};

constexpr int kPopupSceneWidth = 300;
constexpr int kPopupSceneHeight = 225;

class CPopupSceneLayer : public CQGLayer {
public:
    CPopupSceneLayer(CPopupScene* popup, CGameSceneLayer* sceneLayer);
    ~CPopupSceneLayer() override;

    void OnNotify(int senderId, int event, intptr_t arg1, intptr_t arg2, intptr_t parameter) override;
    void Draw() override;
    void OnActivate() override;
    void OnCreate() override;
    // Layer coordinates; every click inside the popup is its own.
    bool OnLButtonDown(unsigned flags, int x, int y) override;

    // Grows out of the opener's centre (scene-layer coordinates); only while closed.
    void Open(int centreX, int centreY);
    // Shrinks into the opener, held delayMs first; only while open.
    void Close(int delayMs);
    // A find inside the popup; x, y the object's top-left in scene-layer coordinates.
    void OnObjectClick(CSceneObject* object, int x, int y);
    bool IsOpeningOrOpen() const { return m_state == POPUP_OPENING || m_state == POPUP_OPEN; }

    int m_state = POPUP_CLOSED;
    CPopupScene* m_popup;
    CGameSceneLayer* m_sceneLayer;
    CGameSceneAnimationsLayer* m_animLayer = nullptr;
    std::unique_ptr<CQGImage> m_image;
    bool m_imageRendered = false;
    int m_openCentreX = 0;
    int m_openCentreY = 0;

private:
    CQGAnimationEffect* MakeZoomEffect(bool open, int startX, int startY, int endX, int endY);
};
