#pragma once
// The two process-wide flags of the frame, kept low so that every library can set them
// without knowing the engine core.

// Whatever changes the picture sets it; a frame draws only when it is set or a flipped buffer
// is stale. The engine clears it after a present.
extern bool g_needsRedraw;
// Set when screens are deleted during a frame; the rest of that frame's list walks stop. The
// engine clears it at the start of each update and input walk.
extern bool g_screenChanged;
