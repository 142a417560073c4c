#pragma once
// The game's application: the engine's application with the game's hooks. It starts the game
// data once the engine runs, opens with the splash sequence, goes on to the main menu, and saves
// the current profile and the high scores at every orderly exit. The one instance is the
// engine's g_app. Beside it stand the application services the rest of the game calls.
#include <memory>

#include "engine/base/CQGString.h"
#include "engine/runtime/CQGApp.h"

struct CQGProcessHooks;

class CBaseApp : public CQGGameApp {
public:
    // The splash sequence, from distributor logo 2 on.
    std::unique_ptr<CQGScreen> CreateFirstScreen() override;
    // The main menu.
    void OnSplashFinished() override;
    // The loading error and a refused start when the required content is missing or damaged;
    // otherwise InitGameData, then the menu theme that plays on from the splash into the menu.
    void InitGame() override;
    // SaveProgress.
    void SaveGameState() override;
};

// In order: the state names, NOTHING and the globals HELD and SCENE for the condition compiler;
// the player list read (or rebuilt); the current player's profile loaded, or without a current
// player a fresh profile numbered -1 (with the state import); the high scores read.
void InitGameData();
// Switches the engine to a new main menu.
void SwitchToMainMenu();
// Ends the program when the application may quit: every screen's close, the engine's shutdown,
// the two windows destroyed, the loop ended with exit code 0 (the engine's shutdown then saves).
// False, with nothing changed, when it may not.
bool QuitGame();
// Writes the profile when the player list has a current player, and always the high scores.
// False when a file could not be written.
bool SaveProgress();
// What leaving a scene saves: a finished story's result into the high scores, then
// SaveProgress.
bool SaveAfterPlay();
// Marks the game completed in the player list and writes the list.
bool MarkGameCompleted();
// The partner address of the machine settings ("PartnerURL"), empty when there is none.
CQGString GetPartnerUrl();

// The process-wide objects of the game around the application, in building order: the player
// list, the high scores, the profile, then the application itself.
void AddGameProcessObjects(CQGProcessHooks& hooks);
// What the game installs before the engine starts: its identifier table and its content loaders.
void InstallGameServices();
