#pragma once
// Random play, from a fixed seed: clicks anywhere and on the places where the game's buttons
// sit (the menu's Play, the opening's Skip, a dialog's OK, the close buttons of the more-games
// page, the journal and the goals and help dialogs, the scene's bottom band), drags,
// keys (never Alt, so no Alt+F4 and no mode switch), pointer moves and the input focus taken
// away and given back. Each action ends with a pause a hasty player would make.
#include <chrono>
#include <string>
#include <thread>

#include "platform/Random.h"
#include "tests/engine/runtime/XTestDisplay.h"

namespace real_program {

struct MonkeyCounts {
    int clicks = 0, drags = 0, keys = 0, moves = 0, focusChanges = 0;
    int Total() const { return clicks + drags + keys + moves + focusChanges; }
    std::string Text() const
    {
        return std::to_string(Total()) + " actions (" + std::to_string(clicks) + " clicks, " + std::to_string(drags) +
               " drags, " + std::to_string(keys) + " keys, " + std::to_string(moves) + " moves, " +
               std::to_string(focusChanges) + " focus changes)";
    }
};

class Monkey {
public:
    Monkey(XTestDisplay& x, uint32_t seed) : m_x(x) { qg::platform::SeedRandom(seed); }

    void Act()
    {
        const int roll = Between(0, 100);
        if (roll < 40) {
            Click(Between(0, 1024), Between(0, 768));
        } else if (roll < 60) {
            static const int kButtons[][2] = {{512, 296}, {920, 722}, {512, 462}, {500, 760}, {430, 462}, {600, 462},
                                              {836, 140}, {988, 32}, {832, 100}};
            const auto& at = kButtons[Between(0, static_cast<int>(std::size(kButtons)))];
            Click(at[0] + Between(-8, 9), at[1] + Between(-6, 7));
        } else if (roll < 75) {
            Drag();
        } else if (roll < 90) {
            Key();
        } else if (roll < 98) {
            m_x.MoveTo(Between(0, 1024), Between(0, 768));
            ++m_counts.moves;
        } else {
            m_x.FocusNowhere();
            Pause(Between(300, 2000));
            m_x.FocusUnderPointer();
            ++m_counts.focusChanges;
        }
        Pause(Between(50, 400));
    }

    const MonkeyCounts& Counts() const { return m_counts; }

private:
    static int Between(int low, int high) { return qg::platform::RandomRange(low, high); }
    static void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

    void Click(int x, int y)
    {
        m_x.MoveTo(x, y);
        Pause(Between(20, 200));
        m_x.Button(true);
        Pause(Between(30, 150));
        m_x.Button(false);
        ++m_counts.clicks;
    }
    void Drag()
    {
        int x = Between(0, 1024), y = Between(0, 768);
        m_x.MoveTo(x, y);
        Pause(50);
        m_x.Button(true);
        const int toX = Between(0, 1024), toY = Between(0, 768), steps = Between(3, 15);
        for (int i = 1; i <= steps; ++i) {
            m_x.MoveTo(x + (toX - x) * i / steps, y + (toY - y) * i / steps);
            Pause(Between(10, 40));
        }
        m_x.Button(false);
        ++m_counts.drags;
    }
    void Key()
    {
        // Escape, Return, space, backspace, tab, the arrows, and letters for the name dialog.
        static const unsigned long kKeys[] = {0xff1b, 0xff0d, 0x20, 0xff08, 0xff09, 0xff51, 0xff52, 0xff53, 0xff54};
        const int pick = Between(0, static_cast<int>(std::size(kKeys)) + 6);
        const unsigned long keysym = pick < static_cast<int>(std::size(kKeys)) ? kKeys[pick]
                                                                              : static_cast<unsigned long>('a' + Between(0, 26));
        m_x.Key(keysym, true);
        Pause(Between(20, 120));
        m_x.Key(keysym, false);
        ++m_counts.keys;
    }

    XTestDisplay& m_x;
    MonkeyCounts m_counts;
};

} // namespace real_program
