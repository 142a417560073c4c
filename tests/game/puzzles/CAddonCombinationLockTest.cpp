/*
 * Runs one set of tests over two three-wheel number locks that follow the same rules under
 * different object names. A layout table holds each lock's names, precondition and combination,
 * and the typed fixture joins a layout to its lock class. A test opens the popup, meets the
 * precondition and clicks wheels, then reads digits from the host's states and counts turns and
 * completions in its recorded events. Two closing tests stand outside the layouts: one for an
 * exact precondition state, one for missing wheel objects.
 */
#include "game/puzzles/CAddonCombinationLockOSB.h"
#include "game/puzzles/CAddonCombinationLockSJA.h"

#include "game/content/ObjectState.h"
#include "PuzzleTestHost.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The wheel and value formats must each take exactly one int. The locks also differ in the state
// their precondition must have, so that is stored beside its name.
struct LockLayout {
    const char* wheel;  // format with the wheel number
    const char* value;
    const char* popup;
    const char* precondition;
    int32_t preconditionState;
    const char* completion;
    const char* help;
    // Digits start at 0 and each click adds one, so a digit is also its number of clicks: 2, 5 and
    // 8 take 15 turns.
    int combination[3];
};

const LockLayout kOSB{"OSB_COMTUMBLER%d", "OSB_COMTUMBLERVALUE%d", "OSB_COM", "OSB_STEAM787", VISIBLE,
                      "OSB_COMBINATION_LOCK_COMPLETED", "OSB_STRING_COMBINATION_LOCK_HELP", {2, 5, 8}};
const LockLayout kSJA{"SJA_PADDIAL%dB", "SJA_PADDIALVALUE%d", "SJA_PAD", "SJC_DISCPUZZLE_COMPLETE", STATE_TRUE,
                      "SJA_COMBINATION_LOCK_COMPLETED", "SJA_STRING_COMBINATION_LOCK_HELP", {3, 1, 4}};

std::string Name(const char* format, int wheel)
{
    char text[64];
    std::snprintf(text, sizeof text, format, wheel);
    return text;
}

template <class Lock> struct LockCase {
    using Type = Lock;
    // Declared without a general body, so a lock added to the type list without its own
    // specialisation fails to link.
    static const LockLayout& Layout();
};
template <> const LockLayout& LockCase<CAddonCombinationLockOSB>::Layout() { return kOSB; }
template <> const LockLayout& LockCase<CAddonCombinationLockSJA>::Layout() { return kSJA; }

template <class Case> class CombinationLock : public testing::Test {
protected:
    void SetUp() override
    {
        for (int w = 1; w <= 3; ++w)
            host.AddObject(Name(layout.wheel, w).c_str(), ACTIVE);
        host.Attach(lock);
    }
    // Both conditions must hold before the lock answers clicks or hints. They are set by name,
    // with no objects added for them.
    void Show(bool popupOpen, bool precondition)
    {
        host.SetStateByName(layout.popup, popupOpen ? VISIBLE : INVISIBLE);
        host.SetStateByName(layout.precondition, precondition ? layout.preconditionState : 0);
    }
    bool Click(int wheel) { return lock.OnObjectClick(GetResourceId(Name(layout.wheel, wheel).c_str()), 0, 0); }
    int Digit(int wheel) { return host.State(Name(layout.value, wheel).c_str()); }

    const LockLayout& layout = Case::Layout();
    // The lock is declared after the host, so it is destroyed first, while the host it was
    // attached to still exists.
    PuzzleTestHost host;
    typename Case::Type lock;
};

using LockTypes = testing::Types<LockCase<CAddonCombinationLockOSB>, LockCase<CAddonCombinationLockSJA>>;
TYPED_TEST_SUITE(CombinationLock, LockTypes);

TYPED_TEST(CombinationLock, RightCombinationOpensIt)
{
    this->Show(true, true);
    for (int w = 1; w <= 3; ++w) {
        for (int i = 0; i < this->layout.combination[w - 1]; ++i)
            EXPECT_TRUE(this->Click(w));
    }
    for (int w = 1; w <= 3; ++w)
        EXPECT_EQ(this->Digit(w), this->layout.combination[w - 1]);
    EXPECT_EQ(this->host.CountEvents(this->layout.completion), 1);
    // Every turn raises its wheel's own event.
    int turns = 0;
    for (int w = 1; w <= 3; ++w) {
        const std::string turn = this->layout.wheel[0] == 'O' ? Name("OSB_ROTATE_%d", w) : Name("SJA_ROTATE_%d", w);
        turns += this->host.CountEvents(turn.c_str());
    }
    EXPECT_EQ(turns, this->layout.combination[0] + this->layout.combination[1] + this->layout.combination[2]);
}

TYPED_TEST(CombinationLock, WrongCombinationDoesNot)
{
    this->Show(true, true);
    for (int w = 1; w <= 3; ++w) {
        // Wheel 2 goes one too far, giving 2, 6, 8 or 3, 2, 4. It passes its right digit while
        // wheel 3 is still at 0, so completion is not raised on the way either.
        for (int i = 0; i < this->layout.combination[w - 1] + (w == 2 ? 1 : 0); ++i)
            this->Click(w);
    }
    EXPECT_EQ(this->host.CountEvents(this->layout.completion), 0);
}

TYPED_TEST(CombinationLock, TurningAwayAndBackRaisesItAgain)
{
    this->Show(true, true);
    // Setting the digits directly lines up the combination without a click, so no completion is
    // raised yet. In the 2, 5, 8 lock wheel 1 then runs from 3 to 9, 0, 1 and back to 2, and the
    // tenth click alone completes.
    for (int w = 1; w <= 3; ++w)
        this->host.SetStateByName(Name(this->layout.value, w).c_str(), this->layout.combination[w - 1]);
    // Ten turns of wheel 1 come round to the same digit.
    for (int i = 0; i < 10; ++i)
        this->Click(1);
    EXPECT_EQ(this->host.CountEvents(this->layout.completion), 1);
    for (int i = 0; i < 10; ++i)
        this->Click(1);
    EXPECT_EQ(this->host.CountEvents(this->layout.completion), 2);
}

TYPED_TEST(CombinationLock, NineTurnsToZero)
{
    this->Show(true, true);
    this->host.SetStateByName(Name(this->layout.value, 3).c_str(), 9);
    this->Click(3);
    EXPECT_EQ(this->Digit(3), 0);
}

TYPED_TEST(CombinationLock, WorkedOnlyWhileShown)
{
    for (auto [open, pre] : {std::pair{false, true}, {true, false}, {false, false}}) {
        this->Show(open, pre);
        EXPECT_FALSE(this->Click(1));
        EXPECT_EQ(this->Digit(1), 0);
        bool consumed = true;
        EXPECT_FALSE(this->lock.Hint(0, consumed));
        EXPECT_TRUE(this->host.m_help.empty());
    }
    this->Show(true, true);
    EXPECT_FALSE(this->lock.OnObjectClick(GetResourceId("LOCK_NOT_A_WHEEL"), 0, 0));
    EXPECT_TRUE(this->Click(1));
}

TYPED_TEST(CombinationLock, HintShowsHelpAndSpendsNoCoin)
{
    this->Show(true, true);
    // Starts as true so that the false checked below must have been written by Hint.
    bool consumed = true;
    EXPECT_TRUE(this->lock.Hint(0, consumed));
    EXPECT_FALSE(consumed);
    ASSERT_EQ(this->host.m_help.size(), 1u);
    EXPECT_EQ(this->host.m_help[0], std::make_pair(GetResourceId(this->layout.help), false));
}

TYPED_TEST(CombinationLock, DrumDigits)
{
    int digits[4] = {};
    // Index 0 is the wheel whose object is numbered 1. At digit 0 the drum gives one neighbour on
    // either side, wrapped round: 9, 0, 1.
    ASSERT_EQ(this->lock.GetDrumDigits(0, digits), 3);
    EXPECT_EQ(std::vector<int>(digits, digits + 3), (std::vector<int>{9, 0, 1}));
    CAdventureObject* wheel = this->host.FindObject(GetResourceId(Name(this->layout.wheel, 1).c_str()));
    // A hidden wheel gives four digits, starting two below the current one: 8, 9, 0, 1 at digit 0,
    // and 9, 0, 1, 2 at digit 1.
    wheel->m_state = INVISIBLE;
    ASSERT_EQ(this->lock.GetDrumDigits(0, digits), 4);
    EXPECT_EQ(std::vector<int>(digits, digits + 4), (std::vector<int>{8, 9, 0, 1}));
    this->host.SetStateByName(Name(this->layout.value, 1).c_str(), 1);
    this->lock.GetDrumDigits(0, digits);
    EXPECT_EQ(std::vector<int>(digits, digits + 4), (std::vector<int>{9, 0, 1, 2}));
}

TEST(CombinationLockSJA, PopupOpenIsNotEnough)
{
    PuzzleTestHost host;
    host.AddObject("SJA_PADDIAL1B", ACTIVE);
    CAddonCombinationLockSJA lock;
    host.Attach(lock);
    host.SetStateByName("SJA_PAD", VISIBLE);
    // VISIBLE is not TRUE.
    host.SetStateByName("SJC_DISCPUZZLE_COMPLETE", VISIBLE);
    EXPECT_FALSE(lock.OnObjectClick(GetResourceId("SJA_PADDIAL1B"), 0, 0));
    host.SetStateByName("SJC_DISCPUZZLE_COMPLETE", STATE_TRUE);
    EXPECT_TRUE(lock.OnObjectClick(GetResourceId("SJA_PADDIAL1B"), 0, 0));
}

TEST(CombinationLockOSB, MissingWheelsMatchNothing)
{
    PuzzleTestHost host;
    CAddonCombinationLockOSB lock;
    host.Attach(lock);
    host.SetStateByName("OSB_COM", VISIBLE);
    host.SetStateByName("OSB_STEAM787", VISIBLE);
    EXPECT_FALSE(lock.OnObjectClick(GetResourceId("OSB_COMTUMBLER1"), 0, 0));
    // Wheels that do not exist must not match an id of -1 either.
    EXPECT_FALSE(lock.OnObjectClick(-1, 0, 0));
    lock.DrawPopup(nullptr, 140, 120, GetResourceId("OSB_COM"));
}

} // namespace
