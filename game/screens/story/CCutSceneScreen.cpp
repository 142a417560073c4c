/*
 * Runs a cut scene from its first caption to the switch to the next screen. Create adds the
 * caption layer, starts its timing effect, takes the voice pause hold and lowers the music limit;
 * the destructor undoes the last two. The caption layer reports its end or a key press through
 * OnNotify, the skip button arrives through OnCommand, and all of them end in GoOn, where
 * m_switched lets one switch through.
 */
#include "game/screens/story/CCutSceneScreen.h"

#include "engine/animation/CQGAnimationEffect.h"
#include "engine/layers/CQGHost.h"
#include "engine/runtime/CQGGameSettings.h"
#include "engine/sound/CQGSoundController.h"
#include "game/content/CUserData.h"
#include "game/content/GameMessage.h"
#include "game/content/ResourceIds.h"
#include "game/screens/story/CCutSceneTextLayer.h"
#include "game/screens/shared/VoicePauseHold.h"

namespace {

constexpr int kMusicLimit = 40;
constexpr int kMusicFadeMs = 1100;

CQGSoundController* Sound(CQGHost* engine) { return engine ? engine->GetSound() : nullptr; }

} // namespace

CCutSceneScreen::~CCutSceneScreen()
{
    if (m_holdsVoicePause)
        ReleaseVoicePause(GetHost());
    if (g_settings.musicOn)
        if (CQGSoundController* sound = Sound(GetHost()))
            sound->DuckMusic(0, 100);
}

void CCutSceneScreen::Create()
{
    m_textLayer = AddLayer(CreateTextLayer());
    if (m_textLayer && m_textLayer->m_timingEffect)
        m_textLayer->m_timingEffect->Start();
    if (MarksIntroSeen())
        if (CUserData* user = GetUserData())
            user->SetIntroSeen(true);
    HoldVoicePause(GetHost());
    // HoldVoicePause ignores a null engine, so this records whether there is a hold for the
    // destructor to give back.
    m_holdsVoicePause = GetHost() != nullptr;
    if (g_settings.musicOn)
        if (CQGSoundController* sound = Sound(GetHost()))
            sound->DuckMusic(500, kMusicLimit);
    PlayMusic();
}

void CCutSceneScreen::PlayMusic()
{
    if (CQGSoundController* sound = Sound(GetHost()))
        sound->PlayMusicTracks(MUSIC_TRAVEL_1, MUSIC_TRAVEL_PAD, 0, 6600, 0.0, 0.0);
}

std::unique_ptr<CCutSceneTextLayer> CCutSceneScreen::CreateTextLayer()
{
    return std::make_unique<CCutSceneTextLayer>("Data\\CutSceneIntro.xml");
}

std::unique_ptr<CQGScreen> CCutSceneScreen::CreateNextScreen() { return nullptr; }

bool CCutSceneScreen::OnCommand(int commandId)
{
    if (commandId != BTN_SKIP)
        return false;
    Skip();
    return true;
}

void CCutSceneScreen::OnNotify(int senderId, int, intptr_t, intptr_t, intptr_t)
{
    // The message travels in the sender id: the caption layer passes the same number as sender and
    // event.
    if (senderId == MSG_CUTSCENE_OVER)
        GoOn();
    else if (senderId == MSG_CUTSCENE_SKIP)
        Skip();
}

void CCutSceneScreen::Skip()
{
    // Checked here as well as in GoOn, so a repeated skip does not start the fades again over the
    // next screen's sound.
    if (m_switched)
        return;
    if (CQGSoundController* sound = Sound(GetHost())) {
        if (g_settings.voiceOverOn)
            sound->FadeOutVoiceOver();
        if (g_settings.musicOn)
            sound->StopMusic(kMusicFadeMs);
    }
    GoOn();
}

void CCutSceneScreen::GoOn()
{
    // A second skip, or a skip after the end, would switch away from the next screen.
    if (m_switched || !GetHost())
        return;
    std::unique_ptr<CQGScreen> next = CreateNextScreen();
    // Without a next screen the scene stays up and m_switched stays false, so a later request asks
    // again.
    if (!next)
        return;
    // Set before the switch, so a request made while it runs is ignored.
    m_switched = true;
    GetHost()->SwitchScreen(std::move(next));
}
