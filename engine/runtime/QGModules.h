#pragma once
// The one start-up step that installs the hooks through which the engine's base reads what the
// higher libraries make: the condition compiler and the layer content factory, and, beside them,
// the game's own loaders. Nothing installs itself later on first use, so a hook left out is
// found here, at start-up.
#include <string>
#include <vector>

// Installs every engine module, then runs installGameLoaders (null: no game). False when a hook
// content reading needs is still missing afterwards; each missing one is named on stderr.
bool InstallModules(void (*installGameLoaders)());

// The engine's modules alone, for programs and tests that read content without the game.
void InstallEngineModules();

// The hooks not installed: "condition compiler", "layer content" and, with withGame,
// "game content".
std::vector<std::string> MissingModules(bool withGame);
