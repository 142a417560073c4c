/*
 * Shows a subtitle's pages by means of one hidden timer effect whose keyframes alternate between
 * fading a page in and fading it out. OnCreate reads the texts and times, builds the timer and
 * starts it; each keyframe it reaches comes back through OnNotify, which sets up and restarts the
 * visible text effect. After the last fade-out the text effect itself reports, and End tells the
 * listener and gives the layer up for deletion. The voice pause is held from creation until the
 * destructor.
 */
#include "game/screens/adventure/CCharacterTextLayer.h"

#include <algorithm>
#include <cstdint>
#include <vector>
#include <limits>

#include "engine/animation/CQGAnimationEffect.h"
#include "engine/base/QGFrameFlags.h"
#include "engine/base/ResourceNameRegistry.h"
#include "engine/layers/CQGGlobalContent.h"
#include "engine/layers/CQGHost.h"
#include "engine/layers/CQGLayerContent.h"
#include "engine/sound/CQGSoundController.h"
#include "game/content/ResourceIds.h"
#include "game/screens/shared/CaptionFade.h"
#include "game/screens/shared/VoicePauseHold.h"

namespace {

constexpr int kFadeMs = 200;
constexpr int kPageGapMs = 600;
// A layer timer that ends a subtitle with nothing to show at its next frame.
constexpr int kEndTimerId = 1;

// Times that run backwards in the layer file give 0 instead of a negative duration. The 64-bit
// argument lets callers subtract two 32-bit times without overflow.
int32_t ClampDuration(int64_t ms)
{
    return static_cast<int32_t>(std::clamp<int64_t>(ms, 0, std::numeric_limits<int32_t>::max()));
}

// Tells a constant that is absent from one that is 0: an end time given as 0 is passed on by
// StartMusic, an absent one is computed.
bool HasConstantGlobalFirst(const CQGLayerContent& content, int32_t id)
{
    const CQGLayerContent* global = GetGlobalContent();
    return (global && global->HasConstant(id)) || content.HasConstant(id);
}

// The pad under a track: the pad of the track's music style, the mystery pad otherwise.
int32_t PadOf(int32_t track)
{
    struct Style {
        int32_t first;
        int32_t pad;
    };
    static const Style kStyles[] = {
        {MUSIC_MYSTERY_1, MUSIC_MYSTERY_PAD},
        {MUSIC_ADVENTURE_1, MUSIC_ADVENTURE_PAD},
        {MUSIC_TRAVEL_1, MUSIC_TRAVEL_PAD},
        {MUSIC_REGAL_1, MUSIC_REGAL_PAD},
    };
    // The range test below needs the four tracks of a style to have consecutive ids.
    static_assert(MUSIC_MYSTERY_4 == MUSIC_MYSTERY_1 + 3 && MUSIC_ADVENTURE_4 == MUSIC_ADVENTURE_1 + 3 &&
                  MUSIC_TRAVEL_4 == MUSIC_TRAVEL_1 + 3 && MUSIC_REGAL_4 == MUSIC_REGAL_1 + 3);
    for (const Style& style : kStyles)
        if (track >= style.first && track < style.first + 4)
            return style.pad;
    return MUSIC_MYSTERY_PAD;
}

} // namespace

CCharacterTextLayer::CCharacterTextLayer(const char* layerFile) : CQGLayer(layerFile) {}

CCharacterTextLayer::~CCharacterTextLayer()
{
    // Releases only a hold that OnCreate took with a host, so that holds and releases stay paired.
    if (m_holdsVoicePause)
        ReleaseVoicePause(GetHost());
}

void CCharacterTextLayer::OnCreate()
{
    const CQGLayerConstantIntArray* timing = nullptr;
    if (GetContent()) {
        m_textEffect = dynamic_cast<CQGAnimationEffect*>(FindFrameProcessor(ANI_CHARACTER_TEXT));
        m_pages = GetContent()->GetConstantCollectionAs<CQGLayerConstantStringArray>(true, STRING_CHARACTER_TEXT);
        timing = GetContent()->GetConstantCollectionAs<CQGLayerConstantIntArray>(true, INT_CHARACTER_TIMING);
    }
    // A page needs its own time and the next one: 3 pages with 3 times give min(3, 3 - 1) = 2
    // pages, and a single time gives none.
    if (m_textEffect && m_pages && timing && !timing->values.empty())
        m_pageCount = std::min<int>(static_cast<int>(m_pages->values.size()),
                                    static_cast<int>(timing->values.size()) - 1);

    m_pageTimer = AddFrameProcessor(std::make_unique<CQGAnimationEffect>(false), true);
    m_pageTimer->SetId(SUBTITLE_PAGE_TIMER);
    m_pageTimer->SetHidden(true);
    m_pageTimer->SetNotifyTarget(true, false);
    m_pageTimer->SetKeyframeEvents(true);
    if (m_pageCount > 0)
        BuildPageTimer(timing->values.data());

    HoldVoicePause(GetHost());
    m_holdsVoicePause = GetHost() != nullptr;

    if (m_pageCount > 0 && GetContent()->GetConstantString(STRING_MUSIC_CUSTOM, true))
        StartMusic(timing->values.data());

    if (m_pageCount > 0)
        m_pageTimer->Start();
    else
        AddTimer(kEndTimerId, 0, 1, 0);
}

// Even keys open page k / 2 and odd keys close it. Times 1000, 4000, 7000 give durations 800,
// 2400, 600, 2400, so the keys fall at 800, 3200, 3800 and 6200 ms. There must be at least one
// page, as the first key is written unconditionally.
void CCharacterTextLayer::BuildPageTimer(const int32_t* t)
{
    const int n = m_pageCount;
    std::vector<CQGKeyframe> keys(static_cast<size_t>(2 * n));
    keys[0].duration = ClampDuration(int64_t{t[0]} - kFadeMs);
    for (int i = 1; i <= n; ++i)
        keys[2 * i - 1].duration = ClampDuration(int64_t{t[i]} - t[i - 1] - kPageGapMs);
    for (int i = 1; i < n; ++i)
        keys[2 * i].duration = kPageGapMs;
    m_pageTimer->SetKeyframes(std::move(keys));
}

void CCharacterTextLayer::StartMusic(const int32_t* t)
{
    CQGSoundController* sound = GetHost() ? GetHost()->GetSound() : nullptr;
    if (!sound)
        return;
    const int32_t track = GetResourceId(GetContent()->GetConstantString(STRING_MUSIC_CUSTOM, true));
    const double start = GetContent()->GetConstantInt(INT_MUSIC_START_MS, true) / 1000.0;
    // Without an end of its own the music runs 600 ms past the last time: 7000 gives 7.6 seconds.
    const double end = HasConstantGlobalFirst(*GetContent(), INT_MUSIC_END_MS)
                           ? GetContent()->GetConstantInt(INT_MUSIC_END_MS, true) / 1000.0
                           : (static_cast<double>(t[m_pageCount]) + kPageGapMs) / 1000.0;
    sound->PlayMusicTracks(track, PadOf(track), 1100, end != 0 ? 2200 : 0, start, end);
}

void CCharacterTextLayer::OnNotify(int senderId, int event, intptr_t arg1, intptr_t arg2, intptr_t)
{
    if (event != NOTIFY_KEYFRAME_REACHED || m_ended)
        return;
    if (senderId == SUBTITLE_PAGE_TIMER && m_textEffect) {
        const int k = static_cast<int>(arg1);
        if (k % 2 == 0) {
            UseCaptionFade(*m_textEffect, true);
            m_textEffect->SetText(m_pages->values[static_cast<size_t>(k / 2)].c_str());
        } else {
            UseCaptionFade(*m_textEffect, false);
        }
        // The timer's last keyframe is a fade-out. The text effect is asked to report from here
        // on, so that the layer ends when that fade is done and not when it begins.
        if (arg2 == 1) {
            m_textEffect->SetNotifyTarget(true, false, 0);
            m_textEffect->SetKeyframeEvents(true);
            m_lastPageShown = true;
        }
        m_textEffect->Start();
    } else if (senderId == ANI_CHARACTER_TEXT && m_lastPageShown && arg2 == 1) {
        End();
    }
}

bool CCharacterTextLayer::OnTimer(int timerId, int, int)
{
    if (timerId == kEndTimerId)
        End();
    return false;
}

// The flag is set before the listener is told, so a call back into this layer cannot end it twice.
// Deletion is asked for last, as the listener is still being served by a living layer.
void CCharacterTextLayer::End()
{
    if (m_ended)
        return;
    m_ended = true;
    g_needsRedraw = true; // the next draw deletes the layer
    if (m_listener)
        m_listener->OnNotify(GetId(), 0, 0, m_endCode, 0);
    if (GetParent())
        GetParent()->DeleteChildLater(this);
}
