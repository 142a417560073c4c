#include "platform/Audio.h"

namespace qg::platform {
namespace {

// Nothing pulls the mixer: the caller runs Mix on its own clock.
class HeadlessAudioOutput final : public AudioOutput {
public:
    bool Start(AudioMixer&) override { return true; }
    void Stop() override {}
};

} // namespace

std::unique_ptr<AudioOutput> MakeHeadlessAudioOutput() { return std::make_unique<HeadlessAudioOutput>(); }

} // namespace qg::platform
