/*
 * Runs makeCopyName over a table of names, where the callback says whether a candidate is already
 * taken. The bare name is tried first, then the numbers from 1 up.
 */
#include "control/CopyName.h"

#include <gtest/gtest.h>

namespace
{

TEST (CopyName, CutsAnExactNumberInParenthesesAndTakesTheFirstFreeNumber)
{
    struct Case
    {
        const char* name;
        juce::StringArray taken;
        const char* copy;
    };
    const Case cases[] = {
        {"Alpha (2)", {"Alpha", "Alpha (2)"}, "Alpha (1)"},
        {"Alpha", {"Alpha", "Alpha (1)"}, "Alpha (2)"},
        {"Mix (02)", {"Mix (02)"}, "Mix (02) (1)"},
        {"Alpha (2)", {"Alpha (2)"}, "Alpha"},
        {"Deck (-1)", {"Deck"}, "Deck (1)"},
        {"Keys (x)", {"Keys (x)"}, "Keys (x) (1)"},
        {"Pad ()", {"Pad ()"}, "Pad () (1)"},
        {"Lead(3)  ", {}, "Lead(3)"},
        {"Lead (3)", {}, "Lead"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (
            control::makeCopyName (c.name, [&] (const juce::String& n) { return c.taken.contains (n); }),
            c.copy);
    }

    // With every candidate refused the search still has to end, and it falls back to the bare
    // name.
    EXPECT_EQ (control::makeCopyName ("Keys (4)", [] (const juce::String&) { return true; }), "Keys");
}

} // namespace
