/*
 * Fills and animates the find list and the hint coin button. RedrawItemList looks up the text and
 * strike-line effects by id, keeps them in m_textEffects and m_lineEffects, and starts the
 * staggered appearance. UpdateItemList works on those kept pointers, so it does nothing before the
 * first redraw. Both read a slot through FormatEntry, which turns a chain of objects into texts
 * and counts. Keyframe events of the first and last text effects come back through OnNotify and
 * lead to PlayOpenSound and StartPlay.
 */
#include "game/screens/hidden_object/CGameUIBottomLayer.h"

#include "engine/animation/CQGAnimationEffect.h"
#include "engine/display/CQGDisplay.h"
#include "engine/display/CQGImageText.h"
#include "engine/layers/CQGButtonLayer.h"
#include "engine/layers/CQGHost.h"
#include "engine/runtime/CQGEngine.h"
#include "game/screens/shared/CCoinButton.h"
#include "game/content/CUserData.h"
#include "game/content/ResourceIds.h"
#include "game/screens/hidden_object/CGameSceneLayer.h"
#include "game/screens/shared/KeyframeTable.h"

namespace {

// Slot i uses kTextIds[i] for its name and kLineIds[i] for its strike line, so both tables must
// keep the same order. OnNotify also relies on TEXT_OBJECT1 being slot 0 and TEXT_OBJECT12 being
// the last slot.
constexpr int32_t kTextIds[kHogFindSlotCount] = {TEXT_OBJECT1, TEXT_OBJECT2,  TEXT_OBJECT3,  TEXT_OBJECT4,
                                                 TEXT_OBJECT5, TEXT_OBJECT6,  TEXT_OBJECT7,  TEXT_OBJECT8,
                                                 TEXT_OBJECT9, TEXT_OBJECT10, TEXT_OBJECT11, TEXT_OBJECT12};
constexpr int32_t kLineIds[kHogFindSlotCount] = {LINE_OBJECT1, LINE_OBJECT2,  LINE_OBJECT3,  LINE_OBJECT4,
                                                 LINE_OBJECT5, LINE_OBJECT6,  LINE_OBJECT7,  LINE_OBJECT8,
                                                 LINE_OBJECT9, LINE_OBJECT10, LINE_OBJECT11, LINE_OBJECT12};
// The report of a coin button whose recharge has finished.
constexpr int kCoinRecharged = 572;
// The list comes up entry by entry from half a second after the deal.
constexpr int kFirstEntryDelayMs = 500;
// Slot i starts after 500 + 100 * i ms: slot 0 at 500 ms, slot 11 at 1600 ms.
constexpr int kEntryStepMs = 100;
constexpr QGRect kPanelRect{131, 680, 893, 768};

// Fades in while growing past full size to 1.2 and settling back at 1.0. It serves open entries
// and also the strike lines of entries already found.
const CQGKeyframeTable kAppear = MakeKeyframeTable(
    {Keyframe(0, 1.0f, 0, true), Keyframe(300, 1.2f, 192, true), Keyframe(400, 1.0f, 255, true)});
// Moves as kAppear does but ends at alpha 128, the value kDim ends at, so an entry already found
// at a redraw looks the same as one dimmed during play.
const CQGKeyframeTable kAppearDimmed = MakeKeyframeTable(
    {Keyframe(0, 1.0f, 0, true), Keyframe(300, 1.2f, 64, true), Keyframe(400, 1.0f, 128, true)});
// Alpha stays at 255 throughout, so a changed count draws the eye by size alone and the entry
// still reads as open.
const CQGKeyframeTable kCountPulse = MakeKeyframeTable(
    {Keyframe(0, 1.0f, 255, true), Keyframe(300, 1.2f, 255, true), Keyframe(400, 1.0f, 255, true)});
const CQGKeyframeTable kDim = MakeKeyframeTable({Keyframe(0, 1.0f, 255, true), Keyframe(400, 1.0f, 128, true)});

// Overrides the horizontal scale alone, so the strike line stretches sideways and keeps its
// height.
CQGKeyframe LineKey(int duration, float scaleX, bool visible)
{
    CQGKeyframe key = Keyframe(duration, 1.0f, 255, visible);
    key.scaleX = scaleX;
    return key;
}
// The first key is not visible, which keeps a line hidden while it is rewound and waiting to be
// started.
const CQGKeyframeTable kLineGrow = MakeKeyframeTable({LineKey(0, 0.2f, false), LineKey(400, 1.0f, true)});

// Loads a table and rewinds to its beginning before any start. With start false the effect is left
// prepared, and a later Start plays it; UpdateItemList does this with the strike lines.
void Play(CQGAnimationEffect& effect, const CQGKeyframeTable& table, int delay, bool start)
{
    effect.SetKeyframes(table);
    effect.SetStartDelay(delay);
    effect.Rewind();
    if (start)
        effect.Start();
}

// For example, "Key" and 3 give "Key (3)".
CQGString WithCount(const CQGString& name, int count)
{
    CQGString text;
    text.Format("%s (%d)", name.c_str(), count);
    return text;
}

} // namespace

CGameUIBottomLayer::CGameUIBottomLayer(const char* layerFile, CGameSceneLayer* sceneLayer)
    : CQGLayer(layerFile), m_sceneLayer(sceneLayer)
{
}

CGameUIBottomLayer::~CGameUIBottomLayer() = default;

void CGameUIBottomLayer::OnActivate()
{
    if (!GetHost())
        return;
    RegisterForUpdates();
    GetHost()->AddMouseButtonLayer(this);
    GetHost()->AddMouseMoveLayer(this);
    GetHost()->AddHoverLayer(this);
}

// Replaces the standard button for BTN_HINT alone. The caller gets ownership, while m_coinButton
// keeps a plain pointer for the later counter updates.
std::unique_ptr<CQGButtonLayer> CGameUIBottomLayer::CreateButton(int widgetId, int imageId, int frameCount,
                                                                 int stripDirection)
{
    if (widgetId != BTN_HINT)
        return CQGLayer::CreateButton(widgetId, imageId, frameCount, stripDirection);
    auto coin = std::make_unique<CCoinButton>(imageId, frameCount, stripDirection, true);
    // The constructor is not given the widget id, and OnNotify recognises the button by it, so it
    // is set here.
    coin->SetId(widgetId);
    m_coinButton = coin.get();
    return coin;
}

void CGameUIBottomLayer::OnCreate()
{
    if (m_coinButton)
        m_coinButton->InitCounter(-1, -3);
    // The starting count is set without animation, since nothing has changed yet for the player.
    if (CUserData* user = GetUserData())
        ShowHintCoins(user->GetHintCoins(), false);
}

void CGameUIBottomLayer::ShowHintCoins(int32_t coins, bool animate)
{
    // The count is recorded even when the layer has no coin button.
    m_shownCoins = coins;
    if (m_coinButton)
        m_coinButton->SetCount(coins, animate);
}

void CGameUIBottomLayer::Draw() { SetOwnDrawnRect(kPanelRect); }

void CGameUIBottomLayer::StartPlay()
{
    if (m_sceneLayer)
        m_sceneLayer->OnSceneShown();
}

void CGameUIBottomLayer::PlayOpenSound() { PlaySoundEffect(OGG_STORY_OPEN_HOG_SCREEN); }

// Walks the chain of objects sharing a name; m_visible marks those still to find. With three "Key"
// objects and one found, count is 3, remaining 2, text "Key (2)" and fullText "Key (3)". A null
// object returns the defaults: zero counts and empty texts.
CHogListEntry CGameUIBottomLayer::FormatEntry(const CSceneObject* object)
{
    CHogListEntry entry;
    if (!object)
        return entry;
    entry.count = 1;
    entry.remaining = object->m_visible ? 1 : 0;
    entry.inPopup = object->IsInPopup();
    if (object->m_nextInstance) {
        // In a chain, a first object that is already found must not decide the popup font; the
        // loop sets the flag again if a remaining one lies in a popup. A single object keeps its
        // flag even after it is found.
        if (!object->m_visible && object->IsInPopup())
            entry.inPopup = false;
        for (const CSceneObject* next = object->m_nextInstance; next; next = next->m_nextInstance) {
            ++entry.count;
            if (next->m_visible) {
                ++entry.remaining;
                if (next->IsInPopup())
                    entry.inPopup = true;
            }
        }
        entry.fullText = WithCount(object->m_displayName, entry.count);
        // Once none remain, the whole count is shown again, so the struck-out entry reads "Key
        // (3)" and not "Key (0)".
        entry.text = entry.remaining > 0 ? WithCount(object->m_displayName, entry.remaining) : entry.fullText;
    } else {
        entry.text = entry.fullText = object->m_displayName;
    }
    return entry;
}

// If the host, the display or the font is missing, the text keeps the font it has.
void CGameUIBottomLayer::ChooseFont(CQGAnimationEffect& text, bool inPopup)
{
    CQGDisplay* display = GetHost() ? GetHost()->GetDisplay() : nullptr;
    CQGImageText* font = display ? display->GetFont(inPopup ? FONT_BLUE_BOTTOM : FONT_BEIGE_BOTTOM) : nullptr;
    if (font)
        text.SetFont(font);
}

void CGameUIBottomLayer::RedrawItemList(CHogFindSlots& slots)
{
    const CQGImageInfo line = GetImageInfo(IMG_FOUND_LINE);
    CQGDisplay* display = GetHost() ? GetHost()->GetDisplay() : nullptr;
    // Strike lines are sized with this one font, also for entries shown in the popup font.
    CQGImageText* measureFont = display ? display->GetFont(FONT_BEIGE_BOTTOM) : nullptr;
    for (int i = 0; i < kHogFindSlotCount; ++i) {
        m_textEffects[i] = dynamic_cast<CQGAnimationEffect*>(FindFrameProcessor(kTextIds[i]));
        m_lineEffects[i] = dynamic_cast<CQGAnimationEffect*>(FindFrameProcessor(kLineIds[i]));
        const int delay = kFirstEntryDelayMs + kEntryStepMs * i;
        const CHogListEntry e = FormatEntry(slots[i]);
        if (CQGAnimationEffect* text = m_textEffects[i]) {
            text->SetText(e.text.c_str());
            ChooseFont(*text, e.inPopup);
            if (e.remaining > 0)
                Play(*text, kAppear, delay, true);
            else
                Play(*text, kAppearDimmed, delay, true);
        }
        if (CQGAnimationEffect* strike = m_lineEffects[i]) {
            // Measures fullText because that is what the entry shows by the time it is struck out.
            const int tw = measureFont ? measureFont->MeasureWidth(e.fullText.c_str()) : 0;
            // Cuts the line image to the text width, keeping its right end. With an image 200 wide
            // and a text 120 wide, the part runs from x 80 to 200. A text at least as wide as the
            // image gets the whole image.
            if (tw < line.width) {
                const QGRect part{line.width - tw, 0, line.width, line.height};
                strike->SetImageId(IMG_FOUND_LINE, &part);
            } else {
                strike->SetImageId(IMG_FOUND_LINE, nullptr);
            }
            // An empty slot shows no line.
            if (e.remaining > 0 || !slots[i])
                Play(*strike, kLineGrow, 0, false);
            else
                Play(*strike, kAppear, delay, true);
        }
    }
    // Asked for at each redraw, so the opening sound can play again with a new list. The last
    // entry below asks only on the first redraw, so a later one does not start the play again.
    if (m_textEffects[0]) {
        m_textEffects[0]->SetNotifyTarget(true, false);
        m_textEffects[0]->SetKeyframeEvents(true);
    }
    if (m_firstRedraw && m_textEffects[kHogFindSlotCount - 1]) {
        m_textEffects[kHogFindSlotCount - 1]->SetNotifyTarget(true, false);
        m_textEffects[kHogFindSlotCount - 1]->SetKeyframeEvents(true);
    }
    m_firstRedraw = false;
}

void CGameUIBottomLayer::UpdateItemList(CHogFindSlots& slots)
{
    for (int i = 0; i < kHogFindSlotCount; ++i) {
        CQGAnimationEffect* text = m_textEffects[i];
        if (!text)
            continue;
        const CHogListEntry e = FormatEntry(slots[i]);
        ChooseFont(*text, e.inPopup);
        // Comparing with the text on screen lets this run after any find: entries whose count did
        // not change are neither rewritten nor pulsed.
        if (e.count > 1 && e.text != text->GetText()) {
            text->SetText(e.text.c_str());
            if (e.remaining > 0)
                Play(*text, kCountPulse, 0, true);
        }
        CQGAnimationEffect* strike = m_lineEffects[i];
        // A started line means the entry was struck out before, so the dimming is not played
        // twice. Empty slots also have remaining 0 and are kept out by the slot test.
        if (slots[i] && e.remaining == 0 && strike && !strike->IsStarted()) {
            Play(*text, kDim, 0, true);
            // RedrawItemList has already loaded and rewound the line, so clearing the delay and
            // starting it is enough.
            strike->SetStartDelay(0);
            strike->Start();
        }
    }
}

void CGameUIBottomLayer::OnNotify(int senderId, int event, intptr_t arg1, intptr_t arg2, intptr_t parameter)
{
    if (event == NOTIFY_KEYFRAME_REACHED && senderId == TEXT_OBJECT1 && arg1 == 1 && m_textEffects[0]) {
        // Switching the notifications off after the first hit keeps the sound from repeating while
        // the animation goes on.
        m_textEffects[0]->SetNotifyTarget(false, false);
        PlayOpenSound();
        return;
    }
    if (event == NOTIFY_KEYFRAME_REACHED && senderId == TEXT_OBJECT12 && arg2 == 1 &&
        m_textEffects[kHogFindSlotCount - 1]) {
        m_textEffects[kHogFindSlotCount - 1]->SetNotifyTarget(false, false);
        StartPlay();
        return;
    }
    // A finished recharge adds one coin to the profile; the displayed count is not changed here.
    if (senderId == BTN_HINT && event == 0 && arg1 == kCoinRecharged) {
        if (CUserData* user = GetUserData())
            user->SetHintCoins(user->GetHintCoins() + 1);
        return;
    }
    CQGLayer::OnNotify(senderId, event, arg1, arg2, parameter);
}
