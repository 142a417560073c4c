#pragma once
// Plays a silent IVF movie on its layer: frame by frame into a 32-bit picture at a layer
// position, paced by the game clock at a fixed time per frame, with an optional start delay,
// fades counted in frames, and notifications when it starts (13) and ends (14). Movies listed
// in the third archive are read in place there, others from their file.
#include <memory>

#include "engine/animation/CQGFrameProcessor.h"
#include "engine/animation/CQGMovieFrameSource.h"
#include "engine/base/CQGString.h"
#include "engine/base/QGGeometry.h"

class CQGImage;

class CQGMoviePlayer : public CQGFrameProcessor {
public:
    // The time per frame of a movie whose period is not above 0 (25 frames a second).
    static constexpr int kDefaultFramePeriod = 40;

    explicit CQGMoviePlayer(std::unique_ptr<CQGMovieDecoder> decoder = nullptr);
    ~CQGMoviePlayer() override;
    CQGMoviePlayer(const CQGMoviePlayer&) = delete;
    CQGMoviePlayer& operator=(const CQGMoviePlayer&) = delete;

    // name: an engine path, taken below the program folder unless it is absolute; period in
    // ms per frame. Decodes frame 0 without showing it.
    bool Open(const char* name, int framePeriod);
    // Opens the movie when it is not open and converts frame 0; nothing shows before Start.
    bool Preload();
    // Plays from frame 0 (rewinding a movie that has played on); false when it cannot open.
    bool Start();
    void SetClipRect(const QGRect* rect);

    void Pause(bool paused) override;
    bool Process(int now) override;
    void Draw() override;
    void Suspend(bool suspended) override;

    CQGMovieFrameSource& Source() { return *m_source; }
    CQGImage* FrameImage() const { return m_frameImage.get(); }

    // The movie Preload and Start open, without opening it: its name and ms per frame.
    void SetFile(const char* name, int framePeriod);
    // Where the frames are drawn on the layer.
    void SetPosition(int x, int y);
    // Fades counted in frames; 0 for none.
    void SetFades(int fadeInFrames, int fadeOutFrames);
    // The time Start waits before the first frame and the start notification.
    void SetStartDelay(int ms) { m_startDelay = ms; }
    int GetAlpha() const { return m_alpha; }
    bool HasEnded() const { return m_ended; }

private:
    bool ShowFrame(int frame);
    void NotifyEnded();
    void UpdatePauseClock() override;

    int m_x = 0;
    int m_y = 0;
    CQGString m_fileName;
    int m_framePeriod = kDefaultFramePeriod;
    int m_alpha = 255;
    int m_startFrame = 0;
    bool m_paused = false;
    bool m_suspended = false;
    bool m_playing = false;
    bool m_ended = false;
    bool m_firstUpdate = false;
    int m_startTime = 0;
    int m_pauseStart = 0;
    bool m_inPause = false;
    bool m_waitingForDelay = false;
    int m_startDelay = 0;
    int m_fadeInFrames = 0;
    int m_fadeOutFrames = 0;
    std::unique_ptr<CQGMovieFrameSource> m_source;
    std::unique_ptr<CQGImage> m_frameImage;
    QGOptionalRect m_clip;
};
