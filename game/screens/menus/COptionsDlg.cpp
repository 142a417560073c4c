/*
 * Holds display choices in check boxes until OK, while the volume sliders change the sound at
 * once. Create takes a snapshot of the display's state into m_facts and fills the boxes; OnCommand
 * checks a click on full screen or acceleration against that snapshot, may set the box back, and
 * then works out again which boxes show. The choices reach the settings, the host or the profile
 * through Apply, which OK runs once before the dialog closes.
 */
#include "game/screens/menus/COptionsDlg.h"

#include <algorithm>
#include <memory>

#include "engine/base/ResourceNameRegistry.h"
#include "engine/display/CQGDisplay.h"
#include "engine/layers/CQGCheckBoxLayer.h"
#include "engine/layers/CQGHost.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGLayerContent.h"
#include "engine/layers/CQGLayerItem.h"
#include "engine/layers/CQGSliderLayer.h"
#include "engine/runtime/CQGEngine.h"
#include "engine/runtime/CQGGameSettings.h"
#include "engine/sound/CQGSoundController.h"
#include "game/content/CUserData.h"
#include "game/content/ResourceIds.h"
#include "game/screens/menus/CNotifyDlg.h"
#include "game/screens/shared/CloseDialog.h"

namespace {

bool Checked(const CQGCheckBoxLayer* box) { return box && box->IsChecked(); }

// A missing box counts as not shown, so Apply can use this without a null check of its own.
bool Shown(const CQGCheckBoxLayer* box) { return box && box->IsVisible() && box->IsShown(); }

void SetChecked(CQGCheckBoxLayer* box, bool checked)
{
    if (box)
        box->SetChecked(checked);
}

void SetShown(CQGCheckBoxLayer* box, bool shown)
{
    if (box && box->IsVisible() != shown)
        box->SetVisible(shown);
}

} // namespace

COptionsDisplayFacts COptionsDisplayFacts::Current(const CQGDisplay* display)
{
    COptionsDisplayFacts facts;
    facts.screenWidth = g_settings.screenWidth;
    facts.screenHeight = g_settings.screenHeight;
    facts.wideScreenPossible = g_settings.wideScreenAvailable;
    facts.desktopDepth = g_settings.desktopDepth;
    facts.windowFits = g_settings.windowFits;
    // A null display leaves both flags false: acceleration is then neither offered as possible nor
    // taken as running.
    facts.direct3DPassed = display && display->m_direct3DCapable;
    facts.accelerationInUse = display && display->m_direct3DActive;
    facts.accelerationWarning = !g_settings.initWarning3D.IsEmpty();
    return facts;
}

void COptionsDlg::Create()
{
    m_facts = COptionsDisplayFacts::Current(GetHost() ? GetHost()->GetDisplay() : nullptr);
    const char* file = "Data\\OptionsDlg.xml";
    // No OK to leave by: close at once, changing nothing.
    m_layer = AddDialogLayer(*this, std::make_unique<CQGLayer>(file), file, "the options close",
                             [this] { CloseDialog(GetHost()); });
    if (!m_layer)
        return;
    ShowSlider(SLIDER_MUSIC, g_settings.musicVolume);
    ShowSlider(SLIDER_SOUND, g_settings.soundsVolume);
    ShowSlider(SLIDER_VOICEOVER, g_settings.voiceOverVolume);

    auto box = [this](int id) { return dynamic_cast<CQGCheckBoxLayer*>(m_layer->FindChild(id)); };
    m_fullScreen = box(CHECKBOX_FULLSCREEN);
    m_wideScreen = box(CHECKBOX_WIDESCREEN);
    m_acceleration = box(CHECKBOX_3DACCELERATION);
    m_customCursor = box(CHECKBOX_CUSTOMCURSOR);
    m_autoHints = box(CHECKBOX_AUTOHINTS);
    const CUserData* user = GetUserData();
    SetChecked(m_fullScreen, g_settings.fullScreen);
    SetChecked(m_wideScreen, g_settings.wideScreen);
    // The tick shows what the display is really using, not the stored wish in
    // g_settings.hardwareAcceleration; Apply compares against the same fact.
    SetChecked(m_acceleration, m_facts.accelerationInUse);
    SetChecked(m_customCursor, g_settings.customCursor);
    SetChecked(m_autoHints, user && user->GetAutoHints());

    if (CQGRadioButtonGroup* modes = m_layer->GetContent()->GetRadioGroup(RADIO_BUTTON_MODE))
        modes->HideAll();
    // Runs after the boxes are ticked, since the wide-screen box depends on the full-screen and
    // acceleration ticks.
    UpdateVisibility();
    if (GetHost())
        SetDimImage(GetHost()->GetDisplay()->GetImage(IMG_OPT_SCREEN_FADE));
}

void COptionsDlg::ShowSlider(int id, int value)
{
    auto* slider = dynamic_cast<CQGSliderLayer*>(m_layer->FindChild(id));
    if (!slider)
        return;
    slider->SetNotifyTarget(true, false, 0);
    slider->ShowValue(value);
}

void COptionsDlg::Visibility(const COptionsDisplayFacts& facts, bool fullScreen, bool acceleration, bool& wideShown,
                             bool& accelerationShown)
{
    // A square screen counts as landscape. At 1920 x 1080 in full screen with acceleration both
    // boxes can show. At 1080 x 1920 in full screen both are hidden; in a window the acceleration
    // box comes back, but wide screen stays hidden.
    const bool landscape = facts.screenWidth >= facts.screenHeight;
    wideShown = facts.wideScreenPossible && fullScreen && acceleration && landscape;
    accelerationShown = !(fullScreen && !landscape);
}

void COptionsDlg::UpdateVisibility()
{
    bool wide = false, acceleration = false;
    Visibility(m_facts, Checked(m_fullScreen), Checked(m_acceleration), wide, acceleration);
    SetShown(m_wideScreen, wide);
    SetShown(m_acceleration, acceleration);
}

void COptionsDlg::OnNotify(int senderId, int event, intptr_t value, intptr_t phase, intptr_t)
{
    if (event != NOTIFY_VALUE_CHANGED || !GetHost())
        return;
    const int volume = static_cast<int>(value);
    // The samples play after the new volume is set, so they are heard at that level. Notifications
    // with other phases change the volume silently, which avoids a burst of samples during a drag.
    const bool pressedOrReleased = phase == 0 || phase == 2;
    switch (senderId) {
    case SLIDER_SOUND:
        GetHost()->SetSoundsVolume(volume);
        if (pressedOrReleased)
            PlaySoundEffect(IDR_WAVE_BUTTON_CLICK);
        break;
    case SLIDER_MUSIC:
        GetHost()->SetMusicVolume(volume);
        break;
    case SLIDER_VOICEOVER:
        GetHost()->SetVoiceOverVolume(volume);
        if (pressedOrReleased)
            if (CQGSoundController* sound = GetHost()->GetSound())
                sound->PlayVoiceOver(IDR_OGG_CHIME_E, 0, 0);
        break;
    default:
        break;
    }
}

void COptionsDlg::Notice(const char* file)
{
    if (GetHost())
        GetHost()->PushScreen(std::make_unique<CNotifyDlg>(file, 0), true, true, true);
}

bool COptionsDlg::OnCommand(int commandId)
{
    switch (commandId) {
    case CHECKBOX_FULLSCREEN: {
        // Leaving full screen needs a window that fits and a desktop of at least 16 bits; at 8
        // bits the box is ticked again whichever way it was clicked. This test comes first, so it
        // also decides for a portrait screen without 3D.
        const bool windowPossible = m_facts.desktopDepth >= 16 && m_facts.windowFits;
        if (!windowPossible) {
            SetChecked(m_fullScreen, true);
            Notice("Data\\NotifyFullScreenError.xml");
        } else if (m_facts.screenWidth < m_facts.screenHeight && !m_facts.direct3DPassed) {
            SetChecked(m_fullScreen, false);
            Notice("Data\\Notify3DPortraitError.xml");
        }
        // Needed even after a refusal, because the box may have been set back and the other boxes
        // must follow its final state.
        UpdateVisibility();
        return true;
    }
    case CHECKBOX_3DACCELERATION:
        if (m_facts.direct3DPassed) {
            // The warning does not undo the tick: the player may keep acceleration. Switching it
            // off shows no notice.
            if (Checked(m_acceleration) && m_facts.accelerationWarning)
                Notice("Data\\Notify3DAccelWarning.xml");
        } else {
            SetChecked(m_acceleration, false);
            Notice("Data\\Notify3DAccelError.xml");
        }
        UpdateVisibility();
        return true;
    case BTN_OK:
        if (!m_closed) {
            // Set first, so a second OK during closing does not apply the choices again.
            m_closed = true;
            Apply();
            CloseDialog(GetHost());
        }
        return true;
    default:
        return false;
    }
}

void COptionsDlg::Apply()
{
    if (!GetHost())
        return;
    CUserData* user = GetUserData();
    const bool full = Checked(m_fullScreen);
    const bool acceleration = Checked(m_acceleration);
    const bool cursor = Checked(m_customCursor);
    // A missing box reads as unticked; the null test keeps that from looking like a request to
    // leave full screen.
    if (m_fullScreen && full != g_settings.fullScreen) {
        // The companion settings are stored before SetFullScreen, so the mode change finds the new
        // values. A hidden wide-screen box is skipped, so a tick the player cannot see does not
        // overwrite the setting.
        if (Shown(m_wideScreen))
            g_settings.wideScreen = Checked(m_wideScreen);
        g_settings.hardwareAcceleration = acceleration;
        g_settings.customCursor = cursor;
        GetHost()->SetFullScreen(full);
    } else if (Shown(m_acceleration) && acceleration != m_facts.accelerationInUse) {
        if (Shown(m_wideScreen))
            g_settings.wideScreen = Checked(m_wideScreen);
        g_settings.customCursor = cursor;
        GetHost()->SetHardwareAcceleration(acceleration);
    } else if (Shown(m_wideScreen) && Checked(m_wideScreen) != g_settings.wideScreen) {
        g_settings.customCursor = cursor;
        GetHost()->SetWideScreen(Checked(m_wideScreen));
    } else if (m_customCursor && cursor != g_settings.customCursor) {
        GetHost()->SetCustomCursor(cursor);
    } else if (m_autoHints && user && Checked(m_autoHints) != user->GetAutoHints()) {
        // Reached when none of the display or cursor branches was taken. The profile changes
        // before the owner is told, so the owner can read the new value.
        user->SetAutoHints(Checked(m_autoHints));
        if (m_owner)
            m_owner->OnNotify(CHECKBOX_AUTOHINTS, 0, 0, 0, 0);
    }
}
