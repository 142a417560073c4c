/*
 * Takes event tables from XML text to their effects: entries are found by event type and target,
 * guarded by conditions, and their commands write states to a profile or send actions to the
 * layers registered with it. Load wraps a test's XML in a root element and reads it, Dispatch then
 * runs the matching entries for real, and Simulate only answers whether they would bring progress.
 * The profile belongs to the fixture and outlives the layers, which are locals of the tests, so a
 * layer has to be unregistered before it goes out of scope. Problems found while reading or
 * dispatching are checked through captured stderr.
 */
#include "game/content/CXMLEventTable.h"

#include "game/content/CUserData.h"
#include "game/content/ResourceIds.h"
#include "tests/game/content/GameContentFixture.h"

#include <set>

namespace {

// GoogleTest builds a new fixture for each test, so a profile starts without states and keeps what
// earlier dispatches of the same test wrote.
class EventTableTest : public GameContentFixture {
protected:
    // The caller owns the table. A failed load is recorded with EXPECT, because ASSERT cannot be
    // used in a function that returns a value; the table is returned even then.
    std::unique_ptr<CXMLEventTable> Load(const std::string& body)
    {
        auto table = std::make_unique<CXMLEventTable>();
        EXPECT_TRUE(table->Load(Root("<EventTable>" + body + "</EventTable>")));
        return table;
    }
    // The context is taken anew at each call, so conditions see what the profile holds at that
    // moment. The result is whether state was changed, not whether an entry was found.
    bool Dispatch(CXMLEventTable& table, int32_t type, const char* target, bool closing = false)
    {
        return table.Dispatch(profile, type, Id(target), profile.GetConditionContext(), closing);
    }
    // A held id of -1 stands for an empty hand, that is, a plain click. The table is const here: a
    // dry run must not alter it.
    bool Simulate(const CXMLEventTable& table, const char* target, int32_t held = -1,
                  std::set<int32_t>* revealed = nullptr)
    {
        return table.Simulate(Id(target), held, profile.GetConditionContext(), revealed);
    }
    // Flattens the commands of the entries under one key, in entry order. The pointers are
    // borrowed from the table and must not be used after it is gone. A key without entries gives a
    // null list, which becomes an empty vector here.
    std::vector<const CEventCommandBase*> Commands(const CXMLEventTable& table, int32_t type, const char* target)
    {
        const auto* entries = table.FindEntries(type, Id(target));
        std::vector<const CEventCommandBase*> commands;
        if (entries)
            for (const auto& entry : *entries)
                for (const CEventCommandBase* c : entry->body->GetCommands())
                    commands.push_back(c);
        return commands;
    }

    CUserData profile;
};

TEST_F(EventTableTest, ClickDropMakesTwoEntriesWithCommandsOfTheirOwn)
{
    auto table = Load(R"(<Event Type="CLICK/DROP" TargetID="X"><Transition ID="X" Next="VISIBLE"/></Event>
                         <Event Type="click/drop" TargetID="Y"><Transition ID="Y" Next="VISIBLE"/></Event>)");
    const auto click = Commands(*table, EVENT_CLICK, "X");
    const auto drop = Commands(*table, EVENT_DROP, "X");
    ASSERT_EQ(click.size(), 1u);
    ASSERT_EQ(drop.size(), 1u);
    // Each of the two entries gets a command object of its own, although they come from one
    // element. Functions behave differently: there one object is shared.
    EXPECT_NE(click[0], drop[0]);
    // The alias is case-sensitive: any other spelling is an unknown type, which reads as CLICK.
    EXPECT_EQ(Commands(*table, EVENT_CLICK, "Y").size(), 1u);
    // A key that was never filled is answered with null and not with an empty list, so callers
    // have to check before they walk it.
    EXPECT_EQ(table->FindEntries(EVENT_DROP, Id("Y")), nullptr);
}

TEST_F(EventTableTest, EntriesOfAKeyRunInOrderAndSeeEarlierWrites)
{
    // The second entry is guarded by the state that the first one writes. A is 0 before the
    // dispatch, so B is set only if each guard is evaluated when its entry's turn comes; testing
    // the guards up front would leave B unwritten.
    auto table = Load(R"(<Event Type="CLICK" TargetID="DOOR"><Transition ID="A" Next="TRUE"/></Event>
                         <Event Type="CLICK" TargetID="DOOR" Condition="A == TRUE"><Transition ID="B" Next="TRUE"/></Event>
                         <Event Type="CLICK"><Transition ID="NO_TARGET" Next="TRUE"/></Event>)");
    EXPECT_TRUE(Dispatch(*table, EVENT_CLICK, "DOOR"));
    EXPECT_EQ(profile.GetState(Id("B")), STATE_TRUE);
    EXPECT_EQ(profile.GetState(Id("NO_TARGET")), 0);
    // An event without TargetID is keyed with -1.
    EXPECT_TRUE(table->Dispatch(profile, EVENT_CLICK, -1, profile.GetConditionContext(), false));
    EXPECT_EQ(profile.GetState(Id("NO_TARGET")), STATE_TRUE);
}

TEST_F(EventTableTest, AnIfRunsOnlyTheFirstCaseThatHolds)
{
    // X was never written and reads as UNDEFINED, so the first case fails and the second holds.
    // The third has no condition and would hold as well, but the search has already ended.
    auto table = Load(R"(<Event Type="CLICK" TargetID="X"><If>
                           <Case Condition="X == VISIBLE"><Transition ID="C1" Next="TRUE"/></Case>
                           <Case Condition="X == UNDEFINED"><Transition ID="C2" Next="TRUE"/></Case>
                           <Case><Transition ID="C3" Next="TRUE"/></Case>
                         </If></Event>)");
    Dispatch(*table, EVENT_CLICK, "X");
    EXPECT_EQ(profile.GetState(Id("C1")), 0);
    EXPECT_EQ(profile.GetState(Id("C2")), STATE_TRUE);
    EXPECT_EQ(profile.GetState(Id("C3")), 0);
}

TEST_F(EventTableTest, TheResultSaysWhetherTheStateChanged)
{
    auto table = Load(R"(<Event Type="CLICK" TargetID="SOUND"><Action Type="PLAY_SOUND" ItemID="IDR_OGG_DOOR1"/></Event>
                         <Event Type="CLICK" TargetID="SAME"><Transition ID="SAME" Next="UNDEFINED"/></Event>
                         <Event Type="CLICK" TargetID="MOVE"><Position ID="MOVE" CopyID="OTHER"/></Event>
                         <Event Type="CLICK" TargetID="GIVE"><Action Type="ADD_INVENTORY" ItemID="INV_KEY"/></Event>)");
    RecordingLayer layer;
    profile.RegisterLayer(&layer);
    // An action that only plays something is delivered to the layer but changes no state, so the
    // result is false.
    EXPECT_FALSE(Dispatch(*table, EVENT_CLICK, "SOUND"));
    EXPECT_EQ(layer.received.size(), 1u);
    EXPECT_TRUE(Dispatch(*table, EVENT_CLICK, "SAME")); // a rewrite of the same value counts
    EXPECT_TRUE(Dispatch(*table, EVENT_CLICK, "MOVE"));
    // Adding an item counts as a change because the item's own state is written, here even with
    // the closing flag set.
    EXPECT_TRUE(Dispatch(*table, EVENT_CLICK, "GIVE", true));
    EXPECT_EQ(profile.GetState(Id("INV_KEY")), INVENTORY);
    EXPECT_FALSE(Dispatch(*table, EVENT_CLICK, "NOTHING_HERE"));
    profile.UnregisterLayer(&layer);
}

TEST_F(EventTableTest, AClosingLayerGetsOnlyItemsButEveryStateIsWritten)
{
    // Three actions meet a closing layer. Only ADD_INVENTORY is delivered; the text and the
    // removal are not. The removal still writes UTILIZED to the profile, so the saved state stays
    // right even though the layer never hears of it.
    auto table = Load(R"(<Event Type="EXIT_SCREEN" TargetID="BMB">
                           <Action Type="SHOW_TEXT" Value="Bye"/>
                           <Action Type="ADD_INVENTORY" ItemID="INV_FUSE"/>
                           <Action Type="REMOVE_INVENTORY" ItemID="INV_KETTLE"/>
                         </Event>)");
    RecordingLayer layer;
    profile.RegisterLayer(&layer);
    EXPECT_TRUE(Dispatch(*table, EVENT_EXIT_SCREEN, "BMB", true));
    ASSERT_EQ(layer.received.size(), 1u);
    EXPECT_EQ(layer.received[0].type, ACTION_ADD_INVENTORY);
    EXPECT_EQ(profile.GetState(Id("INV_KETTLE")), UTILIZED);
    EXPECT_EQ(profile.GetState(Id("INV_FUSE")), INVENTORY);
    profile.UnregisterLayer(&layer);
}

TEST_F(EventTableTest, ActionsReachTheNewestLayerFirstAndMayDispatchAgain)
{
    // The actions of one event go out one after the other, each to the layers from newest to
    // oldest. A dispatch made inside a callback runs to its end before the outer broadcast goes on
    // to the next layer.
    auto table = Load(R"(<Event Type="CLICK" TargetID="X">
                           <Action Type="CUSTOM" ItemID="FIRST"/><Action Type="CUSTOM" ItemID="LAST"/></Event>
                         <Event Type="ANIMATION_END" TargetID="FIRST"><Action Type="CUSTOM" ItemID="INNER"/></Event>)");
    std::vector<std::string> seen;
    RecordingLayer older, newer;
    older.onAction = [&](const EventAction& a) { seen.push_back("older " + std::string(GetResourceName(a.id))); };
    newer.onAction = [&](const EventAction& a) {
        seen.push_back("newer " + std::string(GetResourceName(a.id)));
        // Without this check INNER would start the same event again from within itself, until the
        // depth limit stopped it.
        if (a.id == Id("FIRST"))
            Dispatch(*table, EVENT_ANIMATION_END, "FIRST");
    };
    profile.RegisterLayer(&older);
    profile.RegisterLayer(&newer);
    Dispatch(*table, EVENT_CLICK, "X");
    // While newer handles FIRST, the nested event sends INNER to both layers; only then does older
    // get FIRST. LAST waits until FIRST has been through both.
    const std::vector<std::string> expected = {"newer FIRST", "newer INNER", "older INNER", "older FIRST",
                                               "newer LAST",  "older LAST"};
    EXPECT_EQ(seen, expected);
    profile.UnregisterLayer(&older);
    profile.UnregisterLayer(&newer);
}

TEST_F(EventTableTest, ALayerRemovedDuringABroadcastIsNotTouchedAgain)
{
    auto table = Load(R"(<Event Type="CLICK" TargetID="X"><Action Type="GO_TO_SCENE" Value="OSA"/></Event>)");
    // Held by pointer so that it can be destroyed in the middle of the broadcast. The newer layer
    // is called first, and by the time its callback returns the older one no longer exists; a
    // broadcast still walking an unchanged copy of the layer list would call into freed memory.
    auto older = std::make_unique<RecordingLayer>();
    RecordingLayer newer;
    newer.onAction = [&](const EventAction&) {
        profile.UnregisterLayer(older.get());
        older.reset();
    };
    profile.RegisterLayer(older.get());
    profile.RegisterLayer(&newer);
    Dispatch(*table, EVENT_CLICK, "X");
    EXPECT_EQ(newer.received.size(), 1u);
    // Shows that the callback really ran and destroyed the layer; otherwise the test would pass
    // without having tried anything.
    EXPECT_FALSE(older);
    profile.UnregisterLayer(&newer);
}

TEST_F(EventTableTest, DispatchesNestedTooDeeplyAreRefused)
{
    // The event's only action makes the layer dispatch the same event again, which would recurse
    // without end.
    auto table = Load(R"(<Event Type="CUSTOM" TargetID="LOOP"><Action Type="CUSTOM" ItemID="LOOP"/></Event>)");
    RecordingLayer layer;
    layer.onAction = [&](const EventAction&) { Dispatch(*table, EVENT_CUSTOM, "LOOP"); };
    profile.RegisterLayer(&layer);
    // The capture has to be closed by GetCapturedStderr before another one may begin.
    testing::internal::CaptureStderr();
    Dispatch(*table, EVENT_CUSTOM, "LOOP");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("deep"), std::string::npos);
    // Each dispatch that is let through sends exactly one action, so the number received is the
    // number of dispatches that ran. The one beyond the limit is refused before it sends anything.
    EXPECT_EQ(layer.received.size(), static_cast<size_t>(kMaxDispatchDepth));
    profile.UnregisterLayer(&layer);
}

TEST_F(EventTableTest, EventsThatFanOutStopAfterABoundedNumberOfDispatches)
{
    // Two actions per dispatch, each starting another, double the work at each level. The depth
    // limit alone would still allow a number of dispatches exponential in the depth, so the total
    // is limited too.
    auto table = Load(R"(<Event Type="CUSTOM" TargetID="SPLIT">
                           <Action Type="CUSTOM" ItemID="SPLIT"/><Action Type="CUSTOM" ItemID="SPLIT"/></Event>)");
    RecordingLayer layer;
    layer.onAction = [&](const EventAction&) { Dispatch(*table, EVENT_CUSTOM, "SPLIT"); };
    profile.RegisterLayer(&layer);
    testing::internal::CaptureStderr();
    Dispatch(*table, EVENT_CUSTOM, "SPLIT");
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("inside other events"), std::string::npos);
    // The first line break is also the last character, so there is just one line, however many
    // dispatches were refused.
    EXPECT_EQ(messages.find('\n'), messages.size() - 1); // reported once
    // The outermost dispatch and kMaxNestedDispatches nested ones run, and each sends both of its
    // actions. Being refused a nested dispatch does not stop an event that is already running.
    EXPECT_EQ(layer.received.size(), static_cast<size_t>(2 * (kMaxNestedDispatches + 1)));
    // The next outermost dispatch runs again.
    layer.onAction = nullptr;
    layer.received.clear();
    Dispatch(*table, EVENT_CUSTOM, "SPLIT");
    // Exactly two actions arrive: the count of nested dispatches starts afresh with each outermost
    // one and does not lock the table for good.
    EXPECT_EQ(layer.received.size(), 2u);
    profile.UnregisterLayer(&layer);
}

TEST_F(EventTableTest, NamedConditionsAndFunctionsResolveInDocumentOrder)
{
    // References are resolved while the table is read, so the reports appear during Load and the
    // capture has to surround it. COND_LATER and FN_LATER are used first and defined at the very
    // end, to show what a forward reference does.
    testing::internal::CaptureStderr();
    auto table = Load(R"(
        <Conditions><Item ID="COND_OPEN" Condition="DOOR == VISIBLE"/><Item ID="COND_EMPTY"/>
                    <Item ID="COND_BROKEN" Condition="DOOR = = VISIBLE"/></Conditions>
        <Functions><Item ID="FN_OPEN"><Transition ID="OPENED" Next="TRUE"/></Item></Functions>
        <Event Type="CLICK" TargetID="A" ConditionID="COND_OPEN"><Function ID="FN_OPEN"/><Function ID="FN_LATER"/></Event>
        <Event Type="CLICK" TargetID="B"><If><Case ConditionID="COND_LATER"><Transition ID="EARLY" Next="TRUE"/></Case>
                                             <Case><Transition ID="FALLBACK" Next="TRUE"/></Case></If></Event>
        <Event Type="CLICK" TargetID="C" ConditionID="COND_LATER"><Transition ID="C_RAN" Next="TRUE"/></Event>
        <Event Type="CLICK" TargetID="D" ConditionID="COND_EMPTY"><Transition ID="D_RAN" Next="TRUE"/></Event>
        <Event Type="CLICK" TargetID="E" Condition="DOOR = VISIBLE"><Transition ID="E_RAN" Next="TRUE"/></Event>
        <Event Type="CLICK" TargetID="F" ConditionID="COND_BROKEN"><Transition ID="F_RAN" Next="TRUE"/></Event>
        <Event Type="CLICK" TargetID="G"><If><Case ConditionID="COND_BROKEN"><Transition ID="G_BROKEN" Next="TRUE"/></Case>
                                             <Case><Transition ID="G_FALLBACK" Next="TRUE"/></Case></If></Event>
        <Conditions><Item ID="COND_LATER" Condition="1 == 1"/></Conditions>
        <Functions><Item ID="FN_LATER"><Transition ID="LATER" Next="TRUE"/></Item></Functions>)");
    const std::string report = testing::internal::GetCapturedStderr();
    // Defining the condition further down does not take back the report made where it was used too
    // early.
    EXPECT_NE(report.find("COND_LATER"), std::string::npos);
    // A named condition that does not compile is reported once, where it is defined.
    const size_t broken = report.find("COND_BROKEN");
    EXPECT_NE(broken, std::string::npos);
    // F and G refer to the broken condition as well, yet neither use adds a report of its own.
    EXPECT_EQ(report.find("COND_BROKEN", broken + 1), std::string::npos) << report;
    // DOOR has no state yet, so COND_OPEN fails and the commands are not run; the same dispatch
    // works once DOOR is VISIBLE.
    EXPECT_FALSE(Dispatch(*table, EVENT_CLICK, "A"));
    profile.SetState(Id("DOOR"), VISIBLE);
    EXPECT_TRUE(Dispatch(*table, EVENT_CLICK, "A"));
    EXPECT_EQ(profile.GetState(Id("OPENED")), STATE_TRUE);
    EXPECT_EQ(profile.GetState(Id("LATER")), 0); // nothing to call when the event was read
    // A reference to a condition not yet defined never holds.
    Dispatch(*table, EVENT_CLICK, "B");
    // COND_LATER reads 1 == 1 and would hold if it were looked up now. The case was bound when it
    // was read, so it is skipped and the one without a condition runs.
    EXPECT_EQ(profile.GetState(Id("EARLY")), 0);
    EXPECT_EQ(profile.GetState(Id("FALLBACK")), STATE_TRUE);
    // The same early binding applied to an event's guard: the event is stored but can never run.
    EXPECT_FALSE(Dispatch(*table, EVENT_CLICK, "C"));
    // A condition defined without a text always holds; one that does not compile never does.
    EXPECT_TRUE(Dispatch(*table, EVENT_CLICK, "D"));
    // DOOR is VISIBLE by now, so the refusal comes from the text that does not compile and not
    // from the value it compares.
    EXPECT_FALSE(Dispatch(*table, EVENT_CLICK, "E"));
    // Named, it never holds either: not as a guard, not as a case, not when asked by name.
    EXPECT_FALSE(Dispatch(*table, EVENT_CLICK, "F"));
    EXPECT_EQ(profile.GetState(Id("F_RAN")), 0);
    Dispatch(*table, EVENT_CLICK, "G");
    EXPECT_EQ(profile.GetState(Id("G_BROKEN")), 0);
    // A broken case does not end the If; the search goes on to the next one.
    EXPECT_EQ(profile.GetState(Id("G_FALLBACK")), STATE_TRUE);
    EXPECT_FALSE(table->EvaluateCondition(Id("COND_BROKEN"), profile.GetConditionContext()));
    // Asked by name after loading, the table knows each definition wherever it stood, so
    // COND_LATER holds here although it failed as a reference. A name that was never defined does
    // not hold.
    EXPECT_TRUE(table->EvaluateCondition(Id("COND_LATER"), profile.GetConditionContext()));
    EXPECT_TRUE(table->EvaluateCondition(Id("COND_EMPTY"), profile.GetConditionContext()));
    EXPECT_FALSE(table->EvaluateCondition(Id("COND_NEVER_DEFINED"), profile.GetConditionContext()));
}

TEST_F(EventTableTest, AFunctionServesEveryEventThroughOneObject)
{
    auto table = Load(R"(<Functions><Item ID="FN_SHARED"><Transition ID="S" Next="TRUE"/></Item></Functions>
                         <Event Type="CLICK" TargetID="A"><Function ID="FN_SHARED"/></Event>
                         <Event Type="DROP" TargetID="B"><Function ID="FN_SHARED"/></Event>)");
    const auto a = Commands(*table, EVENT_CLICK, "A");
    const auto b = Commands(*table, EVENT_DROP, "B");
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    // The same address under two different events: the function is not copied into them. What is
    // changed on its command is therefore changed for each event that calls it.
    EXPECT_EQ(a[0], b[0]);
    EXPECT_EQ(a[0], table->FindFunction(Id("FN_SHARED")));
}

TEST_F(EventTableTest, ActionAttributesAndTheirPrecedence)
{
    // Value goes before Display and ItemID before ID; the second of each pair is used only where
    // the first is absent. Numbers are read up to the first character that does not fit, so
    // "-12px" gives -12 and "0.5x" gives 0.5.
    auto table = Load(R"(<Event Type="CLICK" TargetID="X">
        <Action Type="SHOW_TEXT" Display="Shown"/>
        <Action Type="SHOW_TEXT" Value="Value wins" Display="Shown" ItemID="ITEM" ID="OTHER"/>
        <Action Type="START_ANIMATION" ID="ANI" x="-12px" y="7" Rotation="45" Scale="0.5x" Notify="TRUE"
                MustFinish="false" LockInventory="yes" CaptureClicks="true" DelayMS="300"/>
        <Action Type="NO_SUCH_TYPE"/>
    </Event>)");
    const auto commands = Commands(*table, EVENT_CLICK, "X");
    ASSERT_EQ(commands.size(), 4u);
    // The cast is unchecked and valid only because each command of this event is an Action
    // element; a Transition or an If among them would be misread.
    auto action = [&](size_t i) { return static_cast<const CEventCommandAction*>(commands[i])->GetAction(); };
    EXPECT_EQ(action(0).value, "Shown");
    // Defaults where the attribute is absent: no id is -1, and the scale is 1 and not 0.
    EXPECT_EQ(action(0).id, -1);
    EXPECT_FLOAT_EQ(action(0).scale, 1.0f);
    EXPECT_EQ(action(1).value, "Value wins");
    EXPECT_EQ(action(1).id, Id("ITEM"));
    const EventAction animation = action(2);
    EXPECT_EQ(animation.id, Id("ANI"));
    EXPECT_EQ(animation.x, -12);
    EXPECT_EQ(animation.y, 7);
    EXPECT_EQ(animation.rotation, 45);
    EXPECT_FLOAT_EQ(animation.scale, 0.5f);
    EXPECT_TRUE(animation.notify);
    EXPECT_FALSE(animation.mustFinish);
    EXPECT_FALSE(animation.lockInventory); // only true and false are read
    EXPECT_TRUE(animation.captureClicks);
    EXPECT_EQ(animation.delay, 300);
    // An unknown type is not dropped: it still makes a command, the fourth one counted above, and
    // falls back to showing text.
    EXPECT_EQ(action(3).type, ACTION_SHOW_TEXT);
}

TEST_F(EventTableTest, EventsStandWhereverTheyAreAndIncludesWhereTheIncludeIs)
{
    // Written before Load, because includes are opened while the table is being read.
    folder.Write("Data\\Part.xml", Document(R"(<EventTable><Event Type="CLICK" TargetID="X">
                                                 <Transition ID="SECOND" Next="COUNTER_2"/></Event></EventTable>)"));
    // Three events share one key: one inside a Group, one from the included file and one after it.
    // The third is guarded by COUNTER_1, which the first one writes, so ORDER can end at COUNTER_3
    // only if the first ran before the third.
    auto table = Load(R"(<Group><Event Type="CLICK" TargetID="X"><Transition ID="ORDER" Next="COUNTER_1"/></Event></Group>
                         <Include Src="Data\Part.xml"/>
                         <Event Type="CLICK" TargetID="X" Condition="ORDER == COUNTER_1">
                           <Transition ID="ORDER" Next="COUNTER_3"/></Event>)");
    ASSERT_NE(table->FindEntries(EVENT_CLICK, Id("X")), nullptr);
    EXPECT_EQ(table->FindEntries(EVENT_CLICK, Id("X"))->size(), 3u);
    Dispatch(*table, EVENT_CLICK, "X");
    EXPECT_EQ(profile.GetState(Id("SECOND")), COUNTER_2);
    EXPECT_EQ(profile.GetState(Id("ORDER")), COUNTER_3);
}

TEST_F(EventTableTest, IncludesRefuseCyclesAndDepthAndReportMissingFiles)
{
    // The file includes itself ahead of its own event. The inner include is refused, but reading
    // goes on, so the event is still taken.
    folder.Write("Data\\Loop.xml", Document(R"(<EventTable><Include Src="Data\Loop.xml"/>
        <Event Type="CLICK" TargetID="LOOP"><Action Type="PLAY_SOUND"/></Event></EventTable>)"));
    // A chain in which each file includes the next and then adds an event under its own number, so
    // the targets found later tell how far the reading got.
    for (int i = 0; i < 20; ++i)
        folder.Write("Data\\Deep" + std::to_string(i) + ".xml",
                     Document("<EventTable><Include Src=\"Data\\Deep" + std::to_string(i + 1) +
                              ".xml\"/><Event Type=\"CLICK\" TargetID=\"DEEP" + std::to_string(i) +
                              "\"><Action Type=\"PLAY_SOUND\"/></Event></EventTable>"));
    testing::internal::CaptureStderr();
    // Three faulty includes in one table: Load still succeeds, and one refused include does not
    // keep the next from being read.
    auto table = Load(R"(<Include Src="Data\Loop.xml"/><Include Src="Data\Missing.xml"/><Include Src="Data\Deep0.xml"/>)");
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("Data\\Missing.xml"), std::string::npos);
    EXPECT_NE(messages.find("too deep"), std::string::npos);
    ASSERT_NE(table->FindEntries(EVENT_CLICK, Id("LOOP")), nullptr);
    // One entry and not two: the file was read once, in spite of naming itself.
    EXPECT_EQ(table->FindEntries(EVENT_CLICK, Id("LOOP"))->size(), 1u);
    // Deep0 to Deep15 are sixteen nested files and are read; Deep16 is refused. Deep15 keeps its
    // own event even though its include failed.
    EXPECT_NE(table->FindEntries(EVENT_CLICK, Id("DEEP15")), nullptr);
    EXPECT_EQ(table->FindEntries(EVENT_CLICK, Id("DEEP16")), nullptr);
}

TEST_F(EventTableTest, TheDryRunCountsProgressAsTheHintsNeedIt)
{
    // Progress is more than having an effect. A sound does not count, nor does a transition marked
    // NoHint, nor the SIGN drop, which shows a text ahead of its transition. Delayed results do
    // count: LEVER is followed through ANIMATION_END to the gear and CLOCK through TIMER_END to
    // its transition, whereas LEVER2 lacks Notify and leads nowhere.
    auto table = Load(R"(
        <Event Type="CLICK" TargetID="SOUND"><Action Type="PLAY_SOUND" ItemID="IDR_OGG_DOOR1"/></Event>
        <Event Type="CLICK" TargetID="QUIET"><Transition ID="QUIET" Next="VISIBLE" NoHint="true"/></Event>
        <Event Type="CLICK" TargetID="OPEN"><Transition ID="OPEN" Next="VISIBLE"/></Event>
        <Event Type="DROP" TargetID="LOCK" Condition="HELD == INV_KEY"><Transition ID="INV_KEY" Next="UTILIZED"/></Event>
        <Event Type="DROP" TargetID="SIGN"><Action Type="SHOW_TEXT" Value="No."/><Transition ID="SIGN" Next="VISIBLE"/></Event>
        <Event Type="CLICK" TargetID="LEVER"><Action Type="START_ANIMATION" ItemID="ANI_LEVER" Notify="true"/></Event>
        <Event Type="CLICK" TargetID="LEVER2"><Action Type="START_ANIMATION" ItemID="ANI_LEVER"/></Event>
        <Event Type="ANIMATION_END" TargetID="ANI_LEVER"><Action Type="ADD_INVENTORY" ItemID="INV_GEAR"/></Event>
        <Event Type="CLICK" TargetID="CLOCK"><Action Type="START_TIMER" ItemID="TMR_CLOCK" DelayMS="100"/></Event>
        <Event Type="TIMER_END" TargetID="TMR_CLOCK"><Transition ID="CLOCK" Next="VISIBLE"/></Event>
        <Event Type="CLICK" TargetID="GUARDED" Condition="GUARDED == VISIBLE"><Transition ID="X" Next="TRUE"/></Event>)");
    // The last row pairs OPEN with an item: OPEN has only a CLICK event, and a held item asks for
    // DROP, so nothing matches.
    const struct {
        const char* target;
        const char* held;
        bool progress;
    } cases[] = {
        {"SOUND", nullptr, false},  {"QUIET", nullptr, false}, {"OPEN", nullptr, true},
        {"LOCK", "INV_KEY", true},  {"LOCK", "INV_ROPE", false}, {"SIGN", "INV_KEY", false},
        {"LEVER", nullptr, true},   {"LEVER2", nullptr, false}, {"CLOCK", nullptr, true},
        {"GUARDED", nullptr, false}, {"OPEN", "INV_KEY", false},
    };
    const int32_t held = Id("HELD");
    for (const auto& c : cases) {
        const int32_t item = c.held ? Id(c.held) : -1;
        // The item is given twice: as an argument it selects DROP instead of CLICK, and as the
        // global HELD it is what the conditions compare. The global has to be set first, as
        // Simulate takes its context when called.
        profile.SetGlobal(held, item);
        EXPECT_EQ(Simulate(*table, c.target, item), c.progress) << c.target << " " << (c.held ? c.held : "");
    }
    // HELD was written in each round, but globals are kept apart from states and do not show up
    // here.
    EXPECT_TRUE(profile.GetStates().empty()); // nothing was written
}

TEST_F(EventTableTest, TheDryRunReportsWhatAClickWouldReveal)
{
    auto table = Load(R"(<Event Type="CLICK" TargetID="COAT"><Transition ID="POCKET" Next="VISIBLE"/>
                                                             <Transition ID="COAT" Next="ACTIVE_ZOOM"/></Event>)");
    std::set<int32_t> revealed;
    EXPECT_TRUE(Simulate(*table, "COAT", -1, &revealed));
    // POCKET becomes VISIBLE and is reported; COAT, the clicked target, goes to ACTIVE_ZOOM and is
    // not.
    EXPECT_EQ(revealed, std::set<int32_t>{Id("POCKET")});
}

TEST_F(EventTableTest, CanInteractFindsTheFirstItemThatWorksAndRestoresHeld)
{
    auto table = Load(R"(<Event Type="DROP" TargetID="LOCK" Condition="HELD == INV_KEY"><Transition ID="INV_KEY" Next="UTILIZED"/></Event>
                         <Event Type="CLICK" TargetID="DOOR"><Transition ID="DOOR" Next="VISIBLE"/></Event>)");
    const int32_t held = Id("HELD");
    // A value unlike any item tried below, so that a forgotten restore would show.
    profile.SetGlobal(held, Id("INV_OUTER"));
    // Neither a real id nor the usual -1, so it can be seen whether the output was written at all.
    int32_t item = -7;
    // The items are tried in the order given. The rope fails the guard and the key passes it, so
    // the key is reported.
    EXPECT_TRUE(table->CanInteract(profile, Id("LOCK"), {Id("INV_ROPE"), Id("INV_KEY"), Id("INV_GEAR")}, item));
    EXPECT_EQ(item, Id("INV_KEY"));
    // Trying an item has to change HELD, since the guard reads it; the former value must be back
    // afterwards, on success here and on failure below.
    EXPECT_EQ(profile.GetGlobal(held), Id("INV_OUTER"));
    item = -7;
    EXPECT_FALSE(table->CanInteract(profile, Id("LOCK"), {Id("INV_ROPE")}, item));
    // On failure the output keeps what the caller put there, so only the return value tells
    // whether it may be used.
    EXPECT_EQ(item, -7);
    EXPECT_EQ(profile.GetGlobal(held), Id("INV_OUTER"));
    // With no items at all the CLICK event is still tried.
    EXPECT_TRUE(table->CanInteract(profile, Id("DOOR"), {}, item));
    EXPECT_EQ(item, -7); // a plain click does it: no item named
}

} // namespace
