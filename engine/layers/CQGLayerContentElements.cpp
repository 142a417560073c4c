// The layer-file elements that become frame processors and widgets: sprites, keyframe
// sequences, effects, animation files, covers, movies, buttons and the other widgets, and
// particle engines with their emitters.
#include "engine/layers/CQGLayerContent.h"

#include <strings.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

#include "engine/animation/CQGParticleStateVisual.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/base/XMLAttributes.h"
#include "engine/layers/CQGGlobalContent.h"
#include "engine/layers/LayerKeywords.h"

namespace {

// Element and content names from the layer file are matched without regard to case, so "Flicker"
// and "flicker" pick the same branch.
bool Is(const char* name, const char* word) { return strcasecmp(name, word) == 0; }

// Turns the text of an attribute into a resource id. Callers that cannot work without an id
// compare the result with kNoResourceId and give up before they create their item.
int32_t ReadId(const CQGXMLElement& element, const char* name) { return GetResourceId(element.GetAttribute(name)); }

// Values content divides by: 0 or less would divide by zero or loop for ever later.
void ReadDivisor(const CQGXMLElement& element, const char* name, int32_t& value)
{
    // The value passed in serves as the fallback: it stays when the attribute is absent and then
    // goes through the same lower bound. A TileCount of 0 or -4 both end up as 1.
    ReadIntAttribute(element, name, value);
    if (value < 1)
        value = 1;
}

// "Index" of a particle key: a fraction of the life, kept in permille.
int32_t ReadPermille(const CQGXMLElement& element)
{
    // Without an "Index" the fraction stays 0, which gives permille 0, the start of the life.
    float fraction = 0;
    ReadFloatAttribute(element, "Index", fraction);
    // The arithmetic is done in double, and the added 0.5 makes the truncating cast below round
    // positive values to the nearest: 0.25 becomes 250.5 and then 250, while 0.9996 becomes 1000.1
    // and then 1000.
    const double permille = static_cast<double>(fraction) * 1000.0 + 0.5;
    // NaN has to be caught first. It compares false with everything, so it would slip past both
    // range checks and reach the cast.
    if (std::isnan(permille))
        return 0;
    // Converting a double outside the int range to an integer is undefined in C++, so both ends
    // are pinned before the cast.
    if (permille <= static_cast<double>(INT_MIN))
        return INT_MIN;
    if (permille >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int32_t>(permille);
}

void ReadColour(const CQGXMLElement& element, const char* name, int32_t& colour)
{
    ReadColorAttribute(element, name, colour);
}

} // namespace

void CQGLayerContent::ReadClipRect(const CQGXMLElement& element, QGRect& clip)
{
    // The rectangle starts as kNoClipRect and each edge is then read on its own. An element that
    // gives only ClipLeft="10" therefore changes the left edge and keeps the kNoClipRect values on
    // the other three sides.
    clip = kNoClipRect;
    ReadIntAttribute(element, "ClipLeft", clip.left);
    ReadIntAttribute(element, "ClipTop", clip.top);
    ReadIntAttribute(element, "ClipRight", clip.right);
    ReadIntAttribute(element, "ClipBottom", clip.bottom);
}

// Shared by effects, animation files and movies. Both ids are overwritten whether or not the
// attributes are present, while the two "Once" flags keep the item's own defaults when they are
// not given.
void CQGLayerContent::ReadStartSounds(const CQGXMLElement& element, CQGLayerItemFrameProcessor* item)
{
    item->startSound = ReadId(element, "StartSound");
    ReadBoolAttribute(element, "StartSoundOnce", item->startSoundOnce);
    item->startVoiceOver = ReadId(element, "StartVoiceOver");
    ReadBoolAttribute(element, "StartVoiceOverOnce", item->startVoiceOverOnce);
}

// ---------------------------------------------------------------------------------------------
// Sprites and keyframes

void CQGLayerContent::ReadSprite(const CQGXMLElement& element, CQGLayerItem* parent, int32_t mode, bool backward)
{
    // The image is resolved before anything is allocated, so a sprite without a usable image
    // leaves no half-built item behind and nothing is appended.
    const int32_t imageId = ReadImageSource(element, parent, false, kImageLoadNow);
    if (imageId == kNoResourceId)
        return;
    // One item class serves the different sprite elements. The caller picks the behaviour through
    // mode and backward, which also decide which extra attributes are read further down.
    auto* a = new CQGLayerItemAnimation;
    a->imageId = imageId;
    a->mode = mode;
    a->backward = backward;
    a->id = ReadId(element, "ID");
    ReadItemPosition(element, a);
    ReadBoolAttribute(element, "Running", a->running);
    // The count is forced to 1 or more here, and the start tile of a backward sprite below is
    // derived from it, so this read has to stay ahead of that step.
    ReadDivisor(element, "TileCount", a->tileCount);
    // -1 is let through as a special value, while 0 and other negative numbers are raised to 1. So
    // -1 stays -1, 0 becomes 1 and -5 becomes 1. ReadDivisor does not fit here because it would
    // turn -1 into 1 as well.
    if (ReadIntAttribute(element, "TileColumns", a->tileColumns) && a->tileColumns != -1 && a->tileColumns < 1)
        a->tileColumns = 1;
    ReadDivisor(element, "TimingPerFrameMS", a->frameTime);
    if (backward) {
        // A backward sprite begins at its last tile by default: with 8 tiles, numbered from 0,
        // that is tile 7. StartTile is read afterwards so that it can override the derived value.
        // For forward sprites the attribute is not read at all.
        a->startTile = a->tileCount - 1;
        ReadIntAttribute(element, "StartTile", a->startTile);
    }
    ReadIntAttribute(element, "Loops", a->loops);
    ReadBoolAttribute(element, "Repeat", a->repeat);
    ReadIntAttribute(element, "DelayMS", a->delay);
    ReadIntAttribute(element, "MidDelayMS", a->midDelay);
    ReadIntAttribute(element, "RandomStartDelayMS", a->randomStartDelay);
    ReadIntAttribute(element, "RandomEndDelayMS", a->randomEndDelay);
    ReadIntAttribute(element, "RandomStartLoops", a->randomStartLoops);
    ReadIntAttribute(element, "RandomEndLoops", a->randomEndLoops);
    ReadBoolAttribute(element, "ShowDelayed", a->showDelayed);
    ReadBoolAttribute(element, "ShowStopped", a->showStopped);
    ReadBoolAttribute(element, "ShowFinished", a->showFinished);
    // Besides the value itself, the item records whether the attribute was present, so an explicit
    // setting can be told apart from the default.
    a->endOnLastFrameGiven = ReadBoolAttribute(element, "EndOnLastFrame", a->endOnLastFrame);
    ReadClipRect(element, a->clipRect);
    ReadIntAttribute(element, "MoveLeft", a->moveRect.left);
    ReadIntAttribute(element, "MoveTop", a->moveRect.top);
    ReadIntAttribute(element, "MoveRight", a->moveRect.right);
    ReadIntAttribute(element, "MoveBottom", a->moveRect.bottom);
    ParseMoveDirection(element.GetAttribute("xMoveDirection"), a->xMoveDirection);
    ParseMoveDirection(element.GetAttribute("yMoveDirection"), a->yMoveDirection);
    ReadFloatAttribute(element, "xPerFrame", a->xPerFrame);
    ReadFloatAttribute(element, "yPerFrame", a->yPerFrame);
    // Two attribute names are handed over for each axis, an action and a flip form, and both end
    // in the same field.
    ParseLimitAction(element, "xLimitAction", "xLimitFlip", a->xLimitAction);
    ParseLimitAction(element, "yLimitAction", "yLimitFlip", a->yLimitAction);
    ReadIntAttribute(element, "xLimitStartDelayMS", a->xLimitStartDelay);
    ReadIntAttribute(element, "xLimitEndDelayMS", a->xLimitEndDelay);
    ReadIntAttribute(element, "yLimitStartDelayMS", a->yLimitStartDelay);
    ReadIntAttribute(element, "yLimitEndDelayMS", a->yLimitEndDelay);
    ReadBoolAttribute(element, "LimitDelayBoth", a->limitDelayBoth);
    // These four attributes are read in mode 3 only. In other modes they are ignored and the
    // fields keep their defaults.
    if (mode == 3) {
        ReadIntAttribute(element, "CenterTile", a->centreTile);
        ReadIntAttribute(element, "LeftStartOffset", a->leftStartOffset);
        ReadIntAttribute(element, "RightStartOffset", a->rightStartOffset);
        ReadIntAttribute(element, "OscillateChangeDelayMS", a->oscillateChangeDelay);
    }
    ReadBoolAttribute(element, "MovePopup", a->movePopup);
    // The step time falls under the same lower bound as the frame time above, so a step of 0 ms
    // cannot be configured.
    ReadDivisor(element, "TimingPerMoveMS", a->moveStepTime);
    // Appended last, once all fields are filled in. The position in the file thus decides the
    // order in which items join the layer's list.
    AppendItem(a);
}

CQGLayerItem* CQGLayerContent::ReadSequence(const CQGXMLElement& element)
{
    // A sequence is reachable only through its id, which is how effects look it up, so one without
    // an id is dropped. The null result also means that its frames find no parent to attach to.
    const int32_t id = ReadId(element, "ID");
    if (id == kNoResourceId)
        return nullptr;
    auto* sequence = new CQGLayerConstantAniSeqArray;
    // The array is stored as a constant under its id, and the returned holder refers to that same
    // array. The holder is not appended as a layer item; it gives ReadFrame a parent through which
    // it can reach the array and fill it.
    StoreConstant(id, sequence);
    return new CQGLayerItemConstantHolder(sequence);
}

void CQGLayerContent::ReadFrame(const CQGXMLElement& element, CQGLayerItem* parent)
{
    // Two checks guard the two downcasts. The parent must be a constant holder before its value
    // can be read, and that value must be an animation sequence before a keyframe can be appended.
    // A frame in any other place is ignored.
    if (!parent || parent->type != LAYER_ITEM_CONSTANT_ARRAY)
        return;
    CQGLayerConstantValue* value = static_cast<CQGLayerItemConstantHolder*>(parent)->value;
    if (value->type != LAYER_CONSTANT_ANIMATION_SEQUENCE)
        return;
    // Each frame starts from a fresh keyframe, so attributes left out take the defaults of
    // CQGKeyframe and not the values of the previous frame.
    CQGKeyframe k;
    // The "Index" attribute of a frame fills the duration field. For particle keys the attribute
    // of the same name is a fraction and is handled by ReadPermille instead.
    ReadIntAttribute(element, "Index", k.duration);
    ReadIntAttribute(element, "x", k.x);
    ReadIntAttribute(element, "y", k.y);
    ReadFloatAttribute(element, "xScale", k.scaleX);
    ReadFloatAttribute(element, "yScale", k.scaleY);
    ReadFloatAttribute(element, "Rotate", k.rotation);
    ReadFloatAttribute(element, "xSkew", k.skewX);
    ReadFloatAttribute(element, "ySkew", k.skewY);
    ReadIntAttribute(element, "Alpha", k.alpha);
    ReadBoolAttribute(element, "Visible", k.visible);
    // The three ease types are assigned outright, so a missing attribute yields whatever
    // ParseEaseType returns for it and not a default held in the keyframe.
    k.xEase = ParseEaseType(element.GetAttribute("xEaseType"));
    k.yEase = ParseEaseType(element.GetAttribute("yEaseType"));
    k.ease = ParseEaseType(element.GetAttribute("EaseType"));
    ReadIntAttribute(element, "ImageRate", k.imageRate);
    // Keyframes are kept in the order of their elements in the file; nothing here sorts them.
    static_cast<CQGLayerConstantAniSeqArray*>(value)->Append(k);
}

// ---------------------------------------------------------------------------------------------
// Effects

CQGLayerItem* CQGLayerContent::ReadEffect(const CQGXMLElement& element, CQGLayerItem* parent)
{
    // An effect needs an id; without one nothing is created. The effect is returned so that nested
    // effects can take it as their parent and ReadEffectContent can fill in what it shows.
    const int32_t id = ReadId(element, "ID");
    if (id == kNoResourceId)
        return nullptr;
    auto* e = new CQGLayerItemAnimationEffect;
    e->id = id;
    // Only an effect is remembered as the parent: other items (holders above all) may be gone
    // by the time the effects are chained.
    auto* master = parent && parent->type == LAYER_ITEM_ANIMATION_EFFECT
                       ? static_cast<CQGLayerItemAnimationEffect*>(parent)
                       : nullptr;
    e->parent = master;
    ReadBoolAttribute(element, "Running", e->running);
    ReadItemPosition(element, e);
    ReadIntAttribute(element, "StartDelayMS", e->startDelay);
    int32_t pivotX = 0, pivotY = 0;
    // The single & makes both reads run. The pivot counts only when both attributes are given:
    // with xAlign alone, the value read into the local is dropped and the Align keyword decides.
    // With both, the alignment is set to 9 to go with the explicit pivot.
    if (ReadIntAttribute(element, "xAlign", pivotX) & ReadIntAttribute(element, "yAlign", pivotY)) {
        e->pivotX = pivotX;
        e->pivotY = pivotY;
        e->alignment = 9;
    } else {
        e->alignment = ParseAlign(element.GetAttribute("Align"));
    }
    ReadBoolAttribute(element, "AlignLocked", e->alignLocked);
    // A nested effect takes over the loop setting of its master, and its own Loop attribute is
    // read afterwards so that it can override it. Under a looping master, a child without the
    // attribute loops and a child with a false value does not. The master's setting is already
    // final, because its own attributes were read before it became a parent.
    e->loop = master ? master->loop : false;
    ReadBoolAttribute(element, "Loop", e->loop);
    ReadClipRect(element, e->clipRect);
    if (const char* sequence = element.GetAttribute("AnimationSequence")) {
        // The effect takes its keyframes through Share() from the stored constant, so several
        // effects can name the same sequence. If the id does not lead to an animation sequence,
        // the effect keeps the keyframes it was constructed with.
        auto* keyframes = GetConstantCollectionAs<CQGLayerConstantAniSeqArray>(true, GetResourceId(sequence));
        if (keyframes)
            e->keyframes = keyframes->Share();
    }
    e->particleEngineName = element.GetAttribute("ParticleEngine");
    ReadStartSounds(element, e);
    AppendItem(e);
    return e;
}

// Fills an existing effect from one of its child elements. The image, text and number elements
// each set contentKind, so when several are present the last one decides the kind. Flicker leaves
// contentKind alone and can be combined with any of them. Unknown names are ignored.
void CQGLayerContent::ReadEffectContent(const CQGXMLElement& element, CQGLayerItemAnimationEffect* effect)
{
    const char* name = element.GetName();
    if (name == nullptr)
        return;
    if (Is(name, "ImageEffect")) {
        effect->contentKind = 1;
        effect->imageId = ReadImageSource(element, effect, false, kImageLoadNow);
        ReadIntAttribute(element, "TileCount", effect->tileCount);
        ReadIntAttribute(element, "TileColumns", effect->tileColumns);
    } else if (Is(name, "TextEffect")) {
        effect->contentKind = 4;
        effect->font = ReadFont(element);
        ReadIntAttribute(element, "LineHeight", effect->lineHeight);
        // Glow colour and weight matter only together with a size, so they are skipped when
        // GlowSize is missing.
        if (ReadIntAttribute(element, "GlowSize", effect->glowSize)) {
            ReadColour(element, "GlowColor", effect->glowColour);
            ReadIntAttribute(element, "GlowWeight", effect->glowWeight);
        }
        // ReadDisplayText also reports an offset for the text. It is added to the position that
        // ReadEffect has already read, so the effect's own attributes must be processed before its
        // content.
        int32_t dx = 0, dy = 0;
        effect->text = ReadDisplayText(element, &dx, &dy);
        effect->x += dx;
        effect->y += dy;
    } else if (Is(name, "NumberTextEffect")) {
        effect->contentKind = 5;
        effect->font = ReadFont(element);
        ReadIntAttribute(element, "Display", effect->number);
    } else if (Is(name, "Flicker")) {
        // Flicker bounds come as start and end pairs for a lower and an upper value, once for
        // alpha and once for rotation. They are taken over as given; the order within a pair is
        // not checked here.
        ReadIntAttribute(element, "AlphaLowerStart", effect->alphaLowerStart);
        ReadIntAttribute(element, "AlphaLowerEnd", effect->alphaLowerEnd);
        ReadIntAttribute(element, "AlphaUpperStart", effect->alphaUpperStart);
        ReadIntAttribute(element, "AlphaUpperEnd", effect->alphaUpperEnd);
        ReadIntAttribute(element, "IntervalStart", effect->intervalStart);
        ReadIntAttribute(element, "IntervalEnd", effect->intervalEnd);
        ReadFloatAttribute(element, "RotateLowerStart", effect->rotateLowerStart);
        ReadFloatAttribute(element, "RotateLowerEnd", effect->rotateLowerEnd);
        ReadFloatAttribute(element, "RotateUpperStart", effect->rotateUpperStart);
        ReadFloatAttribute(element, "RotateUpperEnd", effect->rotateUpperEnd);
        effect->easeIn = ParseEaseType(element.GetAttribute("EaseIn"));
        effect->easeOut = ParseEaseType(element.GetAttribute("EaseOut"));
        ReadBoolAttribute(element, "ToggleVisible", effect->toggleVisible);
    }
}

// ---------------------------------------------------------------------------------------------
// Animation files, covers and movies

CQGLayerItem* CQGLayerContent::ReadAnimationFile(const CQGXMLElement& element)
{
    // Creates the item without frames. It is returned so that the frame elements inside it can add
    // their images through ReadAnimationFileFrame.
    const int32_t id = ReadId(element, "ID");
    if (id == kNoResourceId)
        return nullptr;
    auto* f = new CQGLayerItemAnimationFile;
    f->id = id;
    ReadItemPosition(element, f);
    ReadIntAttribute(element, "FrameRate", f->frameRate);
    ReadBoolAttribute(element, "ShowDelayed", f->showDelayed);
    ReadBoolAttribute(element, "ShowStopped", f->showStopped);
    ReadBoolAttribute(element, "ShowFinished", f->showFinished);
    ReadClipRect(element, f->clipRect);
    // The path is resolved into the item's source only when Src is given; otherwise the source
    // stays as constructed.
    if (const char* src = element.GetAttribute("Src"))
        ResolveDataPath(src, f->source, this);
    ReadStartSounds(element, f);
    AppendItem(f);
    return f;
}

void CQGLayerContent::ReadAnimationFileFrame(const CQGXMLElement& element, CQGLayerItemAnimationFile* file)
{
    const char* mode = element.GetAttribute("DelayLoad");
    // Loading at once is the default. It also applies when DelayLoad holds a word other than
    // "auto" or "manual".
    int32_t loadMode = kImageLoadNow;
    if (mode && Is(mode, "auto"))
        loadMode = kImageLoadAuto;
    else if (mode && Is(mode, "manual"))
        loadMode = kImageLoadManual;
    const int32_t imageId = ReadImageSource(element, file, true, loadMode);
    // A frame whose image cannot be resolved is left out and the later ones move up: if the second
    // of three fails, the third gets index 1. Frame numbers therefore follow the images that were
    // resolved, not the elements in the file.
    if (imageId != kNoResourceId)
        file->frameImages.push_back(imageId);
}

void CQGLayerContent::ReadCover(const CQGXMLElement& element, CQGLayerItem* parent)
{
    auto* cover = new CQGLayerItemCover;
    // A cover has no id of its own: its id field holds the id of its image, and an "ID" attribute
    // is not read as a separate value.
    cover->id = ReadImageSource(element, parent, false, kImageLoadNow);
    ReadItemPosition(element, cover);
    AppendItem(cover);
}

void CQGLayerContent::ReadMovie(const CQGXMLElement& element)
{
    // The id is checked before the allocation, so a movie without one is skipped as a whole.
    // Unlike ReadAnimationFile, nothing is returned here, so the caller gets no item to use as a
    // parent.
    const int32_t id = ReadId(element, "ID");
    if (id == kNoResourceId)
        return;
    auto* m = new CQGLayerItemMovie;
    m->id = id;
    ReadBoolAttribute(element, "Running", m->running);
    ReadItemPosition(element, m);
    ReadIntAttribute(element, "FrameRate", m->frameRate);
    ReadIntAttribute(element, "FadeInFrames", m->fadeInFrames);
    ReadIntAttribute(element, "FadeOutFrames", m->fadeOutFrames);
    ReadIntAttribute(element, "StartDelayMS", m->startDelay);
    ReadBoolAttribute(element, "Preload", m->preload);
    ReadClipRect(element, m->clipRect);
    if (const char* src = element.GetAttribute("Src"))
        ResolveDataPath(src, m->source, this);
    ReadStartSounds(element, m);
    AppendItem(m);
}

// ---------------------------------------------------------------------------------------------
// Buttons, check boxes and radio buttons

bool CQGLayerContent::ReadButtonAttributes(const CQGXMLElement& element, CQGLayerItemButtonBase* item,
                                           CQGLayerItem* parent)
{
    // Reads what buttons, check boxes and radio buttons have in common. The id field holds the
    // image and the "ID" attribute goes to widgetId, so the two must not be mixed up. On false
    // only the image has been looked at, and the caller has to drop the item and not append it.
    item->id = ReadImageSource(element, parent, false, kImageLoadNow);
    if (item->id == kNoResourceId)
        return false;
    ReadItemPosition(element, item);
    item->widgetId = ReadId(element, "ID");
    ReadIntAttribute(element, "States", item->states);
    // The offset reported with the label text is kept aside because the label position is read
    // only afterwards; it is added once xTextPos and yTextPos are in place.
    int32_t dx = 0, dy = 0;
    item->label = ReadDisplayText(element, &dx, &dy);
    item->font = ReadFont(element);
    ReadLayerNumber(element, "xTextPos", item->labelX);
    ReadLayerNumber(element, "yTextPos", item->labelY);
    // The offset is clamped before the addition so that an extreme value cannot overflow the
    // integer sum, and the sum is clamped again because two values at the limit add up to twice
    // the limit. A label at the limit moved by a further limit therefore stays at the limit.
    item->labelX = std::clamp(item->labelX + std::clamp(dx, -kLayerCoordinateLimit, kLayerCoordinateLimit),
                              -kLayerCoordinateLimit, kLayerCoordinateLimit);
    item->labelY = std::clamp(item->labelY + std::clamp(dy, -kLayerCoordinateLimit, kLayerCoordinateLimit),
                              -kLayerCoordinateLimit, kLayerCoordinateLimit);
    ReadIntAttribute(element, "DisabledAlpha", item->disabledAlpha);
    ParseImageDirection(element.GetAttribute("ImageDirection"), item->imageDirection);
    ReadLayerNumber(element, "HitArea", item->hitArea);
    item->hitMaskImageId = ReadNamedImageSource(element, "HitMask");
    // The mask offsets mean something only with a mask image, so they are read only if one was
    // found.
    if (item->hitMaskImageId != kNoResourceId) {
        ReadLayerNumber(element, "xHitMask", item->hitMaskX);
        ReadLayerNumber(element, "yHitMask", item->hitMaskY);
    }
    return true;
}

CQGLayerItem* CQGLayerContent::ReadButton(const CQGXMLElement& element, CQGLayerItem* parent)
{
    // The button is held by a unique_ptr until it is known to have an image, so the early return
    // below frees it.
    auto button = std::make_unique<CQGLayerItemButton>();
    if (!ReadButtonAttributes(element, button.get(), parent))
        return nullptr;
    ReadLayerNumber(element, "xTextOffset", button->pressedOffsetX);
    ReadLayerNumber(element, "yTextOffset", button->pressedOffsetY);
    ReadIntAttribute(element, "LineHeight", button->lineHeight);
    ReadFloatAttribute(element, "TextRotationDeg", button->labelRotation);
    if (ReadIntAttribute(element, "GlowSize", button->glowSize)) {
        ReadColour(element, "GlowColor", button->glowColour);
        ReadIntAttribute(element, "GlowWeight", button->glowWeight);
    }
    // The list gets the pointer first, then release() gives up the local ownership so that the
    // button is not deleted on return. The same pointer is returned, which lets a popup help
    // element inside the button find it as its parent.
    AppendItem(button.get());
    return button.release();
}

void CQGLayerContent::ReadPopupHelp(const CQGXMLElement& element, CQGLayerItem* parent)
{
    // The type check guards the downcast below: popup fields exist on the button class, so help
    // that stands outside a button is ignored.
    if (!parent || parent->type != LAYER_ITEM_BUTTON)
        return;
    auto* button = static_cast<CQGLayerItemButton*>(parent);
    const int32_t imageId = ReadImageSource(element, parent, false, kImageLoadNow);
    if (imageId == kNoResourceId)
        return;
    // The popup fields are touched only after its image is known. If the image is missing, the
    // button keeps its earlier popup state.
    button->popupImageId = imageId;
    ReadIntAttribute(element, "x", button->popupX);
    ReadIntAttribute(element, "y", button->popupY);
    ReadIntAttribute(element, "xTextPos", button->popupLabelX);
    ReadIntAttribute(element, "yTextPos", button->popupLabelY);
    int32_t dx = 0, dy = 0;
    button->popupText = ReadDisplayText(element, &dx, &dy);
    // The text offset is added after xTextPos and yTextPos have been read, since reading them
    // later would overwrite it.
    button->popupLabelX += dx;
    button->popupLabelY += dy;
    button->popupFont = ReadFont(element);
}

void CQGLayerContent::ReadCheckBox(const CQGXMLElement& element, CQGLayerItem* parent)
{
    auto box = std::make_unique<CQGLayerItemCheckbox>();
    // Ownership passes to the list only on success. Otherwise the unique_ptr deletes the box at
    // the end of the function.
    if (ReadButtonAttributes(element, box.get(), parent))
        AppendItem(box.release());
}

CQGLayerItem* CQGLayerContent::ReadRadioButtonGroup(const CQGXMLElement& element)
{
    // A group is a record that ties radio buttons together and not an item on the layer, so it is
    // not passed to AppendItem. It is returned to serve as the parent of the buttons inside it.
    auto* group = new CQGLayerItemRadioButtonGroup;
    group->id = ReadId(element, "ID");
    // Every record stays owned here: buttons of a group replaced under the same id keep
    // pointing at a live record.
    m_radioGroupRecords.push_back(group);
    // The lookup by id points at the newest group with that id, while the list above keeps the
    // older ones alive.
    m_radioGroups[group->id] = group;
    return group;
}

void CQGLayerContent::ReadRadioButton(const CQGXMLElement& element, CQGLayerItem* parent)
{
    auto button = std::make_unique<CQGLayerItemRadioButton>();
    if (!ReadButtonAttributes(element, button.get(), parent))
        return;
    // The button stores a pointer to the group member inside the record, not a copy, so the record
    // must outlive the button. A radio button outside a group is still appended, with the group
    // pointer it was constructed with.
    if (parent && parent->type == LAYER_ITEM_RADIO_BUTTON_GROUP)
        button->group = &static_cast<CQGLayerItemRadioButtonGroup*>(parent)->group;
    AppendItem(button.release());
}

// ---------------------------------------------------------------------------------------------
// Sliders, list boxes, text entries and scroll bars

void CQGLayerContent::ReadSlider(const CQGXMLElement& element, CQGLayerItem* parent)
{
    const int32_t imageId = ReadImageSource(element, parent, false, kImageLoadNow);
    if (imageId == kNoResourceId)
        return;
    auto* slider = new CQGLayerItemSlider;
    // As with buttons, id is the image and widgetId is the "ID" attribute. The slider is created
    // only once the image is known.
    slider->id = imageId;
    slider->widgetId = ReadId(element, "ID");
    ReadItemPosition(element, slider);
    ReadLayerNumber(element, "Width", slider->width);
    ParseImageDirection(element.GetAttribute("ImageDirection"), slider->imageDirection);
    AppendItem(slider);
}

// Shared first step for list boxes and text entries. Here the id field holds the "ID" attribute
// itself, since these widgets are not built around a single image. The item is only filled in;
// appending it is left to the caller, after its own attributes.
void CQGLayerContent::ReadEntryAttributes(const CQGXMLElement& element, CQGLayerItemEntry* item)
{
    item->id = ReadId(element, "ID");
    ReadItemPosition(element, item);
    ReadLayerNumber(element, "Width", item->width);
    ReadLayerNumber(element, "Height", item->height);
    ReadLayerNumber(element, "yTextPos", item->textY);
    ReadIntAttribute(element, "DisabledAlpha", item->disabledAlpha);
    item->font = ReadFont(element);
    ReadColour(element, "SelectionColor", item->selectionColour);
    ReadColour(element, "BorderDarkColor", item->borderDarkColour);
    ReadColour(element, "BorderLightColor", item->borderLightColour);
    ReadColour(element, "BorderShadowColor", item->borderShadowColour);
}

void CQGLayerContent::ReadListBox(const CQGXMLElement& element)
{
    auto* box = new CQGLayerItemListBox;
    ReadEntryAttributes(element, box);
    // Row counts below 0 would index rows before the first.
    if (ReadLayerNumber(element, "ItemsVisible", box->itemsVisible, kLayerRowLimit))
        box->itemsVisible = std::max(box->itemsVisible, 0);
    if (ReadLayerNumber(element, "ItemsLocked", box->itemsLocked, kLayerRowLimit))
        box->itemsLocked = std::max(box->itemsLocked, 0);
    ReadLayerNumber(element, "xTextPos", box->textX);
    // UpSrc decides for both arrow images. Without it the down image and the margin are not read
    // either.
    if (element.HasAttribute("UpSrc")) {
        box->upImageId = ReadNamedImageSource(element, "Up");
        box->downImageId = ReadNamedImageSource(element, "Down");
        ReadIntAttribute(element, "UpDownMargin", box->upDownMargin);
    }
    // Count and columns describe how the icon image is divided, so they are skipped when there is
    // no icon image.
    if (element.HasAttribute("IconsSrc")) {
        box->iconsImageId = ReadNamedImageSource(element, "Icons");
        ReadIntAttribute(element, "IconsCount", box->iconCount);
        ReadIntAttribute(element, "IconsColumns", box->iconColumns);
    }
    ParseImageDirection(element.GetAttribute("ImageDirection"), box->imageDirection);
    AppendItem(box);
}

void CQGLayerContent::ReadTextEntry(const CQGXMLElement& element)
{
    auto* entry = new CQGLayerItemTextEntry;
    // The common attributes come first; what follows concerns text entries only.
    ReadEntryAttributes(element, entry);
    ReadIntAttribute(element, "MaxChars", entry->maxChars);
    ReadBoolAttribute(element, "ShowUnderline", entry->showUnderline);
    ReadColour(element, "CaretColor", entry->caretColour);
    AppendItem(entry);
}

void CQGLayerContent::ReadScrollBar(const CQGXMLElement& element)
{
    auto* bar = new CQGLayerItemScrollBar;
    // The scroll bar reads its id, position and size itself and does not go through
    // ReadEntryAttributes, so a change to the attributes there does not reach it.
    bar->id = ReadId(element, "ID");
    ReadItemPosition(element, bar);
    ReadLayerNumber(element, "Width", bar->width);
    ReadLayerNumber(element, "Height", bar->height);
    // As in the list box, UpSrc is the switch for both arrow images and their margin.
    if (element.HasAttribute("UpSrc")) {
        bar->upImageId = ReadNamedImageSource(element, "Up");
        bar->downImageId = ReadNamedImageSource(element, "Down");
        ReadLayerNumber(element, "UpDownMargin", bar->upDownMargin);
    }
    ParseImageDirection(element.GetAttribute("ImageDirection"), bar->imageDirection);
    ReadColour(element, "ThumbColor", bar->thumbColour);
    ReadColour(element, "DarkColor", bar->darkColour);
    ReadColour(element, "LightColor", bar->lightColour);
    ReadColour(element, "BorderColor", bar->borderColour);
    AppendItem(bar);
}

// ---------------------------------------------------------------------------------------------
// Particles

CQGLayerItem* CQGLayerContent::ReadParticleEngine(const CQGXMLElement& element)
{
    // The engine needs an id, as effects refer to a particle engine by name. It is returned so
    // that ReadParticleEmitter can attach emitters to it; a null result means that the emitters
    // inside are dropped too.
    const int32_t id = ReadId(element, "ID");
    if (id == kNoResourceId)
        return nullptr;
    auto* engine = new CQGLayerItemParticleEngine;
    engine->id = id;
    ReadItemPosition(element, engine);
    ReadIntAttribute(element, "EngineLifeMS", engine->engineLife);
    ReadIntAttribute(element, "FadeInDurationMS", engine->fadeInDuration);
    ReadIntAttribute(element, "FadeOutDurationMS", engine->fadeOutDuration);
    ReadClipRect(element, engine->clipRect);
    ReadIntAttribute(element, "StartDelayMS", engine->startDelay);
    ReadBoolAttribute(element, "Running", engine->running);
    ReadBoolAttribute(element, "3DOnly", engine->threeDOnly);
    AppendItem(engine);
    return engine;
}

CQGLayerItem* CQGLayerContent::ReadParticleEmitter(const CQGXMLElement& element, CQGLayerItem* parent)
{
    // An emitter belongs to the engine it stands in; anywhere else it would have no owner.
    if (!parent || parent->type != LAYER_ITEM_PARTICLE_ENGINE)
        return nullptr;
    auto* emitter = new CQGLayerItemParticleEmitter;
    ReadIntAttribute(element, "x", emitter->x);
    ReadIntAttribute(element, "y", emitter->y);
    ReadIntAttribute(element, "StartDelayMS", emitter->startDelay);
    ReadIntAttribute(element, "EmitterLifeMS", emitter->emitterLife);
    ReadFloatAttribute(element, "EmitRate", emitter->emitRate);
    // The rate stays within what gives an emission period of 1..65535 ms.
    constexpr float kLowestRate = 1000.0f / 65535.0f;
    // Written as a negated comparison so that NaN, which compares false, also lands on the lowest
    // rate. The period is 1000 divided by the rate: 50 gives 20 ms, 1000 gives 1 ms, and the
    // lowest rate of about 0.0153 gives 65535 ms.
    if (!(emitter->emitRate >= kLowestRate))
        emitter->emitRate = kLowestRate;
    else if (emitter->emitRate > 1000.0f)
        emitter->emitRate = 1000.0f;
    ReadIntAttribute(element, "MaxParticles", emitter->maxParticles);
    ReadIntRangeAttributeSplit(element, "ParticleLifeMS", emitter->particleLifeLow, emitter->particleLifeHigh);
    ReadIntAttribute(element, "ClusterCount", emitter->clusterCount);
    ReadBoolAttribute(element, "OffsetRelative", emitter->offsetRelative);
    ReadBoolAttribute(element, "SmoothEngineMotion", emitter->smoothEngineMotion);
    ParseBlend(element.GetAttribute("Blend"), emitter->blend);
    ParseTileOrder(element.GetAttribute("ImageSequence"), emitter->tileOrder);
    emitter->imageId = ReadImageSource(element, parent, false, kImageLoadNow);
    ReadDivisor(element, "TileCount", emitter->tileCount);
    // Without TileColumns the tiles are taken to lie in a single row: 8 tiles mean 8 columns. With
    // TileColumns="4" the same tiles fill two rows. The count must be read and bounded first,
    // because it is the default here.
    emitter->tileColumns = emitter->tileCount;
    if (element.HasAttribute("TileColumns"))
        ReadDivisor(element, "TileColumns", emitter->tileColumns);
    // The emitter goes to its engine and not to the layer's item list. It is returned as well, so
    // that ReadEmitterElement can fill in its shape, visuals and forces.
    static_cast<CQGLayerItemParticleEngine*>(parent)->AddEmitter(emitter);
    return emitter;
}

// Applies one child element to an emitter. EmitNormal and EmitRing both set the shape, so the last
// of them decides it. The remaining elements set separate properties and can be combined freely.
// Unknown names are ignored.
void CQGLayerContent::ReadEmitterElement(const CQGXMLElement& element, CQGLayerItemParticleEmitter* emitter)
{
    const char* name = element.GetName();
    if (name == nullptr)
        return;
    // Adds a new key to the given list, with its time already set from "Index", and returns it so
    // that the branch only has to read the value it cares about. Other fields keep the defaults of
    // the key class. Keys stay in file order, as they are not sorted here.
    auto key = [&element](std::vector<CQGParticleStateVisual*>& list) {
        auto* k = new CQGParticleStateVisual;
        k->life = ReadPermille(element);
        list.push_back(k);
        return k;
    };
    if (Is(name, "EmitNormal")) {
        emitter->shape = 0;
        ReadIntRangeAttributeSplit(element, "xStart", emitter->xStartLow, emitter->xStartHigh);
        ReadIntRangeAttributeSplit(element, "yStart", emitter->yStartLow, emitter->yStartHigh);
        ReadFloatRangeAttribute(element, "xVelocity", emitter->velocityLow.x, emitter->velocityHigh.x);
        ReadFloatRangeAttribute(element, "yVelocity", emitter->velocityLow.y, emitter->velocityHigh.y);
        ReadFloatRangeAttribute(element, "Acceleration", emitter->accelerationLow, emitter->accelerationHigh);
        // A negative count of start values means none: random starts.
        ReadIntAttribute(element, "xSpread", emitter->xSpread);
        ReadIntAttribute(element, "ySpread", emitter->ySpread);
        emitter->xSpread = std::max(emitter->xSpread, 0);
        emitter->ySpread = std::max(emitter->ySpread, 0);
    } else if (Is(name, "EmitRing")) {
        emitter->shape = 1;
        // A ring reuses the low start fields for its centre and the x components of the velocity
        // range for its single speed. The high start fields and the y components are not written,
        // so code that reads them has to look at the shape first.
        ReadIntAttribute(element, "xOrigin", emitter->xStartLow);
        ReadIntAttribute(element, "yOrigin", emitter->yStartLow);
        ReadIntAttribute(element, "Radius", emitter->radius);
        ReadFloatAttribute(element, "Angle", emitter->angle);
        ReadFloatRangeAttribute(element, "Velocity", emitter->velocityLow.x, emitter->velocityHigh.x);
        ReadFloatRangeAttribute(element, "Acceleration", emitter->accelerationLow, emitter->accelerationHigh);
        ReadFloatAttribute(element, "VectorAngle", emitter->vectorAngle);
    } else if (Is(name, "VisualStatic")) {
        ReadIntRangeAttributeSplit(element, "Alpha", emitter->alphaLow, emitter->alphaHigh);
        ReadFloatRangeAttribute(element, "Scale", emitter->scaleLow, emitter->scaleHigh);
        ReadFloatRangeAttribute(element, "RotationDeg", emitter->rotationLow, emitter->rotationHigh);
        ReadColorRangeAttribute(element, emitter->colourLow, emitter->colourHigh);
    } else if (Is(name, "VisualSequence")) {
        // A visual key carries alpha, scale, rotation and colour together, whereas the sequences
        // below each put a single property into a list of its own, with its own key times.
        CQGParticleStateVisual* k = key(emitter->visualKeys);
        ReadIntAttribute(element, "Alpha", k->alpha);
        ReadFloatAttribute(element, "Scale", k->scale);
        ReadFloatAttribute(element, "RotationDeg", k->rotation);
        ReadColour(element, "Color", k->colour);
    } else if (Is(name, "AlphaSequence")) {
        ReadIntAttribute(element, "Alpha", key(emitter->alphaKeys)->alpha);
    } else if (Is(name, "ScaleSequence")) {
        ReadFloatAttribute(element, "Scale", key(emitter->scaleKeys)->scale);
    } else if (Is(name, "RotationSequence")) {
        ReadFloatAttribute(element, "RotationDeg", key(emitter->rotationKeys)->rotation);
    } else if (Is(name, "ColorSequence")) {
        ReadColour(element, "Color", key(emitter->colourKeys)->colour);
    } else if (Is(name, "VelocityRotation")) {
        // The presence of the element is what turns this on; the offset attribute is optional.
        emitter->velocityRotation = true;
        ReadFloatAttribute(element, "RotationOffsetDeg", emitter->rotationOffset);
    } else if (Is(name, "ExternalForce")) {
        ReadFloatAttribute(element, "xForce", emitter->externalForce.x);
        ReadFloatAttribute(element, "yForce", emitter->externalForce.y);
    } else if (Is(name, "PointGravity")) {
        ReadIntAttribute(element, "xOrigin", emitter->gravityXOrigin);
        ReadIntAttribute(element, "yOrigin", emitter->gravityYOrigin);
        ReadFloatAttribute(element, "Acceleration", emitter->gravityAcceleration);
    } else if (Is(name, "Oscillate")) {
        ParseOscillationAxis(element.GetAttribute("Axis"), emitter->oscillationAxis);
        // The period is kept at 1 ms or more by ReadDivisor, while the distance is taken as given
        // and may be negative.
        ReadDivisor(element, "PeriodMS", emitter->oscillationPeriod);
        ReadIntAttribute(element, "Distance", emitter->oscillationDistance);
    }
}
