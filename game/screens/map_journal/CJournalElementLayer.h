#pragma once
// A journal entry that the story hands over, shown over the adventure scene ("Data\JournalElement.xml"):
// a postcard or brochure composed from its journal data, a letter, a clue or a painting. Postcards,
// brochures and letters arrive and wait for a click (or the close button), then leave for the
// journal; clues and paintings play through. While the element leaves, the owning screen is told
// to light up the journal button (message 532), and once it is gone it is told which entry it was
// (message 529). While shown, the layer takes every click and pointer move of the screen.
//
// The journal screen builds one too, hidden, to draw postcards and brochures onto its pages with
// this layer's layout constants and font.
#include <cstdint>
#include <memory>

#include "engine/base/QGGeometry.h"
#include "engine/layers/CQGLayer.h"

class CBrochureData;
class CPostcardData;
class CQGImage;
class CQGImageText;
class CXMLJournalData;

class CJournalElementLayer : public CQGLayer {
public:
    enum State : int32_t { STATE_IDLE = 0, STATE_ARRIVING = 1, STATE_WAITING = 2, STATE_CLOSING = 3 };

    explicit CJournalElementLayer(const char* layerFile);
    ~CJournalElementLayer() override;

    void OnNotify(int senderId, int event, intptr_t arg1, intptr_t arg2, intptr_t parameter) override;
    void Draw() override;
    void OnActivate() override;
    void OnCreate() override;
    void OnDestroy() override;
    bool OnCommand(int commandId) override;
    bool OnLButtonDown(unsigned flags, int x, int y) override;

    // The acquisitions the scene's actions ask for; (x, y) and scale are where the element starts.
    void AcquirePostcard(int32_t postcardId, float scale, int x, int y);
    void AcquireBrochure(int32_t brochureId, float scale, int x, int y);
    // A clue or a painting: the picture itself.
    void AcquireJournalItem(int32_t pictureId, float scale, int x, int y);
    // "1" is the opening letter, any other value the second letter.
    void AcquireLetter(const char* value);

    // A journal entry drawn into target at (x, y): on the journal's pages with the picture's
    // corners (page style), without them for the flying element.
    void DrawPostcard(CQGImage* target, const CPostcardData& postcard, int x, int y, bool pageStyle);
    void DrawBrochure(CQGImage* target, const CBrochureData& brochure, int x, int y);

    int32_t GetState() const { return m_state; }
    CQGAnimationEffect* GetCurrentEffect() const { return m_effect; }

    QGPoint m_stampOffset{};
    QGPoint m_photoOffset{};
    QGRect m_brochureTextRect{};
    QGRect m_postcardTextRect{};
    const CXMLJournalData* m_journalData = nullptr; // the content cache's
    CQGLayer* m_closeButton = nullptr;              // a child
    int32_t m_state = STATE_IDLE;
    CQGImageText* m_font = nullptr;                 // the display's
    CQGAnimationEffect* m_effect = nullptr;         // one of this layer's processors, or none
    int32_t m_reportedId = -1;

private:
    void Begin();
    // A composed postcard or brochure: a copy of the template with its own keyframes, the image
    // as its content.
    void StartComposed(int templateId, std::unique_ptr<CQGImage> image, float scale, int32_t closeSequence, int x,
                       int y);
    // A copy of the template added to this layer, keyframe 1 moved to (x, y) and scaled; null
    // when the layer file lacks the template.
    CQGAnimationEffect* CopyTemplate(int templateId, float scale, int x, int y);
    void StartEffect(intptr_t parameter);
    void Close();
    void Finish();
    // The current effect let go: a copy leaves the layer, the layer's own letter effect gets its
    // keyframes back, so the next letter arrives with its own animation again.
    void ReleaseEffect();
    void MoveCloseButton(int32_t pointId);
    void ShowCloseButton(bool shown);
    void DrawWrappedText(CQGImage* target, const char* text, const QGRect& box);
    void UseArrowCursor();
    void NotifyScreen(int message, intptr_t value);

    // The letter effect's own keyframes while it plays its close sequence.
    CQGKeyframeTable m_letterKeyframes;
    bool m_letterSinglePose = false;
    bool m_effectIsCopy = false;
    bool m_letterKeyframesSaved = false;
};
