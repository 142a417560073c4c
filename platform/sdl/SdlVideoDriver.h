#pragma once
// What SDL's current video driver is.

namespace qg::platform {

// Video drivers without a display (offscreen, dummy) have no adapter of their own: what they offer
// as accelerated is a software emulation of the 3D interface, so nothing takes it.
bool NoDisplayDriver();

} // namespace qg::platform
