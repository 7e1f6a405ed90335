/*
 * Builds the file for a recording: placeholders in the pattern become date, time and metadata
 * text, prefix, suffix and extension are joined on, and the result is made a legal name that is
 * not yet taken in the folder. Expansion works on one string in successive passes, so text put in
 * by an early pass is seen by the later ones. Nothing is created on disk, so two calls made before
 * the first file exists return the same file.
 */
#include "audio/RecordingFileNamer.h"

namespace rec
{

namespace
{
    juce::String twoDigits (int value)
    {
        return juce::String (value).paddedLeft ('0', 2);
    }

    // The text member is a plain function pointer, so the lambdas in the table cannot capture
    // anything.
    struct Placeholder
    {
        const char* shortToken;
        const char* longToken;
        juce::String (*text) (const juce::Time&);
    };

    // Tokens are case-sensitive. For 5 March 2024, "%M" gives "03" but "%m" gives "March", and
    // "%D" gives "05" but "%d" the weekday; "%y" keeps characters 2 and 3 of "2024", "24".
    const Placeholder placeholders[] = {
        {"%Y", "%{year}", [] (const juce::Time& t) { return juce::String (t.getYear()); }},
        {"%y", "%{shortyear}",
         [] (const juce::Time& t) { return juce::String (t.getYear()).substring (2, 4); }},
        {"%M", "%{monthnum}", [] (const juce::Time& t) { return twoDigits (t.getMonth() + 1); }},
        {"%m", "%{month}", [] (const juce::Time& t) { return t.getMonthName (false); }},
        {"%D", "%{daynum}", [] (const juce::Time& t) { return twoDigits (t.getDayOfMonth()); }},
        {"%d", "%{day}", [] (const juce::Time& t) { return t.getWeekdayName (false); }},
        {"%H", "%{hour24}", [] (const juce::Time& t) { return twoDigits (t.getHours()); }},
        {"%h", "%{hour}", [] (const juce::Time& t) { return twoDigits (t.getHoursInAmPmFormat()); }},
        {"%i", "%{minute}", [] (const juce::Time& t) { return twoDigits (t.getMinutes()); }},
        {"%s", "%{second}", [] (const juce::Time& t) { return twoDigits (t.getSeconds()); }},
    };

    // Control characters are legal in Linux names but make files no one can type or show.
    juce::String withoutControlCharacters (const juce::String& text)
    {
        juce::String result;
        result.preallocateBytes (text.getNumBytesAsUTF8());

        for (auto c : text)
            if (c >= 0x20 && c != 0x7f)
                result += juce::String::charToString (c);

        return result;
    }
} // namespace

RecordingFileNamer::RecordingFileNamer (const juce::File& f, const juce::String& p) : folder (f), pattern (p)
{
}

juce::String RecordingFileNamer::expandPattern (juce::Time time, const juce::StringPairArray& metadata) const
{
    return expand (pattern, time, metadata);
}

juce::String RecordingFileNamer::expand (const juce::String& pattern, juce::Time time,
                                         const juce::StringPairArray& metadata)
{
    auto text = pattern;

    for (const auto& placeholder : placeholders)
    {
        if (text.contains (placeholder.shortToken))
            text = text.replace (placeholder.shortToken, placeholder.text (time));

        if (text.contains (placeholder.longToken))
            text = text.replace (placeholder.longToken, placeholder.text (time));
    }

    const auto& keys = metadata.getAllKeys();

    for (int i = 0; i < keys.size(); ++i)
    {
        const auto token = "%{" + keys[i].toLowerCase() + "}";
        auto value = metadata.getAllValues()[i];

        if (value.isEmpty())
            value = "Unknown " + keys[i];

        // The spelling of the token picks the case of the value: with key "Title" and value
        // "Blue", "%{title}" gives "Blue" and "%{TITLE}" gives "BLUE". Mixed spellings such as
        // "%{Title}" stay as they are.
        text = text.replace (token, value).replace (token.toUpperCase(), value.toUpperCase());
    }

    return text.replace ("%%", "%");
}

juce::File RecordingFileNamer::makeFile (juce::Time time, const juce::StringPairArray& metadata) const
{
    auto name = prefix + expandPattern (time, metadata) + suffix;

    if (!extension.startsWithChar ('.'))
        name << '.';

    name << extension;

    // Legalising drops path separators too, so a slash in a metadata value cannot lead into
    // another folder.
    const auto legal = juce::File::createLegalFileName (withoutControlCharacters (name));
    const auto file = folder.getChildFile (legal);

    if (!file.exists())
        return file;

    const auto stem = file.getFileNameWithoutExtension();
    const auto type = file.getFileExtension();

    // The number goes before the extension so that the file type survives: if "take.wav" exists
    // the next tries are "take (2).wav" and "take (3).wav", until one is free.
    for (int number = 2;; ++number)
    {
        auto sibling = folder.getChildFile (stem + " (" + juce::String (number) + ")" + type);

        if (!sibling.exists())
            return sibling;
    }
}

} // namespace rec
