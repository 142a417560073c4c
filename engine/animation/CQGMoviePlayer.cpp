/*
 * Plays a movie against the game clock and draws its current picture on the layer. Start opens or
 * rewinds the source and prepares frame 0; Process then derives the frame that is due from the
 * elapsed time, seeks to it and sets the fade alpha, and Draw shows the image left by the last
 * conversion. Frozen time is removed by moving m_startTime forward. When the last frame falls due,
 * Process closes the source, and Draw shows nothing until the movie is started again.
 */
#include "engine/animation/CQGMoviePlayer.h"

#include <cstring>
#include <string>

#include "engine/base/CQGResourceManager.h"
#include "engine/base/ProgramFolder.h"
#include "engine/display/CQGImage.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGHost.h"

namespace {

// A drive-qualified or native absolute path, or one already below the program folder, stands
// as it is; any other is taken below the program folder.
std::string MoviePath(const char* name)
{
    const CQGString& folder = GetProgramFolder();
    const char* base = folder.c_str();
    if (std::strchr(name, ':') != nullptr || name[0] == '/' ||
        (folder.GetLength() > 0 && std::strncmp(name, base, static_cast<size_t>(folder.GetLength())) == 0))
        return name;
    std::string path = base;
    // One leading backslash is dropped before joining and none is added, so the folder text has to
    // end with its own separator.
    path += name[0] == '\\' ? name + 1 : name;
    return path;
}

} // namespace

CQGMoviePlayer::CQGMoviePlayer(std::unique_ptr<CQGMovieDecoder> decoder)
    : CQGFrameProcessor(FRAME_PROCESSOR_MOVIE), m_source(std::make_unique<CQGMovieFrameSource>(std::move(decoder)))
{
}

CQGMoviePlayer::~CQGMoviePlayer()
{
    m_source->Close();
    m_frameImage.reset();
}

void CQGMoviePlayer::SetClipRect(const QGRect* rect)
{
    m_clip.Set(rect);
}

void CQGMoviePlayer::SetFile(const char* name, int framePeriod)
{
    m_fileName = name ? name : "";
    // A period of 0 or less would never advance or divide by zero.
    m_framePeriod = framePeriod > 0 ? framePeriod : kDefaultFramePeriod;
}

void CQGMoviePlayer::SetPosition(int x, int y)
{
    m_x = x;
    m_y = y;
}

void CQGMoviePlayer::SetFades(int fadeInFrames, int fadeOutFrames)
{
    m_fadeInFrames = fadeInFrames;
    m_fadeOutFrames = fadeOutFrames;
}

bool CQGMoviePlayer::Open(const char* name, int framePeriod)
{
    if (name == nullptr || *name == '\0')
        return false;
    SetFile(name, framePeriod);
    const std::string path = MoviePath(name);
    uint32_t offset = 0;
    CQGHost* engine = GetLayer() && GetLayer()->GetHost() ? GetLayer()->GetHost() : GetEngineHost();
    CQGResourceManager* resources =
        engine && engine->GetResourceManager() ? engine->GetResourceManager() : CQGResourceManager::GetEngineManager();
    const int archive = resources ? resources->FindInThirdArchive(path.c_str(), offset) : -1;
    // An archive hit is read at its offset through a borrowed handle; otherwise the source opens
    // the file itself and owns it.
    const bool opened = archive >= 0 ? m_source->Open(archive, offset, m_framePeriod)
                                     : m_source->OpenFile(path.c_str(), m_framePeriod);
    if (!opened)
        return false;
    m_frameImage = CQGImage::NewOffscreen32(m_source->GetWidth(), m_source->GetHeight());
    // CopyFrameToImage leaves the alpha bytes alone, so this clear is what makes the picture
    // opaque.
    if (m_frameImage)
        m_frameImage->Clear(0xFF000000u);
    m_source->DecodeNextFrame();
    m_firstUpdate = true;
    m_playing = false;
    return true;
}

bool CQGMoviePlayer::Preload()
{
    if (!m_source->IsOpen() && !Open(m_fileName.c_str(), m_framePeriod))
        return false;
    return ShowFrame(0);
}

bool CQGMoviePlayer::Start()
{
    if (!m_source->IsOpen()) {
        if (!Open(m_fileName.c_str(), m_framePeriod))
            return false;
    } else if (m_source->GetCurrentFrame() > 0 && !m_source->Rewind()) {
        // Decoding runs forward only: a movie that has played on starts over from its first frame.
        return false;
    }
    m_playing = true;
    m_ended = false;
    m_firstUpdate = true;
    m_inPause = false;
    // Set at once, so a Draw that comes before the first Process does not flash the picture at
    // full strength.
    if (m_fadeInFrames > 0)
        m_alpha = 0;
    m_waitingForDelay = m_startDelay > 0;
    m_startFrame = 0;
    return ShowFrame(0);
}

bool CQGMoviePlayer::ShowFrame(int frame)
{
    if (!m_source->SeekTo(frame))
        return false;
    return m_source->CopyFrameToImage(m_frameImage.get());
}

void CQGMoviePlayer::NotifyEnded()
{
    Notify(NOTIFY_MOVIE_ENDED, 0, 0);
}

bool CQGMoviePlayer::Process(int now)
{
    if (!m_source->IsOpen() || !m_playing || m_ended || m_paused || m_suspended)
        return false;
    // The clock starts with the first Process, not in Start, so time spent in between does not
    // cost frames.
    if (m_firstUpdate) {
        m_startTime = now;
        m_firstUpdate = false;
        if (!m_waitingForDelay)
            NotifyStart(NOTIFY_MOVIE_STARTED);
    }
    int t = now - m_startTime;
    if (m_waitingForDelay) {
        if (t < m_startDelay)
            return false;
        m_waitingForDelay = false;
        // Only the delay itself is taken off. With a delay of 500 and an update at 520, the movie
        // is already 20 ms in.
        m_startTime += m_startDelay;
        t -= m_startDelay;
        NotifyStart(NOTIFY_MOVIE_STARTED);
    }
    const int count = m_source->GetFrameCount();
    // At 40 ms per frame, 130 ms gives frame 3; frames missed by a slow update are decoded by
    // SeekTo but not shown.
    int frame = t / m_framePeriod + m_startFrame;
    // The movie ends as soon as its last frame is due, not one period later: 100 frames of 40 ms
    // end at 3960 ms.
    if (frame >= count - 1) {
        m_ended = true;
        frame = count - 1;
    }
    // Fading in over 10 frames, frame 3 gets 3 * 255 / 10 = 76. Fading out over 10 of 100 frames,
    // frame 90 is still opaque and frame 91 gets 204. Where both overlap, the fade-in wins.
    if (m_fadeInFrames > 0 && frame - m_startFrame < m_fadeInFrames)
        m_alpha = (frame - m_startFrame) * 255 / m_fadeInFrames;
    else if (m_fadeOutFrames > 0 && m_ended)
        m_alpha = 0;
    else if (m_fadeOutFrames > 0 && frame > count - m_fadeOutFrames)
        m_alpha = (count - frame - 1) * 255 / m_fadeOutFrames;
    else
        m_alpha = 255;
    if (m_ended) {
        // The frame must be converted while the source is open, and the notification comes last,
        // so its receiver finds the movie closed and ended.
        const bool shown = frame != m_source->GetCurrentFrame() && ShowFrame(frame);
        m_source->Close();
        NotifyEnded();
        return shown;
    }
    if (frame == m_source->GetCurrentFrame())
        return false;
    return ShowFrame(frame);
}

void CQGMoviePlayer::Draw()
{
    if (!m_source->IsOpen() || !m_playing || m_waitingForDelay || !GetLayer() || !m_frameImage)
        return;
    GetLayer()->DrawImage(m_frameImage.get(), m_x, m_y, m_alpha, nullptr, nullptr, m_clip.Get());
}

void CQGMoviePlayer::Pause(bool paused) { ChangeFrozenFlag(m_paused, paused); }

void CQGMoviePlayer::Suspend(bool suspended) { ChangeFrozenFlag(m_suspended, suspended); }

// Pause and suspend count as one frozen span: paused at 1000, suspended at 1500, unpaused at 2000
// and resumed at 3000 moves the start by 2000 once. Before the first Process there is no start
// time to move.
void CQGMoviePlayer::UpdatePauseClock()
{
    if (m_firstUpdate)
        return;
    const bool frozen = m_paused || m_suspended;
    if (frozen && !m_inPause) {
        m_pauseStart = GameTime();
        m_inPause = true;
    } else if (!frozen && m_inPause) {
        m_startTime += GameTime() - m_pauseStart;
        m_inPause = false;
    }
}
