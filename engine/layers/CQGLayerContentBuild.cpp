// Turning a layer content into the frame processors and child widgets of one layer, and
// drawing its static items.
#include <cmath>
#include <cstdlib>

#include "engine/animation/CQGAnimation.h"
#include "engine/animation/CQGAnimationCover.h"
#include "engine/animation/CQGAnimationEffect.h"
#include "engine/animation/CQGAnimationEffectFlicker.h"
#include "engine/animation/CQGAnimationFile.h"
#include "engine/animation/CQGMoviePlayer.h"
#include "engine/animation/CQGParticleEngine.h"
#include "engine/animation/ParticleFromItem.h"
#include "engine/base/CQGResourceManager.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/display/CQGImageText.h"
#include "engine/layers/CQGButtonLayer.h"
#include "engine/layers/CQGCheckBoxLayer.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGLayerContent.h"
#include "engine/layers/CQGLayerTextTarget.h"
#include "engine/layers/CQGListBoxLayer.h"
#include "engine/layers/CQGRadioButtonLayer.h"
#include "engine/layers/CQGScrollBarLayer.h"
#include "engine/layers/CQGSliderLayer.h"
#include "engine/layers/CQGTextEntryLayer.h"
#include "engine/layers/CQGHost.h"

namespace {

// A clip the file gave in full; a side left out keeps its "no clip" value.
bool IsCompleteRect(const QGRect& r)
{
    // A side counts as given only when it differs from the same side of kNoClipRect, and one
    // missing side discards the whole clip. A record with left, top and right but no bottom is
    // therefore built unclipped.
    return r.left != kNoClipRect.left && r.top != kNoClipRect.top && r.right != kNoClipRect.right &&
           r.bottom != kNoClipRect.bottom;
}

// Takes the base record, so effects, animation files and movies can all pass theirs. The "once"
// flags travel with their sound and are not interpreted here.
void SetStartSounds(CQGFrameProcessor* processor, const CQGLayerItemFrameProcessor* record)
{
    processor->SetStartSound(record->startSound, record->startSoundOnce);
    processor->SetStartVoice(record->startVoiceOver, record->startVoiceOverOnce);
}

// Content says -1 for a random start direction; the sprite draws its side itself.
int SpriteDirection(int direction)
{
    return direction == ANIMATION_MOVE_RANDOM ? ANIMATION_MOVE_RANDOM_FORWARD : direction;
}

// Decides which class BuildEffect creates. Both interval ends must be given, with -1 standing for
// a missing one, and at least one of the three flickers must have something to do.
bool WantsFlicker(const CQGLayerItemAnimationEffect* r)
{
    if (r->intervalStart == -1 || r->intervalEnd == -1)
        return false;
    // Compares the outermost ends of each range: alphaLowerStart 100 with alphaUpperEnd 255
    // flickers, while 255 with 255 does not. BuildEffect repeats these tests to choose which
    // flickers to switch on, so the two places must stay in step.
    return r->alphaUpperEnd != r->alphaLowerStart || r->rotateUpperEnd - r->rotateLowerStart != 0 || r->toggleVisible;
}

// Uses the width and height PrepareItems stored, which are those of the whole picture rather than
// of one state. The result means nothing until that has run.
QGRect ButtonRect(const CQGLayerItemButton* b) { return QGRect{b->x, b->y, b->x + b->width, b->y + b->height}; }

} // namespace

// ---------------------------------------------------------------------------------------------
// The build

void CQGLayerContent::BuildLayer(CQGLayer* layer)
{
    if (layer == nullptr)
        return;
    // Has to come first: BuildButton's overlap test reads the sizes of all button records,
    // including those further down the list that have not been built yet.
    PrepareItems(layer);
    // Radio groups are not emptied here: a second layer built from this content would take the
    // first layer's buttons off their groups. Buttons leave their group when they are deleted.
    for (CQGLayerItemPos* item = m_items; item; item = item->next) {
        // The type tag alone justifies each static_cast below, so a tag must match the class its
        // record was created with. Types without a case are passed over.
        switch (item->type) {
        case LAYER_ITEM_ANIMATION:
            BuildSpriteAnimation(layer, static_cast<CQGLayerItemAnimation*>(item));
            break;
        case LAYER_ITEM_ANIMATION_EFFECT:
            BuildEffect(layer, static_cast<CQGLayerItemAnimationEffect*>(item));
            break;
        case LAYER_ITEM_ANIMATION_FILE:
            BuildAnimationFile(layer, static_cast<CQGLayerItemAnimationFile*>(item));
            break;
        case LAYER_ITEM_COVER:
            layer->AddFrameProcessor(std::make_unique<CQGAnimationCover>(item->id, item->x, item->y), true);
            break;
        case LAYER_ITEM_MOVIE:
            BuildMovie(layer, static_cast<CQGLayerItemMovie*>(item));
            break;
        case LAYER_ITEM_BUTTON:
            BuildButton(layer, static_cast<CQGLayerItemButton*>(item));
            break;
        case LAYER_ITEM_CHECKBOX:
            BuildCheckBox(layer, static_cast<CQGLayerItemCheckbox*>(item));
            break;
        case LAYER_ITEM_RADIO_BUTTON:
            BuildRadioButton(layer, static_cast<CQGLayerItemRadioButton*>(item));
            break;
        case LAYER_ITEM_SLIDER: {
            auto* r = static_cast<CQGLayerItemSlider*>(item);
            // The widget is later looked up by widgetId; the record's own id goes to the
            // constructor instead.
            auto* slider = layer->AddChild(std::make_unique<CQGSliderLayer>(r->id, r->width, r->imageDirection), r->x, r->y);
            slider->SetId(r->widgetId);
            break;
        }
        case LAYER_ITEM_LIST_BOX:
            BuildListBox(layer, static_cast<CQGLayerItemListBox*>(item));
            break;
        case LAYER_ITEM_TEXT_ENTRY:
            BuildTextEntry(layer, static_cast<CQGLayerItemTextEntry*>(item));
            break;
        case LAYER_ITEM_PARTICLE_ENGINE:
            BuildParticleEngine(layer, static_cast<CQGLayerItemParticleEngine*>(item));
            break;
        case LAYER_ITEM_SCROLL_BAR:
            BuildScrollBar(layer, static_cast<CQGLayerItemScrollBar*>(item));
            break;
        default:
            break;
        }
    }
    // Effects are started only now, when every particle engine they may steer exists.
    for (CQGLayerItemPos* item = m_items; item; item = item->next)
        if (item->type == LAYER_ITEM_ANIMATION_EFFECT)
            FinishEffect(layer, static_cast<CQGLayerItemAnimationEffect*>(item));
}


// Groups belong to the content and not to a layer, so this resets them for every layer built from
// it. DrawItems and DrawItem read the group state on each call, so the next drawing shows the
// restored values.
void CQGLayerContent::ResetItemStates()
{
    for (CQGLayerItemGroup* group = m_groups; group; group = group->next)
        group->RestoreInitialState();
}

// ---------------------------------------------------------------------------------------------
// Frame processors

CQGAnimation* CQGLayerContent::BuildSpriteAnimation(CQGLayer* layer, CQGLayerItemAnimation* r)
{
    // The layer takes ownership, and the returned pointer is used to configure the sprite in
    // place.
    auto* a = layer->AddFrameProcessor(std::make_unique<CQGAnimation>(), true);
    a->SetStrip(r->tileCount, r->tileColumns, r->imageId, r->x, r->y);
    a->SetId(r->id);
    a->SetRandomRanges(r->randomStartDelay, r->randomEndDelay, r->randomStartLoops, r->randomEndLoops);
    // Hands over the address of the record's rectangle instead of a temporary, which is one reason
    // the content has to outlive the layer.
    if (IsCompleteRect(r->clipRect))
        a->SetClipRect(&r->clipRect);
    // One nonzero step is enough to make the sprite move. With both at 0 the move rectangle, limit
    // actions, directions and limit delays of the record are not passed on at all.
    if (r->xPerFrame != 0 || r->yPerFrame != 0) {
        a->SetMotion(r->xPerFrame, r->yPerFrame, r->moveRect, r->xLimitAction, r->yLimitAction,
                     SpriteDirection(r->xMoveDirection), SpriteDirection(r->yMoveDirection));
        a->RandomizeDirections();
        a->SetLimitDelays(r->xLimitStartDelay, r->xLimitEndDelay, r->yLimitStartDelay, r->yLimitEndDelay,
                          r->limitDelayBoth);
    }
    // Each mode reads its own subset of the record: midDelay matters only to ping-pong, the centre
    // tile and offsets only to oscillation, and backward only to the loop, where it is passed
    // negated. Any other mode sets up no playback.
    switch (r->mode) {
    case ANIMATION_MODE_LOOP:
        a->SetupLoop(r->frameTime, r->startTile, r->loops, r->delay, r->repeat, !r->backward);
        break;
    case ANIMATION_MODE_PING_PONG:
        a->SetupPingPong(r->frameTime, r->startTile, r->loops, r->delay, r->midDelay, r->repeat);
        break;
    case ANIMATION_MODE_OSCILLATE:
        a->SetupOscillate(r->frameTime, r->centreTile, r->leftStartOffset, r->rightStartOffset,
                          r->oscillateChangeDelay, r->loops, r->delay, r->repeat);
        break;
    default:
        break;
    }
    if (r->movePopup)
        a->SetPopup(r->moveStepTime);
    a->SetShownWhen(r->showDelayed, r->showStopped, r->showFinished);
    // The separate "given" flag tells an explicit false from a missing attribute; when missing,
    // the sprite keeps the setting it already has.
    if (r->endOnLastFrameGiven)
        a->SetEndOnLastFrame(r->endOnLastFrame);
    // Comes after the mode setup, so a record marked as not running ends up stopped whatever the
    // setup calls did.
    if (!r->running)
        a->Stop();
    return a;
}

// First of two steps: creates and configures the effect but does not start it. FinishEffect
// completes it once the whole list has been built.
void CQGLayerContent::BuildEffect(CQGLayer* layer, CQGLayerItemAnimationEffect* r)
{
    const bool flicker = WantsFlicker(r);
    std::unique_ptr<CQGAnimationEffect> owned =
        flicker ? std::make_unique<CQGAnimationEffectFlicker>() : std::make_unique<CQGAnimationEffect>(false);
    // The raw pointer is taken now because the move into the layer below empties the unique_ptr.
    CQGAnimationEffect* e = owned.get();
    // Remembered in the record for nested effects, which look up their master here, and for
    // FinishEffect. Building the content into another layer overwrites it, so it refers to the
    // latest build only.
    r->effect = e;
    // Relies on the parent's record standing earlier in the list: its effect pointer then already
    // belongs to this build. A parent without an effect leaves this one unchained.
    if (r->parent && r->parent->type == LAYER_ITEM_ANIMATION_EFFECT) {
        CQGAnimationEffect* master = static_cast<CQGLayerItemAnimationEffect*>(r->parent)->effect;
        if (master)
            e->SetChainMaster(master);
    }
    layer->AddFrameProcessor(std::move(owned), true);
    e->SetOffset(r->x, r->y);
    e->SetId(r->id);
    // Alignment 9 takes the pivot from the record's own coordinates; other values are passed on as
    // they are, and pivotX and pivotY are then unused.
    if (r->alignment == 9)
        e->SetPivot(r->pivotX, r->pivotY);
    else
        e->SetAlignment(r->alignment);
    e->SetPivotAtPosition(r->alignLocked);
    e->SetStartDelay(r->startDelay);
    e->SetLoop(r->loop);

    switch (r->contentKind) {
    case EFFECT_CONTENT_IMAGE:
        // A tileCount of 0 or less means a plain picture, not a strip of one tile.
        if (r->tileCount >= 1) {
            e->SetImageStrip(r->tileCount, r->tileColumns, r->imageId);
        } else {
            e->SetImageId(r->imageId, nullptr);
        }
        break;
    case EFFECT_CONTENT_TEXT:
        e->SetTextContent(r->font, r->lineHeight);
        // Only the height is known from the font, one line of it; without a font it is 0.
        e->SetContentSize(0, r->font ? r->font->lineHeight : 0);
        if (r->glowSize > 0)
            e->SetTextGlow(r->glowColour, r->glowSize, r->glowWeight);
        e->SetText(r->text.c_str());
        break;
    case EFFECT_CONTENT_NUMBER:
        e->SetNumberContent(r->font, r->number);
        break;
    default:
        break;
    }

    // The same flag chose the class above, which is what makes the cast valid. Several flickers
    // may be active together and then share one interval. A flickering effect does not use the
    // record's keyframes, since they are handled only in the else branch.
    if (flicker) {
        auto* f = static_cast<CQGAnimationEffectFlicker*>(e);
        if (r->alphaUpperEnd != r->alphaLowerStart)
            f->SetAlphaFlicker(r->alphaLowerStart, r->alphaLowerEnd, r->alphaUpperStart, r->alphaUpperEnd,
                               r->intervalStart, r->intervalEnd);
        if (r->rotateUpperEnd - r->rotateLowerStart != 0)
            f->SetRotateFlicker(r->intervalStart, r->intervalEnd, r->rotateLowerStart, r->rotateLowerEnd,
                                r->rotateUpperStart, r->rotateUpperEnd, r->easeIn, r->easeOut);
        if (r->toggleVisible)
            f->SetToggleVisible(r->intervalStart, r->intervalEnd);
    } else if (r->keyframes && !r->keyframes->empty()) {
        // Every effect built from the sequence constant shares its table.
        e->SetKeyframes(r->keyframes);
        // Needs the table set just before, and is reached only when that table has at least one
        // keyframe.
        e->ShowFirstPose();
    }
    SetStartSounds(e, r);
}

// Second step for an effect, run after the whole list is built so that the engine it names may
// stand anywhere in the document.
void CQGLayerContent::FinishEffect(CQGLayer* layer, CQGLayerItemAnimationEffect* r)
{
    // The record's own effect: a sprite or another processor with the same id is not it.
    CQGAnimationEffect* e = r->effect;
    // Skips a record that has no effect, or whose effect sits in a layer other than the one being
    // built.
    if (e == nullptr || e->GetLayer() != layer)
        return;
    if (!r->particleEngineName.IsEmpty()) {
        const int32_t engineId = GetResourceId(r->particleEngineName.c_str());
        // Searches this layer's processors and stops at the first match. Ids are shared between
        // kinds, so the particle bit is tested too; it is also what permits the cast.
        for (auto* node = layer->GetFrameProcessors().GetHead(); node; node = node->next) {
            CQGFrameProcessor* p = node->item;
            if (p->GetId() == engineId && (p->GetType() & FRAME_PROCESSOR_PARTICLES) != 0) {
                auto* engine = static_cast<CQGParticleEngine*>(p);
                // Passes the address so that the effect can move the engine, together with the
                // engine's present position as a value. The address points into the engine object.
                e->Follow(&engine->m_position, engine->m_position);
                break;
            }
        }
    }
    if (IsCompleteRect(r->clipRect))
        e->SetClipRect(&r->clipRect);
    // An effect with a chain master is not started here, even if its record says running.
    if (r->running && e->GetChainMaster() == nullptr)
        e->Start();
}

// Adds the processor to the layer even when there is no manager, the source is empty or the file
// cannot be read; it then simply has no file data.
void CQGLayerContent::BuildAnimationFile(CQGLayer* layer, CQGLayerItemAnimationFile* r)
{
    auto owned = std::make_unique<CQGAnimationFile>();
    CQGAnimationFile* f = owned.get();
    // Prefers the manager of the layer's host, and falls back to the engine-wide one when there is
    // no host or the host has none. The result may still be null, hence the test below.
    CQGResourceManager* manager = layer->GetHost() && layer->GetHost()->GetResourceManager()
                                      ? layer->GetHost()->GetResourceManager()
                                      : CQGResourceManager::GetEngineManager();
    if (manager && !r->source.IsEmpty()) {
        uint32_t size = 0;
        if (uint8_t* bytes = manager->ReadFile(r->source.c_str(), &size)) {
            f->Read(bytes, size);
            // ReadFile leaves the buffer to the caller, and it must go back through FreeBuffer
            // rather than delete or free.
            CQGResourceManager::FreeBuffer(bytes);
        }
    }
    layer->AddFrameProcessor(std::move(owned), true);
    f->m_x = r->x;
    f->m_y = r->y;
    f->m_showDelayed = r->showDelayed;
    f->m_showStopped = r->showStopped;
    f->m_showFinished = r->showFinished;
    f->SetId(r->id);
    // The record's own picture ids are applied after the file has been read, and only if it lists
    // some.
    if (!r->frameImages.empty())
        f->SetImageIds(r->frameImages.data(), static_cast<int>(r->frameImages.size()));
    if (IsCompleteRect(r->clipRect))
        f->SetClipRect(&r->clipRect);
    f->SetFrameRate(r->frameRate);
    SetStartSounds(f, r);
}

// Start comes last so that the movie begins with its position, clip, fades, delay and sounds in
// place, and after any preloading.
void CQGLayerContent::BuildMovie(CQGLayer* layer, CQGLayerItemMovie* r)
{
    auto owned = std::make_unique<CQGMoviePlayer>();
    CQGMoviePlayer* m = owned.get();
    m->SetFile(r->source.c_str(), r->frameRate);
    layer->AddFrameProcessor(std::move(owned), true);
    m->SetPosition(r->x, r->y);
    m->SetId(r->id);
    if (IsCompleteRect(r->clipRect))
        m->SetClipRect(&r->clipRect);
    // One nonzero value is enough; the other is then passed as 0, for example 10 frames in and 0
    // out.
    if (r->fadeInFrames != 0 || r->fadeOutFrames != 0)
        m->SetFades(r->fadeInFrames, r->fadeOutFrames);
    m->SetStartDelay(r->startDelay);
    SetStartSounds(m, r);
    if (r->preload)
        m->Preload();
    if (r->running)
        m->Start();
}

CQGParticleEngine* CQGLayerContent::BuildParticleEngine(CQGLayer* layer, CQGLayerItemParticleEngine* record)
{
    // The leading :: selects the free function. Without it the name would find this member, which
    // takes a pointer, and the call would not compile.
    return ::BuildParticleEngine(layer, *record);
}

// ---------------------------------------------------------------------------------------------
// Widgets

bool CQGLayerContent::OverlapsOtherButton(const CQGLayerItemButton* record, const CQGLayerContent* content)
{
    // Compares records, not live widgets, so it also sees buttons not built yet. Example: a button
    // at (10, 10) with a 100 by 30 picture spans x 10 to 110, so one at (100, 10) meets it. Each
    // call walks the whole list.
    const QGRect rect = ButtonRect(record);
    for (const CQGLayerItemPos* item = content->GetItems(); item; item = item->next)
        if (item != record && item->type == LAYER_ITEM_BUTTON &&
            RectsOverlap(rect, ButtonRect(static_cast<const CQGLayerItemButton*>(item))))
            return true;
    return false;
}

// The layer's CreateButton makes the widget, and a null from it means this record gets none. The
// remaining settings go to the button after it has joined the layer, which the screen position
// below depends on.
void CQGLayerContent::BuildButton(CQGLayer* layer, CQGLayerItemButton* r)
{
    std::unique_ptr<CQGButtonLayer> made = layer->CreateButton(r->widgetId, r->id, r->states, r->imageDirection);
    if (made == nullptr)
        return;
    CQGButtonLayer* button = layer->AddChild(std::move(made), r->x, r->y);
    // A label coordinate of 0 means "centre it": a frame 120 wide gives 60. A label therefore
    // cannot be placed at exactly 0, while 1 is taken literally.
    const int labelX = r->labelX == 0 ? button->GetFrameWidth() / 2 : r->labelX;
    const int labelY = r->labelY == 0 ? button->GetFrameHeight() / 2 : r->labelY;
    if (r->glowSize > 0)
        button->SetLabelGlow(static_cast<uint32_t>(r->glowColour), r->glowSize, r->glowWeight);
    // A positive line height selects the multi-line label; 0 or less gives a single line with
    // otherwise the same settings.
    if (r->lineHeight > 0)
        button->SetMultilineLabel(r->label.c_str(), r->font, labelX, labelY, r->lineHeight, r->pressedOffsetX,
                                  r->pressedOffsetY, r->disabledAlpha, r->labelRotation);
    else
        button->SetLabel(r->label.c_str(), r->font, labelX, labelY, r->pressedOffsetX, r->pressedOffsetY,
                         r->disabledAlpha, r->labelRotation);
    button->SetId(r->widgetId);
    // No picture is marked by -1 here, but by 0 for the hit mask below.
    if (r->popupImageId != -1)
        button->SetHoverGlow(r->popupImageId, r->popupX, r->popupY, r->popupText.c_str(), r->popupFont,
                             r->popupLabelX, r->popupLabelY);
    if (r->hitArea != 0)
        button->SetInflateMargin(r->hitArea);
    if (r->hitMaskImageId != 0) {
        // The file places the mask inside the button; hit tests compare screen points.
        CQGImageInfo mask = layer->GetImageInfo(r->hitMaskImageId);
        // Computed once, at build time, so the layer must already have its position. Example: a
        // button at (200, 150) on screen with mask offset (5, 10) and an 80 by 40 mask gives left
        // 205, top 160, right 285, bottom 200.
        const QGPoint at = button->GetScreenPosition();
        const int left = at.x + r->hitMaskX, top = at.y + r->hitMaskY;
        button->SetHitMask(r->hitMaskImageId, QGRect{left, top, left + mask.width, top + mask.height});
    }
    if (OverlapsOtherButton(r, this))
        button->SetOverlapsOthers(true);
}

// As with buttons, the layer makes the widget and may decline by returning null. Unlike a
// button's, labelX is used as given, even when 0.
void CQGLayerContent::BuildCheckBox(CQGLayer* layer, CQGLayerItemCheckbox* r)
{
    std::unique_ptr<CQGCheckBoxLayer> made = layer->CreateCheckBox(r->widgetId, r->id, r->states, r->imageDirection);
    if (made == nullptr)
        return;
    CQGCheckBoxLayer* box = layer->AddChild(std::move(made), r->x, r->y);
    int labelY = r->labelY;
    if (labelY == 0) {
        int height = layer->GetImageInfo(r->id).height;
        // With direction 1 the states are stacked vertically, so one state is only a part of the
        // height: 90 with 3 states gives 30, and the label lands at 15. Testing states first
        // avoids a division by zero.
        if (r->imageDirection == 1 && r->states > 0)
            height /= r->states;
        labelY = height / 2;
    }
    box->SetTextLabel(r->label.c_str(), r->font, r->labelX, labelY, r->disabledAlpha);
    box->SetId(r->widgetId);
    if (r->hitArea != 0)
        box->SetInflateMargin(r->hitArea);
}

// The record's group goes to the constructor, so the group must live as long as the button. Label
// coordinates are used as given, with no centring for 0.
void CQGLayerContent::BuildRadioButton(CQGLayer* layer, CQGLayerItemRadioButton* r)
{
    auto* radio = layer->AddChild(std::make_unique<CQGRadioButtonLayer>(r->group, r->id, r->imageDirection), r->x, r->y);
    radio->SetTextLabel(r->label.c_str(), r->font, r->labelX, r->labelY, r->disabledAlpha);
    radio->SetId(r->widgetId);
    if (r->hitArea != 0)
        radio->SetInflateMargin(r->hitArea);
}

// Optional looks are applied only when the file gave them, with -1 marking an absent colour or
// picture; otherwise the widget keeps its own.
void CQGLayerContent::BuildListBox(CQGLayer* layer, CQGLayerItemListBox* r)
{
    auto* list = layer->AddChild(
        std::make_unique<CQGListBoxLayer>(r->width, r->height, r->itemsVisible, r->itemsLocked), r->x, r->y);
    list->SetTextLook(r->font, r->textX, r->textY, r->disabledAlpha);
    if (r->selectionColour != -1)
        list->SetSelectionColour(static_cast<uint32_t>(r->selectionColour));
    // All or nothing: with one of the three colours missing, the other two are ignored as well.
    if (r->borderDarkColour != -1 && r->borderLightColour != -1 && r->borderShadowColour != -1)
        list->SetFrameColours(static_cast<uint32_t>(r->borderDarkColour), static_cast<uint32_t>(r->borderLightColour),
                              static_cast<uint32_t>(r->borderShadowColour));
    // Both arrows are needed; a single picture leaves the scroll buttons unset.
    if (r->upImageId != -1 && r->downImageId != -1)
        list->SetScrollButtons(r->upImageId, r->downImageId, r->imageDirection, r->upDownMargin);
    if (r->iconsImageId != -1 && r->iconCount > 0)
        list->SetIconStrip(r->iconCount, r->iconColumns, r->iconsImageId);
    list->SetId(r->id);
}

// Goes in through AddTextEntryChild, not the AddChild used for the other widgets.
void CQGLayerContent::BuildTextEntry(CQGLayer* layer, CQGLayerItemTextEntry* r)
{
    auto* entry = layer->AddTextEntryChild(
        std::make_unique<CQGTextEntryLayer>(r->width, r->height, r->maxChars, r->showUnderline), r->x, r->y);
    entry->SetTextLook(r->font, r->textY, r->disabledAlpha);
    // The caret colour travels with the selection colour and is not applied without it.
    if (r->selectionColour != -1)
        entry->SetSelectionColours(static_cast<uint32_t>(r->selectionColour), static_cast<uint32_t>(r->caretColour));
    if (r->borderDarkColour != -1 && r->borderLightColour != -1 && r->borderShadowColour != -1)
        entry->SetFrameColours(static_cast<uint32_t>(r->borderDarkColour), static_cast<uint32_t>(r->borderLightColour),
                               static_cast<uint32_t>(r->borderShadowColour));
    entry->SetId(r->id);
}

// The rectangle given to the constructor already holds the position, which is why the bar is added
// at 0, 0. Example: x 300, y 20, width 16 and height 200 give left 300, top 20, right 316, bottom
// 220.
void CQGLayerContent::BuildScrollBar(CQGLayer* layer, CQGLayerItemScrollBar* r)
{
    auto owned = std::make_unique<CQGScrollBarLayer>(QGRect{r->x, r->y, r->x + r->width, r->y + r->height},
                                                     r->upImageId, r->downImageId, r->imageDirection, r->upDownMargin);
    CQGScrollBarLayer* bar = owned.get();
    bar->SetColours(static_cast<uint32_t>(r->thumbColour), static_cast<uint32_t>(r->darkColour),
                    static_cast<uint32_t>(r->lightColour), static_cast<uint32_t>(r->borderColour));
    bar->SetId(r->id);
    layer->AddChild(std::move(owned), 0, 0);
}

// ---------------------------------------------------------------------------------------------
// Static items

void CQGLayerContent::PrepareItems(CQGLayer* layer)
{
    // The results are stored in the records, so later layers built from this content reuse them.
    // Clearing the flag through SetPrepared makes the next build measure again.
    if (m_prepared)
        return;
    m_prepared = true;
    // An image has no alignment of its own here and takes that of the nearest text before it, or 1
    // if there is none. For image, text aligned 2, image, the transforms are built with 1, 2 and
    // 2, so reordering items can change them.
    int lastTextAlignment = 1;
    for (CQGLayerItemStock* item = m_staticItems; item; item = static_cast<CQGLayerItemStock*>(item->next)) {
        if (item->type == LAYER_ITEM_IMAGE) {
            CQGImageInfo info = layer->GetImageInfo(item->id);
            item->width = info.width;
            item->height = info.height;
            item->BuildTransform(lastTextAlignment);
        } else if (item->type == LAYER_ITEM_TEXT) {
            auto* text = static_cast<CQGLayerItemText*>(item);
            // A text without a font gets size 0 but still gets its transform, and its alignment
            // still carries over to later images.
            text->width = text->font ? text->font->MeasureWidth(text->text.c_str()) : 0;
            text->height = text->font ? text->font->lineHeight : 0;
            lastTextAlignment = text->alignment;
            text->BuildTransform(text->alignment);
        }
    }
    for (CQGLayerItemPos* item = m_items; item; item = item->next) {
        if (item->type != LAYER_ITEM_BUTTON)
            continue;
        auto* button = static_cast<CQGLayerItemButton*>(item);
        // Only a button with states has its picture looked up; others take the size of a default
        // image info.
        CQGImageInfo info = button->states > 0 ? layer->GetImageInfo(button->id) : CQGImageInfo{};
        button->width = info.width;
        button->height = info.height;
    }
}

// Document order is also the stacking order, so later items cover earlier ones. Visibility is
// tested here and not in DrawItem, so calling that directly draws a hidden item too.
void CQGLayerContent::DrawItems(CQGLayer* layer)
{
    for (CQGLayerItemStock* item = m_staticItems; item; item = static_cast<CQGLayerItemStock*>(item->next))
        if (item->visible && (item->group == nullptr || item->group->visible))
            DrawItem(layer, item);
}

// Works on local copies of the transform and alpha, so drawing leaves the item and its group
// unchanged.
void CQGLayerContent::DrawItem(CQGLayer* layer, CQGLayerItemStock* item)
{
    CQGMatrix matrix = item->transform;
    int alpha = item->alpha;
    if (item->group) {
        // The item's own transform acts first, the group's after it.
        CQGMatrix::Multiply(matrix, item->group->transform, item->transform);
        // Scales on a 0 to 255 range, where 255 keeps the item's alpha. 128 in a group of 128
        // gives 16384 / 255 = 64, rounded down; multiplying before dividing keeps the precision.
        alpha = alpha * item->group->alpha / 255;
    }
    if (item->type == LAYER_ITEM_IMAGE) {
        // Drawn at 0, 0 because the matrix already carries the position.
        layer->DrawImageById(item->id, 0, 0, nullptr, &matrix, alpha, nullptr);
        return;
    }
    if (item->type != LAYER_ITEM_TEXT)
        return;
    auto* text = static_cast<CQGLayerItemText*>(item);
    if (text->text.IsEmpty() || text->font == nullptr)
        return;
    // Adapter through which the font draws into the layer; it lives on the stack for this one
    // call.
    CQGLayerTextTarget target(layer);
    // Three ways to draw: no line height gives a single line, a line height with both maxima wraps
    // the text into that box, and a line height alone draws several lines unwrapped. With line
    // height 20, maxWidth 200 and maxHeight 0, the last applies and maxWidth is not used.
    if (text->lineHeight <= 0)
        text->font->DrawTextLine(1, &target, matrix, text->alignment, text->text.c_str(), -1, alpha, 0, 0);
    else if (text->maxWidth > 0 && text->maxHeight > 0)
        text->font->DrawWrapped(&target, matrix, text->alignment, text->text.c_str(), text->lineHeight, text->maxWidth,
                                text->maxHeight, false, alpha);
    else
        text->font->DrawMultiline(&target, matrix, text->alignment, text->text.c_str(), text->lineHeight, alpha);
}
