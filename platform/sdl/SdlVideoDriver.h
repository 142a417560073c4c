#pragma once
// What SDL's current video driver is, and what its 3D library brings into the process.

namespace qg::platform {

// Video drivers without a display (offscreen, dummy) have no adapter of their own: what they offer
// as accelerated is a software emulation of the 3D interface, so nothing takes it.
bool NoDisplayDriver();

// Keeps the GL driver modules that the 3D library has loaded in memory for the life of the process.
// Called once a 3D window or context exists; nothing happens while none is loaded.
void KeepGlDriversLoaded();

} // namespace qg::platform
