/*
 * Carries out event actions on the scene and keeps, per kind, the ids whose end event is still
 * owed. Run picks the work by action type and leaves types it does not handle to RunStoryAction.
 * The start methods enter an id in its set, HandleEndReport and OnTimerFired take it out and raise
 * the end event, and the stop and clear methods take it out without one. RaisePendingEnds settles
 * what is left when the scene is left. Raising an event can lead back into Run, so the sets may
 * change during a RaiseEvent call.
 */
#include "game/screens/adventure/CAdventureActionRunner.h"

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
#include "game/screens/adventure/CGameAdventureLayer.h"
#include "game/screens/adventure/CGameAdventureScreen.h"
#include "game/screens/adventure/CGameAdventureUILayer.h"
#include "game/screens/adventure/CGameTopLayer.h"
#include "game/screens/shared/CHintZoomLayer.h"
#include "game/screens/map_journal/CJournalElementLayer.h"

namespace {

constexpr const char* kSubtitleFolder = "Data\\Adventures\\Subtitles\\";

// The particle engine stops emitting and its particles go back to the pool at once.
void StopParticles(CQGParticleEngine& engine) { engine.Reset(false); }

} // namespace

CAdventureActionRunner::CAdventureActionRunner(CGameAdventureLayer& scene, CGameTopLayer* topLayer,
                                               CHintZoomLayer* hintZoomLayer, CJournalElementLayer* journalElementLayer)
    : m_scene(scene), m_topLayer(topLayer), m_hintZoomLayer(hintZoomLayer), m_journalElementLayer(journalElementLayer)
{
}

bool CAdventureActionRunner::HandleEndReport(int senderId, int event, intptr_t arg2)
{
    switch (event) {
    case NOTIFY_KEYFRAME_REACHED:
    case NOTIFY_ANIMATION_ENDED:
        // A keyframe or end report counts only with a nonzero arg2. One with 0 is an intermediate
        // report and is left to the caller as not handled.
        if (arg2 == 0)
            return false;
        [[fallthrough]];
    case NOTIFY_PARTICLES_FINISHED:
        // Reports from the subtitle layer leave the switch for the test below; otherwise the
        // layer's own id would be raised as an animation's.
        if (senderId == SUBTITLE_LAYER)
            break;
        // The id is erased before the event is raised. If the event starts the same animation
        // again, its new entry must survive, and an erase afterwards would drop it. The event is
        // raised even when the id was not in the set, which is how an animation with mustFinish
        // reports its end.
        m_pendingAnimations.erase(senderId);
        m_scene.RaiseEvent(EVENT_ANIMATION_END, senderId);
        return true;
    case NOTIFY_MOVIE_ENDED:
        m_pendingMovies.erase(senderId);
        m_scene.RaiseEvent(EVENT_MOVIE_END, senderId);
        return true;
    default:
        break;
    }
    // For a subtitle the sender is the same for each text, so the id comes from arg2, which is the
    // end code StartSubtitle gave the layer.
    if (senderId == SUBTITLE_LAYER && event == 0) {
        const int32_t id = static_cast<int32_t>(arg2);
        m_pendingSubtitles.erase(id);
        m_scene.RaiseEvent(EVENT_SUBTITLE_END, id);
        return true;
    }
    return false;
}

void CAdventureActionRunner::OnTimerFired(int32_t item)
{
    // Erased first, as in HandleEndReport, so that a timer the event starts for the same item
    // stays pending.
    m_pendingTimers.erase(item);
    m_scene.RaiseEvent(EVENT_TIMER_END, item);
}

void CAdventureActionRunner::RaisePendingEnds()
{
    // Each set is copied first: the events raised may start or end other things.
    const std::pair<std::set<int32_t>*, int32_t> owed[] = {{&m_pendingAnimations, EVENT_ANIMATION_END},
                                                           {&m_pendingMovies, EVENT_MOVIE_END},
                                                           {&m_pendingTimers, EVENT_TIMER_END},
                                                           {&m_pendingSubtitles, EVENT_SUBTITLE_END}};
    // The order is fixed: animations, movies, timers, subtitles. An id that a handler adds to a
    // later set is still raised when the loop gets there.
    for (const auto& [set, type] : owed) {
        const std::set<int32_t> ids = *set;
        for (int32_t id : ids)
            m_scene.RaiseEvent(type, id);
        // The clear also drops ids that handlers added to this set during the loop, so nothing of
        // this kind is owed once its turn is over.
        set->clear();
    }
}

void CAdventureActionRunner::Run(const EventAction& action)
{
    // The sound controller, the screen and the inventory bar can each be null, so the cases below
    // test them before use.
    CQGSoundController* sound = m_scene.GetHost() ? m_scene.GetHost()->GetSound() : nullptr;
    CGameAdventureScreen* screen = m_scene.GetAdventureScreen();
    CGameAdventureUILayer* bar = m_scene.GetInventoryBar();
    switch (action.type) {
    case ACTION_SHOW_TEXT:
        m_scene.ShowObjectInfo(action.value.c_str());
        break;
    case ACTION_SHOW_SKIP_BUTTON:
        ShowSkipButton();
        break;
    case ACTION_HIDE_SKIP_BUTTON:
        m_scene.DismissPuzzleHelp();
        if (screen)
            screen->HideSkipButton();
        break;
    case ACTION_LOCK_POPUP:
        m_scene.LockZoomView();
        break;
    case ACTION_CLOSE_POPUP:
        m_scene.CloseZoomViewForAction();
        break;
    case ACTION_ADD_INVENTORY:
        if (!bar)
            break;
        // While the scene closes, as when RaisePendingEnds runs the last events, the item goes
        // into the bar directly instead of by a flight.
        if (m_scene.IsClosing())
            bar->AddItem(action.id, false, false, 1);
        else
            bar->AddItemWithFlight(action.id, action.rotation, action.scale, action.x, action.y);
        break;
    case ACTION_REMOVE_INVENTORY:
        if (bar)
            bar->RemoveItemWithFlight(action.id, action.rotation, action.scale, action.x, action.y);
        break;
    case ACTION_ADDHOLD_INVENTORY:
        m_scene.GiveItemToHand(action.id);
        break;
    case ACTION_HOLD_OBJECT:
        m_scene.KeepItemInHand();
        break;
    case ACTION_START_ANIMATION:
        StartAnimation(action);
        break;
    // STOP and CLEAR both cancel the end event without raising it and differ in how the sprite or
    // effect is halted. END raises the event first if the animation is still going.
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
        // The event is raised early only for a timer that is still pending, so ending an item that
        // has already fired does not raise it twice. A timer started with mustFinish is not in the
        // set and gets no event here.
        if (m_pendingTimers.count(action.id))
            m_scene.RaiseEvent(EVENT_TIMER_END, action.id);
        ClearTimer(action.id);
        break;
    case ACTION_PLAY_SOUND:
        // A delayed sound goes through the scene, an immediate one straight to the controller.
        if (action.delay > 0)
            m_scene.PlaySoundDelayed(action.id, action.delay);
        else if (sound)
            sound->PlaySound(action.id, false);
        break;
    case ACTION_PLAY_VOICEOVER:
        m_scene.PlayVoiceOver(action.id, 0.0f, 0.0f);
        break;
    case ACTION_STOP_VOICEOVER:
        if (sound)
            sound->StopVoiceOver();
        // The subtitle on show goes with its voice. m_pendingSubtitles is not touched here, so an
        // id in it stays owed until an end report or RaisePendingEnds.
        if (m_topLayer)
            if (CQGLayer* text = m_topLayer->FindChild(SUBTITLE_LAYER))
                m_topLayer->DeleteChildLater(text);
        break;
    case ACTION_START_SUBTITLE:
        StartSubtitle(action);
        break;
    case ACTION_SHOW_HINT_ZOOM:
        ShowHintZoom(action);
        break;
    case ACTION_CUSTOM:
        // Custom actions mean something only to the scene's puzzle; without one they are dropped.
        if (CGameAdventureAddon* puzzle = m_scene.GetPuzzle())
            puzzle->OnCustomAction(action);
        break;
    default:
        RunStoryAction(action);
        break;
    }
}

void CAdventureActionRunner::ShowSkipButton()
{
    if (CGameAdventureScreen* screen = m_scene.GetAdventureScreen())
        screen->ShowSkipButton();
    // With automatic hints the puzzle's help shows, once per scene.
    CUserData* user = GetUserData();
    // The button is already shown at this point; only the help text depends on the automatic
    // hints.
    if (!user || user->GetState(ID_AUTOHINTS) != STATE_TRUE)
        return;
    // The flag's id is made from the scene code, so a code "A1" gives "A1_PUZZLE_HELP_SHOWN" and
    // each scene has a flag of its own. It is kept in the profile's states, so it still holds on a
    // later visit.
    const int32_t shown = GetResourceId(CQGString::ConcatText(m_scene.GetSceneCode(), "_PUZZLE_HELP_SHOWN").c_str());
    if (user->GetState(shown) == UNDEFINED) {
        m_scene.ShowPuzzleHelp(STR_PUZZLE_HELP, true);
        user->SetState(shown, STATE_TRUE);
    }
}

void CAdventureActionRunner::ShowHintZoom(const EventAction& action)
{
    CGameAdventureUILayer* bar = m_scene.GetInventoryBar();
    // The new-goal display is held before the zoom opens, and also when there is no zoom layer.
    m_scene.HoldNewGoal();
    if (m_hintZoomLayer)
        m_hintZoomLayer->ShowZoom(action.captureClicks, action.value.c_str(), action.id, 1.4f, 1.4f, false,
                                  action.x, action.y);
    // The bar is pinned on the action's flag alone, whether or not a zoom layer was there to show
    // anything.
    if (action.lockInventory && bar)
        bar->PinShown();
}

void CAdventureActionRunner::RunStoryAction(const EventAction& action)
{
    CGameAdventureScreen* screen = m_scene.GetAdventureScreen();
    // The last stop for an action: a type that is not listed here either is ignored. Scene
    // changes, goals and the map need the screen, journal entries need the journal element layer,
    // and an action whose helper is null does nothing.
    switch (action.type) {
    case ACTION_GO_TO_SCENE:
        if (screen)
            screen->GoToScene(action.value.c_str());
        break;
    case ACTION_ACQUIRE_POSTCARD:
        if (m_journalElementLayer)
            m_journalElementLayer->AcquirePostcard(action.id, action.scale, action.x, action.y);
        break;
    case ACTION_ACQUIRE_BROCHURE:
        if (m_journalElementLayer)
            m_journalElementLayer->AcquireBrochure(action.id, action.scale, action.x, action.y);
        break;
    // Paintings and clues take the same path; the journal layer gets just the id to tell them
    // apart.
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
        if (screen)
            screen->OpenGoals();
        break;
    case ACTION_OPEN_MAP_SCREEN:
        if (screen)
            screen->OpenMap();
        break;
    case ACTION_QUICK_JUMP:
        if (screen)
            screen->OfferQuickJump(action.value.c_str());
        break;
    case ACTION_GAME_OVER:
        GameOver();
        break;
    default:
        break;
    }
}

void CAdventureActionRunner::StartAnimation(const EventAction& action)
{
    CQGFrameProcessor* processor = m_scene.FindFrameProcessor(action.id);
    // An id the scene does not know starts nothing and enters nothing in the pending set.
    if (!processor)
        return;
    processor->SetNotifyTarget(action.notify, false, 0);
    // An end is owed only if the action wants a notification and is not marked mustFinish. The
    // other branch matters when the same id was started before with other flags: its old entry
    // would otherwise raise an end event on leaving the scene.
    if (action.notify && !action.mustFinish)
        m_pendingAnimations.insert(action.id);
    else
        m_pendingAnimations.erase(action.id);
    // The kind of processor decides how it is started. The cast yields null if the object does not
    // match its reported type, and then nothing starts.
    switch (processor->GetType()) {
    case FRAME_PROCESSOR_ANIMATION:
        if (auto* sprite = dynamic_cast<CQGAnimation*>(processor))
            sprite->Start();
        break;
    case FRAME_PROCESSOR_EFFECT:
        if (auto* effect = dynamic_cast<CQGAnimationEffect*>(processor)) {
            // Of the three kinds only the effect uses the delay; sprites and particles start at
            // once. The delay has to be set before Start.
            if (action.delay > 0)
                effect->SetStartDelay(action.delay);
            // Its end is its last keyframe, which it reports only with keyframe events on.
            if (action.notify)
                effect->SetKeyframeEvents(true);
            effect->Start();
        }
        break;
    case FRAME_PROCESSOR_PARTICLES:
        if (auto* engine = dynamic_cast<CQGParticleEngine*>(processor))
            engine->StartEmitting();
        break;
    default:
        break;
    }
}

void CAdventureActionRunner::StopAnimation(int32_t id, bool clear)
{
    if (CQGFrameProcessor* processor = m_scene.FindFrameProcessor(id)) {
        switch (processor->GetType()) {
        case FRAME_PROCESSOR_ANIMATION:
            if (auto* sprite = dynamic_cast<CQGAnimation*>(processor)) {
                // For a sprite, clear means StopAtCycleEnd and a plain stop means Stop. For an
                // effect, clear means Stop and a plain stop means StopAndRewind. Particles are
                // reset the same way in both cases.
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
    // Outside the lookup on purpose of the rule that a stopped id owes nothing, even if the scene
    // no longer finds its processor.
    m_pendingAnimations.erase(id);
}

void CAdventureActionRunner::EndAnimation(int32_t id)
{
    CQGFrameProcessor* processor = m_scene.FindFrameProcessor(id);
    bool going = false;
    // A processor that does not notify the layer would not have reported its end, so none is
    // raised for it. This test asks the processor, not the pending set, so an animation started
    // with mustFinish gets its event too.
    if (processor && processor->NotifiesLayer()) {
        switch (processor->GetType()) {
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
                going = engine->IsEmitting() && !engine->IsEndless();
            break;
        default:
            break;
        }
    }
    // Whether it is going must be read before StopAnimation, which halts it. An animation that has
    // already ended raises nothing here, since its own report has done so.
    if (going)
        m_scene.RaiseEvent(EVENT_ANIMATION_END, id);
    StopAnimation(id, true);
}

void CAdventureActionRunner::StartMovie(const EventAction& action)
{
    // The cast gives null both for an unknown id and for a processor that is no movie; either way
    // nothing starts.
    auto* movie = dynamic_cast<CQGMoviePlayer*>(m_scene.FindFrameProcessor(action.id));
    if (!movie)
        return;
    movie->SetNotifyTarget(action.notify, false, 0);
    // Entered before Start, so the entry is in place by the time the movie can report its end.
    if (action.notify && !action.mustFinish)
        m_pendingMovies.insert(action.id);
    movie->Start();
}

void CAdventureActionRunner::StartTimer(const EventAction& action)
{
    // All action timers share one timer id, and the item passed as the parameter tells them apart
    // in OnTimerFired and ClearTimer.
    m_scene.AddTimer(kActionTimerId, action.delay, 1, action.id);
    // A mustFinish timer is not owed on leaving the scene: its event comes only if it really
    // fires. The erase removes an entry left by an earlier start of the same item.
    if (action.mustFinish)
        m_pendingTimers.erase(action.id);
    else
        m_pendingTimers.insert(action.id);
}

void CAdventureActionRunner::ClearTimer(int32_t id)
{
    // Both the timer and its debt go, so no end event follows, neither now nor on leaving.
    m_scene.CancelTimer(kActionTimerId, id);
    m_pendingTimers.erase(id);
}

void CAdventureActionRunner::StartSubtitle(const EventAction& action)
{
    m_scene.FadeOutNewGoal();
    // The voice of the previous subtitle stops before the new text replaces it.
    if (m_scene.GetHost() && m_scene.GetHost()->GetSound())
        m_scene.GetHost()->GetSound()->StopVoiceOver();
    // Without a top layer nothing is shown and no end event is registered, though the goal and the
    // voice have been dealt with.
    if (!m_topLayer)
        return;
    // The old subtitle must be found before the new one is added, because both carry the id
    // SUBTITLE_LAYER.
    if (CQGLayer* old = m_topLayer->FindChild(SUBTITLE_LAYER))
        m_topLayer->DeleteChildLater(old);
    auto subtitle = std::make_unique<CCharacterTextLayer>(CQGString::ConcatText(kSubtitleFolder, action.value).c_str());
    subtitle->SetId(SUBTITLE_LAYER);
    // Without notify the layer gets no listener, and no id is entered that would wait for an end.
    if (action.notify) {
        subtitle->m_listener = &m_scene;
        subtitle->m_endCode = action.id;
        m_pendingSubtitles.insert(action.id);
    }
    m_topLayer->AddChild(std::move(subtitle), 0, 0);
}

void CAdventureActionRunner::GameOver()
{
    // The completed state is set first, so that the save and the end of the story that follow both
    // run with it in place.
    if (CUserData* user = GetUserData())
        user->SetState(ID_STORY_COMPLETED, STATE_TRUE);
    m_scene.SaveAfterStory();
    if (CGameAdventureScreen* screen = m_scene.GetAdventureScreen())
        screen->EndStory();
}
