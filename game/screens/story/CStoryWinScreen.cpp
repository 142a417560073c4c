/*
 * Shows the closing credits with their music and leads to the main menu. The same screen class
 * serves as the overlay and as the normal form, and m_overlay decides which layer Create adds. The
 * normal form takes the overlay off the host, while its layer starts the credits and leaves at
 * their last keyframe or at a click.
 */
#include "game/screens/story/CStoryWinScreen.h"

#include <algorithm>
#include <memory>

#include "engine/animation/CQGAnimationEffect.h"
#include "engine/layers/CQGHost.h"
#include "engine/sound/CQGSoundController.h"
#include "game/content/ResourceIds.h"
#include "game/screens/app/CBaseApp.h"

void CStoryWinScreen::Create()
{
    if (m_overlay)
        m_layer = AddLayer(std::make_unique<CQGLayer>("Data\\StoryWinOverlay.xml"));
    else
        m_layer = AddLayer(std::make_unique<CStoryWinLayer>("Data\\StoryWinNoClassic.xml"));
}

void CStoryWinScreen::DismissOverlay()
{
    // The overlay form does nothing here, even when its own close or fade-in calls this. The host
    // is asked first because the normal form may call it twice, after fading in and on closing.
    if (!m_overlay && GetHost() && GetHost()->GetOverlayScreen())
        GetHost()->SetOverlayScreen(nullptr);
}

void CStoryWinLayer::OnCreate()
{
    if (auto* credits = dynamic_cast<CQGAnimationEffect*>(FindFrameProcessor(ANI_STORY_WIN))) {
        credits->SetNotifyTarget(true, false, 0);
        credits->SetKeyframeEvents(true);
        credits->Start();
    }
    if (CQGSoundController* sound = GetHost() ? GetHost()->GetSound() : nullptr) {
        // The stream starts no louder than the current music limit: a volume of 80 under a limit
        // of 40 starts at 40.
        const int volume = std::min(sound->GetMusicVolume(), sound->GetMusicLimit());
        sound->PlayStream(CQGStreamSlot::Music, MUSIC_STORY_CREDITS, true, 0, 0.0, 0.0, volume, false);
    }
}

void CStoryWinLayer::OnActivate()
{
    if (GetHost())
        GetHost()->AddMouseButtonLayer(this);
}

void CStoryWinLayer::OnNotify(int senderId, int event, intptr_t, intptr_t arg2, intptr_t)
{
    if (senderId == ANI_STORY_WIN && event == NOTIFY_KEYFRAME_REACHED && arg2 == 1)
        GoToMenu();
}

bool CStoryWinLayer::OnLButtonDown(unsigned, int, int)
{
    GoToMenu();
    return true;
}

void CStoryWinLayer::GoToMenu()
{
    if (m_leaving)
        return;
    // A click and the last keyframe can both arrive, so the first one blocks a second switch.
    m_leaving = true;
    SwitchToMainMenu();
}
