#pragma once
// The plain records a layer file is read into: one per element, holding what the element said
// plus the defaults below. The layer content owns them; the layer builder turns them into
// frame processors and widgets, and static images and texts are drawn straight from them.
// Fields the file may leave out and that have no default of their own start at 0.
#include <cstdint>
#include <vector>

#include "engine/animation/CQGKeyframe.h"
#include "engine/base/CQGMatrix.h"
#include "engine/base/CQGString.h"
#include "engine/base/CQGVector2.h"
#include "engine/base/QGGeometry.h"

class CQGImageText;
class CQGAnimationEffect;
class CQGParticleStateVisual;
class CQGRadioButtonLayer;

enum CQGLayerItemType : int32_t {
    LAYER_ITEM_CONSTANT_ARRAY = 0,
    LAYER_ITEM_CONSTANT_MAP = 1,
    LAYER_ITEM_GROUP = 2,
    LAYER_ITEM_IMAGE = 3,
    LAYER_ITEM_PACKED_IMAGE = 4,
    LAYER_ITEM_TEXT = 5,
    LAYER_ITEM_ANIMATION = 6,
    LAYER_ITEM_ANIMATION_EFFECT = 7,
    LAYER_ITEM_ANIMATION_FILE = 8,
    LAYER_ITEM_COVER = 9,
    LAYER_ITEM_MOVIE = 10,
    LAYER_ITEM_BUTTON = 11,
    LAYER_ITEM_CHECKBOX = 12,
    LAYER_ITEM_RADIO_BUTTON_GROUP = 13,
    LAYER_ITEM_RADIO_BUTTON = 14,
    LAYER_ITEM_SLIDER = 15,
    LAYER_ITEM_LIST_BOX = 16,
    LAYER_ITEM_TEXT_ENTRY = 17,
    LAYER_ITEM_PARTICLE_ENGINE = 18,
    LAYER_ITEM_PARTICLE_EMITTER = 19,
    LAYER_ITEM_SCROLL_BAR = 20,
};

// A clip rectangle that means "no clip" until the file gives one.
inline constexpr QGRect kNoClipRect{-1000, -1000, -1000, -1000};

// The radio buttons of one group, of which the one chosen last is checked. The buttons belong
// to their layers; the group only lists them.
class CQGRadioButtonGroup {
public:
    CQGRadioButtonGroup() = default;
    CQGRadioButtonGroup(const CQGRadioButtonGroup&) = delete;
    CQGRadioButtonGroup& operator=(const CQGRadioButtonGroup&) = delete;
    // Buttons still listed forget the group, so a button outliving it never reaches back.
    virtual ~CQGRadioButtonGroup();

    // Unless forced, choosing the selected id again changes nothing; otherwise exactly the
    // buttons with that layer id are checked.
    void Select(int id, bool forced);
    // Takes the button off the list, keeping the order of the others; nothing is deleted.
    void Remove(CQGRadioButtonLayer* button);
    void HideAll();

    std::vector<CQGRadioButtonLayer*> buttons;
    int32_t selectedId = -1;
};

class CQGLayerItem {
public:
    virtual ~CQGLayerItem() = default;
    CQGLayerItem(const CQGLayerItem&) = delete;
    CQGLayerItem& operator=(const CQGLayerItem&) = delete;

    int32_t type;
    // The element's "ID"; image-like records and buttons hold their image id here.
    int32_t id = -1;

protected:
    explicit CQGLayerItem(int32_t itemType) : type(itemType) {}
};

class CQGLayerItemPos : public CQGLayerItem {
public:
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    CQGLayerItemPos* next = nullptr;

protected:
    using CQGLayerItem::CQGLayerItem;
};

class CQGLayerItemGroup;

// Static images and texts.
class CQGLayerItemStock : public CQGLayerItemPos {
public:
    // Scales and turns about the centre for alignment 1, about the point half the size up and
    // left of the origin for 2, about the origin otherwise; then moves to (x, y).
    void BuildTransform(int alignment);

    float xScale = 1.0f;
    float yScale = 1.0f;
    float rotation = 0; // degrees
    int32_t alpha = 255;
    bool visible = true;
    CQGLayerItemGroup* group = nullptr; // not owned
    CQGMatrix transform;

protected:
    using CQGLayerItemPos::CQGLayerItemPos;
};

class CQGLayerItemFrameProcessor : public CQGLayerItemPos {
public:
    bool startSoundOnce = true;
    int32_t startSound = -1;
    bool startVoiceOverOnce = true;
    int32_t startVoiceOver = -1;

protected:
    using CQGLayerItemPos::CQGLayerItemPos;
};

class CQGLayerItemButtonBase : public CQGLayerItemPos {
public:
    int32_t widgetId = -1;
    int32_t states = 0;
    CQGString label;
    CQGImageText* font = nullptr;
    int32_t labelX = 0;
    int32_t labelY = 0;
    int32_t disabledAlpha = 255;
    int32_t imageDirection = 0;
    int32_t hitArea = 0;
    int32_t hitMaskImageId = 0;
    int32_t hitMaskX = 0;
    int32_t hitMaskY = 0;
    int32_t glowSize = 0;
    int32_t glowWeight = 2;
    int32_t glowColour = 0;

protected:
    CQGLayerItemButtonBase(int32_t itemType, int32_t stateCount) : CQGLayerItemPos(itemType), states(stateCount) {}
};

class CQGLayerItemEntry : public CQGLayerItemPos {
public:
    int32_t textX = 0;
    int32_t textY = 0;
    int32_t disabledAlpha = 255;
    CQGImageText* font = nullptr;
    int32_t selectionColour = -1;
    int32_t borderDarkColour = -1;
    int32_t borderLightColour = -1;
    int32_t borderShadowColour = -1;

protected:
    using CQGLayerItemPos::CQGLayerItemPos;
};

// Temporary holders of constants while their element's children are read.
class CQGLayerItemConstantArray : public CQGLayerItem {
public:
    CQGLayerItemConstantArray() : CQGLayerItem(LAYER_ITEM_CONSTANT_ARRAY) {}
};

class CQGLayerItemConstantMap : public CQGLayerItem {
public:
    CQGLayerItemConstantMap() : CQGLayerItem(LAYER_ITEM_CONSTANT_MAP) {}
};

class CQGLayerItemGroup : public CQGLayerItem {
public:
    CQGLayerItemGroup() : CQGLayerItem(LAYER_ITEM_GROUP) {}

    // Rebuilds the current transform (pivot used only when scaled or turned) and sets the
    // current alpha; visibility and the initial state stay.
    void SetTransform(int pivotX, int pivotY, int x, int y, float xScale, float yScale, float rotation, int alpha);
    // The current state becomes the initial one (once, after the element is read).
    void SaveInitialState();
    // Back to the state read from the file.
    void RestoreInitialState();

    CQGString path;
    bool visible = true;
    CQGMatrix transform;
    int32_t alpha = 255;
    CQGLayerItemGroup* next = nullptr;
    bool initialVisible = false;
    CQGMatrix initialTransform;
    int32_t initialAlpha = 0;
};

class CQGLayerItemImage : public CQGLayerItemStock {
public:
    CQGLayerItemImage() : CQGLayerItemStock(LAYER_ITEM_IMAGE) {}
};

class CQGLayerItemPackedImage : public CQGLayerItemPos {
public:
    CQGLayerItemPackedImage() : CQGLayerItemPos(LAYER_ITEM_PACKED_IMAGE) {}
};

class CQGLayerItemText : public CQGLayerItemStock {
public:
    CQGLayerItemText() : CQGLayerItemStock(LAYER_ITEM_TEXT) {}

    CQGString text;
    int32_t alignment = 1;
    int32_t lineHeight = 0;
    int32_t maxWidth = 0;
    int32_t maxHeight = 0;
    CQGImageText* font = nullptr;
};

class CQGLayerItemAnimation : public CQGLayerItemPos {
public:
    CQGLayerItemAnimation() : CQGLayerItemPos(LAYER_ITEM_ANIMATION) {}

    bool running = true;
    bool showDelayed = true;
    bool showStopped = false;
    bool showFinished = false;
    bool endOnLastFrameGiven = false;
    bool endOnLastFrame = false;
    int32_t mode = 0; // CQGAnimationMode
    int32_t imageId = 0;
    int32_t tileCount = 0;
    int32_t tileColumns = -1;
    int32_t frameTime = 0;
    int32_t startTile = 0;
    bool backward = false;
    int32_t loops = -2;
    bool repeat = true;
    int32_t delay = 0;
    int32_t midDelay = 0;
    int32_t randomStartDelay = 0;
    int32_t randomEndDelay = 0;
    int32_t randomStartLoops = 1;
    int32_t randomEndLoops = 3;
    int32_t centreTile = 0;
    int32_t leftStartOffset = 0;
    int32_t rightStartOffset = 0;
    int32_t oscillateChangeDelay = 0;
    QGRect clipRect = kNoClipRect;
    QGRect moveRect{};
    int32_t xMoveDirection = 0;
    int32_t yMoveDirection = 0;
    float xPerFrame = 0;
    float yPerFrame = 0;
    int32_t xLimitAction = 1;
    int32_t yLimitAction = 1;
    int32_t xLimitStartDelay = 0;
    int32_t xLimitEndDelay = 0;
    int32_t yLimitStartDelay = 0;
    int32_t yLimitEndDelay = 0;
    bool limitDelayBoth = false;
    bool movePopup = false;
    int32_t moveStepTime = 100;
};

class CQGLayerItemAnimationEffect : public CQGLayerItemFrameProcessor {
public:
    CQGLayerItemAnimationEffect() : CQGLayerItemFrameProcessor(LAYER_ITEM_ANIMATION_EFFECT) {}

    bool running = false;
    int32_t alignment = 1;
    int32_t pivotX = 0;
    int32_t pivotY = 0;
    bool alignLocked = false;
    int32_t startDelay = 0;
    CQGKeyframeTable keyframes; // the sequence constant's table, shared
    QGRect clipRect = kNoClipRect;
    bool loop = false;
    int32_t contentKind = 0;
    int32_t imageId = -1;
    int32_t tileCount = 0;
    int32_t tileColumns = -1;
    CQGImageText* font = nullptr;
    CQGString text;
    int32_t number = 0;
    int32_t lineHeight = 0;
    int32_t glowSize = 0;
    int32_t glowWeight = 2;
    int32_t glowColour = 0;
    CQGString particleEngineName;
    CQGLayerItem* parent = nullptr;          // not owned
    CQGAnimationEffect* effect = nullptr;    // built from this record; not owned
    int32_t alphaLowerStart = -1;
    int32_t alphaLowerEnd = -1;
    int32_t alphaUpperStart = -1;
    int32_t alphaUpperEnd = -1;
    int32_t intervalStart = -1;
    int32_t intervalEnd = -1;
    float rotateLowerStart = 0;
    float rotateLowerEnd = 0;
    float rotateUpperStart = 0;
    float rotateUpperEnd = 0;
    int32_t easeIn = 0;
    int32_t easeOut = 0;
    bool toggleVisible = false;
};

class CQGLayerItemAnimationFile : public CQGLayerItemFrameProcessor {
public:
    CQGLayerItemAnimationFile() : CQGLayerItemFrameProcessor(LAYER_ITEM_ANIMATION_FILE) {}

    int32_t frameRate = -1;
    bool showDelayed = true;
    bool showStopped = false;
    bool showFinished = true;
    CQGString source;
    QGRect clipRect = kNoClipRect;
    std::vector<int32_t> frameImages;
};

class CQGLayerItemCover : public CQGLayerItemPos {
public:
    CQGLayerItemCover() : CQGLayerItemPos(LAYER_ITEM_COVER) {}
};

class CQGLayerItemMovie : public CQGLayerItemFrameProcessor {
public:
    CQGLayerItemMovie() : CQGLayerItemFrameProcessor(LAYER_ITEM_MOVIE) {}

    bool running = false;
    int32_t frameRate = -1;
    int32_t startDelay = 0;
    bool preload = false;
    CQGString source;
    QGRect clipRect = kNoClipRect;
    int32_t fadeInFrames = 0;
    int32_t fadeOutFrames = 0;
};

class CQGLayerItemButton : public CQGLayerItemButtonBase {
public:
    CQGLayerItemButton() : CQGLayerItemButtonBase(LAYER_ITEM_BUTTON, 3) {}

    int32_t pressedOffsetX = 2;
    int32_t pressedOffsetY = 2;
    int32_t lineHeight = 0;
    float labelRotation = 0; // degrees
    int32_t popupImageId = -1;
    int32_t popupX = 0;
    int32_t popupY = 0;
    int32_t popupLabelX = 0;
    int32_t popupLabelY = 0;
    CQGString popupText;
    CQGImageText* popupFont = nullptr;
};

class CQGLayerItemCheckbox : public CQGLayerItemButtonBase {
public:
    CQGLayerItemCheckbox() : CQGLayerItemButtonBase(LAYER_ITEM_CHECKBOX, 4) {}
};

class CQGLayerItemRadioButtonGroup : public CQGLayerItem {
public:
    CQGLayerItemRadioButtonGroup() : CQGLayerItem(LAYER_ITEM_RADIO_BUTTON_GROUP) {}

    CQGRadioButtonGroup group;
};

class CQGLayerItemRadioButton : public CQGLayerItemButtonBase {
public:
    CQGLayerItemRadioButton() : CQGLayerItemButtonBase(LAYER_ITEM_RADIO_BUTTON, 0) {}

    CQGRadioButtonGroup* group = nullptr; // the enclosing group record's; not owned
};

class CQGLayerItemSlider : public CQGLayerItemPos {
public:
    CQGLayerItemSlider() : CQGLayerItemPos(LAYER_ITEM_SLIDER) {}

    int32_t widgetId = 0;
    int32_t imageDirection = 0;
};

class CQGLayerItemListBox : public CQGLayerItemEntry {
public:
    CQGLayerItemListBox() : CQGLayerItemEntry(LAYER_ITEM_LIST_BOX) {}

    int32_t itemsVisible = 0;
    int32_t itemsLocked = 0;
    int32_t upImageId = -1;
    int32_t downImageId = -1;
    int32_t imageDirection = 0;
    int32_t upDownMargin = 1;
    int32_t iconsImageId = -1;
    int32_t iconCount = 0;
    int32_t iconColumns = -1;
};

class CQGLayerItemTextEntry : public CQGLayerItemEntry {
public:
    CQGLayerItemTextEntry() : CQGLayerItemEntry(LAYER_ITEM_TEXT_ENTRY) {}

    int32_t maxChars = 0;
    bool showUnderline = false;
    int32_t caretColour = -1;
};

class CQGLayerItemScrollBar : public CQGLayerItemPos {
public:
    CQGLayerItemScrollBar() : CQGLayerItemPos(LAYER_ITEM_SCROLL_BAR) {}

    int32_t upImageId = -1;
    int32_t downImageId = -1;
    int32_t imageDirection = 0;
    int32_t upDownMargin = 1;
    int32_t thumbColour = -1;
    int32_t darkColour = -1;
    int32_t lightColour = -1;
    int32_t borderColour = -1;
};

class CQGLayerItemParticleEmitter : public CQGLayerItem {
public:
    CQGLayerItemParticleEmitter() : CQGLayerItem(LAYER_ITEM_PARTICLE_EMITTER) {}
    // Deletes the keys of the visual, alpha, scale, rotation and colour lists, in that order.
    ~CQGLayerItemParticleEmitter() override;

    CQGLayerItemParticleEmitter* next = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    int32_t startDelay = 0;
    int32_t emitterLife = 0;
    float emitRate = 0;
    int32_t maxParticles = 0;
    int32_t particleLifeLow = 0;
    int32_t particleLifeHigh = 0;
    int32_t clusterCount = 1;
    bool offsetRelative = false;
    bool smoothEngineMotion = false;
    int32_t shape = 0;
    int32_t blend = 0;
    int32_t tileCount = 1;
    bool tileOrder = false;
    int32_t imageId = 0;
    int32_t tileColumns = 0;
    int32_t xStartLow = 0;
    int32_t yStartLow = 0;
    int32_t xStartHigh = 0;
    int32_t yStartHigh = 0;
    CQGVector2 velocityLow;
    CQGVector2 velocityHigh;
    float accelerationLow = 0;
    float accelerationHigh = 0;
    int32_t xSpread = 0;
    int32_t ySpread = 0;
    int32_t radius = 0;
    float angle = 0;
    float vectorAngle = 0;
    std::vector<CQGParticleStateVisual*> visualKeys;
    std::vector<CQGParticleStateVisual*> alphaKeys;
    std::vector<CQGParticleStateVisual*> scaleKeys;
    std::vector<CQGParticleStateVisual*> rotationKeys;
    std::vector<CQGParticleStateVisual*> colourKeys;
    int32_t alphaLow = 255;
    int32_t alphaHigh = 255;
    float rotationLow = 0;
    float rotationHigh = 0;
    float scaleLow = 1.0f;
    float scaleHigh = 1.0f;
    int32_t colourLow = 0xFFFFFF;
    int32_t colourHigh = 0xFFFFFF;
    bool velocityRotation = false;
    float rotationOffset = 0;
    CQGVector2 externalForce;
    int32_t gravityXOrigin = 0;
    int32_t gravityYOrigin = 0;
    float gravityAcceleration = 0;
    int32_t oscillationAxis = 0;
    int32_t oscillationPeriod = 0;
    int32_t oscillationDistance = 0;
};

class CQGLayerItemParticleEngine : public CQGLayerItemPos {
public:
    CQGLayerItemParticleEngine() : CQGLayerItemPos(LAYER_ITEM_PARTICLE_ENGINE) {}
    // Deletes the emitters one after the other along their links.
    ~CQGLayerItemParticleEngine() override;
    // Appends an emitter at the end of the list, keeping document order.
    void AddEmitter(CQGLayerItemParticleEmitter* emitter);

    int32_t engineLife = 0;
    int32_t fadeInDuration = 0;
    int32_t fadeOutDuration = 0;
    int32_t startDelay = 0;
    QGRect clipRect = kNoClipRect;
    bool running = false;
    bool threeDOnly = false;
    CQGLayerItemParticleEmitter* emitters = nullptr; // owned
};
