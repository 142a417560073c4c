// The scene layer's part as the receiver of event actions: each action carried out, and the
// ends of what it started (animations, movies, timers, subtitles) raised as end events. An id
// in a pending set still owes its end event, which leaving the scene raises.
#include "game/screens/adventure/CGameAdventureLayer.h"

#include <memory>

#include "engine/animation/CQGAnimation.h"
#include "engine/animation/CQGAnimationEffect.h"
#include "engine/animation/CQGMoviePlayer.h"
#include "engine/animation/CQGParticleEngine.h"
#include "engine/base/CQGString.h"
#include "engine/base/QGFrameFlags.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/layers/CQGHost.h"
#include "engine/sound/CQGSoundController.h"
#include "game/content/CUserData.h"
#include "game/content/CXMLAdventure.h"
#include "game/content/EventAction.h"
#include "game/content/EventVocabulary.h"
#include "game/content/GameMessage.h"
#include "game/content/ObjectState.h"
#include "game/content/ResourceIds.h"
#include "game/screens/adventure/CCharacterTextLayer.h"
#include "game/content/CGameAdventureAddon.h"
#include "game/screens/adventure/CGameAdventureScreen.h"
#include "game/screens/adventure/CGameAdventureUILayer.h"
#include "game/screens/adventure/CGameTopLayer.h"
#include "game/screens/map_journal/CGoalScreen.h"
#include "game/screens/shared/CHintTextAniEffect.h"
#include "game/screens/shared/CHintZoomLayer.h"
#include "game/screens/map_journal/CJournalElementLayer.h"
#include "game/screens/menus/CQuickSceneJumpDlg.h"
#include "game/screens/story/CStoryWinScreen.h"

namespace {

// The trailing separator belongs to the prefix, since StartSubtitle joins this directly to the
// action's value without adding one; the value is therefore a path relative to this folder.
constexpr const char* kSubtitleFolder = "Data\\Adventures\\Subtitles\\";

// The particle engine stops emitting and its particles go back to the pool at once.
void StopParticles(CQGParticleEngine& engine) { engine.Reset(false); }

} // namespace

// The sender decides first: a lent action, the caption bubble and the zoom opening are dealt with
// here and return, and whatever is left goes to HandleEndReport as a possible end of something an
// action started. The order matters, because the caption and the zoom opening report through the
// same keyframe codes as scene animations.
void CGameAdventureLayer::OnNotify(int senderId, int event, intptr_t arg1, intptr_t arg2, intptr_t)
{
    if (senderId == MSG_RUN_EVENT_ACTION && event == 0) {
        // The record is only lent for the call; the argument is pointer-wide.
        if (arg2)
            RunAction(*reinterpret_cast<const EventAction*>(arg2));
        return;
    }
    if (senderId == ANI_POPUP_DESC) {
        // A held caption stops at its keyframe 2 and stays until it is stopped.
        if (event == NOTIFY_KEYFRAME_REACHED && arg1 == 2 && m_descBubble)
            m_descBubble->Pause(true);
        // Returns for every report of the caption, not just keyframe 2, so that its end is never
        // raised as the end of a scene animation.
        return;
    }
    if (senderId == ANI_OPEN_ZOOM) {
        // A nonzero arg2 marks the end of the opening, as in HandleEndReport. The view may have
        // been closed while the effect was still running, and then m_openPopupId is -1 and the
        // button stays as it is.
        if (event == NOTIFY_KEYFRAME_REACHED && arg2 != 0 && m_closeZoomButton && m_openPopupId != -1)
            m_closeZoomButton->SetVisible(true);
        return;
    }
    HandleEndReport(senderId, event, arg2);
}

// Turns a report into the matching end event and returns true when it raised one. An end event is
// raised whether or not the id was in a pending set; the sets only decide what is still raised
// when the scene is left.
bool CGameAdventureLayer::HandleEndReport(int senderId, int event, intptr_t arg2)
{
    switch (event) {
    case NOTIFY_KEYFRAME_REACHED:
    case NOTIFY_ANIMATION_ENDED:
        // An effect also reports keyframes on its way. With arg2 zero it has not ended, so its id
        // stays pending and no event is raised.
        if (arg2 == 0)
            return false;
        [[fallthrough]];
    case NOTIFY_PARTICLES_FINISHED:
        // The subtitle layer reports under its own layer id, so it must not be taken for an
        // animation of that id; it leaves the switch for the test below.
        if (senderId == SUBTITLE_LAYER)
            break;
        // Erased before the event is raised, because the event's actions may start the same
        // animation again and insert its id anew. Erasing afterwards would lose that new debt.
        // Movies, timers and subtitles keep the same order.
        m_pendingAnimations.erase(senderId);
        RaiseEvent(EVENT_ANIMATION_END, senderId);
        return true;
    case NOTIFY_MOVIE_ENDED:
        m_pendingMovies.erase(senderId);
        RaiseEvent(EVENT_MOVIE_END, senderId);
        return true;
    default:
        break;
    }
    if (senderId == SUBTITLE_LAYER && event == 0) {
        // All subtitles share one sender id, so the one that ended is known only by arg2, the end
        // code that StartSubtitle gave the layer.
        const int32_t id = static_cast<int32_t>(arg2);
        m_pendingSubtitles.erase(id);
        RaiseEvent(EVENT_SUBTITLE_END, id);
        return true;
    }
    return false;
}

bool CGameAdventureLayer::OnTimer(int timerId, int, int parameter)
{
    // All action timers share this id and are told apart by the parameter. A timer started with
    // mustFinish is not in the set, yet its end event is raised here when it fires.
    if (timerId == kActionTimerId) {
        m_pendingTimers.erase(parameter);
        RaiseEvent(EVENT_TIMER_END, parameter);
    }
    return true;
}

void CGameAdventureLayer::RaisePendingEnds()
{
    // Each set is copied first: the events raised may start or end other things.
    const std::pair<std::set<int32_t>*, int32_t> owed[] = {{&m_pendingAnimations, EVENT_ANIMATION_END},
                                                           {&m_pendingMovies, EVENT_MOVIE_END},
                                                           {&m_pendingTimers, EVENT_TIMER_END},
                                                           {&m_pendingSubtitles, EVENT_SUBTITLE_END}};
    // A set is copied only when its turn comes, so a timer started by an animation's end event is
    // still found and ended in the same pass.
    for (const auto& [set, type] : owed) {
        const std::set<int32_t> ids = *set;
        for (int32_t id : ids)
            RaiseEvent(type, id);
        // Also drops ids that the events just raised put back into this set, so an end that
        // restarts its own animation does not leave it owed again.
        set->clear();
    }
}

// Carries out one action. Profile, sound, screen, bar and journal layer can each be null, so every
// case tests what it uses and otherwise does nothing; a type without a case is ignored.
void CGameAdventureLayer::RunAction(const EventAction& action)
{
    CUserData* user = GetUserData();
    CQGSoundController* sound = GetHost() ? GetHost()->GetSound() : nullptr;
    CGameAdventureScreen* screen = GetAdventureScreen();
    switch (action.type) {
    case ACTION_SHOW_TEXT:
        // The text counts as seen for the object under the pointer, and the scene is refreshed
        // with that before the bubble appears. Without a hovered object the text is still shown.
        if (m_hoveredObject && user) {
            user->SetInfoSeen(m_hoveredObject->m_id);
            RefreshScene();
        }
        m_bubbleOffsetX = 0;
        m_bubbleOffsetY = 50;
        ShowBubble(action.value.c_str(), 2, false);
        break;
    case ACTION_SHOW_SKIP_BUTTON:
        if (screen)
            screen->ShowSkipButton();
        // Help comes by itself once per scene and profile, and only with automatic hints on. The
        // flag's name is built from the scene name: for a scene "ATTIC" it is
        // "ATTIC_PUZZLE_HELP_SHOWN". Any value already set, not just true, keeps the help away.
        if (user && user->GetState(ID_AUTOHINTS) == STATE_TRUE) {
            const int32_t shown = GetResourceId(CQGString::ConcatText(m_sceneName, "_PUZZLE_HELP_SHOWN").c_str());
            if (user->GetState(shown) == UNDEFINED) {
                ShowPuzzleHelp(STR_PUZZLE_HELP, true);
                user->SetState(shown, STATE_TRUE);
            }
        }
        break;
    case ACTION_HIDE_SKIP_BUTTON:
        DismissPuzzleHelp();
        if (screen)
            screen->HideSkipButton();
        break;
    case ACTION_LOCK_POPUP:
        // An id of -1 means that no zoom view is open; a lock is then ignored instead of being
        // kept for the next view.
        if (m_openPopupId != -1)
            m_zoomLocked = true;
        break;
    case ACTION_CLOSE_POPUP:
        if (m_openPopupId != -1) {
            // The scene model takes in the states set by earlier actions before the view closes,
            // so CloseZoomView works on the current ones.
            if (user && m_scene)
                m_scene->RefreshFromState(*user);
            CloseZoomView();
        }
        break;
    case ACTION_ADD_INVENTORY:
        if (!m_inventoryBar)
            break;
        // An end event raised while the scene is being left can still give an item. It then goes
        // straight into the bar, since there is no time left for a flight.
        if (m_closing)
            m_inventoryBar->AddItem(action.id, false, false, 1);
        else
            m_inventoryBar->AddItemWithFlight(action.id, action.rotation, action.scale, action.x, action.y);
        break;
    case ACTION_REMOVE_INVENTORY:
        if (m_inventoryBar)
            m_inventoryBar->RemoveItemWithFlight(action.id, action.rotation, action.scale, action.x, action.y);
        break;
    case ACTION_ADDHOLD_INVENTORY:
        GiveItemToHand(action.id);
        break;
    case ACTION_HOLD_OBJECT:
        KeepItemInHand();
        break;
    case ACTION_START_ANIMATION:
        StartAnimation(action);
        break;
    case ACTION_STOP_ANIMATION:
        StopAnimation(action.id, false);
        break;
    case ACTION_CLEAR_ANIMATION:
        StopAnimation(action.id, true);
        break;
    case ACTION_END_ANIMATION:
        EndAnimation(action.id);
        break;
    case ACTION_START_MOVIE:
        StartMovie(action);
        break;
    case ACTION_START_TIMER:
        StartTimer(action);
        break;
    case ACTION_CLEAR_TIMER:
        ClearTimer(action.id);
        break;
    case ACTION_END_TIMER:
        // Ends the timer early: the end event is raised only if it is still owed, then the timer
        // is cancelled. One that has already fired, or was started with mustFinish, is not in the
        // set and raises nothing here.
        if (m_pendingTimers.count(action.id))
            RaiseEvent(EVENT_TIMER_END, action.id);
        ClearTimer(action.id);
        break;
    case ACTION_PLAY_SOUND:
        if (action.delay > 0)
            PlaySoundDelayed(action.id, action.delay);
        else if (sound)
            sound->PlaySound(action.id, false);
        break;
    case ACTION_PLAY_VOICEOVER:
        PlayVoiceOver(action.id, 0.0f, 0.0f);
        break;
    case ACTION_STOP_VOICEOVER:
        if (sound)
            sound->StopVoiceOver();
        // The text goes together with its voice. Its id is not taken out of m_pendingSubtitles
        // here, so an end it owes stays owed.
        if (m_topLayer)
            if (CQGLayer* text = m_topLayer->FindChild(SUBTITLE_LAYER))
                m_topLayer->DeleteChildLater(text);
        break;
    case ACTION_START_SUBTITLE:
        StartSubtitle(action);
        break;
    case ACTION_GO_TO_SCENE:
        if (GetHost())
            GetHost()->SwitchScreen(std::make_unique<CGameAdventureScreen>(action.value.c_str()));
        break;
    case ACTION_SHOW_HINT_ZOOM:
        HoldNewGoal();
        if (m_hintZoomLayer)
            m_hintZoomLayer->ShowZoom(action.captureClicks, action.value.c_str(), action.id, 1.4f, 1.4f, false,
                                      action.x, action.y);
        // Pinned before it is shown. No action here clears the pin again.
        if (action.lockInventory && m_inventoryBar) {
            m_inventoryBar->m_pinned = true;
            m_inventoryBar->ShowBar();
        }
        break;
    case ACTION_ACQUIRE_POSTCARD:
        if (m_journalElementLayer)
            m_journalElementLayer->AcquirePostcard(action.id, action.scale, action.x, action.y);
        break;
    case ACTION_ACQUIRE_BROCHURE:
        if (m_journalElementLayer)
            m_journalElementLayer->AcquireBrochure(action.id, action.scale, action.x, action.y);
        break;
    // Both kinds take the same call and the action type is not passed on, so the id alone has to
    // tell them apart.
    case ACTION_ACQUIRE_PAINTING:
    case ACTION_ACQUIRE_CLUE:
        if (m_journalElementLayer)
            m_journalElementLayer->AcquireJournalItem(action.id, action.scale, action.x, action.y);
        break;
    case ACTION_ACQUIRE_OPENING_LETTER:
        if (m_journalElementLayer)
            m_journalElementLayer->AcquireLetter(action.value.c_str());
        break;
    case ACTION_OPEN_GOALS_SCREEN:
        if (GetHost())
            GetHost()->PushScreen(std::make_unique<CGoalScreen>(), true, true, true);
        break;
    case ACTION_OPEN_MAP_SCREEN:
        if (screen)
            screen->OpenMap();
        break;
    case ACTION_QUICK_JUMP:
        if (GetHost())
            GetHost()->PushScreen(std::make_unique<CQuickSceneJumpDlg>(action.value.c_str()), true, true, true);
        break;
    case ACTION_GAME_OVER:
        GameOver();
        break;
    case ACTION_CUSTOM:
        if (m_puzzle)
            m_puzzle->OnCustomAction(action);
        break;
    default:
        break;
    }
}

// Looks the processor up by id, sets where it reports, notes whether an end is owed, and starts it
// in the way of its kind. An unknown id changes nothing, so no end is owed for it.
void CGameAdventureLayer::StartAnimation(const EventAction& action)
{
    CQGFrameProcessor* processor = FindFrameProcessor(action.id);
    if (!processor)
        return;
    // Set at every start, so an earlier start's choice does not linger. Reports go to this layer's
    // OnNotify and not to the screen, and EndAnimation later reads m_notifyLayer to see whether an
    // end event is due.
    processor->m_notifyLayer = action.notify;
    processor->m_notifyScreen = false;
    processor->m_notifyParameter = 0;
    // With notify alone the end is raised even if the scene is left first. With notify and
    // mustFinish it is raised only if the animation really plays out. The erase matters on a
    // restart: an id owed from an earlier start must not stay owed under the new terms.
    if (action.notify && !action.mustFinish)
        m_pendingAnimations.insert(action.id);
    else
        m_pendingAnimations.erase(action.id);
    switch (processor->m_type) {
    case FRAME_PROCESSOR_ANIMATION:
        if (auto* sprite = dynamic_cast<CQGAnimation*>(processor))
            sprite->Start();
        break;
    case FRAME_PROCESSOR_EFFECT:
        if (auto* effect = dynamic_cast<CQGAnimationEffect*>(processor)) {
            // Zero or less keeps the delay the effect already has.
            if (action.delay > 0)
                effect->m_startDelay = action.delay;
            // Its end is its last keyframe, which it reports only with keyframe events on.
            if (action.notify)
                effect->m_keyframeEvents = true;
            effect->Start();
        }
        break;
    case FRAME_PROCESSOR_PARTICLES:
        // An engine that is running and emitting is left alone, so repeating the action does not
        // disturb it. One that runs but no longer emits is switched on again, at full opacity.
        if (auto* engine = dynamic_cast<CQGParticleEngine*>(processor); engine && !(engine->IsRunning() && engine->m_emitting)) {
            engine->SetRunning(true, false);
            engine->m_emitting = true;
            engine->m_alpha = 255;
        }
        break;
    default:
        break;
    }
}

// Stops without raising an end event and drops the debt, even when no processor has the id. With
// clear, a sprite plays its cycle out and an effect stops without rewinding; without it, a sprite
// stops at once and an effect rewinds. Particles stop the same way in both cases.
void CGameAdventureLayer::StopAnimation(int32_t id, bool clear)
{
    if (CQGFrameProcessor* processor = FindFrameProcessor(id)) {
        switch (processor->m_type) {
        case FRAME_PROCESSOR_ANIMATION:
            if (auto* sprite = dynamic_cast<CQGAnimation*>(processor)) {
                if (clear)
                    sprite->StopAtCycleEnd();
                else
                    sprite->Stop();
            }
            break;
        case FRAME_PROCESSOR_EFFECT:
            if (auto* effect = dynamic_cast<CQGAnimationEffect*>(processor)) {
                if (clear)
                    effect->Stop();
                else
                    effect->StopAndRewind();
            }
            break;
        case FRAME_PROCESSOR_PARTICLES:
            if (auto* engine = dynamic_cast<CQGParticleEngine*>(processor))
                StopParticles(*engine);
            break;
        default:
            break;
        }
    }
    m_pendingAnimations.erase(id);
}

// Ends an animation early as if it had played out: the end event is raised if it is still going
// and was started with notify, then it is stopped. Unlike the timer case this does not look at the
// pending set, so an animation started with mustFinish gets its event too.
void CGameAdventureLayer::EndAnimation(int32_t id)
{
    CQGFrameProcessor* processor = FindFrameProcessor(id);
    bool going = false;
    if (processor && processor->m_notifyLayer) {
        switch (processor->m_type) {
        case FRAME_PROCESSOR_ANIMATION:
            if (auto* sprite = dynamic_cast<CQGAnimation*>(processor))
                going = sprite->IsRunning();
            break;
        case FRAME_PROCESSOR_EFFECT:
            if (auto* effect = dynamic_cast<CQGAnimationEffect*>(processor))
                going = effect->IsRunning();
            break;
        case FRAME_PROCESSOR_PARTICLES:
            // An endless emitter never ends by itself, so it owes no end event.
            if (auto* engine = dynamic_cast<CQGParticleEngine*>(processor))
                going = engine->IsRunning() && engine->m_emitting && !engine->IsEndless();
            break;
        default:
            break;
        }
    }
    // Whether it was going is settled before the stop, which would change the answer.
    // StopAnimation looks the processor up again, so the pointer is not used after the event's
    // actions have run.
    if (going)
        RaiseEvent(EVENT_ANIMATION_END, id);
    StopAnimation(id, true);
}

void CGameAdventureLayer::StartMovie(const EventAction& action)
{
    // The cast gives null both for an unknown id and for a processor that is not a movie, and the
    // action is then dropped.
    auto* movie = dynamic_cast<CQGMoviePlayer*>(FindFrameProcessor(action.id));
    if (!movie)
        return;
    movie->m_notifyLayer = action.notify;
    movie->m_notifyScreen = false;
    movie->m_notifyParameter = 0;
    if (action.notify && !action.mustFinish)
        m_pendingMovies.insert(action.id);
    movie->Start();
}

void CGameAdventureLayer::StartTimer(const EventAction& action)
{
    // Fires once. An action with id 12 and delay 3000 becomes timer 1703 with parameter 12, and
    // OnTimer gets that 12 back as the item whose timer ended.
    AddTimer(kActionTimerId, action.delay, 1, action.id);
    if (action.mustFinish)
        m_pendingTimers.erase(action.id);
    else
        m_pendingTimers.insert(action.id);
}

void CGameAdventureLayer::ClearTimer(int32_t id)
{
    // Cancelled by id and parameter together, because the timer id alone would match the timers of
    // other items as well. No end event is raised.
    CancelTimer(kActionTimerId, id);
    m_pendingTimers.erase(id);
}

void CGameAdventureLayer::StartSubtitle(const EventAction& action)
{
    // The goal notice and the running voice give way even when there is no top layer to show the
    // subtitle in.
    FadeOutNewGoal();
    if (GetHost() && GetHost()->GetSound())
        GetHost()->GetSound()->StopVoiceOver();
    if (!m_topLayer)
        return;
    // Deleted later, not at once: the end event of one subtitle may start the next, and the old
    // layer is then still in the middle of its report.
    if (CQGLayer* old = m_topLayer->FindChild(SUBTITLE_LAYER))
        m_topLayer->DeleteChildLater(old);
    auto subtitle = std::make_unique<CCharacterTextLayer>(CQGString::ConcatText(kSubtitleFolder, action.value).c_str());
    subtitle->SetId(SUBTITLE_LAYER);
    // Listener and end code are set before the layer is handed over. Unlike animations, a subtitle
    // with notify is owed whatever mustFinish says.
    if (action.notify) {
        subtitle->m_listener = this;
        subtitle->m_endCode = action.id;
        m_pendingSubtitles.insert(action.id);
    }
    // Ownership passes to the top layer here, and the local pointer is empty afterwards.
    m_topLayer->AddChild(std::move(subtitle), 0, 0);
}

// The completed state is set before SaveAfterStory so that it is part of what is saved, and the
// saving happens even without a host. The screens change last: one win screen is set as the
// overlay, and a second, separate one replaces the current screen.
void CGameAdventureLayer::GameOver()
{
    if (CUserData* user = GetUserData())
        user->SetState(ID_STORY_COMPLETED, STATE_TRUE);
    SaveAfterStory();
    if (!GetHost())
        return;
    GetHost()->SetOverlayScreen(std::make_unique<CStoryWinScreen>(true));
    GetHost()->SwitchScreen(std::make_unique<CStoryWinScreen>(false));
}
