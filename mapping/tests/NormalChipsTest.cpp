#include "mapping/circuit/NormalChips.h"
#include "mapping/tests/support/SentLog.h"

#include "foundation/core/Ref.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using mapping_testing::maker;
using mapping_testing::Push;
using mapping_testing::SentLog;
using mapping_testing::sentPerPush;

namespace
{

std::vector<Push> inputs (std::initializer_list<const char*> texts)
{
    std::vector<Push> pushes;
    for (const auto* text : texts)
        pushes.push_back ({"input", text});
    return pushes;
}

} // namespace

TEST (NormalChips, ConvertNormalAndPolarValues)
{
    struct Case
    {
        const char* name;
        std::function<mapping::Chip*()> make;
        std::vector<Push> pushes;
        std::vector<juce::String> sent;
    };

    const auto toInteger = maker<mapping::NormalMapToInteger>();
    const auto toPolar = maker<mapping::NormalMapToPolar>();

    const Case cases[] = {
        {"map to integer with its defaults",
         toInteger,
         inputs ({"0", "0.25", "0.5", "0.51", "0.75", "1"}),
         {"0", "32", "63", "-63", "-32", "-1"}},
        {"map to integer over one forward range; range pushes send nothing",
         toInteger,
         {{"forwardNormalRange", "0 1"},
          {"forwardIntegerRange", "0 127"},
          {"backwardNormalRange", "0 0"},
          {"backwardIntegerRange", "0 0"},
          {"input", "0.5"}},
         {"-", "-", "-", "-", "64"}},
        {"map to integer over falling ranges",
         toInteger,
         {{"forwardNormalRange", "0.5 0"}, {"forwardIntegerRange", "63 0"}, {"input", "0.25"}},
         {"-", "-", "32"}},
        {"map to integer outside both ranges",
         toInteger,
         {{"forwardNormalRange", "0 0.2"}, {"backwardNormalRange", "0.8 1"}, {"input", "0.5"}},
         {"-", "-", "0"}},
        {"map to integer beyond the 32-bit range saturates",
         toInteger,
         {{"forwardIntegerRange", "0 2147483647"}, {"forwardNormalRange", "0 0.001"}, {"input", "0.001"}},
         {"-", "-", "2147483647"}},
        {"map to polar with its defaults",
         toPolar,
         inputs ({"0", "0.25", "0.5", "0.75", "1"}),
         {"-1", "-0.5", "0", "0.5", "1"}},
        {"map to polar never holds a falling range",
         toPolar,
         {{"negativeNormalRange", "0.5 0"}, {"input", "0.25"}},
         {"-", "0"}},
        {"map to selector, unlimited",
         maker<mapping::NormalMapToSelector>(),
         {{"input", "0.25"}, {"normalRange", "0.5 1"}, {"input", "0.25"}},
         {"25", "-", "-50"}},
        {"discretize to integer",
         maker<mapping::NormalDiscretizeToInteger>(),
         inputs ({"0.75", "1"}),
         {"8", "10"}},
        {"discretize to selector",
         maker<mapping::NormalDiscretizeToSelector>(),
         {{"intervals", "4"}, {"input", "0.625"}},
         {"0", "2"}},
        {"in range re-evaluates when an end changes",
         maker<mapping::NormalInRange>(),
         {{"range end", "0.5"}, {"input", "0.5"}, {"range end", "0.4"}},
         {"on", "on", "off"}},
        {"invert passes while off",
         maker<mapping::NormalInvert>(),
         {{"input", "0.25"}, {"on", "on"}},
         {"0.25", "0.75"}},
        {"map passes its input", maker<mapping::NormalMap>(), inputs ({"0.3"}), {"0.3"}},
        {"center", maker<mapping::NormalCenter>(), inputs ({"0.25"}), {"-0.5"}},
        {"polar abs", maker<mapping::PolarAbs>(), inputs ({"-0.5"}), {"0.5"}},
        {"polar sign", maker<mapping::PolarSign>(), inputs ({"0", "-0.5"}), {"on", "off"}},
        {"polar norm", maker<mapping::PolarNorm>(), inputs ({"-0.5"}), {"0.25"}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        core::Ref<mapping::Chip> chip (c.make());
        EXPECT_EQ (sentPerPush (*chip, "output", c.pushes), c.sent);
    }
}

TEST (NormalChips, TheIncDecSelectorSendsForwardStepsUpAndBackwardStepsDown)
{
    struct Case
    {
        const char* name;
        std::vector<Push> pushes;
        std::vector<juce::String> sent;
    };

    const Case cases[] = {
        {"the defaults", inputs ({"0.25", "0.75", "1", "0.5"}), {"inc 32", "dec 32", "dec 1", "inc 63"}},
        {"falling ranges",
         {{"forwardNormalRange", "0.5 0"}, {"forwardSelectorRange", "63 0"}, {"input", "0.25"}},
         {"-", "-", "inc 32"}},
        {"outside both ranges", {{"backwardNormalRange", "0.8 1"}, {"input", "0.6"}}, {"-", "inc 0"}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        core::Ref<mapping::Chip> chip (new mapping::NormalMapToIncDecSelector());
        SentLog inc (chip->findOutputPin ("incOutput"));
        SentLog dec (chip->findOutputPin ("decOutput"));
        std::vector<juce::String> sent;
        for (const auto& push : c.pushes)
        {
            const auto incBefore = inc.sent.size();
            const auto decBefore = dec.sent.size();
            chip->findInputPin (push.pin)->setValueText (push.text, true);
            juce::StringArray texts;
            for (auto i = incBefore; i < inc.sent.size(); ++i)
                texts.add ("inc " + inc.sent[i]);
            for (auto i = decBefore; i < dec.sent.size(); ++i)
                texts.add ("dec " + dec.sent[i]);
            sent.push_back (texts.isEmpty() ? juce::String ("-") : texts.joinIntoString (","));
        }
        EXPECT_EQ (sent, c.sent);
    }
}

TEST (NormalChips, NormalMapUsesTheFunctionItIsGiven)
{
    core::Ref<mapping::NormalMap> chip (new mapping::NormalMap());
    chip->setMapFunction ([] (double x) { return x * x; });
    EXPECT_EQ (sentPerPush (*chip, "output", inputs ({"0.5"})), std::vector<juce::String> ({"0.25"}));
    chip->setMapFunction (nullptr);
    EXPECT_EQ (sentPerPush (*chip, "output", inputs ({"0.5"})), std::vector<juce::String> ({"0.5"}));
}
