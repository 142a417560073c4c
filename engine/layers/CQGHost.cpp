/*
 * Keeps the process-wide engine pointer, which it does not own, and finds displays and images
 * through a layer's own host first, falling back to that pointer, with null passed through.
 */
#include "engine/layers/CQGHost.h"

#include "engine/display/CQGDisplay.h"
#include "engine/layers/CQGLayer.h"

namespace {

CQGHost* s_host = nullptr;

} // namespace

CQGHost* GetEngineHost() { return s_host; }

void SetEngineHost(CQGHost* host) { s_host = host; }

CQGDisplay* DisplayOf(const CQGLayer* layer)
{
    CQGHost* host = layer && layer->GetHost() ? layer->GetHost() : GetEngineHost();
    return host ? host->GetDisplay() : nullptr;
}

CQGImage* DisplayImageOf(const CQGLayer* layer, int id)
{
    CQGDisplay* display = DisplayOf(layer);
    return display ? display->FindImage(id) : nullptr;
}
