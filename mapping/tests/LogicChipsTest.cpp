/*
 * Pushes values into the input pins of logic and trigger chips and compares what leaves the output
 * pin after each push. A table supplies the chips, the pushes and the expected texts, and
 * sentPerPush runs them; a second test reads the pins' default values directly.
 */
#include "mapping/circuit/LogicChips.h"
#include "mapping/circuit/ToTrigger.h"
#include "mapping/tests/support/SentLog.h"

#include "foundation/core/Ref.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using mapping_testing::maker;
using mapping_testing::Push;
using mapping_testing::sentPerPush;

TEST (LogicChips, CombineAndTurnValuesIntoTriggers)
{
    // The lists pushes and sent run in parallel, one result per push, with "-" for a push that
    // sends nothing. The chip comes from a factory, so no case inherits pin values from another.
    struct Case
    {
        const char* name;
        std::function<mapping::Chip*()> make;
        std::vector<Push> pushes;
        std::vector<juce::String> sent;
    };

    const auto invert = maker<mapping::LogicInvert>();
    const auto filter = maker<mapping::LogicFilter>();
    const auto logicOn = maker<mapping::LogicOn>();
    const auto logicOff = maker<mapping::LogicOff>();
    // The repeated on shows that level alone does not count: LogicOn fires at pushes 1 and 4,
    // LogicOff only at push 3.
    const std::vector<Push> onOnOffOn = {{"input", "on"}, {"input", "on"}, {"input", "off"}, {"input", "on"}};

    // In the first case on is still at its default, so on gives off and off gives on. Switching on
    // to off then sends again without a new input: the held off now passes unchanged.
    const Case cases[] = {
        {"invert with on on inverts, and a change of on re-sends",
         invert,
         {{"input", "on"}, {"input", "off"}, {"on", "off"}},
         {"off", "on", "off"}},
        {"invert with on off passes",
         invert,
         {{"on", "off"}, {"input", "on"}, {"input", "off"}},
         {"off", "on", "off"}},
        {"filter with on on passes on and holds off",
         filter,
         {{"input", "on"}, {"input", "off"}},
         {"on", "-"}},
        {"filter sends on a change of on that matches input",
         filter,
         {{"input", "off"}, {"on", "off"}},
         {"-", "off"}},
        {"and", maker<mapping::LogicAnd>(), {{"input1", "on"}, {"input2", "on"}}, {"off", "on"}},
        {"or", maker<mapping::LogicOr>(), {{"input1", "on"}, {"input1", "off"}}, {"on", "off"}},
        {"xor", maker<mapping::LogicXor>(), {{"input1", "on"}, {"input2", "on"}}, {"on", "off"}},
        {"on fires on rising edges", logicOn, onOnOffOn, {"fire", "-", "-", "fire"}},
        {"off fires on falling edges", logicOff, onOnOffOn, {"-", "-", "fire", "-"}},
        {"off fed a first off fires nothing", logicOff, {{"input", "off"}}, {"-"}},
        {"logic to trigger fires on every value",
         maker<mapping::LogicToTrigger>(),
         {{"input", "on"}, {"input", "on"}, {"input", "off"}},
         {"fire", "fire", "fire"}},
        {"normal to trigger fires on a repeated value",
         maker<mapping::ToTrigger<mapping::NormalPin>>(),
         {{"input", "0.5"}, {"input", "0.5"}},
         {"fire", "fire"}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        core::Ref<mapping::Chip> chip (c.make());
        EXPECT_EQ (sentPerPush (*chip, "output", c.pushes), c.sent);
    }
}

TEST (LogicChips, RegisterTheirPinsWithTheirDefaults)
{
    core::Ref<mapping::Chip> invert (new mapping::LogicInvert());
    core::Ref<mapping::Chip> normalToTrigger (new mapping::ToTrigger<mapping::NormalPin>());
    juce::String on, input, normal;
    // These defaults matter to the table above: invert starts with on set, so it inverts before
    // that pin is ever pushed.
    invert->findInputPin ("on")->getValueText (on);
    invert->findInputPin ("input")->getValueText (input);
    normalToTrigger->findInputPin ("input")->getValueText (normal);

    EXPECT_EQ (on, "on");
    EXPECT_EQ (input, "off");
    EXPECT_EQ (normal, "0");
    EXPECT_EQ (invert->getPinIndex (invert->findOutputPin ("output")), 3);
}
