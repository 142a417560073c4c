/*
 * Closes the host's top screen and reactivates the one below it, guards that step with a flag the
 * dialog owns, and stands in a fallback layer when a dialog's own layer came out without content.
 */
#include "game/screens/shared/CloseDialog.h"

#include <cstdio>

#include "engine/base/QGFrameFlags.h"
#include "engine/layers/CQGHost.h"
#include "engine/layers/CQGLayer.h"
#include "engine/layers/CQGScreen.h"
#include "game/screens/shared/CFirstFrameLayer.h"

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

void CloseDialogOnce(CQGHost* engine, bool& closed)
{
    if (closed)
        return;
    // Set before the call, so a press handled while CloseDialog is still running already finds it
    // true.
    closed = true;
    CloseDialog(engine);
}

CQGLayer* AddDialogLayer(CQGScreen& screen, std::unique_ptr<CQGLayer> layer, const char* file, const char* outcome,
                         std::function<void()> fallback)
{
    if (layer->GetContent())
        return screen.AddLayer(std::move(layer));
    std::fprintf(stderr, "mossbrook: \"%s\" could not be read; %s\n", file, outcome);
    screen.AddLayer(std::make_unique<CFirstFrameLayer>(std::move(fallback)));
    return nullptr;
}
