// Writes the main menu's animation file, Data\Menu\Pendulum.ani: the clock's pendulum (image slot
// 1, Menu\PendulumBob.png, hung at its point (20, 6)) swinging 12 degrees either way behind the
// case (image slot 0, Menu\ClockCase.png, 180 x 330), once every two seconds at 25 frames a
// second. The pendulum's track comes first, so the case is drawn over it.
//   vqan_writer OUTPUT
#include <cmath>
#include <cstdio>
#include <string>

#include "VqanWriter.h"
#include "platform/File.h"

using namespace qg::tools;

namespace {

// Turns the bob by degrees about its hanging point and puts that point at (90, 160) of the case.
VqanMatrix Swing(double degrees)
{
    const double a = degrees * M_PI / 180;
    const float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
    const float hangX = 20, hangY = 6, pivotX = 90, pivotY = 160;
    return {c, -s, pivotX - (c * hangX - s * hangY), s, c, pivotY - (s * hangX + c * hangY)};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vqan_writer OUTPUT\n");
        return 2;
    }
    constexpr int kKeys = 10, kFramesPerKey = 5;
    VqanFile file;
    file.lastFrame = kKeys * kFramesPerKey - 1;
    file.framesPerSecond = 25;
    file.imageSlotCount = 2;

    VqanTrack pendulum;
    pendulum.parts = {{1, kVqanIdentity}};
    for (int k = 0; k <= kKeys; ++k) {
        const bool last = k == kKeys;
        pendulum.keys.push_back({static_cast<uint8_t>(last ? 0 : 1), static_cast<uint8_t>(last ? 0 : kFramesPerKey), 255,
                                 Swing(12 * std::sin(2 * M_PI * k / kKeys))});
    }
    VqanTrack clockCase;
    clockCase.parts = {{0, kVqanIdentity}};
    clockCase.keys = {{0, static_cast<uint8_t>(kKeys * kFramesPerKey), 255, kVqanIdentity}};
    file.tracks = {pendulum, clockCase};

    const std::vector<uint8_t> bytes = WriteVqan(file);
    if (!qg::platform::WriteNativeFileAtomic(argv[1], bytes)) {
        std::fprintf(stderr, "vqan_writer: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
