/*
 * Runs the random control tester against doubles of its two partners: an alias source that hands
 * out addresses and a control centre that describes them and records the commands it receives. An
 * address goes from the aliases to the tester, which looks up its description in the centre and
 * either skips it or performs a command there. Two tests run the tester's thread and study the
 * recorded commands, log text or timing. The others call its static functions, one to sample the
 * values it makes up and one to start and stop the single shared tester. The thread must have
 * stopped before the doubles or the log are destroyed.
 */
#include "control/MonkeyQuest.h"

#include "control/AliasTranslator.h"
#include "control/ControlAction.h"
#include "control/ControlCommand.h"
#include "control/ControlInfo.h"
#include "control/Controllable.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <vector>

using control::ControlAction;
using control::ControlAddress;
using control::ControlCommand;
using control::ControlInfo;
using control::ControlValue;
using control::MonkeyQuest;

namespace
{
// Hands out its aliases in turn, so that every one is visited within a few passes.
class CyclingAliases : public control::AliasTranslator
{
public:
    // The order matters twice: addresses are handed out in it, and the first entry with a matching
    // address supplies the alias.
    std::vector<std::pair<juce::String, ControlAddress>> entries;

    bool findAddress (const juce::String&, ControlAddress&) const override { return false; }

    juce::String getAlias (const ControlAddress& address) const override
    {
        for (const auto& entry : entries)
            if (entry.second == address)
                return entry.first;
        return {};
    }

    void registerControllable (const control::Controllable&) override {}
    void addAlias (const juce::String& alias, const ControlAddress& address) override
    {
        entries.emplace_back (alias, address);
    }
    void addSynonym (const juce::String&, const juce::String&) override {}
    void registrationFinished() override {}
    void clear() override { entries.clear(); }

    // With twelve entries, calls 0 to 11 return each of them once and call 12 starts again with
    // the first. With no entries the caller's address is left untouched, which also avoids a
    // division by zero.
    void getRandomAddress (ControlAddress& address) const override
    {
        if (!entries.empty())
            address = entries[next++ % entries.size()].second;
    }

private:
    // Mutable because the const lookup advances it, and atomic because that lookup runs on the
    // tester's thread.
    mutable std::atomic<size_t> next{0};
};

// Stands in for the control centre: describes its controls and notes every command performed.
class CentreDouble : public control::Controllable
{
public:
    // No lock protects this map. Tests fill it before they start the tester's thread, which then
    // only reads it; a change while the thread runs would be a data race.
    std::map<ControlAddress, ControlInfo> descriptions;

    struct Performed
    {
        ControlCommand command;
        std::chrono::steady_clock::time_point when;
    };

    void describe (const ControlAddress& address, int32_t kind,
                   int32_t direction = ControlInfo::Direction::in, bool hidden = false)
    {
        ControlInfo info;
        info.address = address;
        info.kind = kind;
        info.direction = direction;
        info.hidden = hidden;
        descriptions[address] = info;
    }

    // Returns a copy made under the lock, so the caller can walk through it while the tester's
    // thread may still be appending.
    std::vector<Performed> getPerformed() const
    {
        std::lock_guard<std::mutex> lock (mutex);
        return performed;
    }

    size_t getPerformedCount() const
    {
        std::lock_guard<std::mutex> lock (mutex);
        return performed.size();
    }

    // Nothing can be listed by index. The centre describes its controls only through the lookup by
    // address below.
    int getNumControls() const override { return 0; }
    bool getControlInfo (int, ControlInfo&) const override { return false; }

    // Runs on the tester's thread. The time is taken under the lock, so entries are stored in time
    // order and the gaps between neighbours can be measured.
    bool performCommand (const ControlCommand& command, const control::Modifiers&) override
    {
        std::lock_guard<std::mutex> lock (mutex);
        performed.push_back ({command, std::chrono::steady_clock::now()});
        return true;
    }

    bool applyCommand (const ControlCommand&, const control::Modifiers&) override { return false; }
    control::Controllable* getNextControllable() const override { return nullptr; }

    bool getControlInfo (const ControlAddress& address, ControlInfo& info) const override
    {
        const auto found = descriptions.find (address);
        if (found == descriptions.end())
            return false;
        info = found->second;
        return true;
    }

    bool getValue (const ControlAddress&, ControlValue&) const override { return false; }

private:
    mutable std::mutex mutex;
    std::vector<Performed> performed;
};

// Only the control id varies, so it is enough to tell the controls of a test apart in the recorded
// commands.
ControlAddress monkeyAddress (uint32_t controlId)
{
    return ControlAddress (ControlAddress::controlTag, 3, 1, 0, controlId);
}

struct MonkeyQuestFixture
{
    CyclingAliases aliases;
    CentreDouble centre;

    // Enters the control on both sides under the same address. An alias without a description, or
    // the reverse, has to be made by hand afterwards.
    void add (const char* alias, uint32_t controlId, int32_t kind,
              int32_t direction = ControlInfo::Direction::in, bool hidden = false)
    {
        aliases.addAlias (alias, monkeyAddress (controlId));
        centre.describe (monkeyAddress (controlId), kind, direction, hidden);
    }
};
} // namespace

TEST (MonkeyQuest, DrivesOnlyVisibleInputControlsWhoseAliasesItMayTouchAndLogsEachCommand)
{
    using Kind = ControlValue::Kind;
    MonkeyQuestFixture f;
    // Only 1, 6 and 11 may be driven. Each other control breaks one rule: 2 to 5 by their alias, 7
    // as an output, 8 as hidden, 9 and 10 by their kind, and 12 by having no description. The
    // alias renewal contains "new" in lower case and must still pass.
    f.add ("fam(Deck)[0x1].Gain", 1, Kind::normal);
    f.add ("app(Quit)", 2, Kind::trigger);
    f.add ("fam(Deck)[0x1].SaveTrack", 3, Kind::trigger);
    f.add ("fam(Deck)[0x1].NewTrack", 4, Kind::trigger);
    f.add ("fam(Deck)[0x1].MonkeyCommandTestingOn", 5, Kind::logic);
    f.add ("fam(Deck)[0x1].renewal", 6, Kind::logic);
    f.add ("fam(Deck)[0x1].Level", 7, Kind::normal, ControlInfo::Direction::out);
    f.add ("fam(Deck)[0x1].Secret", 8, Kind::normal, ControlInfo::Direction::inOut, true);
    f.add ("fam(Deck)[0x1].Title", 9, Kind::string);
    f.add ("fam(Deck)[0x1].Wheel", 10, Kind::scratch);
    f.add ("fam(Deck)[0x1].Count", 11, Kind::integer, ControlInfo::Direction::inOut);
    f.add ("fam(Deck)[0x1].Unknown", 12, Kind::real);
    // The alias stays in the list, so the tester can still be handed this address but finds no
    // description for it.
    f.centre.descriptions.erase (monkeyAddress (12));

    std::ostringstream log;
    {
        MonkeyQuest tester (&f.aliases, f.centre, log);
        EXPECT_EQ (tester.getThreadName(), "MonkeyQuest");
        tester.startThread();
        // Aliases come round in turn and three controls can be driven, so six commands cover each
        // of those three twice.
        EXPECT_TRUE (
            testing_support::waitUntilWithoutMessageLoop ([&] { return f.centre.getPerformedCount() >= 6; }));
        // A timeout of -1 waits without limit. Once it returns, the thread no longer touches the
        // log, the aliases or the centre.
        tester.stopThread (-1);
    }

    const auto performed = f.centre.getPerformed();
    std::set<uint32_t> driven;
    for (size_t i = 0; i < performed.size(); ++i)
    {
        const auto& command = performed[i].command;
        driven.insert (command.getAddress().getControlId());
        const auto type = command.getAction().getType();
        switch (command.getAddress().getControlId())
        {
        case 1:
            EXPECT_EQ (type, ControlAction::Types::setNormal);
            break;
        case 6:
            EXPECT_EQ (type, ControlAction::Types::toggleLogic);
            break;
        case 11:
            EXPECT_EQ (type, ControlAction::Types::setInteger);
            break;
        default:
            ADD_FAILURE() << "drove " << command.toString();
        }

        if (i > 0)
        {
            // Only the shortest gap is checked, so a busy machine that stretches the gaps cannot
            // fail the test.
            EXPECT_GE (performed[i].when - performed[i - 1].when, std::chrono::milliseconds (199));
        }
    }
    // Comparing whole sets proves both halves at once: each permitted control was reached and no
    // other was.
    EXPECT_EQ (driven, (std::set<uint32_t>{1, 6, 11}));

    const auto text = juce::String (log.str());
    // Gain is the first alias handed out and may be driven, so it must open the log.
    EXPECT_TRUE (text.startsWith ("Command\nfam(Deck)[0x1].Gain\nwith value\n"));
    // A toggle carries no argument, so the logged value is the text of an empty ControlValue.
    EXPECT_TRUE (text.contains ("Command\nfam(Deck)[0x1].renewal\nwith value\n" + ControlValue().toString() +
                                "\ndispatched\n"));
    // Refused controls must not appear in the log either. The search is case-sensitive, so the
    // permitted renewal does not match New.
    for (const auto* alias :
         {"Quit", "Save", "New", "MonkeyCommand", "Level", "Secret", "Title", "Wheel", "Unknown"})
        EXPECT_FALSE (text.contains (alias)) << alias;
}

TEST (MonkeyQuest, MakesUpValuesThatSuitTheControlsKind)
{
    using Kind = ControlValue::Kind;
    // The doubles serve as exact map keys. This works because each possible value comes from the
    // same arithmetic every time, so equal draws share one key.
    std::map<double, int> normals, polars;
    const int draws = 5000;

    for (int i = 0; i < draws; ++i)
    {
        ControlAction action;
        ControlValue argument;
        ASSERT_TRUE (MonkeyQuest::chooseAction (Kind::normal, action, argument));
        EXPECT_EQ (action.getType(), ControlAction::Types::setNormal);
        EXPECT_EQ (action.getArgumentRef(), argument);
        ++normals[argument.getNormal()];

        ASSERT_TRUE (MonkeyQuest::chooseAction (Kind::polar, action, argument));
        EXPECT_EQ (action.getType(), ControlAction::Types::setPolar);
        ++polars[argument.getPolar()];

        ASSERT_TRUE (MonkeyQuest::chooseAction (Kind::integer, action, argument));
        EXPECT_EQ (action.getType(), ControlAction::Types::setInteger);
        EXPECT_GE (argument.getInteger(), 0);
        EXPECT_LE (argument.getInteger(), 127);

        ASSERT_TRUE (MonkeyQuest::chooseAction (Kind::real, action, argument));
        EXPECT_EQ (action.getType(), ControlAction::Types::setReal);
        EXPECT_GE (argument.getReal(), 0.0);
        EXPECT_LT (argument.getReal(), 1.0);
    }

    ASSERT_EQ (normals.size(), 4u);
    // Each count is 0 or 1, so a sum of 3 means that all three values occurred. With four keys in
    // total, only one other value is possible, and the share checks below show that it is 1.0.
    EXPECT_EQ (normals.count (0.5) + normals.count (1.0 / 3.0) + normals.count (0.25), 3u);
    ASSERT_EQ (polars.size(), 4u);
    // Polar values are the normal ones mapped by 2x - 1: 0.5 gives 0, 1/3 gives 2/3 - 1 and 0.25
    // gives -0.5. The middle one is written as a calculation because the keys must match to the
    // last bit.
    EXPECT_EQ (polars.count (0.0) + polars.count (2.0 / 3.0 - 1.0) + polars.count (-0.5), 3u);
    // 1.0 comes from two of the five draws; the others from one each. Bounds are many deviations wide.
    EXPECT_GT (normals[1.0], draws * 32 / 100);
    // Two fifths of 5000 draws is 2000, and the limits are 1600 and 2400. One standard deviation
    // is about 35, so chance alone practically cannot reach them.
    EXPECT_LT (normals[1.0], draws * 48 / 100);
    // One fifth is 1000 draws, checked between 700 and 1300 with a deviation of about 28.
    EXPECT_GT (normals[0.25], draws * 14 / 100);
    EXPECT_LT (normals[0.25], draws * 26 / 100);
    EXPECT_GT (polars[1.0], draws * 32 / 100);

    for (auto kind : {Kind::trigger, Kind::logic})
    {
        ControlAction action;
        // Starting from an integer shows that chooseAction resets the argument for kinds that take
        // none. A stale 5 would otherwise remain.
        ControlValue argument (ControlValue::integerTag, 5);
        ASSERT_TRUE (MonkeyQuest::chooseAction (kind, action, argument));
        EXPECT_EQ (action.getType(),
                   kind == Kind::trigger ? ControlAction::Types::trigger : ControlAction::Types::toggleLogic);
        EXPECT_EQ (argument.getKind(), Kind::none);
    }

    for (auto kind : {Kind::scratch, Kind::string, Kind::modifier, Kind::none})
    {
        ControlAction action;
        ControlValue argument;
        EXPECT_FALSE (MonkeyQuest::chooseAction (kind, action, argument)) << kind;
    }
}

TEST (MonkeyQuest, EachToggleStartsOrStopsTheOneTesterAndTheCentreStopsItsOwn)
{
    CyclingAliases noAliases;
    CentreDouble centre, otherCentre;
    // The running tester is shared by the whole process, so this test depends on none being left
    // over from another one.
    ASSERT_FALSE (MonkeyQuest::isRunning());

    // The result is the new state: true when the call started the tester, false when it stopped
    // it.
    EXPECT_TRUE (MonkeyQuest::toggle (&noAliases, centre));
    EXPECT_TRUE (MonkeyQuest::isRunning());
    EXPECT_FALSE (MonkeyQuest::toggle (&noAliases, centre));
    EXPECT_FALSE (MonkeyQuest::isRunning());
    EXPECT_TRUE (MonkeyQuest::toggle (&noAliases, centre));

    // A tester belongs to the centre it was started with, so another centre's request leaves it
    // running. The second call must succeed before this function returns, since the tester uses
    // the local centre and aliases.
    MonkeyQuest::stopFor (otherCentre);
    EXPECT_TRUE (MonkeyQuest::isRunning());
    MonkeyQuest::stopFor (centre);
    EXPECT_FALSE (MonkeyQuest::isRunning());
    EXPECT_EQ (centre.getPerformedCount(), 0u);
}

TEST (MonkeyQuest, APassThatFindsNothingToDriveStillWaitsBeforeTheNext)
{
    // Hands out only addresses that no control has, and notes when it was asked.
    struct EmptyAliases : CyclingAliases
    {
        // Control 99 has no description in the centre, so each pass ends without a command. The
        // time is noted under a lock because the test thread polls the count meanwhile.
        void getRandomAddress (ControlAddress& address) const override
        {
            address = monkeyAddress (99);
            const std::lock_guard<std::mutex> lock (mutex);
            asked.push_back (std::chrono::steady_clock::now());
        }
        size_t count() const
        {
            const std::lock_guard<std::mutex> lock (mutex);
            return asked.size();
        }
        mutable std::mutex mutex;
        mutable std::vector<std::chrono::steady_clock::time_point> asked;
    } aliases;
    CentreDouble centre;

    std::ostringstream log;
    MonkeyQuest tester (&aliases, centre, log);
    tester.startThread();
    EXPECT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return aliases.count() >= 2; }));
    tester.stopThread (-1);

    // The vector can be read without its lock here, because the tester's thread has already ended.
    ASSERT_GE (aliases.asked.size(), 2u);
    // A tester that retried at once would ask again within microseconds. The gap also shows that a
    // fruitless pass asks for one address only, as a second request in the same pass would follow
    // immediately.
    EXPECT_GE (aliases.asked[1] - aliases.asked[0], std::chrono::milliseconds (150));
    EXPECT_EQ (centre.getPerformedCount(), 0u);
}
