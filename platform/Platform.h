#pragma once
// Start-up of the platform layer: the one place where the backend is chosen.
// Every other platform interface forwards to the backend installed here.

namespace qg::platform {

enum class Backend {
    Sdl,      // real windows, input, clock and message boxes through SDL2
    Headless, // nothing shown: a clock the test advances, injected input, recorded message boxes
};

// Installs the backend (SDL: initialises its video and timer parts). Returns false when the
// backend cannot start; the layer is then unusable until a later Init succeeds.
// Calling Init again shuts the previous backend down first.
bool Init(Backend backend);

// Destroys every window, stops the backend, forgets queued messages and timers and releases the
// single-copy lock. Safe to call twice.
void Shutdown();

// The backend Init installed; Headless before any Init.
Backend CurrentBackend();

} // namespace qg::platform
