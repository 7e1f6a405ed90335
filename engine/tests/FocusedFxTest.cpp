/*
 * Sends commands, direct calls and list selections to the focused effect and checks that they end
 * at the slot in focus. The fixture builds a slot bank over a data source registry, then registers
 * a names list that the focused effect has to pick up. Commands go to family 32, device 1, while
 * the slots' own posts are read at family 31, where slot n is device n + 1. A selection in the
 * names list reaches the slot through a posted message, so the tests call deliverPosted before
 * they look at the result.
 */
#include "engine/mixer/FocusedFx.h"

#include "engine/tests/support/MixerTestRig.h"

#include "datasources/DataSource.h"
#include "datasources/DataSourceRegistry.h"
#include "datasources/tests/support/RecordingListener.h"

#include <gtest/gtest.h>

namespace focused_fx_test
{

using namespace mixer_test;
using torvane_engine::FocusedFx;
using FocusIds = torvane_engine::Fx::Ids;

/** Eleven slots and the focused effect, with the skin's names list registered after it (so the focused
    effect first holds the registry's placeholder). */
class FocusedFxFixture : public ::testing::Test
{
protected:
    FocusedFxFixture() : bank (&registry)
    {
        auto source = std::make_unique<maquillage::DataSource> (FocusedFx::kNamesUri, 0, 0);
        for (const auto& name : bank.session.effectNames)
        {
            juce::PropertySet item;
            item.setValue ("default", name);
            source->addItem (item, false);
        }
        // The raw pointer is taken before release() hands the source to the registry, so the
        // fixture can use the list but never deletes it.
        names = source.get();
        registry.registerDataSource (source.release(), true);
    }

    bool perform (const ControlCommand& command)
    {
        return bank.mapper.performCommand (command, control::Modifiers());
    }

    // Returns a copy of the values recorded at one address; the tests read back() for the latest
    // and compare sizes to see whether something was posted again.
    std::vector<ControlValue> posted (uint32_t family, uint32_t device, uint32_t id) const
    {
        return bank.states.at (family, device, id);
    }

    // Counts posts at family 32 with a control id of 13 or lower, whatever the device, so that a
    // total taken before an action can be compared with one taken after it.
    size_t forwardedPosts() const
    {
        size_t n = 0;
        for (const auto& state : bank.states.states)
            n += state.getAddress().getFamily() == 32 && state.getAddress().getControlId() <= 13 ? 1 : 0;
        return n;
    }

    // Declared before the bank, which is given its address in the constructor: the registry is
    // built first and destroyed after the bank.
    maquillage::DataSourceRegistry registry;
    SlotBank bank;
    maquillage::DataSource* names = nullptr;
};

} // namespace focused_fx_test

using namespace focused_fx_test;

TEST_F (FocusedFxFixture, ItStartsOnTheMasterSlotAndFollowsTheRegisteredNamesList)
{
    EXPECT_EQ (bank.focused->getFocus(), 0);
    EXPECT_EQ (bank.focused->getTarget(), &bank.slot (0));
    EXPECT_EQ (bank.focused->getNamesSource(), names) << "the placeholder gave way to the real list";
}

TEST_F (FocusedFxFixture, CommandsReachTheFocusedSlotWhichPostsUnderBothAddresses)
{
    ASSERT_TRUE (perform (integerCommand (32, 1, FocusedFx::kFocusId, 3)));
    EXPECT_EQ (bank.focused->getFocus(), 3);
    EXPECT_EQ (posted (32, 1, FocusedFx::kFocusId).back().getInteger(), 3);
    EXPECT_TRUE (bank.focused->isFocused (3));
    EXPECT_FALSE (bank.focused->isFocused (2));

    // Slot 3 has its own address at device 4, so one command must leave the value 5 at (31, 4) and
    // at (32, 1), and move the list's selection too.
    ASSERT_TRUE (perform (integerCommand (32, 1, FocusIds::selectFx, 5)));
    EXPECT_EQ (bank.slot (3).getSelectedEffect(), 5);
    EXPECT_EQ (posted (31, 4, FocusIds::selectFx).back().getInteger(), 5);
    EXPECT_EQ (posted (32, 1, FocusIds::selectFx).back().getInteger(), 5);
    EXPECT_EQ (names->getFirstSelected(), 5);

    ControlValue value;
    ASSERT_TRUE (bank.focused->getValue (
        ControlAddress (ControlAddress::controlTag, 32, 1, FocusIds::selectFx), value));
    EXPECT_EQ (value.getInteger(), 5);

    ASSERT_TRUE (perform (logicCommand (32, 1, FocusIds::lock, true)));
    EXPECT_TRUE (bank.slot (3).isLocked());
    EXPECT_FALSE (bank.slot (0).isLocked());
}

TEST_F (FocusedFxFixture, ChoosingANameSelectsThatEffectOnTheFocusedSlot)
{
    bank.focused->setFocus (1);
    // The selection alone does not change the slot; the change arrives with the posted message
    // delivered on the next line.
    names->select (2, true, true);
    ASSERT_TRUE (skin_data_testing::deliverPosted());
    EXPECT_EQ (bank.slot (1).getSelectedEffect(), 2);
    // The number of posts is kept because selecting the same effect again would leave the value at
    // 2 either way; only an extra post would show.
    const auto posts = posted (31, 2, FocusIds::selectFx).size();

    names->select (2, true, true);
    ASSERT_TRUE (skin_data_testing::deliverPosted());
    EXPECT_EQ (posted (31, 2, FocusIds::selectFx).size(), posts) << "the item already selected does nothing";

    // Focusing another slot shows that slot's effect in the list.
    bank.slot (4).selectFx (6);
    bank.focused->setFocus (4);
    EXPECT_EQ (names->getFirstSelected(), 6);
}

TEST_F (FocusedFxFixture, AFocusWithoutASlotAnswersNothingAndBadFocusesAreIgnored)
{
    const auto before = forwardedPosts();
    // The bank's slots are 0 to 10, yet 20 is accepted as a focus: the number is kept and the
    // target becomes null. The loop further down shows the limits, as -1 and 21 leave the focus
    // where it was.
    bank.focused->setFocus (20);
    EXPECT_EQ (bank.focused->getFocus(), 20);
    EXPECT_EQ (bank.focused->getTarget(), nullptr);
    EXPECT_EQ (forwardedPosts(), before);

    ControlValue value;
    EXPECT_FALSE (
        bank.focused->getValue (ControlAddress (ControlAddress::controlTag, 32, 1, FocusIds::onOff), value));
    // Without a target the command is not handled, so performCommand returns false.
    EXPECT_FALSE (perform (integerCommand (32, 1, FocusIds::selectFx, 2)));
    names->select (3, true, true);
    ASSERT_TRUE (skin_data_testing::deliverPosted());
    for (int s = 0; s < 11; ++s)
        EXPECT_EQ (bank.slot (s).getSelectedEffect(), 0) << s;

    bank.focused->setFocus (2);
    for (int bad : {-1, 21})
    {
        bank.focused->setFocus (bad);
        EXPECT_EQ (bank.focused->getFocus(), 2) << bad;
    }

    // This is the way to a focus of -1, since setFocus ignores that value.
    bank.focused->clearFocus();
    EXPECT_EQ (bank.focused->getFocus(), -1);
    EXPECT_FALSE (bank.focused->isFocused (2));
}
