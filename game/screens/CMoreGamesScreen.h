#pragma once
// PLACEHOLDER until the more-games screen is built: the main menu hides its more-games button
// while HasMoreGamesLinks answers false, which it always does here, so the screen is never
// reached. The real screen replaces this file.
#include "engine/layers/CQGScreen.h"

// True exactly when the four more-games links of "Data\moreGamesURLs.txt" exist.
bool HasMoreGamesLinks();

class CMoreGamesScreen : public CQGScreen {
public:
    void Create() override {}
};
