#pragma once
// A tip shown once per profile over a hidden-object scene: a picture and a text from its own
// layer file, closed with BTN_OK. A click-through tip (its layer a CHintClickLayer) also closes
// when the player clicks the spot it points at, and that click then reaches the scene as if the
// tip had not been there. Closing tells the screen below and then the owner, if any, with the
// tip's tag as sender: (tag, 0, BTN_OK, 0) for OK; (tag, 0, MSG_TIP_CLOSED, 0) to the screen and
// (tag, 0, MSG_TIP_CLOSED, x | y << 16) to the owner for a click on the spot.
//
// Only the timed hidden-object play opens tips, with OpenTip.
#include <cstdint>

#include "engine/base/CQGString.h"
#include "engine/base/QGGeometry.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGScreen.h"

class CQGHost;
class CQGParticleEngine;

// The five tips, each with its layer file and its bit in the profile's tip flags.
enum class TipKind { FirstScene, FirstCoin, FirstHintCoin, FirstPopupScene, IncorrectClicks };

struct TipInfo {
    const char* layerFile;
    uint32_t bit;
    bool ownedByScene; // the scene layer is told too
    bool clickThrough;
    int32_t tag;
};

const TipInfo& GetTipInfo(TipKind kind);

class CHintDlg : public CQGScreen {
public:
    CHintDlg(const char* layerFile, CQGLayer* owner, bool clickThrough, int32_t tag);

    void Create() override;
    bool OnCommand(int commandId) override;

    // The tip layer's ANI_HINT pulses (scale 0.5, 0.75, 0.45, 0.5), looping.
    void StartHintAnimation();
    // Closes as OK does (without the relaxed-mode offer), telling of a click at the screen point.
    void CloseAndPassClick(int x, int y);

    CQGString m_layerFile;
    CQGLayer* m_tipLayer = nullptr;
    CQGLayer* m_owner;
    int32_t m_tag;
    bool m_offerRelaxed = false;
    bool m_clickThrough;

private:
    void Close(int32_t how, intptr_t ownerArgument);

    bool m_closed = false;
};

// A tip's layer that also takes clicks on its spot, RECT_HINT_CLICK, except in
// RECT_HINT_CLICK_IGNORE (none when the file has none). Its PARTICLE_COIN_GLINT, when there is one,
// glints at the spot.
class CHintClickLayer : public CQGLayer {
public:
    explicit CHintClickLayer(const char* layerFile) : CQGLayer(layerFile) {}

    void DrawAfterChildren() override;
    void OnActivate() override;
    void OnCreate() override;
    bool OnLButtonDown(unsigned flags, int x, int y) override;

    // Whether a layer point is on the spot.
    bool TakesPoint(int x, int y) const;

    QGRect m_clickRect{};
    QGRect m_ignoreRect{-200, -200, -199, -199};
    CQGParticleEngine* m_coinGlint = nullptr;
};

// Opens the tip over the top screen unless the profile has seen it: its bit is set, and the
// tip is pushed at once, without a fade, pulsing. owner: the scene layer, told for tips that
// tell it. False when the tip was not opened.
bool OpenTip(CQGHost* engine, TipKind kind, CQGLayer* sceneLayer);
