#pragma once
// A page of four other games, each behind a button (BTN_MORE_GAME_1 to _4) that opens its web page; the
// addresses are the first four lines of "Data\moreGamesURLs.txt". Only http and https addresses
// are ever opened. BTN_CLOSE returns to a new main menu.
#include <array>
#include <cstdint>

#include "engine/base/CQGString.h"
#include "engine/layers/CQGScreen.h"

// True exactly when "Data\moreGamesURLs.txt" can be read and its first four lines are not empty
// (a run of line breaks is one separator, so blank lines between addresses do not count).
bool HasMoreGamesLinks();

class CMoreGamesScreen : public CQGScreen {
public:
    void Create() override;
    // Acts on BTN_CLOSE and the link buttons, and reports every command as not handled.
    bool OnCommand(int commandId) override;

    // The first four lines of the links file, empty where there is none.
    static std::array<CQGString, 4> ReadLinks();

    std::array<CQGString, 4> m_links;
};
