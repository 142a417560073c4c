/*
 * Closes the top screen, clearing the pointer state first, and hands back the screen below, made
 * active again.
 */
#include "game/screens/CloseDialog.h"

#include "engine/base/QGFrameFlags.h"
#include "engine/layers/CQGHost.h"
#include "engine/layers/CQGScreen.h"

CQGScreen* CloseDialog(CQGHost* engine)
{
    if (!engine)
        return nullptr;
    engine->ReleaseCapture();
    engine->ClearHoveredLayer();
    CQGScreen* below = engine->CloseTopScreen();
    if (below)
        below->SetActive(false, true);
    g_needsRedraw = true;
    return below;
}
