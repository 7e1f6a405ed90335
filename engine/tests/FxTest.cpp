/*
 * Drives the effect slots by two routes, control commands sent through the mapper and direct calls
 * on a slot, and compares what comes out: the control states posted, the values stored in the
 * bound library row, the listener's records and the roll requests that reach the session. Slot 2
 * answers at family 31, device 3, while the focused slot is mirrored at family 32, device 1. The
 * fixture itself binds no row, so a test that reads a stored value has to bind one first.
 */
#include "engine/mixer/Fx.h"

#include "engine/tests/support/MixerTestRig.h"

#include "library/Collection.h"
#include "library/SamplePack.h"
#include "library/SamplePackColumn.h"
#include "library/SampleSession.h"
#include "library/tests/support/LibraryTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace effect_slot_test
{

using namespace mixer_test;
using torvane_engine::Fx;
using SlotIds = Fx::Ids;

// Keeps the calls in order, so a test can compare whole sequences and notice a call too many. The
// slot pointer is dropped, so the records can't tell two slots apart: register it with one slot
// only.
struct SlotRecordingListener : Fx::Listener
{
    void fxSelected (Fx*, int index) override { selected.push_back (index); }
    void fxOnOffChanged (Fx*, bool on) override { onOff.push_back (on); }
    void fxParamXChanged (Fx*, double x) override { xs.push_back (x); }

    std::vector<int> selected;
    std::vector<bool> onOff;
    std::vector<double> xs;
};

/** The slots over a library of the video edition with a pack, its default session and eight columns. */
class FxFixture : public ::testing::Test
{
protected:
    FxFixture()
    {
        bank = std::make_unique<SlotBank>();
        bank->slot (2).addListener (&listener);
    }

    // The listener is declared after the bank and would be destroyed before it, while still
    // registered with slot 2. Resetting the bank here ends the slots while the listener and the
    // library are still alive.
    ~FxFixture() override { bank.reset(); }

    samples::Database::DatabaseItem::Ptr
    columnRow (int column, std::initializer_list<std::pair<const char*, juce::var>> values)
    {
        return library.columnRow (column, values);
    }

    bool perform (const ControlCommand& command)
    {
        return bank->mapper.performCommand (command, control::Modifiers());
    }

    // The values posted at one address, the latest at the back. Calling back() on the result needs
    // at least one post there beforehand.
    std::vector<ControlValue> posted (uint32_t family, uint32_t device, uint32_t id) const
    {
        return bank->states.at (family, device, id);
    }

    Fx& slot (int i) { return bank->slot (i); }

    MixerLibrary library;
    // This and the two ids below are read from the library as the members are initialised, so the
    // library must stay declared above them.
    samples::Database* db = library.db;
    juce::int64 pack = library.pack, sessionId = library.sessionId;
    std::unique_ptr<SlotBank> bank;
    SlotRecordingListener listener;
};

} // namespace effect_slot_test

using namespace effect_slot_test;

TEST_F (FxFixture, LockingSwitchesTheEffectOnAndKeepsItOn)
{
    ASSERT_TRUE (slot (2).bindRow (columnRow (1, {})));
    ASSERT_FALSE (slot (2).isOn());

    ASSERT_TRUE (perform (logicCommand (31, 3, SlotIds::lock, true)));
    EXPECT_TRUE (slot (2).isOn());
    EXPECT_TRUE (slot (2).getColumnRow()->getEffectLockParam());
    EXPECT_TRUE (posted (31, 3, SlotIds::lock).back().getLogic());

    // The command counts as handled although the lock overrides it; the result of performCommand
    // says nothing about whether the effect changed.
    ASSERT_TRUE (perform (logicCommand (31, 3, SlotIds::onOff, false)));
    EXPECT_TRUE (slot (2).isOn()) << "a locked effect stays on";

    slot (2).setLock (false);
    EXPECT_FALSE (slot (2).isOn());
    EXPECT_FALSE (slot (2).getColumnRow()->getEffectLockParam());
    // Two entries for three steps: locking told true, unlocking told false, and the refused
    // switch-off told nothing.
    EXPECT_EQ (listener.onOff, (std::vector<bool>{true, false}));
}

TEST_F (FxFixture, SelectingAnEffectPostsStoresItsIdAndMirrorsTheFocusedSlot)
{
    ASSERT_TRUE (slot (2).bindRow (columnRow (1, {})));
    const auto name = bank->session.effectNames[3];

    ASSERT_TRUE (perform (integerCommand (31, 3, SlotIds::selectFx, 3)));
    EXPECT_EQ (posted (31, 3, SlotIds::selectFx).back().getInteger(), 3);
    // The mirror may have had no post yet, or a 0 from before; what matters is that slot 2's 3 did
    // not get there.
    EXPECT_TRUE (posted (32, 1, SlotIds::selectFx).empty() ||
                 posted (32, 1, SlotIds::selectFx).back().getInteger() == 0)
        << "slot 2 is not focused yet";
    // The row holds the collection's id for the effect, not the index 3 in the list, so the two
    // are matched by name.
    const auto stored = slot (2).getColumnRow()->getEffectId();
    EXPECT_GT (stored, 0);
    EXPECT_TRUE (samples::Collection::getInstance()->getEffectName (stored).equalsIgnoreCase (name));
    EXPECT_EQ (listener.selected, std::vector<int>{3});

    bank->focused->setFocus (2);
    // Counted after the focus has moved, so that a post made by the focus change itself is not
    // taken for the selection's.
    const auto mirroredBefore = posted (32, 1, SlotIds::selectFx).size();
    slot (2).selectFx (4);
    EXPECT_EQ (posted (31, 3, SlotIds::selectFx).back().getInteger(), 4);
    ASSERT_EQ (posted (32, 1, SlotIds::selectFx).size(), mirroredBefore + 1);
    EXPECT_EQ (posted (32, 1, SlotIds::selectFx).back().getInteger(), 4);

    // An index outside the list: nothing selected, posted, stored or told.
    const auto states = bank->states.states.size();
    for (int bad : {-1, bank->session.effectNames.size()})
        slot (2).selectFx (bad);
    EXPECT_EQ (bank->states.states.size(), states);
    EXPECT_EQ (slot (2).getSelectedEffect(), 4);
    EXPECT_EQ (listener.selected.size(), 2u);
}

TEST_F (FxFixture, WithoutAMiniEffectTheSlotPostsZeroAndStillStoresTheChoice)
{
    ASSERT_TRUE (slot (2).bindRow (columnRow (1, {})));
    slot (2).attachUnit (nullptr);
    slot (2).selectFx (3);
    // With no unit attached the choice of 3 goes out as 0, while the row still gets the id of
    // effect 3.
    EXPECT_EQ (posted (31, 3, SlotIds::selectFx).back().getInteger(), 0);
    EXPECT_GT (slot (2).getColumnRow()->getEffectId(), 0);

    slot (2).setParamX (0.8);
    EXPECT_EQ (posted (31, 3, SlotIds::paramX).back().getNormal(), 0.0);
    EXPECT_EQ (slot (2).getColumnRow()->getEffectXParam(), 0.5) << "nothing stored without a mini effect";

    slot (2).setLock (true);
    EXPECT_TRUE (slot (2).getColumnRow()->getEffectLockParam());
}

TEST_F (FxFixture, TheRollTogglesAndLengthsReachTheAudioGraph)
{
    auto& rolls = bank->session.rolls;
    ASSERT_TRUE (perform (logicCommand (31, 3, 10, true))); // ToggleRollOnequarter
    EXPECT_TRUE (slot (2).isRollOn());
    EXPECT_DOUBLE_EQ (slot (2).getRollLength(), 0.25);
    ASSERT_FALSE (rolls.empty());
    // Each request pairs the slot's index with a value that is not the length in beats: 0.25 beat
    // goes out as 0.2 and 1/8 beat as 0.1.
    EXPECT_EQ (rolls.back().first, 2);
    EXPECT_FLOAT_EQ (rolls.back().second, 0.2f);

    ControlValue value;
    ASSERT_TRUE (slot (2).getValue (ControlAddress (ControlAddress::controlTag, 31, 3, 10), value));
    EXPECT_TRUE (value.getLogic());

    slot (2).setToggleRoll (2, false);
    EXPECT_FALSE (slot (2).isRollOn());
    EXPECT_EQ (rolls.back().second, 0.0f);
    EXPECT_FALSE (slot (2).isToggleRoll (2));

    slot (2).setToggleRoll (1, true);
    EXPECT_FLOAT_EQ (rolls.back().second, 0.1f) << "1/8 beat";
    // Switching the roll off also clears its length, so switching it on again has nothing to play
    // and sends 0.
    slot (2).setRollOn (false);
    EXPECT_EQ (slot (2).getRollLength(), 0.0);
    slot (2).setRollOn (true);
    EXPECT_EQ (rolls.back().second, 0.0f) << "no length, no roll";

    const auto sent = rolls.size();
    // Neither 3.0, NaN nor 0.0 is taken as a length, and none of them sends a request. The 0.3
    // below is taken, though it matches no table entry, and goes out as 1.0.
    slot (2).setRollLength (3.0);
    slot (2).setRollLength (std::numeric_limits<double>::quiet_NaN());
    slot (2).setRollLength (0.0);
    EXPECT_EQ (rolls.size(), sent);
    slot (2).setRollLength (0.3);
    EXPECT_FLOAT_EQ (rolls.back().second, 1.0f) << "a length outside the roll table";

    // The same 3.0 that the direct call ignored is limited to 1.0 on the command's way in, and so
    // becomes a valid length.
    ASSERT_TRUE (perform (normalCommand (31, 3, SlotIds::rollLength, 3.0)));
    EXPECT_DOUBLE_EQ (slot (2).getRollLength(), 1.0) << "the Normal control turns 3 into 1";
}

TEST_F (FxFixture, AColumnRowWithoutAnEffectKeepsTheEffectAndAppliesTheRest)
{
    // Chosen before binding, so that a bind which reset the effect would show as something other
    // than 4.
    slot (2).selectFx (4);
    ASSERT_TRUE (slot (2).bindRow (
        columnRow (1, {{"effectXParam", 0.25}, {"effectYParam", 0.75}, {"effectLockParam", 1}})));
    EXPECT_EQ (slot (2).getSelectedEffect(), 4);
    EXPECT_DOUBLE_EQ (slot (2).getParamX(), 0.25);
    EXPECT_DOUBLE_EQ (slot (2).getParamY(), 0.75);
    EXPECT_TRUE (slot (2).isLocked());

    // A stored name the list does not have selects effect 0; a known one selects it.
    const auto unknown = samples::Collection::getInstance()->getEffectId ("NO SUCH EFFECT");
    ASSERT_TRUE (slot (3).bindRow (columnRow (2, {{"effectId", unknown}})));
    EXPECT_EQ (slot (3).getSelectedEffect(), 0);
    const auto known = samples::Collection::getInstance()->getEffectId (bank->session.effectNames[5]);
    ASSERT_TRUE (slot (4).bindRow (columnRow (3, {{"effectId", known}})));
    EXPECT_EQ (slot (4).getSelectedEffect(), 5);
}

TEST_F (FxFixture, TheMasterSlotFollowsThePacksDefaultSession)
{
    slot (0).selectFx (2);
    ASSERT_TRUE (slot (0).bindRow (db->getSamplePackItem (pack)));
    ASSERT_NE (slot (0).getSessionRow(), nullptr);
    EXPECT_EQ (slot (0).getSessionRow()->getId(), sessionId);
    EXPECT_EQ (slot (0).getSelectedEffect(), 2) << "the session's effect id -1 keeps the effect";

    // Now that the pack is bound, a selection is written to its default session's row, whose
    // effect id was -1 until here.
    slot (0).selectFx (6);
    EXPECT_GT (slot (0).getSessionRow()->getEffectId(), 0);

    const auto effect = samples::Collection::getInstance()->getEffectId (bank->session.effectNames[7]);
    const auto other = library_testing::insertRow (*db, "sampleSessions",
                                                   {{"samplePackId", pack},
                                                    {"rowCount", 8},
                                                    {"columnCount", 8},
                                                    {"effectId", effect},
                                                    {"effectXParam", 0.3}});
    // The old default is cleared before the new one is set, so between the two updates no session
    // is the default. The wait below therefore allows for a null session row.
    db->getConnection()->execute ("UPDATE sampleSessions SET isDefault = 0 WHERE id = " +
                                  juce::String (sessionId));
    db->getConnection()->execute ("UPDATE sampleSessions SET isDefault = 1 WHERE id = " +
                                  juce::String (other));
    ASSERT_TRUE (testing_support::waitUntil (
        [this, other]
        { return slot (0).getSessionRow() != nullptr && slot (0).getSessionRow()->getId() == other; }));
    EXPECT_EQ (slot (0).getSessionRow()->getId(), other);
    EXPECT_EQ (slot (0).getSelectedEffect(), 7);
    EXPECT_NEAR (slot (0).getParamX(), 0.3, 1e-9);

    // A refused bind does not keep the former binding: the pack and session rows are both let go.
    EXPECT_FALSE (slot (0).bindRow (db->getItem ("sampleGrids", 1)));
    EXPECT_EQ (slot (0).getPackRow(), nullptr);
    EXPECT_EQ (slot (0).getSessionRow(), nullptr);
}

TEST_F (FxFixture, NonFiniteParametersNeverReachTheMiniEffect)
{
    slot (2).setParamX (0.4);
    // Taken after the valid 0.4 has been posted, so an equal count at the end means that none of
    // the four bad calls posted anything.
    const auto states = bank->states.states.size();
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
    {
        slot (2).setParamX (bad);
        slot (2).setParamY (bad);
    }
    EXPECT_EQ (bank->states.states.size(), states);
    EXPECT_DOUBLE_EQ (slot (2).getParamX(), 0.4);
}
