/*
 * Picks the audio output that fits the current backend: headless or SDL.
 */
#include "platform/Audio.h"
#include "platform/Platform.h"

namespace qg::platform {

std::unique_ptr<AudioOutput> MakeAudioOutput()
{
    return CurrentBackend() == Backend::Headless ? MakeHeadlessAudioOutput() : MakeSdlAudioOutput();
}

} // namespace qg::platform
