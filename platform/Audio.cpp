/*
 * Owns the one mixer, which is built at the first call.
 */
#include "platform/Audio.h"

namespace qg::platform {

AudioMixer& GetAudio()
{
    static AudioMixer mixer;
    return mixer;
}

} // namespace qg::platform
