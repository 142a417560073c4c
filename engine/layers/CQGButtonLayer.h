#pragma once
// The push button: one frame of an image strip per state (normal, hover, pressed, disabled),
// an optional label that may be rotated, split into lines and glow, and an optional hover glow
// that pulses once per entry. A press plays the click and captures the mouse; a release over
// the button sends its id to the screen as a command. Every clickable widget derives from it
// and replaces the state drawers or the click.
#include <cstdint>
#include <memory>

#include "engine/base/CQGMatrix.h"
#include "engine/base/CQGString.h"
#include "engine/layers/CQGLayer.h"

class CQGImage;
class CQGImageText;

// The sound every button press plays.
inline constexpr int kButtonClickSoundId = 200;

class CQGButtonLayer : public CQGLayer {
public:
    // The image id is also the layer id until the builder sets the item's id. Direction 0 lays
    // the frames side by side, 1 one below the other.
    CQGButtonLayer(int imageId, int frameCount, int stripDirection, bool noStrip);
    ~CQGButtonLayer() override;

    void Draw() override;
    void OnActivate() override;
    void OnCreate() override;
    bool OnLButtonDown(unsigned flags, int x, int y) override;
    bool OnLButtonUp(unsigned flags, int x, int y) override;
    void SetHover(bool hovered, unsigned flags) override;
    bool OnUpdate() override;
    void OnVisibleChanged() override;
    void OnEnabledChanged() override;
    void OnCaptureLost() override;

    // --- Own slots.
    virtual void OnClick();
    virtual void DrawLabelNormal();
    virtual void DrawLabelHover();
    virtual void DrawLabelPressed();
    virtual void DrawLabelDisabled();
    virtual void DrawFrameNormal();
    virtual void DrawFrameHover();
    virtual void DrawFramePressed();
    virtual void DrawFrameDisabled();
    virtual void DrawNormal();
    virtual void DrawHover();
    virtual void DrawPressed();
    virtual void DrawDisabled();
    // The last step of OnCreate, for subclasses.
    virtual void OnCreated() {}

    // --- Labels. The label point is its centre in layer pixels; the angle is in degrees.
    void SetLabel(const char* text, CQGImageText* font, int x, int y, int pressedOffsetX, int pressedOffsetY,
                  int disabledAlpha, float angle);
    void SetMultilineLabel(const char* text, CQGImageText* font, int x, int y, int lineSpacing, int pressedOffsetX,
                           int pressedOffsetY, int disabledAlpha, float angle);
    void PlaceLabel(int x, int y, float angle, int pressedOffsetX, int pressedOffsetY, int disabledAlpha,
                    int lineSpacing);
    // Radius 0 drops the cached label pictures; set it before the label so the label renders.
    void SetLabelGlow(uint32_t colour, int radius, int strength);
    // The plain label of check boxes and radio buttons: no matrix is built.
    void SetTextLabel(const char* text, CQGImageText* font, int x, int y, int disabledAlpha);
    // The image drawn over the hovered button while the glow pulses, centred on the frame at
    // (0, 0), and a caption centred on the frame plus the offset.
    void SetHoverGlow(int imageId, int x, int y, const char* caption, CQGImageText* captionFont, int captionOffsetX,
                      int captionOffsetY);
    // Frame n of the strip, 2-pixel gutters between frames; n is not clamped.
    QGRect GetFrameRect(int n) const;
    // The label once into a picture and that picture with its glow around it.
    void RenderLabelImages();

    // --- What the button is and shows.
    int GetImageId() const { return m_imageId; }
    int GetFrameCount() const { return m_frameCount; }
    // One frame of the strip; 0 until OnCreate found the image.
    int GetFrameWidth() const { return m_frameWidth; }
    int GetFrameHeight() const { return m_frameHeight; }
    bool IsHovered() const { return m_hovered; }
    bool IsPressed() const { return m_pressed; }
    const CQGString& GetLabelText() const { return m_labelText; }
    CQGImageText* GetLabelFont() const { return m_labelFont; }
    QGPoint GetLabelPoint() const { return QGPoint{m_labelX, m_labelY}; }
    const CQGMatrix& GetLabelMatrix() const { return m_labelMatrix; }
    const CQGMatrix& GetLabelGlowMatrix() const { return m_labelGlowMatrix; }
    // The label's pictures (null until rendered).
    CQGImage* GetLabelImage() const { return m_labelImage.get(); }
    CQGImage* GetLabelGlowImage() const { return m_labelGlowImage.get(); }
    QGPoint GetHoverGlowPoint() const { return QGPoint{m_hoverGlowX, m_hoverGlowY}; }
    // The hover glow's alpha now, and whether a pulse runs.
    int GetGlowAlpha() const { return m_glowAlpha; }
    bool IsGlowPulsing() const { return m_glowStart != 0; }
    bool OverlapsOthers() const { return m_overlapsOthers; }

    // --- What the builder or owner sets.
    // The hovered button is drawn above its siblings.
    void SetOverlapsOthers(bool overlaps) { m_overlapsOthers = overlaps; }
    // Pixels the hit area grows by on each side of what is drawn.
    void SetInflateMargin(int margin) { m_inflateMargin = margin; }
    // Without it a disabled button shows its normal frame.
    void SetDisabledFrameEnabled(bool enabled) { m_disabledFrameEnabled = enabled; }
    bool IsDisabledFrameEnabled() const { return m_disabledFrameEnabled; }

protected:
    // Frame n at the layer origin at alpha 255: the registered image, else the packed cell.
    void DrawStripFrame(int n);
    // Frame n and the plain text label, left-aligned at the label point at alpha 255.
    void DrawStateFrame(int n);
    // The label at alpha, through the label matrix.
    void DrawLabelAt(int alpha);
    // Hidden or disabled: no hover, no press, no capture; the engine tests the hover again.
    void ResetInteraction();
    void DeleteLabelImages();

private:
    int m_imageId = 0;
    int m_frameCount = 0;
    bool m_hovered = false;
    bool m_pressed = false;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    CQGString m_labelText;
    CQGImageText* m_labelFont = nullptr; // not owned
    int m_labelX = 0;
    int m_labelY = 0;
    // Set by the builder when the button meets another button of its layer file: the hovered
    // one is then drawn above its siblings.
    bool m_overlapsOthers = false;
    float m_labelAngle = 0;
    int m_lineSpacing = 0;
    int m_pressedOffsetX = 0;
    int m_pressedOffsetY = 0;
    int m_disabledLabelAlpha = 255;
    bool m_noStrip = false;
    bool m_disabledFrameEnabled = true;
    int m_stripDirection = 0;
    int m_inflateMargin = 0;
    CQGMatrix m_labelMatrix;
    int m_hoverSoundId = 0;
    int m_hoverGlowImageId = 0;
    int m_hoverGlowX = 0;
    int m_hoverGlowY = 0;
    int m_hoverGlowCaptionX = 0;
    int m_hoverGlowCaptionY = 0;
    CQGString m_hoverGlowCaption;
    CQGImageText* m_hoverGlowCaptionFont = nullptr; // not owned
    uint32_t m_glowStart = 0;
    int m_glowAlpha = 0;
    uint32_t m_labelGlowColour = 0;
    int m_labelGlowRadius = 0;
    int m_labelGlowStrength = 0;
    std::unique_ptr<CQGImage> m_labelImage;
    std::unique_ptr<CQGImage> m_labelGlowImage;
    CQGMatrix m_labelGlowMatrix;

};
