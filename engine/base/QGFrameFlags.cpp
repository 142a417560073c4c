/*
 * Holds the single definitions of both flags, each starting false.
 */
#include "engine/base/QGFrameFlags.h"

bool g_needsRedraw = false;
bool g_screenChanged = false;
