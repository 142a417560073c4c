/*
 * Turns mouse events into two flags, hovered and pressed, and turns those flags into one state
 * drawing per frame. OnCreate measures a single frame of the strip, and the frame drawers and the
 * hover glow's centring depend on that size. Labels take one of two routes: text drawn through a
 * matrix, or, with a glow radius set, pictures rendered once and drawn through matrices of their
 * own. The rectangle left by Draw is the hit area, so drawing also decides where the next hover
 * and click land.
 */
#include "engine/layers/CQGButtonLayer.h"

#include "engine/base/QGFrameFlags.h"
#include "engine/display/CQGAlign.h"
#include "engine/display/CQGImage.h"
#include "engine/display/CQGImageText.h"
#include "engine/layers/CQGLayerTextTarget.h"
#include "engine/layers/CQGScreen.h"
#include "engine/layers/CQGHost.h"
#include "engine/layers/CQGCursorKind.h"
#include "engine/sound/CQGSoundController.h"
#include "platform/MulDiv.h"

namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

// The hover glow: dark, rising, full, falling, then over until the pointer enters again.
constexpr uint32_t kGlowRiseStart = 800;
// Both ramps last 300, the divisor written out in OnUpdate; moving one of these limits means
// changing that number too.
constexpr uint32_t kGlowFullStart = 1100;
constexpr uint32_t kGlowFallStart = 2500;
constexpr uint32_t kGlowEnd = 2800;


} // namespace

CQGButtonLayer::CQGButtonLayer(int imageId, int frameCount, int stripDirection, bool noStrip)
    : m_imageId(imageId), m_frameCount(frameCount), m_noStrip(noStrip), m_stripDirection(stripDirection)
{
    SetId(imageId);
}

// Defined here because the header only forward-declares CQGImage, and unique_ptr needs the
// complete type to delete it.
CQGButtonLayer::~CQGButtonLayer() { DeleteLabelImages(); }

void CQGButtonLayer::DeleteLabelImages()
{
    m_labelImage.reset();
    m_labelGlowImage.reset();
}

// ---------------------------------------------------------------------------------------------
// Life cycle

void CQGButtonLayer::OnActivate()
{
    if (!GetHost())
        return;
    GetHost()->AddHoverLayer(this);
    GetHost()->AddMouseButtonLayer(this);
    // Only a button with a hover glow has anything to animate; a glow set after activation
    // registers in SetHoverGlow instead.
    if (m_hoverGlowImageId != 0)
        RegisterForUpdates();
}

void CQGButtonLayer::OnCreate()
{
    // A button without a strip keeps a frame width of 0, so its state drawers skip the frame and
    // draw the label alone.
    if (!m_noStrip && m_frameCount > 0) {
        CQGImageInfo info = GetImageInfo(m_imageId);
        CQGImage* sheet = DisplayImageOf(this, m_imageId);
        // Filtered draws sample across frame edges, so the gutters repeat the neighbouring frames.
        if (m_stripDirection == 1) {
            m_frameWidth = info.width;
            m_frameHeight = CQGImage::FrameExtent(info.height, m_frameCount);
            if (sheet)
                CQGImage::PadFrameGutters(m_frameCount, sheet, 1);
        } else if (m_stripDirection == 0) {
            m_frameWidth = CQGImage::FrameExtent(info.width, m_frameCount);
            m_frameHeight = info.height;
            if (sheet)
                CQGImage::PadFrameGutters(1, sheet, m_frameCount);
        }
        // An unknown image gives no frame rather than a negative one.
        if (m_frameWidth < 0 || m_frameHeight < 0 || info.width == 0)
            m_frameWidth = m_frameHeight = 0;
    }
    if (GetCursorKind() != CURSOR_HAND) {
        SetCursorKind(CURSOR_HAND);
        if (GetHost()) {
            // The button may be created under a resting pointer, so the host's cursor is changed
            // at once instead of waiting for a new entry.
            if (GetHost()->GetHoveredLayer() == this)
                GetHost()->SetCursor(CURSOR_HAND);
            GetHost()->SetCursorLock(false);
        }
    }
    // Runs last, so a subclass finds the frame size measured and can still replace the cursor.
    OnCreated();
}

void CQGButtonLayer::ResetInteraction()
{
    // Cleared directly and not through SetHover, so the host calls below already find the button
    // idle.
    m_hovered = false;
    m_pressed = false;
    if (GetHost()) {
        GetHost()->ReleaseCapture();
        GetHost()->ClearHoveredLayer();
        GetHost()->RequestMouseRedispatch();
    }
    // With m_hovered already false, a later SetHover(false) returns early and would not undo the
    // draw order, so it is undone here.
    if (m_overlapsOthers)
        SetDrawLast(false);
}

void CQGButtonLayer::OnVisibleChanged()
{
    if (!IsShown())
        ResetInteraction();
}

void CQGButtonLayer::OnEnabledChanged()
{
    // A disabled parent counts as well, the same test Draw uses to pick the disabled state.
    if (!(IsEnabled() && IsParentEnabled()))
        ResetInteraction();
}

// A press that has lost its capture must not become a click at a later release over the button.
void CQGButtonLayer::OnCaptureLost() { m_pressed = false; }

// ---------------------------------------------------------------------------------------------
// Input

bool CQGButtonLayer::OnLButtonDown(unsigned, int, int)
{
    // A fading screen or a fading button takes no clicks.
    if (GetEffectiveAlpha() < 255)
        return false;
    m_pressed = true;
    if (GetHost()) {
        if (GetHost()->GetSound())
            GetHost()->GetSound()->PlaySound(kButtonClickSoundId, false);
        // The capture brings the release here even when the pointer has left the button, so
        // m_pressed does not stay set.
        GetHost()->SetCaptureLayer(this);
    }
    g_needsRedraw = true;
    return true;
}

bool CQGButtonLayer::OnLButtonUp(unsigned, int, int)
{
    // Read before the capture is released, since OnCaptureLost clears m_pressed and the release
    // may lead to it.
    bool wasPressed = m_pressed;
    if (GetHost()) {
        GetHost()->ReleaseCapture();
        GetHost()->ClearHoveredLayer();
        GetHost()->RequestMouseRedispatch();
    }
    m_pressed = false;
    // The click may close the screen and this button with it: nothing of it is touched after.
    g_needsRedraw = true;
    // A click needs a press that began on this button, the pointer still over it, and full alpha
    // now; a fade that started during the press cancels it.
    if (wasPressed && m_hovered && GetEffectiveAlpha() == 255)
        OnClick();
    return true;
}

void CQGButtonLayer::SetHover(bool hovered, unsigned)
{
    // Repeated calls with the same value stop here, so the sound and the glow start once per entry
    // and not on every mouse move.
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    g_needsRedraw = true;
    if (hovered && m_hoverSoundId != 0 && GetHost() && GetHost()->GetSound())
        GetHost()->GetSound()->PlaySound(m_hoverSoundId, false);
    if (hovered) {
        m_glowStart = static_cast<uint32_t>(GetElapsed());
    } else {
        m_glowAlpha = 0;
        m_glowStart = 0;
    }
    if (m_overlapsOthers)
        SetDrawLast(hovered);
}

bool CQGButtonLayer::OnUpdate()
{
    // A start of 0 stands for no pulse running.
    if (m_glowStart == 0)
        return false;
    // Unsigned subtraction keeps the age right even if the 32-bit time wraps between the entry and
    // now.
    uint32_t t = static_cast<uint32_t>(GetElapsed()) - m_glowStart;
    using qg::platform::MulDiv;
    if (t < kGlowRiseStart) {
        m_glowAlpha = 0;
    } else if (t < kGlowFullStart) {
        // At t = 900 this gives 100 * 255 / 300 = 85; the fall mirrors it, so t = 2600 gives 255 -
        // 85 = 170.
        m_glowAlpha = MulDiv(static_cast<int>(t - kGlowRiseStart), 255, 300);
    } else if (t <= kGlowFallStart) {
        m_glowAlpha = 255;
    } else if (t < kGlowEnd) {
        m_glowAlpha = 255 - MulDiv(static_cast<int>(t - kGlowFallStart), 255, 300);
    } else {
        m_glowAlpha = 0;
        // Ends the pulse while the pointer may still be inside; only a new entry through SetHover
        // starts another. This last step still returns true, and the next call returns false.
        m_glowStart = 0;
    }
    return true;
}

void CQGButtonLayer::OnClick()
{
    // Without a screen the click has no receiver and is dropped.
    if (GetScreen())
        GetScreen()->DispatchCommand(GetId());
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CQGButtonLayer::Draw()
{
    if (IsShown()) {
        // Disabled wins over hover and press. The pressed look also needs the hover: while
        // m_pressed is set but the pointer is off the button, the normal state shows, and the
        // pressed one returns with the hover.
        if (!(IsEnabled() && IsParentEnabled())) {
            DrawDisabled();
        } else if (!m_hovered) {
            DrawNormal();
        } else if (m_pressed) {
            DrawPressed();
        } else {
            DrawHover();
            if (m_hoverGlowImageId != 0 && m_glowAlpha > 0) {
                // The glow never widens the hit area.
                QGRect saved = GetOwnDrawnRect();
                DrawImageById(m_hoverGlowImageId, m_hoverGlowX, m_hoverGlowY, nullptr, nullptr, m_glowAlpha, nullptr);
                if (m_hoverGlowCaptionFont) {
                    CQGLayerTextTarget target(this);
                    m_hoverGlowCaptionFont->DrawText(&target, m_hoverGlowCaptionX, m_hoverGlowCaptionY, ALIGN_CENTER,
                                                     m_hoverGlowCaption.c_str(), -1, m_glowAlpha);
                }
                SetOwnDrawnRect(saved);
            }
        }
    }
    // Nothing drawn is nothing to click: an empty rect grown would be a hit area at the origin.
    if (m_inflateMargin != 0 && !IsEmptyRect(GetOwnDrawnRect())) {
        // A margin of 5 turns (0, 0, 40, 20) into (-5, -5, 45, 25). This comes after the glow has
        // put the rectangle back, so the margin is added to the button's own drawing only.
        QGRect grown = GetOwnDrawnRect();
        grown.left -= m_inflateMargin;
        grown.top -= m_inflateMargin;
        grown.right += m_inflateMargin;
        grown.bottom += m_inflateMargin;
        SetOwnDrawnRect(grown);
    }
}

QGRect CQGButtonLayer::GetFrameRect(int n) const
{
    // The step is one frame plus its gutter: with frames 40 wide, frame 2 of a side-by-side strip
    // spans 84 to 124.
    int left = 0, top = 0;
    if (m_stripDirection == 1)
        top = n * (m_frameHeight + 2);
    else
        left = n * (m_frameWidth + 2);
    return QGRect{left, top, left + m_frameWidth, top + m_frameHeight};
}

// Callers must check n against the frame count; a number past the last frame yields a source
// rectangle outside the strip.
void CQGButtonLayer::DrawStripFrame(int n)
{
    QGRect source = GetFrameRect(n);
    if (CQGImage* image = DisplayImageOf(this, m_imageId))
        DrawImage(image, 0, 0, 255, &source, nullptr, nullptr);
    else
        DrawPackedImage(m_imageId, 0, 0, &source, nullptr, 255, nullptr);
}

// Uses the label point directly and ignores the label matrix, so rotation, line spacing and the
// glow pictures have no effect here.
void CQGButtonLayer::DrawStateFrame(int n)
{
    DrawStripFrame(n);
    if (m_labelFont) {
        CQGLayerTextTarget target(this);
        m_labelFont->DrawText(&target, m_labelX, m_labelY, ALIGN_LEFT, m_labelText.c_str(), -1, 255);
    }
}

void CQGButtonLayer::DrawFrameNormal()
{
    if (m_frameWidth > 0)
        DrawStripFrame(0);
}

// A state without its own frame shows the normal frame; its own label drawer still follows,
// so the label is drawn once.
void CQGButtonLayer::DrawFrameHover()
{
    if (m_frameWidth <= 0 || m_frameCount < 2)
        DrawFrameNormal();
    else
        DrawStripFrame(1);
}

void CQGButtonLayer::DrawFramePressed()
{
    if (m_frameWidth <= 0 || m_frameCount < 3)
        DrawFrameNormal();
    else
        DrawStripFrame(2);
}

void CQGButtonLayer::DrawFrameDisabled()
{
    // The disabled frame is the fourth, so a three-frame strip shows frame 0 when disabled even
    // with the flag set.
    if (!m_disabledFrameEnabled || m_frameWidth <= 0 || m_frameCount < 4)
        DrawFrameNormal();
    else
        DrawStripFrame(3);
}

void CQGButtonLayer::DrawNormal()
{
    // Tested here as well as in the frame drawer, so a subclass's replacement is not called when
    // there is no frame. The other states do the same.
    if (m_frameWidth > 0)
        DrawFrameNormal();
    DrawLabelNormal();
}

void CQGButtonLayer::DrawHover()
{
    if (m_frameWidth > 0)
        DrawFrameHover();
    DrawLabelHover();
}

void CQGButtonLayer::DrawPressed()
{
    if (m_frameWidth > 0)
        DrawFramePressed();
    DrawLabelPressed();
}

void CQGButtonLayer::DrawDisabled()
{
    if (m_frameWidth > 0)
        DrawFrameDisabled();
    DrawLabelDisabled();
}

void CQGButtonLayer::DrawLabelAt(int alpha)
{
    // A rendered picture takes precedence over live text. The matrix differs between the two: for
    // a picture it places the top left corner, for text the centre.
    if (m_labelImage) {
        DrawImage(m_labelImage.get(), 0, 0, alpha, nullptr, &m_labelMatrix, nullptr);
        return;
    }
    if (!m_labelFont)
        return;
    CQGLayerTextTarget target(this);
    if (m_lineSpacing != 0)
        m_labelFont->DrawMultiline(&target, m_labelMatrix, ALIGN_CENTER, m_labelText.c_str(), m_lineSpacing, alpha);
    else if (!m_labelText.IsEmpty())
        m_labelFont->DrawTextLine(1, &target, m_labelMatrix, ALIGN_CENTER, m_labelText.c_str(), -1, alpha, 0, 0);
}

void CQGButtonLayer::DrawLabelNormal() { DrawLabelAt(255); }

void CQGButtonLayer::DrawLabelHover()
{
    // The glow picture already contains the label, so it replaces the normal label instead of
    // going under it.
    if (m_labelGlowImage)
        DrawImage(m_labelGlowImage.get(), 0, 0, 255, nullptr, &m_labelGlowMatrix, nullptr);
    else
        DrawLabelNormal();
}

void CQGButtonLayer::DrawLabelPressed()
{
    const float dx = static_cast<float>(m_pressedOffsetX), dy = static_cast<float>(m_pressedOffsetY);
    // Both matrices move because DrawLabelHover may use either one. They are moved back
    // afterwards, so the offset does not add up from frame to frame.
    m_labelMatrix.Translate(dx, dy);
    m_labelGlowMatrix.Translate(dx, dy);
    DrawLabelHover();
    m_labelMatrix.Translate(-dx, -dy);
    m_labelGlowMatrix.Translate(-dx, -dy);
}

void CQGButtonLayer::DrawLabelDisabled() { DrawLabelAt(m_disabledLabelAlpha); }

// ---------------------------------------------------------------------------------------------
// Labels and glows

void CQGButtonLayer::SetLabel(const char* text, CQGImageText* font, int x, int y, int pressedOffsetX,
                              int pressedOffsetY, int disabledAlpha, float angle)
{
    // A line spacing of 0 selects the single-line path in drawing and measuring.
    SetMultilineLabel(text, font, x, y, 0, pressedOffsetX, pressedOffsetY, disabledAlpha, angle);
}

void CQGButtonLayer::SetMultilineLabel(const char* text, CQGImageText* font, int x, int y, int lineSpacing,
                                       int pressedOffsetX, int pressedOffsetY, int disabledAlpha, float angle)
{
    // Text and font are stored before PlaceLabel, which may render the label pictures from them.
    m_labelText = text ? text : "";
    m_labelFont = font;
    PlaceLabel(x, y, angle, pressedOffsetX, pressedOffsetY, disabledAlpha, lineSpacing);
}

void CQGButtonLayer::PlaceLabel(int x, int y, float angle, int pressedOffsetX, int pressedOffsetY, int disabledAlpha,
                                int lineSpacing)
{
    m_labelX = x;
    m_labelY = y;
    m_labelAngle = angle;
    m_pressedOffsetX = pressedOffsetX;
    m_pressedOffsetY = pressedOffsetY;
    m_disabledLabelAlpha = disabledAlpha;
    m_lineSpacing = lineSpacing;
    m_labelMatrix = CQGMatrix();
    // The angle is negated and turned into radians, so 90 degrees becomes about -1.571. Rotation
    // comes before the move; the other way round, the label point itself would swing about the
    // layer's origin.
    m_labelMatrix.Rotate(-angle * kDegreesToRadians);
    m_labelMatrix.Translate(static_cast<float>(x), static_cast<float>(y));
    // Replaces the matrix just built with one that fits the pictures. If nothing can be rendered,
    // the text matrix above stays in force.
    if (m_labelGlowRadius > 0)
        RenderLabelImages();
}

void CQGButtonLayer::SetLabelGlow(uint32_t colour, int radius, int strength)
{
    m_labelGlowColour = colour;
    m_labelGlowRadius = radius;
    m_labelGlowStrength = strength;
    // Text set earlier is rendered at once; with no text yet, PlaceLabel renders when the label
    // arrives.
    if (radius == 0)
        DeleteLabelImages();
    else if (!m_labelText.IsEmpty())
        RenderLabelImages();
}

// Meant for drawing through DrawStateFrame: the matrix used by DrawLabelAt does not learn of x and
// y from here.
void CQGButtonLayer::SetTextLabel(const char* text, CQGImageText* font, int x, int y, int disabledAlpha)
{
    m_labelText = text ? text : "";
    m_labelFont = font;
    m_labelX = x;
    m_labelY = y;
    m_disabledLabelAlpha = disabledAlpha;
}

void CQGButtonLayer::RenderLabelImages()
{
    // Dropped first, so an early return below leaves no outdated picture and the label is drawn as
    // live text.
    DeleteLabelImages();
    if (!m_labelFont || m_labelText.IsEmpty())
        return;
    CQGImageText& font = *m_labelFont;
    const char* text = m_labelText.c_str();
    int width = 0, height = 0;
    if (m_lineSpacing == 0) {
        width = font.MeasureWidth(text);
        height = font.lineHeight;
    } else {
        width = font.MeasureMaxLineWidth(text);
        height = font.MeasureTextHeight(text, m_lineSpacing);
    }
    if (width + font.widthTrim <= 0 || height <= 0)
        return;
    m_labelImage = CQGImage::NewOffscreen32(width + font.widthTrim, height);
    CQGImage* label = m_labelImage.get();
    if (!label)
        return;
    label->SetUseRawSource(1);
    label->Clear(0);
    CQGLayerTextTarget target(this);
    {
        // The inner block limits the font's redirection into the picture to the text drawing
        // itself.
        const CQGImageText::TargetScope into(font, label);
        if (m_lineSpacing == 0)
            font.DrawText(&target, 0, 0, ALIGN_LEFT_TOP, text, -1, 255);
        else
            font.DrawMultilineAt(&target, width / 2, ALIGN_TOP, text, m_lineSpacing);
    }

    const int radius = m_labelGlowRadius;
    m_labelGlowImage = CreateGlowImage(label, m_labelGlowColour, radius, m_labelGlowStrength);
    // The glow reaches radius pixels beyond the label on each side, so the label goes in at
    // (radius, radius). Without a glow picture, hovering falls back to the plain label.
    if (m_labelGlowImage)
        DrawImageIntoImage(m_labelGlowImage.get(), radius, radius, label);

    // Both pictures turn about the label point.
    const float angle = -m_labelAngle * kDegreesToRadians;
    const float x = static_cast<float>(m_labelX), y = static_cast<float>(m_labelY);
    m_labelMatrix = CQGMatrix();
    // Moves the picture's centre to the origin before turning. For a label of 100 by 20 and radius
    // 6 the label starts at (-50, -10) and the glow at (-56, -16); the label inside the glow is 6
    // further in, so the two coincide and the text does not jump on hover.
    m_labelMatrix.Translate(static_cast<float>(-(width / 2)), static_cast<float>(-(height / 2)));
    m_labelMatrix.Rotate(angle);
    m_labelMatrix.Translate(x, y);
    m_labelGlowMatrix = CQGMatrix();
    // In float: a radius from a layer file can be any int.
    m_labelGlowMatrix.Translate(static_cast<float>(-(width / 2)) - static_cast<float>(radius),
                                static_cast<float>(-(height / 2)) - static_cast<float>(radius));
    m_labelGlowMatrix.Rotate(angle);
    m_labelGlowMatrix.Translate(x, y);
}

void CQGButtonLayer::SetHoverGlow(int imageId, int x, int y, const char* caption, CQGImageText* captionFont,
                                  int captionOffsetX, int captionOffsetY)
{
    m_hoverGlowImageId = imageId;
    CQGImageInfo info = GetImageInfo(imageId);
    // A glow 140 wide over a frame 100 wide starts 20 left of x. The frame size has to be known by
    // now: before OnCreate it is 0, and the glow would be centred on the point itself.
    m_hoverGlowX = x - (info.width - m_frameWidth) / 2;
    m_hoverGlowY = y - (info.height - m_frameHeight) / 2;
    m_hoverGlowCaptionX = m_frameWidth / 2 + captionOffsetX;
    m_hoverGlowCaptionY = m_frameHeight / 2 + captionOffsetY;
    m_hoverGlowCaption = caption ? caption : "";
    m_hoverGlowCaptionFont = captionFont;
    // OnActivate has already passed for an active button, so it registers here; otherwise
    // OnActivate does it later.
    if (IsActive())
        RegisterForUpdates();
}
