/*
 * Runs a table of combinators over zero, one or two contributions and checks both the returned
 * flag and the merged value. A contribution is present only once it has been set on the sources,
 * so an absent one differs from a present 0.0. The flag and the output are separate results: a
 * combinator may answer false and still write its neutral value.
 */
#include "effects/BoolTweakCombinator.h"
#include "effects/DefaultTweakCombinator.h"
#include "effects/EnumerableTweakCombinator.h"
#include "effects/FakeTweakCombinator.h"
#include "effects/MeanTweakCombinator.h"
#include "effects/MultiCombinableTweak.h"
#include "effects/RMSTweakCombinator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

namespace
{

// One row of the table. An empty optional leaves that source without a contribution, and `out` is
// the value expected afterwards even when `answer` is false, as with 1.0 for a product of none.
struct Case
{
    const char* name;
    std::shared_ptr<fx::CombinableTweak::Combinator> combinator;
    std::optional<double> first, second;
    bool answer;
    double out;
};

TEST (TweakCombinators, MergeThePresentContributions)
{
    auto product = std::make_shared<fx::DefaultTweakCombinator>();
    auto boolean = std::make_shared<fx::BoolTweakCombinator>();
    auto mean = std::make_shared<fx::MeanTweakCombinator>();
    auto rms = std::make_shared<fx::RMSTweakCombinator>();
    auto enumerable = std::make_shared<fx::EnumerableTweakCombinator> (2);
    auto fake = std::make_shared<fx::FakeTweakCombinator>();

    const Case cases[] = {
        {"product of two halves", product, 0.5, 0.5, true, 0.25},
        {"product of none", product, {}, {}, false, 1.0},
        {"boolean of a present 0.999", boolean, 0.999, {}, true, 0.0},
        {"boolean of a present 1.0", boolean, 1.0, {}, true, 1.0},
        {"boolean of the second only", boolean, {}, 1.0, true, 1.0},
        {"boolean of none", boolean, {}, {}, false, 0.0},
        {"mean", mean, 0.2, 0.6, true, 0.4},
        {"mean of none", mean, {}, {}, false, 0.0},
        {"root mean square", rms, 0.3, 0.4, true, std::sqrt (0.125)},
        {"enumerable", enumerable, 0.4, {}, true, 0.8},
        {"fake takes the first", fake, 0.7, 0.1, true, 0.7},
        {"fake without the first", fake, {}, 0.1, true, -5.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        fx::MultiCombinableTweak<2u> sources;
        if (c.first)
            sources.setContribution (0, *c.first);
        if (c.second)
            sources.setContribution (1, *c.second);
        // The start value marks an output that was not written: the fake without its first source
        // answers true yet leaves -5.0 in place.
        double out = -5.0;
        EXPECT_EQ (c.combinator->combine (sources, &out), c.answer);
        // The tolerance absorbs rounding, as in sqrt ((0.09 + 0.16) / 2) for the root mean square.
        EXPECT_NEAR (out, c.out, 1e-12);
    }
}

TEST (MultiCombinableTweak, ClearForgetsEveryContribution)
{
    fx::MultiCombinableTweak<2u> sources;
    sources.setContribution (1, 0.3);
    sources.setContribution (5, 0.3); // no such source
    EXPECT_TRUE (sources.hasContribution (1));
    sources.clear();
    EXPECT_FALSE (sources.hasContribution (1));
    // A source without a contribution reads as 0.0, so callers need hasContribution to tell it
    // from a real zero.
    EXPECT_EQ (sources.asTweak().getValue (1), 0.0);
}

} // namespace
