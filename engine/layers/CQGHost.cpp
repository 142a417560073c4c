#include "engine/layers/CQGHost.h"

namespace {

CQGHost* s_host = nullptr;

} // namespace

CQGHost* GetEngineHost() { return s_host; }

void SetEngineHost(CQGHost* host) { s_host = host; }
