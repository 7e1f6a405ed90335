/*
 * Checks the {{name}} placeholders of skin texts: filling them from arguments, formatting values
 * through the APP_ formatters, listing the names, and handling whole token lists. A
 * TemplatedString keeps its raw text beside the filled one, so it can tell whether anything
 * changed and can be filled again. Arguments come from pairs(), and their order matters, because
 * an earlier argument can supply the input of a later formatter.
 */
#include "skin/layout/TemplatedString.h"
#include "skin/layout/TemplatedStringArray.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using maquillage::expandTemplateArguments;
using maquillage::extractTemplateKeys;
using maquillage::TemplatedString;
using maquillage::TemplatedStringArray;

namespace
{
// The array ignores case when comparing keys, so "a" and "A" can't both be in one list; a repeated
// key keeps its place and takes the later value. Insertion order is preserved.
juce::StringPairArray pairs (std::initializer_list<std::pair<const char*, const char*>> list)
{
    juce::StringPairArray result (true);

    for (auto& [key, value] : list)
        result.set (key, value);

    return result;
}
} // namespace

TEST (TemplatedString, APlaceholderIsFilledOnceItsArgumentArrives)
{
    TemplatedString id ("pad{{index}}");
    EXPECT_EQ (id.getText(), "pad{{index}}");
    EXPECT_FALSE (id.isResolved());
    EXPECT_EQ (id.getTemplateKeys(), juce::StringArray ("index"));

    EXPECT_TRUE (id.setArguments (pairs ({{"index", "3"}})));
    EXPECT_EQ (id.getText(), "pad3");
    EXPECT_TRUE (id.isResolved());

    // The new text is compared with the filled text, so "pad3" counts as no change and the raw
    // template is kept.
    EXPECT_FALSE (id.setText ("pad3", false)) << "the same text again changes nothing";
    EXPECT_EQ (id.getRawText(), "pad{{index}}");
    // The arguments given earlier are remembered: the template is filled again without another
    // setArguments() call.
    EXPECT_TRUE (id.setText ("pad{{index}}", true));
    EXPECT_EQ (id.getText(), "pad3");

    // The key matches the word itself, but without braces there is nothing to replace.
    TemplatedString plain ("plain");
    EXPECT_FALSE (plain.setArguments (pairs ({{"plain", "x"}})));
    EXPECT_EQ (plain.getText(), "plain");

    TemplatedString empty;
    // A text without placeholders counts as resolved, even when it is empty.
    EXPECT_TRUE (empty.isResolved());
    EXPECT_FALSE (empty.hasTemplateKeys());
}

TEST (TemplatedString, ExpansionFollowsTheFormattersAndTheArgumentsOrder)
{
    struct Case
    {
        const char* name;
        const char* text;
        juce::StringPairArray args;
        juce::String expected;
    };

    // A formatter's key ends with a colon and its input is the text up to the closing braces; the
    // argument's value is not used, as "anything" shows. Durations are in milliseconds and show
    // the two largest units: 90061000 is 1 day, 1 hour, 1 minute and 1 second, printed as "1 day 1
    // hr". Sizes divide by 1024, so 1536 gives 1.5 KB. In the nested case duration comes first, so
    // the formatter already sees 93000.
    const Case cases[] = {
        {"a key twice", "{{a}} and {{a}}", pairs ({{"a", "x"}}), "x and x"},
        {"replacement is case-sensitive", "{{a}}", pairs ({{"A", "x"}}), "{{a}}"},
        {"isEmpty of nothing", "{{APP_isEmpty:}}", pairs ({{"APP_isEmpty:", ""}}), "true"},
        {"isNotEmpty", "{{APP_isNotEmpty:x}}", pairs ({{"APP_isNotEmpty:", ""}}), "true"},
        {"number -1", "{{APP_friendlyNumber:-1}}", pairs ({{"APP_friendlyNumber:", ""}}), "~"},
        {"number with a point", "{{APP_friendlyNumber:2.25}}", pairs ({{"APP_friendlyNumber:", ""}}),
         juce::String (2.25, 1)},
        {"whole number", "{{APP_friendlyNumber:1234}}", pairs ({{"APP_friendlyNumber:", ""}}), "1234"},
        {"duration under a second", "{{APP_friendlyDuration:500}}", pairs ({{"APP_friendlyDuration:", ""}}),
         "0 secs"},
        {"duration of a day and more", "{{APP_friendlyDuration:90061000}}",
         pairs ({{"APP_friendlyDuration:", ""}}), "1 day 1 hr"},
        {"one byte", "{{APP_friendlyFilesize:1}}", pairs ({{"APP_friendlyFilesize:", ""}}), "1 byte"},
        {"kilobytes", "{{APP_friendlyFilesize:1536}}", pairs ({{"APP_friendlyFilesize:", ""}}), "1.5 KB"},
        {"a formatter over a filled placeholder", "{{APP_friendlyDuration:{{duration}}}}",
         pairs ({{"duration", "93000"}, {"APP_friendlyDuration:", "anything"}}), "1 min 33 secs"},
        {"a formatter without closing braces stops", "{{APP_isEmpty:x", pairs ({{"APP_isEmpty:", ""}}),
         "{{APP_isEmpty:x"},
        {"an empty text", "", pairs ({{"a", "x"}}), ""},
        {"no arguments", "{{a}}", juce::StringPairArray(), "{{a}}"},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (expandTemplateArguments (c.text, c.args), c.expected);
    }
}

TEST (TemplatedString, FriendlyDatesAreLocalTimeOnATwelveHourClock)
{
    const auto* previous = std::getenv ("TZ");
    // Copied because the text getenv() points to may change once setenv() is called.
    const std::string saved = previous != nullptr ? previous : "";
    // The expected text holds for one time zone only, and tzset() makes the C library take the new
    // setting.
    setenv ("TZ", "UTC", 1);
    tzset();

    // The input is in seconds, unlike the durations. 1488726429 is 15:07:09 UTC, shown as
    // 3:07:09pm.
    EXPECT_EQ (
        expandTemplateArguments ("{{APP_friendlyDate:1488726429}}", pairs ({{"APP_friendlyDate:", ""}})),
        "5 Mar 2017 3:07:09pm");

    // An unset variable and an empty one are different, so the pointer decides here and not the
    // saved text. The check above is an EXPECT, so this part is reached even when it fails.
    if (previous != nullptr)
        setenv ("TZ", saved.c_str(), 1);
    else
        unsetenv ("TZ");

    tzset();
}

TEST (TemplatedString, KeysAreReadLeftToRightAndANestedOneYieldsTheOuterName)
{
    struct Case
    {
        const char* text;
        juce::StringArray keys;
    };

    // A name runs from the first opening braces to the next closing ones, so the nested text
    // yields one name with the inner braces still in it. Repeated names are listed again, and
    // spaces and colons are kept.
    const Case cases[] = {
        {"{{a}} and {{a}}", juce::StringArray ("a", "a")},
        {"{{APP_friendlyDuration:{{duration}}}}", juce::StringArray ("APP_friendlyDuration:{{duration")},
        {"}} then {{open", juce::StringArray()},
        {"", juce::StringArray()},
        {"{{ spaced: name }}", juce::StringArray (" spaced: name ")},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        juce::StringArray keys;
        // The return value says whether any name was found.
        EXPECT_EQ (extractTemplateKeys (c.text, keys), !c.keys.isEmpty());
        EXPECT_EQ (keys, c.keys);
    }
}

TEST (TemplatedStringArray, TokensKeepEmptyOnesAndQuotedParts)
{
    TemplatedStringArray spaced;
    // The two spaces enclose an empty token, which is counted and kept.
    EXPECT_EQ (spaced.addTokens ("a  b", false), 3);
    EXPECT_EQ (spaced.joinIntoString(), "a, , b");

    TemplatedStringArray quoted;
    // With quotes respected, the space inside them doesn't split, and the quote marks stay part of
    // the token.
    EXPECT_EQ (quoted.addTokens ("\"x y\" z", true), 2);
    EXPECT_EQ (quoted[0].getText(), "\"x y\"");

    TemplatedStringArray none;
    EXPECT_EQ (none.addTokens ("", false), 0);

    TemplatedStringArray classes;
    classes.addTokens ("pad{{n}} big Big", false);
    EXPECT_EQ (classes.getAllTemplateKeys(), juce::StringArray ("n"));
    EXPECT_TRUE (classes.setArguments (pairs ({{"n", "1"}})));
    // The search looks at the filled text, so "pad1" is found only after the argument has arrived.
    EXPECT_TRUE (classes.contains ("pad1"));
    // Ignoring case removes both "big" and "Big", which leaves one entry.
    classes.removeString ("big", true);
    EXPECT_EQ (classes.joinIntoString(), "pad1");
}
