/*
 * Expands "{{key}}" tags in a text from a set of named arguments, with a few built-in formatters
 * for durations, numbers, dates, sizes and emptiness. TemplatedString keeps the unexpanded text
 * beside the result, so that setArguments can expand it again. Setting the text or the arguments
 * both end in setText, which collects the keys, expands them and records whether braces remain.
 */
#include "skin/layout/TemplatedString.h"

#include <functional>

namespace maquillage
{
namespace
{
    // The colon is part of the name: an argument key must include it to be treated as a formatter.
    const char* const kFormatters[] = {"APP_friendlyDuration:", "APP_friendlyNumber:", "APP_friendlyDate:",
                                       "APP_friendlyFilesize:", "APP_isEmpty:",        "APP_isNotEmpty:"};

    bool isFormatter (const juce::String& key)
    {
        for (auto* name : kFormatters)
            if (key == name)
                return true;

        return false;
    }

    juce::String formatArgument (const juce::String& key, const juce::String& argument)
    {
        if (key == "APP_friendlyDuration:")
        {
            // The argument is in milliseconds and the division drops the remainder: "90500"
            // becomes 90 and reads "1 min 30 secs", while "999" becomes 0 and reads "0 secs".
            const auto seconds = argument.getLargeIntValue() / 1000;
            return juce::RelativeTime::seconds ((double)seconds).getDescription ("0 secs");
        }

        if (key == "APP_friendlyNumber:")
        {
            // A dot selects the decimal form with one place, so "3.14159" gives "3.1". Both "-1"
            // and "-1.0" give "~".
            if (argument.containsChar ('.'))
            {
                const auto value = argument.getDoubleValue();
                return std::equal_to<double>() (value, -1.0) ? juce::String ("~") : juce::String (value, 1);
            }

            const auto value = argument.getLargeIntValue();
            return value == -1 ? juce::String ("~") : juce::String (value);
        }

        // Unlike the duration, this argument is in seconds, and juce::Time wants milliseconds.
        if (key == "APP_friendlyDate:")
            return juce::Time (argument.getLargeIntValue() * 1000).toString (true, true, true, false);

        if (key == "APP_friendlyFilesize:")
            return juce::File::descriptionOfSizeInBytes (argument.getLargeIntValue());

        if (key == "APP_isEmpty:")
            return argument.isEmpty() ? "true" : "false";

        return argument.isNotEmpty() ? "true" : "false";
    }
} // namespace

bool hasTemplateDelimiters (const juce::String& text)
{
    return text.isNotEmpty() && text.contains ("{{") && text.contains ("}}");
}

bool extractTemplateKeys (const juce::String& text, juce::StringArray& keys)
{
    auto rest = text;
    bool found = false;

    while (hasTemplateDelimiters (rest))
    {
        const auto open = rest.indexOf ("{{");
        const auto close = rest.indexOf (open + 2, "}}");

        // A "{{" with no later "}}" (the "}}" stands before it): the extraction ends here.
        if (close < 0)
            break;

        keys.add (rest.substring (open + 2, close));
        found = true;
        // The tag is cut out and the search starts over on the shorter text, which guarantees an
        // end. "a{{x}}b{{y}}" yields "x", leaves "ab{{y}}", then yields "y". Repeated keys are
        // added again.
        rest = rest.substring (0, open) + rest.substring (close + 2);
    }

    return found;
}

juce::String expandTemplateArguments (const juce::String& text, const juce::StringPairArray& arguments)
{
    if (text.isEmpty() || arguments.size() == 0)
        return text;

    auto result = text;
    const auto& keys = arguments.getAllKeys();
    const auto& values = arguments.getAllValues();

    // Pairs apply in order to the running result, so a plain key placed before a formatter can
    // feed it: with "id" as 5000, "{{APP_friendlyDuration:{{id}}}}" becomes
    // "{{APP_friendlyDuration:5000}}" and then "5 secs". A formatter's own value is not used; its
    // key being present switches it on.
    for (int i = 0; i < keys.size(); ++i)
    {
        const auto& key = keys[i];

        if (!isFormatter (key))
        {
            result = result.replace ("{{" + key + "}}", values[i]);
            continue;
        }

        const auto opening = "{{" + key;

        for (;;)
        {
            const auto start = result.indexOf (opening);

            if (start < 0)
                break;

            const auto argumentStart = start + opening.length();
            const auto end = result.indexOf (argumentStart, "}}");

            // No closing braces after the formatter: formatting stops, the rest stays as written.
            if (end < 0)
                break;

            const auto argument = result.substring (argumentStart, end);
            // Identical tags are replaced together, and the formatted text holds no braces, so the
            // loop runs out of openings.
            result = result.replace (opening + argument + "}}", formatArgument (key, argument));
        }
    }

    return result;
}

TemplatedString::TemplatedString() = default;

TemplatedString::TemplatedString (const juce::String& newText)
{
    setText (newText, false);
}

TemplatedString& TemplatedString::operator= (const juce::String& newText)
{
    setText (newText, false);
    return *this;
}

bool TemplatedString::setText (const juce::String& newText, bool force)
{
    // The comparison is with the expanded text, not with the template it came from.
    if (!force && text == newText)
        return false;

    // setArguments passes rawText itself as newText, so it is copied before rawText changes and
    // not read afterwards.
    text = newText;
    templateKeys.clear();

    if (extractTemplateKeys (text, templateKeys))
    {
        // Non-empty only for a text with keys, which is how setArguments knows there is something
        // to expand.
        rawText = text;
        text = expandTemplateArguments (text, templateArguments);
    }
    else
    {
        rawText.clear();
    }

    // A key without an argument keeps its braces, so the text counts as unresolved.
    resolved = !text.contains ("{{") && !text.contains ("}}");
    return true;
}

bool TemplatedString::setArguments (const juce::StringPairArray& arguments)
{
    // Stored even when the text has no keys, so that a later setText can use them.
    templateArguments = arguments;

    if (rawText.isNotEmpty())
    {
        // Forced, because a template not yet expanded equals the current text and would otherwise
        // return early with the new arguments unused.
        setText (rawText, true);
        return true;
    }

    resolved = true;
    return false;
}

} // namespace maquillage
