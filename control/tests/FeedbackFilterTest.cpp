/*
 * Checks that FeedbackFilter holds back a state that repeats the value a command recorded for the
 * same address. The path under test is record() followed by shouldSend(), where letting a
 * different value through also ends the hold. The filter is one shared instance that doubles as
 * the current FeedbackRecorder, so records would carry over between tests if it were not deleted
 * around them.
 */
#include "control/FeedbackFilter.h"

#include "control/ControlAction.h"
#include "control/ControlState.h"

#include <gtest/gtest.h>

using control::ControlAction;
using control::ControlAddress;
using control::ControlCommand;
using control::ControlState;
using control::ControlValue;
using control::FeedbackFilter;
using control::FeedbackRecorder;

namespace
{
// Shared by both helpers below, so that recorded commands and the states asked about meet at one
// address.
const ControlAddress feedbackTestAddress (ControlAddress::controlTag, 3, 1, 0, 12);

ControlState normalStateOf (double x)
{
    return ControlState (feedbackTestAddress, ControlValue (ControlValue::normalTag, x));
}

ControlCommand setNormalCommandOf (double x)
{
    return ControlCommand (feedbackTestAddress, ControlAction (ControlAction::Types::setNormal,
                                                               ControlValue (ControlValue::normalTag, x), 0));
}

// Each test starts from a filter with no records and leaves none behind.
struct FreshFeedbackFilter
{
    // The comma operator deletes an earlier instance first and then binds the reference to the new
    // one. In the reverse order the reference would dangle.
    FreshFeedbackFilter() : filter ((FeedbackFilter::deleteInstance(), FeedbackFilter::getInstance())) {}
    ~FreshFeedbackFilter() { FeedbackFilter::deleteInstance(); }
    FeedbackFilter& filter;
};
} // namespace

TEST (FeedbackFilter, ARecordedValueIsHeldBackUntilADifferentValueIsSent)
{
    FreshFeedbackFilter fresh;
    auto& filter = fresh.filter;

    EXPECT_TRUE (filter.shouldSend (normalStateOf (0.5)));

    filter.record (setNormalCommandOf (0.5));
    EXPECT_FALSE (filter.shouldSend (normalStateOf (0.5)));
    // Asking does not use up the record, so the same value is held back again.
    EXPECT_FALSE (filter.shouldSend (normalStateOf (0.5)));
    // 0.6 differs from the recorded 0.5, so it is sent and the hold ends. After that 0.5 passes as
    // well.
    EXPECT_TRUE (filter.shouldSend (normalStateOf (0.6)));
    EXPECT_TRUE (filter.shouldSend (normalStateOf (0.5)));

    const ControlAddress elsewhere (ControlAddress::controlTag, 3, 2, 0, 12);
    // Recorded again because the hold ended above. The other address differs in a single field,
    // which is enough for the same value to pass there without disturbing this record.
    filter.record (setNormalCommandOf (0.5));
    EXPECT_TRUE (filter.shouldSend (ControlState (elsewhere, ControlValue (ControlValue::normalTag, 0.5))));
    EXPECT_FALSE (filter.shouldSend (normalStateOf (0.5)));
}

TEST (FeedbackFilter, RecordsOnlyTheCommandsThatSetANormalOrPolarValue)
{
    FreshFeedbackFilter fresh;
    auto& filter = fresh.filter;

    struct Case
    {
        const char* name;
        ControlAction action;
        ControlValue state;
        bool recorded;
    };
    // Commands that set a value leave a record, take-over included. Toggling and adding leave
    // none, so a state with the very same value passes.
    const Case cases[]{
        {"SetNormalTakeOver",
         ControlAction (ControlAction::Types::setNormalTakeOver, ControlValue (ControlValue::normalTag, 0.25),
                        0),
         ControlValue (ControlValue::normalTag, 0.25), true},
        {"SetPolar",
         ControlAction (ControlAction::Types::setPolar, ControlValue (ControlValue::polarTag, -0.5), 0),
         ControlValue (ControlValue::polarTag, -0.5), true},
        {"ToggleLogic", ControlAction (ControlAction::Types::toggleLogic),
         ControlValue (ControlValue::logicTag, true), false},
        {"AddNormal",
         ControlAction (ControlAction::Types::addNormal, ControlValue (ControlValue::normalTag, 0.25), 0),
         ControlValue (ControlValue::normalTag, 0.25), false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        filter.record (ControlCommand (feedbackTestAddress, c.action));
        const ControlState state (feedbackTestAddress, c.state);
        EXPECT_EQ (filter.shouldSend (state), !c.recorded);
        // 0.9 matches none of the recorded values, so it is sent and ends the hold. Without this
        // step a record could reach into the next case.
        EXPECT_TRUE (filter.shouldSend (normalStateOf (0.9)));
    }
}

TEST (FeedbackFilter, TheFilterIsTheInstalledRecorderUntilItIsDeleted)
{
    FeedbackFilter::deleteInstance();
    EXPECT_EQ (FeedbackRecorder::getCurrent(), nullptr);

    auto& filter = FeedbackFilter::getInstance();
    EXPECT_EQ (FeedbackRecorder::getCurrent(), &filter);
    EXPECT_EQ (&FeedbackFilter::getInstance(), &filter);

    // Goes through the base interface, yet the record must land in the same filter.
    FeedbackRecorder::getCurrent()->record (setNormalCommandOf (0.5));
    EXPECT_FALSE (filter.shouldSend (normalStateOf (0.5)));

    FeedbackFilter::deleteInstance();
    EXPECT_EQ (FeedbackRecorder::getCurrent(), nullptr);
    // This is a new instance, and the record of 0.5 went with the old one.
    EXPECT_TRUE (FeedbackFilter::getInstance().shouldSend (normalStateOf (0.5)));
    FeedbackFilter::deleteInstance();
}
