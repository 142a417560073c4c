/*
 * Plays one journal element at a time through four states. An acquisition resets the layer with
 * Begin, picks or builds an animation effect and starts it; the effect's keyframe notifications
 * come back to OnNotify, which takes letters, postcards and brochures from arriving to waiting.
 * Close then plays the second sequence, and its last keyframe leads to Finish. A failed
 * acquisition also goes through Finish, so the screen gets its closed message either way. The
 * drawing methods at the end need only the layout values and font read in OnCreate, not an element
 * on show.
 */
#include "game/screens/map_journal/CJournalElementLayer.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/animation/CQGAnimationEffect.h"
#include "engine/display/CQGDisplay.h"
#include "engine/display/CQGImage.h"
#include "engine/display/CQGImageText.h"
#include "engine/layers/CQGCursorKind.h"
#include "engine/layers/CQGHost.h"
#include "engine/layers/CQGLayerTextTarget.h"
#include "engine/layers/CQGScreen.h"
#include "engine/runtime/CQGEngine.h"
#include "game/content/CUserData.h"
#include "game/content/CXMLJournalData.h"
#include "game/content/GameContent.h"
#include "game/content/GameMessage.h"
#include "game/content/ResourceIds.h"
#include "game/content/SceneCodes.h"
#include "game/screens/shared/KeyframeTable.h"

namespace {

// The journal button lights up this long when an element leaves.
constexpr int kHighlightMs = 750;
// Wrapped entry texts: pixels from one line to the next.
constexpr int kLineSpacing = 21;
// A clue or painting tells the screen at this keyframe that it is on its way into the journal.
constexpr int kGenericLeavingKeyframe = 3;
// The pictures of one kind (backgrounds, stamps) are three consecutive ids.
constexpr int32_t kPictureVariants = 3;

// An index of 2 gives first + 2, while 3 or -1 gives first.
int32_t Variant(int32_t first, int32_t index)
{
    // Content counts from 1; a number past the pictures there are takes the first, rather than
    // whatever picture follows in the id table.
    return first + (index >= 0 && index < kPictureVariants ? index : 0);
}

} // namespace

CJournalElementLayer::CJournalElementLayer(const char* layerFile) : CQGLayer(layerFile) {}

CJournalElementLayer::~CJournalElementLayer() = default;

void CJournalElementLayer::OnCreate()
{
    // Offsets and text rectangles are relative to an entry's top left corner; the drawing methods
    // add the entry's position to them.
    m_stampOffset = GetConstantPoint(POINT_JOURNAL_STAMP_OFFSET);
    m_photoOffset = GetConstantPoint(POINT_JOURNAL_BROCHURE_PHOTO_OFFSET);
    m_brochureTextRect = GetConstantRect(RECT_JOURNAL_BROCHURE_TEXT);
    m_postcardTextRect = GetConstantRect(RECT_JOURNAL_POSTCARD_TEXT);
    m_journalData = GetGameContent<CXMLJournalData>(kJournalDataPath);
    // Without a host or a display the font stays null, and DrawWrappedText then leaves the text
    // out.
    m_font = GetHost() && GetHost()->GetDisplay() ? GetHost()->GetDisplay()->GetFont(FONT_JOURNAL_WRITING) : nullptr;
    m_closeButton = FindChild(BTN_CLOSE);
    // The button is shown only while an element waits to be closed.
    if (m_closeButton)
        m_closeButton->SetVisible(false);
    m_state = STATE_IDLE;
    m_effect = nullptr;
}

void CJournalElementLayer::OnActivate()
{
    if (!GetHost())
        return;
    GetHost()->AddMouseButtonLayer(this);
    if (GetScreen())
        GetScreen()->RegisterCommandLayer(this);
    GetHost()->AddMouseMoveLayer(this);
}

void CJournalElementLayer::OnDestroy()
{
    // The layer file's letter effect must not be left pointing at a close sequence.
    ReleaseEffect();
}

void CJournalElementLayer::Draw()
{
    // The element is its effect's picture; the layer itself covers the screen, so that every
    // click and move while it shows is its own.
    SetOwnDrawnRect(UnionRect(GetOwnDrawnRect(), QGRect{0, 0, 1024, 768}));
}

bool CJournalElementLayer::OnLButtonDown(unsigned, int, int)
{
    // A click while the element is arriving or leaving is swallowed without effect, so neither
    // animation is cut short and Close starts the close sequence only once.
    if (m_state == STATE_WAITING)
        Close();
    return true;
}

bool CJournalElementLayer::OnCommand(int commandId)
{
    if (commandId != BTN_CLOSE)
        return false;
    // The button takes the same way out as a click anywhere, under the same state check.
    if (m_state == STATE_WAITING)
        Close();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Acquisitions

void CJournalElementLayer::Begin()
{
    // Whatever was still showing makes way for the new element.
    ReleaseEffect();
    // The replaced element may have been waiting with its button shown. It goes through
    // ReleaseEffect and not Finish, so the screen gets no closed message for it.
    ShowCloseButton(false);
    if (CUserData* user = GetUserData()) {
        const int scene = GetSceneIndex(user->GetCurrentScene().c_str());
        // Stored as the scene index plus one, so scene 36 becomes 37 and 0 means no scene;
        // CJournalLayer::FindOpeningPosition takes the one off again to open the journal at this
        // scene's page.
        user->SetState(ID_LAST_JOURNAL_SCENE, scene + 1);
    }
    SetVisible(true);
    UseArrowCursor();
    m_state = STATE_ARRIVING;
}

void CJournalElementLayer::AcquireLetter(const char* value)
{
    Begin();
    // Only the exact text "1" matches; null, an empty text or "10" selects the second letter.
    const bool opening = value && value[0] == '1' && value[1] == '\0';
    MoveCloseButton(opening ? POINT_BTN_CLOSE_LETTER1 : POINT_BTN_CLOSE_LETTER2);
    // Set before the effect is looked up, so that Finish reports the right letter even when the
    // layer has no such effect.
    m_reportedId = opening ? ANI_OPENING_LETTER_ACQUIRE : ANI_JULIA_LETTER_ACQUIRE;
    auto* letter = dynamic_cast<CQGAnimationEffect*>(FindFrameProcessor(m_reportedId));
    if (!letter) {
        Finish();
        return;
    }
    m_effect = letter;
    m_effectIsCopy = false;
    // A letter plays the layer's own effect, not a copy. OnNotify will replace its keyframes with
    // the close sequence, so they are kept here for ReleaseEffect to put back.
    m_letterKeyframes = letter->GetKeyframes();
    m_letterKeyframesSaved = true;
    StartEffect(opening ? AS_OPENING_LETTER_CLOSE : AS_JULIA_LETTER_CLOSE);
}

void CJournalElementLayer::AcquirePostcard(int32_t postcardId, float scale, int x, int y)
{
    Begin();
    m_reportedId = postcardId;
    MoveCloseButton(POINT_BTN_CLOSE_POSTCARD);
    const CPostcardData* postcard = m_journalData ? m_journalData->GetPostcard(postcardId) : nullptr;
    std::unique_ptr<CQGImage> image =
        postcard ? CreateImageCopyById(Variant(IMG_JOURNAL_POSTCARD1_NO_CORNERS, postcard->background)) : nullptr;
    if (!image) {
        Finish();
        return;
    }
    // The copied background provides the image to draw on; the postcard is composed from its
    // origin, so the finished image can fly as one piece.
    DrawPostcard(image.get(), *postcard, 0, 0, false);
    StartComposed(ANI_POSTCARD_ACQUIRE, std::move(image), scale, AS_POSTCARD_CLOSE, x, y);
    // StartComposed calls Finish itself when the template is missing, which leaves the state idle;
    // the cursor is then not locked again for an element that is already gone.
    if (m_state != STATE_IDLE)
        UseArrowCursor();
}

void CJournalElementLayer::AcquireBrochure(int32_t brochureId, float scale, int x, int y)
{
    Begin();
    m_reportedId = brochureId;
    MoveCloseButton(POINT_BTN_CLOSE_BROCHURE);
    const CBrochureData* brochure = m_journalData ? m_journalData->GetBrochure(brochureId) : nullptr;
    std::unique_ptr<CQGImage> image =
        brochure ? CreateImageCopyById(Variant(IMG_JOURNAL_BROCHURE1, brochure->background)) : nullptr;
    // Without the journal data, the brochure's entry or its picture the element ends at once, and
    // the screen still hears its id.
    if (!image) {
        Finish();
        return;
    }
    DrawBrochure(image.get(), *brochure, 0, 0);
    StartComposed(ANI_BROCHURE_ACQUIRE, std::move(image), scale, AS_BROCHURE_CLOSE, x, y);
}

void CJournalElementLayer::AcquireJournalItem(int32_t pictureId, float scale, int x, int y)
{
    Begin();
    m_reportedId = pictureId;
    CQGAnimationEffect* effect = CopyTemplate(ANI_JOURNAL_GENERIC_ACQUIRE, scale, x, y);
    if (!effect) {
        Finish();
        return;
    }
    effect->SetImageId(pictureId, nullptr);
    // A clue or painting has no close sequence: it plays through in one go, and OnNotify does not
    // look at the parameter for it.
    StartEffect(0);
}

void CJournalElementLayer::StartComposed(int templateId, std::unique_ptr<CQGImage> image, float scale,
                                         int32_t closeSequence, int x, int y)
{
    CQGAnimationEffect* effect = CopyTemplate(templateId, scale, x, y);
    if (!effect) {
        Finish();
        return;
    }
    // The image is released only after the template check, so on the early return above the
    // unique_ptr still frees it.
    effect->SetImagePointer(image.release(), true);
    StartEffect(closeSequence);
}

CQGAnimationEffect* CJournalElementLayer::CopyTemplate(int templateId, float scale, int x, int y)
{
    auto* source = dynamic_cast<CQGAnimationEffect*>(FindFrameProcessor(templateId));
    // Keyframe 1 is rewritten below, so a template with fewer than two keyframes cannot be used.
    if (!source || source->GetKeyframeCount() < 2)
        return nullptr;
    // Copied by value: the template's own table must keep its position and scale for the next
    // element.
    std::vector<CQGKeyframe> keys(*source->GetKeyframes());
    keys[1].x = x;
    keys[1].y = y;
    // The given scale multiplies the template's, so 0.5 on a keyframe scaled 0.8 gives 0.4.
    keys[1].scaleX *= scale;
    keys[1].scaleY *= scale;
    auto copy = std::make_unique<CQGAnimationEffect>(*source);
    copy->SetKeyframes(std::move(keys));
    // The copy must outlive its last keyframe, because m_effect still points to it and the close
    // sequence is played on the same object. ReleaseEffect removes it.
    copy->SetDeleteWhenDone(false);
    CQGAnimationEffect* effect = AddFrameProcessor(std::move(copy), true);
    effect->ShowFirstPose();
    m_effect = effect;
    m_effectIsCopy = true;
    return effect;
}

void CJournalElementLayer::StartEffect(intptr_t parameter)
{
    // The close sequence's id travels as the notification parameter and comes back to OnNotify
    // when the arrival ends. Target and keyframe events are set before Start, so that no keyframe
    // passes unreported.
    m_effect->SetNotifyTarget(true, false, parameter);
    m_effect->SetKeyframeEvents(true);
    m_effect->SetHidden(false);
    m_effect->Start();
    PlaySoundEffect(IDR_OGG_JOURNAL_ITEM_START);
}

// ---------------------------------------------------------------------------------------------
// The element's life

void CJournalElementLayer::OnNotify(int senderId, int event, intptr_t arg1, intptr_t arg2, intptr_t parameter)
{
    // Keyframes that come in once the element has been let go are dropped here, so the cases below
    // can use m_effect unchecked.
    if (event != NOTIFY_KEYFRAME_REACHED || !m_effect || m_state == STATE_IDLE)
        return;
    const bool last = arg2 != 0;
    switch (senderId) {
    case ANI_OPENING_LETTER_ACQUIRE:
    case ANI_JULIA_LETTER_ACQUIRE:
    case ANI_BROCHURE_ACQUIRE:
    case ANI_POSTCARD_ACQUIRE: {
        // The last keyframe ends either the arrival or the close sequence; the state tells which
        // of the two it was.
        if (!last)
            return;
        // The end of the close sequence ends the element even when the content left it visible,
        // so that the scene never stays behind a layer that takes every click.
        if (!m_effect->IsVisibleNow() || m_state == STATE_CLOSING) {
            Finish();
            return;
        }
        if (m_state != STATE_ARRIVING)
            return;
        // The parameter is the sequence id given to StartEffect.
        CQGKeyframeTable close = GetAnimationSequence(static_cast<int>(parameter));
        if (!close || close->empty()) {
            // Without a way out the element would wait for ever: it goes at once.
            Finish();
            return;
        }
        m_state = STATE_WAITING;
        ShowCloseButton(true);
        // Even a close of one held pose reports its end, or the element would wait for ever.
        m_effect->SetPlayedKeyframes(std::move(close));
        // Rewound and standing on the first pose until the close starts it.
        m_effect->StopAndRewind();
        g_needsRedraw = true;
        return;
    }
    case ANI_JOURNAL_GENERIC_ACQUIRE:
        // Keyframe 3 must not be the template's last one: this test comes first, and the last
        // keyframe has to reach Finish.
        if (arg1 == kGenericLeavingKeyframe) {
            NotifyScreen(MSG_JOURNAL_HIGHLIGHT, kHighlightMs);
            PlaySoundEffect(IDR_OGG_JOURNAL_ITEM_FINISH);
        } else if (last) {
            Finish();
        }
        return;
    default:
        return;
    }
}

void CJournalElementLayer::Close()
{
    if (!m_effect)
        return;
    // Plays the close sequence that OnNotify has already put into the effect and rewound. The
    // closing state set below makes its last keyframe end the element.
    m_effect->Start();
    ShowCloseButton(false);
    m_state = STATE_CLOSING;
    NotifyScreen(MSG_JOURNAL_HIGHLIGHT, kHighlightMs);
    PlaySoundEffect(IDR_OGG_JOURNAL_ITEM_FINISH);
}

void CJournalElementLayer::Finish()
{
    ReleaseEffect();
    ShowCloseButton(false);
    m_state = STATE_IDLE;
    SetVisible(false);
    g_needsRedraw = true;
    // Sent last, when the effect is released and the layer is idle and hidden, so that an
    // acquisition started from this message is not undone by the lines above.
    NotifyScreen(MSG_JOURNAL_ITEM_CLOSED, m_reportedId);
}

void CJournalElementLayer::ReleaseEffect()
{
    // The member is cleared before the effect is stopped, so that a notification raised by Stop
    // finds no effect and OnNotify ignores it.
    CQGAnimationEffect* effect = m_effect;
    m_effect = nullptr;
    if (effect) {
        effect->Stop();
        if (m_effectIsCopy) {
            // Finished processors leave the layer at its next step, also from inside their own.
            effect->SetHidden(true);
            effect->MarkFinished();
        }
    }
    if (m_letterKeyframesSaved && effect && !m_effectIsCopy) {
        effect->SetKeyframes(m_letterKeyframes);
    }
    // With the pointer and both flags reset a second call does nothing, as when Begin follows a
    // Finish.
    m_letterKeyframesSaved = false;
    m_effectIsCopy = false;
}

// ---------------------------------------------------------------------------------------------
// Helpers

void CJournalElementLayer::MoveCloseButton(int32_t pointId)
{
    // Each acquisition that waits for a click places the button before it is shown, since letters,
    // postcards and brochures have different points for it.
    if (!m_closeButton)
        return;
    const QGPoint at = GetConstantPoint(pointId);
    m_closeButton->MoveTo(at.x, at.y);
}

void CJournalElementLayer::ShowCloseButton(bool shown)
{
    if (m_closeButton)
        m_closeButton->SetVisible(shown);
}

void CJournalElementLayer::UseArrowCursor()
{
    SetCursorKind(CURSOR_ARROW);
    if (GetHost()) {
        GetHost()->SetCursor(CURSOR_ARROW);
        GetHost()->SetCursorLock(true);
    }
}

void CJournalElementLayer::NotifyScreen(int message, intptr_t value)
{
    // The message number goes in the first argument, where effects put their sender id, and the
    // value in the fourth.
    if (GetScreen())
        GetScreen()->OnNotify(message, 0, 0, value, 0);
}

// ---------------------------------------------------------------------------------------------
// Drawing entries into images

void CJournalElementLayer::DrawPostcard(CQGImage* target, const CPostcardData& postcard, int x, int y,
                                        bool pageStyle)
{
    if (!target)
        return;
    // Drawn from back to front: background, stamp, then text. The page style selects the version
    // with corners for both pictures, so background and stamp match.
    DrawImageByIdIntoImage(
        Variant(pageStyle ? IMG_JOURNAL_POSTCARD1 : IMG_JOURNAL_POSTCARD1_NO_CORNERS, postcard.background), target, x,
        y, nullptr, 255);
    DrawImageByIdIntoImage(Variant(pageStyle ? IMG_JOURNAL_STAMP1 : IMG_JOURNAL_STAMP1_NO_CORNER, postcard.stamp),
                           target, x + m_stampOffset.x, y + m_stampOffset.y, nullptr, 255);
    DrawWrappedText(target, postcard.text.c_str(), OffsetRect(m_postcardTextRect, QGPoint{x, y}));
}

void CJournalElementLayer::DrawBrochure(CQGImage* target, const CBrochureData& brochure, int x, int y)
{
    if (!target)
        return;
    DrawImageByIdIntoImage(Variant(IMG_JOURNAL_BROCHURE1, brochure.background), target, x, y, nullptr, 255);
    // An image id of -1 marks a brochure without a photo.
    if (brochure.imageId != -1)
        DrawImageByIdIntoImage(brochure.imageId, target, x + m_photoOffset.x, y + m_photoOffset.y, nullptr, 255);
    DrawWrappedText(target, brochure.text.c_str(), OffsetRect(m_brochureTextRect, QGPoint{x, y}));
}

void CJournalElementLayer::DrawWrappedText(CQGImage* target, const char* text, const QGRect& box)
{
    if (!m_font || !text || !*text)
        return;
    // The font draws into the target for as long as this object lives, so it must stay in scope
    // until the text is drawn.
    const CQGImageText::TargetScope into(*m_font, target);
    CQGLayerTextTarget layer(this);
    // The box's edges become a width and a height: a box from 40 to 340 wraps its lines at 300
    // pixels.
    m_font->DrawWrappedAt(&layer, box.left, box.top, text, kLineSpacing, box.right - box.left, box.bottom - box.top,
                          false);
}
