#pragma once
// A subtitle: the pages of a spoken line shown one after another, each faded in and out at the
// times its layer file gives, optionally with a change of music. One subtitle is one layer file
// under "Data\Adventures\Subtitles\" holding
//   ANI_CHARACTER_TEXT     the text effect (font, place and look),
//   STRING_CHARACTER_TEXT  the pages in order,
//   INT_CHARACTER_TIMING   the time each page is fully shown from, then the end of the last,
//   STRING_MUSIC_CUSTOM, INT_MUSIC_START_MS, INT_MUSIC_END_MS  an optional music track.
// Page i fades in from t[i] - 200 to t[i], stays until t[i+1] - 800 and is gone at
// t[i+1] - 600. The creator gives the layer id SUBTITLE_LAYER and adds it as a child; when the
// last page has faded out the listener (if any) is told with (id, 0, 0, end code) and the layer
// asks its parent to delete it at the next draw.
//
// Pages without a time of their own (a timing list shorter than pages + 1) are left out, and a
// subtitle with nothing to show ends at its next frame, so a subtitle always ends.
#include <cstdint>

#include "engine/layers/CQGLayer.h"

class CQGAnimationEffect;
class CQGLayerConstantStringArray;

// The child id of the scene's subtitle layer and the frame-processor id of its page timer.
inline constexpr int SUBTITLE_LAYER = 533;
inline constexpr int SUBTITLE_PAGE_TIMER = 370;

class CCharacterTextLayer : public CQGLayer {
public:
    explicit CCharacterTextLayer(const char* layerFile);
    ~CCharacterTextLayer() override;

    void OnNotify(int senderId, int event, intptr_t arg1, intptr_t arg2, intptr_t parameter) override;
    void OnCreate() override;
    bool OnTimer(int timerId, int firingIndex, int parameter) override;

    // The pages that are shown: the file's pages that have a start and an end time.
    int GetPageCount() const { return m_pageCount; }

    CQGAnimationEffect* m_textEffect = nullptr;
    const CQGLayerConstantStringArray* m_pages = nullptr;
    CQGAnimationEffect* m_pageTimer = nullptr; // one of the layer's processors
    CQGLayer* m_listener = nullptr;
    int32_t m_endCode = -1;

private:
    void BuildPageTimer(const int32_t* timing);
    void StartMusic(const int32_t* timing);
    void End();

    int m_pageCount = 0;
    bool m_holdsVoicePause = false;
    bool m_lastPageShown = false;
    bool m_ended = false;
};
