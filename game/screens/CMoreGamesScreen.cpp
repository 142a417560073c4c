/*
 * Answers that there are no more-games links, without reading any file.
 */
#include "game/screens/CMoreGamesScreen.h"

bool HasMoreGamesLinks() { return false; }
