/*
 * Runs a screen's layers through their life: adopting, activating, rendering and destroying them.
 * Commands go to the screen's own handler first and then along the registered layers until one
 * accepts. Fade and dimming are small state machines that a caller advances step by step, while
 * SetActive switches the layers and the dimming together. The focus ring and the command list hold
 * plain pointers, so a layer has to leave both before it dies.
 */
#include "engine/layers/CQGScreen.h"

#include <algorithm>

#include "engine/base/QGFrameFlags.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGTextEntryLayer.h"
#include "engine/display/CQGDisplay.h"
#include "engine/layers/CQGHost.h"
#include "engine/sound/CQGSoundController.h"
#include "platform/MulDiv.h"

CQGScreen::CQGScreen() = default;

// The derived part is already gone here, so a virtual of the screen called during the teardown
// runs the base version.
CQGScreen::~CQGScreen() { DestroyLayers(); }

void CQGScreen::OnNotify(int, int, intptr_t, intptr_t, intptr_t) {}

void CQGScreen::AdoptLayer(std::unique_ptr<CQGLayer> layer, int x, int y)
{
    // The layer is attached before it joins the list, so it already knows its host and screen when
    // the list can reach it.
    layer->Attach(m_engine, this, nullptr, x, y);
    m_layers.push_back(std::move(layer));
}

std::unique_ptr<CQGLayer> CQGScreen::TakeLayer(CQGLayer* layer)
{
    auto it = std::find_if(m_layers.begin(), m_layers.end(), [layer](const auto& l) { return l.get() == layer; });
    if (it == m_layers.end())
        return nullptr;
    // Moved out first, because erasing an entry that still owned the layer would delete it.
    std::unique_ptr<CQGLayer> taken = std::move(*it);
    m_layers.erase(it);
    return taken;
}

void CQGScreen::DestroyLayers()
{
    // The layers move to a local list first, so code run by their teardown finds the screen's own
    // list empty, not half destroyed.
    std::vector<std::unique_ptr<CQGLayer>> layers;
    layers.swap(m_layers);
    for (std::unique_ptr<CQGLayer>& layer : layers) {
        layer->Destroy();
        layer.reset();
    }
    m_focusRing.clear();
    // An index into an empty ring would be read by the next Tab.
    m_focusedIndex = -1;
}

void CQGScreen::RegisterCommandLayer(CQGLayer* layer)
{
    if (layer->IsInList(CQGLayer::List::Command))
        return;
    // The mark on the layer mirrors its place in this list, so the two always change together.
    // Adding at the head is what makes the newest layer see commands first.
    m_commandLayers.AddHead(layer);
    layer->MarkInList({}, CQGLayer::List::Command, true);
}

void CQGScreen::ForgetCommandLayer(CQGLayer* layer)
{
    if (!layer->IsInList(CQGLayer::List::Command))
        return;
    m_commandLayers.Remove(layer);
    layer->MarkInList({}, CQGLayer::List::Command, false);
}

void CQGScreen::ActivateLayers(int gameTime)
{
    // An index and a fresh size each round keep the loop valid if a layer's activation adds
    // another; the added one is activated too.
    for (size_t i = 0; i < m_layers.size(); ++i)
        m_layers[i]->Activate(gameTime);
}

void CQGScreen::Render()
{
    if (!m_shown)
        return;
    // Later layers are drawn over earlier ones, and the dimming below goes over them all.
    for (size_t i = 0; i < m_layers.size(); ++i)
        m_layers[i]->Render();
    if (m_active || !m_dimWhenInactive)
        return;
    // Only the area the layers cover is dimmed; a screen that drew nothing is left alone.
    QGRect r = GetDrawnRect();
    if (IsEmptyRect(r))
        return;
    CQGDisplay* display = m_engine ? m_engine->GetDisplay() : DisplayOf(nullptr);
    if (!display)
        return;
    if (m_dimImage)
        display->DrawImage(m_dimImage, r.left, r.top, m_dimAlpha);
    else
        display->FillRectAlpha(m_dimAlpha, r, 0);
}

QGRect CQGScreen::GetDrawnRect() const
{
    QGRect acc{};
    for (const std::unique_ptr<CQGLayer>& layer : m_layers)
        acc = UnionRect(acc, layer->GetDrawnRect());
    return acc;
}

void CQGScreen::StartFadeIn(int durationMs, int start)
{
    m_fadeState = FADE_IN;
    m_fadeDuration = durationMs;
    m_fadeStart = start;
    // Set at once, so anything rendered before the first step is still fully transparent.
    m_fadeAlpha = 0;
    m_fadeFirstStep = true;
}

void CQGScreen::StartFadeOut(int durationMs, int start)
{
    m_fadeState = FADE_OUT;
    m_fadeDuration = durationMs;
    m_fadeStart = start;
    m_fadeAlpha = 255;
    m_fadeFirstStep = true;
}

bool CQGScreen::RaiseDimAlpha(int step)
{
    m_dimAlpha += step;
    // Reaching exactly 128 does not count as complete. From 28 in steps of 20 the fifth call gives
    // 128 and returns false; the sixth would give 148, is held at 128 and returns true.
    if (m_dimAlpha <= 128)
        return false;
    m_dimAlpha = 128;
    return true;
}

bool CQGScreen::StepFade(int now, bool& closed)
{
    // The clock starts at the first step, replacing the start time given earlier, so time spent
    // before it does not shorten the fade.
    if (m_fadeFirstStep) {
        m_fadeFirstStep = false;
        m_fadeStart = now;
        return true;
    }
    // Call this only while a fade runs, as every state but FADE_IN takes the fade-out path. With a
    // duration of 510 ms, 100 ms in gives 50 for a fade-in and 255 - 50 = 205 for a fade-out. The
    // closed flag is written only on the finishing step, so the caller has to initialise it.
    int t = now - m_fadeStart;
    if (m_fadeState == FADE_IN) {
        m_fadeAlpha = qg::platform::MulDiv(t, 255, m_fadeDuration);
        if (m_fadeAlpha <= 254)
            return true;
        m_fadeAlpha = 255;
        closed = false;
        // State and alpha are final before the hook runs, so OnFadeInDone sees a finished fade.
        m_fadeState = FADE_NONE;
        OnFadeInDone();
        return false;
    }
    m_fadeAlpha = 255 - qg::platform::MulDiv(t, 255, m_fadeDuration);
    if (m_fadeAlpha > 0)
        return true;
    m_fadeAlpha = 0;
    m_fadeState = FADE_NONE;
    closed = true;
    return false;
}

void CQGScreen::SetActive(bool dim, bool active)
{
    // Without a change of state nothing happens, and the dim argument is not stored either.
    if (active == m_active)
        return;
    m_active = active;
    m_dimWhenInactive = dim;
    if (dim) {
        if (m_engine)
            m_engine->AddDimmedScreen(this);
        m_dimAlpha = 28;
    }
    if (m_pauseSoundsWhenInactive && m_engine && m_engine->GetSound())
        m_engine->GetSound()->PauseSounds(!active);
    // IsActive already gives the new value here, but the layers still have their old enabled
    // state; OnActiveChanged runs after they have switched.
    OnActiveChanging();
    for (size_t i = 0; i < m_layers.size(); ++i)
        m_layers[i]->SetParentEnabledRecursive(active);
    if (m_engine)
        m_engine->RequestMouseRedispatch();
    OnActiveChanged();
}

bool CQGScreen::Dispatch(int commandId, bool doubleClick)
{
    // The screen's own handler has priority; layers see only what it declines.
    if (doubleClick ? OnCommandDblClk(commandId) : OnCommand(commandId))
        return true;
    for (auto* node = m_commandLayers.GetHead(); node;) {
        // Read before the handler runs, so the walk does not need the current node if the layer
        // leaves the list during its command.
        auto* next = node->next;
        CQGLayer* layer = node->item;
        // A layer that is not eligible is skipped but stays registered for later commands.
        if (layer->IsEligible()) {
            if (doubleClick ? layer->OnCommandDblClk(commandId) : layer->OnCommand(commandId))
                return true;
            // A command that closed screens may have taken this list with it.
            if (g_screenChanged)
                return false;
        }
        node = next;
    }
    return false;
}

bool CQGScreen::DispatchCommand(int commandId) { return Dispatch(commandId, false); }

bool CQGScreen::DispatchCommandDblClk(int commandId) { return Dispatch(commandId, true); }

void CQGScreen::AddToFocusRing(CQGTextEntryLayer* entry)
{
    m_focusRing.push_back(entry);
    // The first entry to join gets the focus; later ones only extend the Tab order.
    if (m_focusedIndex == -1) {
        m_focusedIndex = 0;
        entry->GiveFocus();
    }
}

void CQGScreen::FocusNext()
{
    int n = static_cast<int>(m_focusRing.size());
    // With fewer than two entries there is nowhere to move, and an inactive screen leaves its
    // focus alone.
    if (!m_active || n < 2)
        return;
    // TakeFocus takes the focus away from the entry, and GiveFocus hands it over.
    if (m_focusedIndex >= 0 && m_focusedIndex < n)
        m_focusRing[m_focusedIndex]->TakeFocus();
    // Wraps round at the end: with 3 entries, index 2 goes to 0. An index outside the ring also
    // restarts at 0.
    m_focusedIndex = (m_focusedIndex + 1 >= n || m_focusedIndex < 0) ? 0 : m_focusedIndex + 1;
    m_focusRing[m_focusedIndex]->GiveFocus();
}

void CQGScreen::FocusPrevious()
{
    int n = static_cast<int>(m_focusRing.size());
    if (!m_active || n < 2)
        return;
    if (m_focusedIndex >= 0 && m_focusedIndex < n)
        m_focusRing[m_focusedIndex]->TakeFocus();
    // The mirror of FocusNext: with 3 entries, index 0 goes to 2, as does an index outside the
    // ring.
    m_focusedIndex = (m_focusedIndex <= 0 || m_focusedIndex >= n) ? n - 1 : m_focusedIndex - 1;
    m_focusRing[m_focusedIndex]->GiveFocus();
}

void CQGScreen::SetFocus(CQGTextEntryLayer* entry)
{
    if (!m_active)
        return;
    auto it = std::find(m_focusRing.begin(), m_focusRing.end(), entry);
    // An entry that is not in the ring is refused before the current one loses its focus.
    if (it == m_focusRing.end())
        return;
    int n = static_cast<int>(m_focusRing.size());
    if (m_focusedIndex >= 0 && m_focusedIndex < n)
        m_focusRing[m_focusedIndex]->TakeFocus();
    m_focusedIndex = static_cast<int>(it - m_focusRing.begin());
    entry->GiveFocus();
}

void CQGScreen::NotifyAppActivate(bool activated)
{
    int n = static_cast<int>(m_focusRing.size());
    // The index is kept while the application is in the background, so the same entry gets the
    // focus back on return. An entry disabled in the tree is left untouched.
    if (m_focusedIndex >= 0 && m_focusedIndex < n) {
        CQGTextEntryLayer* entry = m_focusRing[m_focusedIndex];
        if (entry->IsEnabledInTree()) {
            if (activated) {
                entry->GiveFocus();
            } else {
                entry->TakeFocus();
                g_needsRedraw = true;
            }
        }
    }
    OnAppActivate(activated);
}

void CQGScreen::RemoveFromFocusRing(CQGLayer* layer)
{
    for (size_t i = 0; i < m_focusRing.size(); ++i) {
        // Any layer may be passed; one that is not in the ring changes nothing.
        if (static_cast<CQGLayer*>(m_focusRing[i]) != layer)
            continue;
        m_focusRing.erase(m_focusRing.begin() + static_cast<std::ptrdiff_t>(i));
        int index = static_cast<int>(i);
        // Keeps the index on the same entry when an earlier one goes: with focus at 2, removing
        // entry 0 makes it 1. Removing the focused last of three also gives 1, the new last entry.
        if (m_focusRing.empty())
            m_focusedIndex = -1;
        else if (m_focusedIndex > index || m_focusedIndex >= static_cast<int>(m_focusRing.size()))
            m_focusedIndex = std::max(0, m_focusedIndex - 1);
        return;
    }
}
