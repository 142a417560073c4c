// The hint request of an adventure scene, the hint voices with their subtitles, and the puzzle
// help text.
#include <memory>

#include "engine/animation/CQGAnimationEffect.h"
#include "engine/base/CQGString.h"
#include "engine/base/RandomNumbers.h"
#include "game/content/CAdventureNavigation.h"
#include "game/content/CAdventureObject.h"
#include "game/content/CGameAdventureAddon.h"
#include "game/content/CUserData.h"
#include "game/content/CXMLAdventure.h"
#include "game/content/ResourceIds.h"
#include "game/screens/adventure/CCharacterTextLayer.h"
#include "game/screens/adventure/CGameAdventureButtonLayer.h"
#include "game/screens/adventure/CGameAdventureLayer.h"
#include "game/screens/adventure/CGameAdventureUILayer.h"
#include "game/screens/adventure/CGameTopLayer.h"

namespace {

// The names of the hint kinds in the subtitle files, and the first voice-over of the hints.
constexpr const char* kHintKindNames[] = {"Hog", "Puzzle", "Zoom", "Pickup", "Use", "Inventory", "None"};
// Voices lie three to a kind, in the order of the kind values: the id is 1678 + 3 * kind + n, so a
// kind of value 2 with n = 1 plays 1685.
constexpr int kFirstHintVoice = 1678;
constexpr int kVoicesPerKind = 3;
// Where the help's fade-out starts in its keyframes.
constexpr int kPuzzleHelpFadeOutMs = 10000;
constexpr int kPuzzleHelpDelayMs = 1000;

} // namespace

// Returns true only when the caller is to take a hint coin: when the puzzle reports its hint as
// consumed, or when the scene marks the target as chargeable. The sources are tried in a fixed
// order: puzzle, then exits, then objects. Exit hints and the help text are free.
bool CGameAdventureLayer::RequestHint(bool skipShown)
{
    // While a subtitle is showing the request is dropped and costs nothing.
    if (m_topLayer)
        if (CQGLayer* text = m_topLayer->FindChild(SUBTITLE_LAYER); text && text->IsShown())
            return false;
    if (skipShown) {
        ShowPuzzleHelp(STR_PUZZLE_HELP, false);
        return false;
    }
    // A puzzle that answers ends the request here; one that declines lets the search go on in the
    // scene.
    if (GetPuzzle()) {
        bool consumed = false;
        if (GetPuzzle()->Hint(0, consumed))
            return consumed;
    }
    CUserData* user = GetUserData();
    if (!user || !m_scene)
        return false;
    // With no zoom view open, each of the two exits is pointed out once before any object. The
    // hidden-object exit goes first, and the puzzle exit gets its turn when the first is absent or
    // already hinted.
    if (m_openPopupId == -1) {
        CAdventureNavigation* exit = nullptr;
        if (!m_hogExitHinted && (exit = m_scene->FindHogNavigation())) {
            m_hogExitHinted = true;
            PlayHintVoice(HINT_HOG);
        } else if (!m_puzzleExitHinted && (exit = m_scene->FindPuzzleNavigation())) {
            m_puzzleExitHinted = true;
            PlayHintVoice(HINT_PUZZLE);
        }
        if (exit) {
            const QGPoint centre = RectCentre(exit->m_rect);
            if (m_buttonLayer)
                m_buttonLayer->FlyHintFromButton(-1, centre.x, centre.y);
            return false;
        }
    }

    const std::vector<int32_t> items = m_inventoryBar ? m_inventoryBar->ListItemIds() : std::vector<int32_t>{};
    bool chargeable = false;
    int32_t item = -1;
    HintKind kind = HINT_NONE;
    CAdventureObject* target = m_scene->FindHintTarget(*user, items, chargeable, item, kind);
    // With no object to point at, the exits are tried again with force, which overrides the
    // once-only flags. The "None" voice plays only if that finds nothing either.
    if (!target) {
        if (!HintExits(true))
            PlayHintVoice(HINT_NONE);
        return false;
    }
    const QGPoint centre = RectCentre(target->m_rect);
    if (m_buttonLayer) {
        // An item of -1 means the target needs nothing from the inventory, so the hint flies from
        // the button. Otherwise it starts at the item's slot, to show what to use on the target.
        if (item == -1 || !m_inventoryBar) {
            m_buttonLayer->FlyHintFromButton(target->m_id, centre.x, centre.y);
        } else {
            const QGPoint slot = m_inventoryBar->GetItemSlotPoint(item);
            m_buttonLayer->FlyHintFromSlot(target->m_id, centre.x, centre.y, slot.x, slot.y);
        }
    }
    PlayHintVoice(kind);
    return chargeable;
}

// Returns true when an exit was pointed out. Without force, an exit already hinted is passed over.
bool CGameAdventureLayer::HintExits(bool force)
{
    if (m_openPopupId != -1 || !m_scene)
        return false;
    CAdventureNavigation* hog = m_scene->FindHogNavigation();
    CAdventureNavigation* exit = nullptr;
    // With force a hidden-object exit wins whenever there is one, so the puzzle exit is reached
    // only if there is none.
    if ((m_hogExitHinted && !force) || !hog) {
        if (!m_puzzleExitHinted || force)
            exit = m_scene->FindPuzzleNavigation();
        if (!exit)
            return false;
        m_puzzleExitHinted = true;
        PlayHintVoice(HINT_PUZZLE);
    } else {
        exit = hog;
        m_hogExitHinted = true;
        PlayHintVoice(HINT_HOG);
    }
    const QGPoint centre = RectCentre(exit->m_rect);
    if (m_buttonLayer)
        m_buttonLayer->FlyHintFromButton(-1, centre.x, centre.y);
    return true;
}

void CGameAdventureLayer::PlayHintVoice(HintKind kind)
{
    // The kind also indexes kHintKindNames, so anything outside the range has to stop here.
    if (kind < HINT_HOG || kind > HINT_NONE)
        return;
    // The same n picks the recording and the subtitle file, which keeps words and sound together.
    // The files count from 1, so n = 1 loads the file ending in _2.
    const int n = RandomNumber() % kVoicesPerKind;
    PlayVoiceOver(kFirstHintVoice + kVoicesPerKind * kind + n, 0.0f, 0.0f);
    if (!m_topLayer)
        return;
    // A hint's subtitle takes the place of the one showing.
    if (CQGLayer* old = m_topLayer->FindChild(SUBTITLE_LAYER))
        m_topLayer->DeleteChildLater(old);
    CQGString path;
    path.Format("Data\\Adventures\\Subtitles\\Mother\\Hint_%s_%d.xml", kHintKindNames[kind], n + 1);
    auto subtitle = std::make_unique<CCharacterTextLayer>(path.c_str());
    subtitle->SetId(SUBTITLE_LAYER);
    m_topLayer->AddChild(std::move(subtitle), 0, 0);
}

// The text and its backdrop get the same delay so that they appear together; either may be
// missing. With late set, both wait 1000 ms.
void CGameAdventureLayer::ShowPuzzleHelp(int32_t textId, bool late)
{
    auto* help = dynamic_cast<CQGAnimationEffect*>(CQGLayer::FindFrameProcessor(ANI_PUZZLE_HELP));
    auto* backdrop = dynamic_cast<CQGAnimationEffect*>(CQGLayer::FindFrameProcessor(ANI_PUZZLE_BACKDROP));
    const int delay = late ? kPuzzleHelpDelayMs : 0;
    if (help) {
        const char* text = GetConstantString(textId);
        help->SetText(text ? text : "");
        help->SetStartDelay(delay);
        help->Start();
    }
    if (backdrop) {
        backdrop->SetStartDelay(delay);
        backdrop->Start();
    }
}

// Cuts the help short by jumping to its fade-out. It acts only at full alpha: during a fade, a
// jump to 10000 ms would make the text flash up or start fading again.
void CGameAdventureLayer::DismissPuzzleHelp()
{
    auto* help = dynamic_cast<CQGAnimationEffect*>(CQGLayer::FindFrameProcessor(ANI_PUZZLE_HELP));
    if (!help || !help->IsRunning())
        return;
    bool visible = false;
    int alpha = 0;
    help->GetEffectiveVisibility(visible, alpha);
    if (!visible || alpha != 255)
        return;
    // ShowPuzzleHelp may have left a delay of 1000 ms, which must not hold up the fade-out.
    help->SetStartDelay(0);
    help->StartAt(kPuzzleHelpFadeOutMs);
    if (auto* backdrop = dynamic_cast<CQGAnimationEffect*>(CQGLayer::FindFrameProcessor(ANI_PUZZLE_BACKDROP))) {
        backdrop->SetStartDelay(0);
        backdrop->StartAt(kPuzzleHelpFadeOutMs);
    }
}
