/*
 * Pins down how ProgramVersion turns numbers and a stage text into strings, and how it parses such
 * strings back. The three flags of toString() add the stage, choose its numeric form over its
 * name, and append the bit width. The stage is kept as text, and its code and name are worked out
 * by searching that text.
 */
#include "settings/ProgramVersion.h"

#include <gtest/gtest.h>

#include <vector>

TEST (ProgramVersion, TextFormsOfAReleaseIncludeTheTrailingSpace)
{
    const ProgramVersion version (1, 4, 10, "Release");
    EXPECT_EQ (version.toString (false, false, false), "1.4.10");
    EXPECT_EQ (version.toString (false, false, true), "1.4.10 (64bits)");
    EXPECT_EQ (version.toString (true, true, true), "1.4.10.3 (64bits)");
    // A release has an empty stage name, but the space in front of the name is still written. That
    // gives two spaces here and a trailing one in the next case.
    EXPECT_EQ (version.toString (true, false, true), "1.4.10  (64bits)");
    EXPECT_EQ (version.toString (true, false, false), "1.4.10 ");
}

TEST (ProgramVersion, StagesGiveTheirCodesAndNames)
{
    struct StageCase
    {
        const char* stage;
        const char* code;
        const char* name;
    };

    // The code is 0 for alpha, 1 for beta, 2 for a release candidate and 3 for a release, followed
    // by the stage number if there is one: "RC12" gives "2.12". A number of 0 is left out, as in
    // "Alpha0". "Preview" counts as beta and wins over "RC" in the same text.
    const std::vector<StageCase> cases{
        {"Beta3", "1.3", "Beta"},    {"Alpha0", "0", "Alpha"},      {"RC12", "2.12", "RC"},
        {"Release", "3", ""},        {"ReleaseCandidate", "3", ""}, {"Preview RC", "1", "Beta"},
        {"Preview2", "1.2", "Beta"}, {"Beta-3", "1", "Beta"},       {"", "", ""},
        {"Gamma", "", ""},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stage);
        const ProgramVersion version (2, 0, 1, c.stage);
        EXPECT_EQ (version.numericStageCode(), c.code);
        EXPECT_EQ (version.stageName (false), c.name);
    }

    const ProgramVersion beta (2, 0, 1, "Beta3");
    EXPECT_EQ (beta.toString (true, true, false), "2.0.1.1.3");
    EXPECT_EQ (beta.toString (true, false, false), "2.0.1 Beta3");
    EXPECT_EQ (beta.stageName (true), "Beta3");

    const ProgramVersion unknown (1, 0, 0, "");
    // The dot before the stage code is written even when the stage is unknown and the code is
    // empty.
    EXPECT_EQ (unknown.toString (true, true, false), "1.0.0.");
    EXPECT_EQ (unknown.toString (true, false, false), "1.0.0 ");
}

TEST (ProgramVersion, StageTestsAreCaseSensitiveContainsTests)
{
    const ProgramVersion previewRc (1, 0, 0, "Preview RC");
    EXPECT_TRUE (previewRc.isBeta());
    EXPECT_TRUE (previewRc.isReleaseCandidate());
    EXPECT_FALSE (previewRc.isRelease());
    EXPECT_FALSE (ProgramVersion (1, 0, 0, "alpha").isAlpha());
    EXPECT_FALSE (ProgramVersion (1, 0, 0, "ReleaseCandidate").isReleaseCandidate());
}

TEST (ProgramVersion, ParsesVersionTexts)
{
    struct ParseCase
    {
        const char* text;
        const char* expected; // with numeric stage
        const char* stage;
    };

    const std::vector<ParseCase> cases{
        {"", "0.0.0.", ""},
        {"abc", "0.0.0.", ""},
        {"3", "3.0.0.", ""},
        {"1.2.3.7", "1.2.3.3", ""},
        {"1.4.10.1.2", "1.4.10.1.2", "Beta2"},
        {"1.4.10.0", "1.4.10.0", "Alpha"},
        {" 2.+5.-1.2", "2.5.-1.2", "RC"},
        {"1..3", "1.0.3.", ""},
        {"99999999999.1", "2147483647.1.0.", ""},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const ProgramVersion version (juce::String (c.text));
        EXPECT_EQ (version.toString (true, true, false), c.expected);
        EXPECT_EQ (version.stageName (true), c.stage);
    }

    EXPECT_TRUE (ProgramVersion (juce::String ("1.2.3.7")).isRelease());

    ProgramVersion assigned;
    assigned = juce::String ("4.5.6");
    EXPECT_EQ (assigned.getMinor(), 5);
    EXPECT_EQ (assigned.getBuild(), 6);
}

TEST (ProgramVersion, EqualityIgnoresTheStage)
{
    // Because == does not look at the stage, the parse cases above compare texts: a wrongly read
    // stage would pass an equality check.
    EXPECT_EQ (ProgramVersion (1, 2, 3, "Beta"), ProgramVersion (1, 2, 3, "Release"));
    EXPECT_NE (ProgramVersion (1, 2, 3, "Beta"), ProgramVersion (1, 2, 4, "Beta"));
}
