#pragma once
// Base of every screen and dialog: owns its top layers and gives them their place on the
// logical screen, a fade alpha every drawing helper multiplies in, an active state that
// enables or disables all its layers at once, a dimmed look while inactive, a ring of text
// entries among which Tab moves the focus, and the layers that see its commands.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/CQGPtrList.h"
#include "engine/base/QGGeometry.h"

class CQGHost;
class CQGLayer;
class CQGImage;
class CQGTextEntryLayer;

class CQGScreen {
public:
    CQGScreen();
    CQGScreen(const CQGScreen&) = delete;
    CQGScreen& operator=(const CQGScreen&) = delete;
    // Tears down and deletes every layer.
    virtual ~CQGScreen();

    // Notifications of the screen's layers and processors, and the game's messages. The
    // arguments are pointer-wide: some carry a text or an object.
    virtual void OnNotify(int senderId, int event, intptr_t arg1, intptr_t arg2, intptr_t parameter);
    // Builds the screen's layers; the engine calls it when the screen is pushed or switched to.
    virtual void Create() = 0;
    virtual void OnShow() {}
    virtual void OnAppActivate(bool /*activated*/) {}
    virtual bool OnCommand(int /*commandId*/) { return false; }
    virtual bool OnCommandDblClk(int /*commandId*/) { return false; }
    virtual void OnActiveChanging() {}
    virtual void OnActiveChanged() {}
    // Before the screen is deleted; screens save their state here.
    virtual void OnClose() {}
    virtual void OnFadeInStart() {}
    virtual void OnFadeInDone() {}
    virtual void OnEnterKey() {}

    // Attaches a top layer at (x, y) and appends it to the layers (the screen owns it); the
    // layer as given.
    template <class L>
    L* AddLayer(std::unique_ptr<L> layer, int x = 0, int y = 0)
    {
        L* added = layer.get();
        AdoptLayer(std::move(layer), x, y);
        return added;
    }
    void DestroyLayers();
    // The layer sees the screen's commands, newest first; joining twice changes nothing.
    void RegisterCommandLayer(CQGLayer* layer);
    // A layer being torn down leaves the command layers.
    void ForgetCommandLayer(CQGLayer* layer);
    // Activates every top layer; called when the screen is put on view.
    void ActivateLayers(int gameTime);
    void Render();
    QGRect GetDrawnRect() const;
    // One fade step at game time now: true while still fading; closed reports a finished fade-out.
    bool StepFade(int now, bool& closed);
    // The argument order is (dim, active) everywhere.
    void SetActive(bool dim, bool active);
    bool DispatchCommand(int commandId);
    bool DispatchCommandDblClk(int commandId);

    void AddToFocusRing(CQGTextEntryLayer* entry);
    void FocusNext();
    void FocusPrevious();
    void SetFocus(CQGTextEntryLayer* entry);
    void NotifyAppActivate(bool activated);
    // A layer leaving the screen leaves the ring too.
    void RemoveFromFocusRing(CQGLayer* layer);

    // Takes a top layer out of the screen without tearing it down; null when it is none of its.
    std::unique_ptr<CQGLayer> TakeLayer(CQGLayer* layer);
    const std::vector<std::unique_ptr<CQGLayer>>& GetLayers() const { return m_layers; }

    // The engine sets itself before Create and marks the screen created after it.
    CQGHost* GetHost() const { return m_engine; }
    void SetHost(CQGHost* engine) { m_engine = engine; }
    bool IsCreated() const { return m_created; }
    void MarkCreated() { m_created = true; }
    // Free for the owner's use; -1 until set.
    int GetTag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }
    // Where the screen lies on the logical screen; its layers are placed relative to it.
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    bool IsActive() const { return m_active; }
    bool DimsWhenInactive() const { return m_dimWhenInactive; }

    // What the fade is doing; any state but none and fading in fades out.
    enum FadeState : int { FADE_NONE = 0, FADE_OUT = 1, FADE_IN = 3 };
    int GetFadeState() const { return m_fadeState; }
    // Both start from the next StepFade, which only records its time.
    void StartFadeIn(int durationMs, int start);
    void StartFadeOut(int durationMs, int start);
    // 0..255, multiplied into everything the screen's layers draw.
    int GetFadeAlpha() const { return m_fadeAlpha; }

    int GetDimAlpha() const { return m_dimAlpha; }
    // The engine darkens an inactive screen a step a frame, to 128 at most; true when a step
    // would pass 128 (the dimming is complete).
    bool RaiseDimAlpha(int step);

    // Set by the engine when it pushes the screen as opaque: nothing below it is drawn.
    bool IsOpaque() const { return m_opaque; }
    void SetOpaque() { m_opaque = true; }
    // Set by the engine when the screen is to be closed and deleted.
    bool IsClosing() const { return m_closing; }
    void MarkClosing() { m_closing = true; }

    // The entries in Tab order and the focused one's index (-1 while the ring is empty).
    const std::vector<CQGTextEntryLayer*>& GetFocusRing() const { return m_focusRing; }
    int GetFocusedIndex() const { return m_focusedIndex; }
    const CQGPtrList<CQGLayer>& GetCommandLayers() const { return m_commandLayers; }

protected:
    // Drawn as the dimming instead of a black fill; not owned.
    void SetDimImage(CQGImage* image) { m_dimImage = image; }

private:
    void AdoptLayer(std::unique_ptr<CQGLayer> layer, int x, int y);
    bool Dispatch(int commandId, bool doubleClick);

    CQGHost* m_engine = nullptr;
    bool m_created = false;
    int m_tag = -1;
    std::vector<std::unique_ptr<CQGLayer>> m_layers;
    int m_x = 0;
    int m_y = 0;
    bool m_active = true;
    int m_fadeAlpha = 255;
    int m_dimAlpha = 0;
    int m_fadeState = 0; // 0 none, 3 fading in, other values fading out
    std::vector<CQGTextEntryLayer*> m_focusRing;
    int m_focusedIndex = -1;
    bool m_shown = true;
    bool m_dimWhenInactive = true;
    bool m_opaque = false;
    bool m_pauseSoundsWhenInactive = true;
    bool m_closing = false;
    CQGPtrList<CQGLayer> m_commandLayers;
    int m_fadeDuration = 0;
    int m_fadeStart = 0;
    bool m_fadeFirstStep = false;
    CQGImage* m_dimImage = nullptr;
};
