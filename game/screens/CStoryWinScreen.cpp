/*
 * Adds no layers, whichever form was asked for.
 */
#include "game/screens/CStoryWinScreen.h"

void CStoryWinScreen::Create() {}
