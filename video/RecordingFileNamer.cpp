/*
 * Builds the file for a new recording from a folder, a name pattern and the time. The pattern's
 * codes are filled in first, then characters that do not belong in a file name are dropped and the
 * length is limited, and finally a number is added if the name is taken. Only the name goes
 * through that cleaning; the folder is used as it was set.
 */
#include "video/RecordingFileNamer.h"

namespace video
{

namespace
{
    struct Token
    {
        const char* shortForm;
        const char* longForm;
        juce::String (*format) (const juce::Time&);
    };

    // Pads to two places so that names sort by date and time: 7 becomes "07", 12 stays "12".
    juce::String twoDigits (int value)
    {
        return juce::String (value).paddedLeft ('0', 2);
    }

    const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
    const char* const kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};

    // Case matters: "%M" is the month as a number and "%m" its name, "%D" the day of the month and
    // "%d" the weekday. JUCE counts months from 0, hence the + 1 for the number, while the name
    // tables are indexed with the raw value.
    const Token kTokens[] = {
        {"%Y", "%{year}", [] (const juce::Time& t) { return juce::String (t.getYear()); }},
        {"%y", "%{shortyear}",
         [] (const juce::Time& t) { return juce::String (t.getYear()).substring (2, 4); }},
        {"%M", "%{monthnum}", [] (const juce::Time& t) { return twoDigits (t.getMonth() + 1); }},
        {"%m", "%{month}", [] (const juce::Time& t) { return juce::String (kMonths[t.getMonth()]); }},
        {"%D", "%{daynum}", [] (const juce::Time& t) { return twoDigits (t.getDayOfMonth()); }},
        {"%d", "%{day}", [] (const juce::Time& t) { return juce::String (kWeekdays[t.getDayOfWeek()]); }},
        {"%H", "%{hour24}", [] (const juce::Time& t) { return twoDigits (t.getHours()); }},
        {"%h", "%{hour}", [] (const juce::Time& t) { return twoDigits (t.getHoursInAmPmFormat()); }},
        {"%i", "%{minute}", [] (const juce::Time& t) { return twoDigits (t.getMinutes()); }},
        {"%s", "%{second}", [] (const juce::Time& t) { return twoDigits (t.getSeconds()); }},
    };

    // The limit covers the whole name with its extension. The extension length below includes the
    // dot.
    constexpr int kMaxNameLength = 128;
    constexpr int kMaxKeptExtension = 12;
} // namespace

// On 5 March 2024 this gives "2024 March 05 - ".
const juce::String RecordingFileNamer::defaultPattern = "%Y %m %D - ";

juce::File RecordingFileNamer::getDefaultFolder()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

RecordingFileNamer::RecordingFileNamer (const juce::File& folderToUse, const juce::String& patternToUse)
    : folder (folderToUse), pattern (patternToUse), extension (".tmp")
{
}

void RecordingFileNamer::setFolder (const juce::String& folderPath)
{
    // A relative path is taken from the default folder, so "Takes" means "Takes" inside the user's
    // home.
    folder = juce::File::isAbsolutePath (folderPath) ? juce::File (folderPath)
                                                     : getDefaultFolder().getChildFile (folderPath);
}

juce::String RecordingFileNamer::expandPattern (const juce::String& patternToExpand, juce::Time time,
                                                const juce::StringPairArray& values)
{
    auto text = patternToExpand;
    for (const auto& token : kTokens)
    {
        if (text.contains (token.shortForm))
            text = text.replace (token.shortForm, token.format (time));
        if (text.contains (token.longForm))
            text = text.replace (token.longForm, token.format (time));
    }
    // The values come after the time codes, so a "%Y" inside a value stays as it is.
    for (const auto& key : values.getAllKeys())
    {
        // For the key "Title" the pattern "%{title}" gives the value as it is and "%{TITLE}" gives
        // it in capitals. An empty value becomes "Unknown Title".
        const auto token = "%{" + key.toLowerCase() + "}";
        auto value = values[key];
        if (value.isEmpty())
            value = "Unknown " + key;
        text = text.replace (token, value).replace (token.toUpperCase(), value.toUpperCase());
    }
    // Runs last, so a doubled sign ends up as one: "100%%" becomes "100%".
    return text.replace ("%%", "%");
}

juce::String RecordingFileNamer::makeLegalFileName (const juce::String& name)
{
    juce::String legal;
    // Unwanted characters are dropped, not replaced: "a:b" becomes "ab". The path separators are
    // among them, so a value cannot lead into another folder.
    for (auto c : name)
        if (c >= 32 && c != 127 && juce::String ("\"#@,;:<>*^|?\\/").indexOfChar (c) < 0)
            legal += juce::String::charToString (c);

    if (legal.length() > kMaxNameLength)
    {
        // A short extension survives the cut. With 140 characters and ".mp4" at index 136, the
        // first 128 - 4 = 124 are kept and the 4 of the extension follow, 128 in all.
        const int dot = legal.lastIndexOfChar ('.');
        if (dot > 0 && legal.length() - dot <= kMaxKeptExtension)
            legal = legal.substring (0, kMaxNameLength - (legal.length() - dot)) + legal.substring (dot);
        else
            legal = legal.substring (0, kMaxNameLength);
    }
    // Names made only of dots would name the folder or its parent.
    if (legal.containsOnly ("."))
        legal = "Recording" + legal;
    // An empty string passes the dots test too, so a name with nothing left becomes "Recording".
    return legal;
}

juce::File RecordingFileNamer::makeFile (juce::Time time, const juce::StringPairArray& values,
                                         bool useAsIs) const
{
    // The extension may be set with or without its dot; "mp4" and ".mp4" give the same name.
    auto name = prefix + expandPattern (pattern, time, values) + suffix +
                (extension.startsWithChar ('.') ? "" : ".") + extension;
    name = makeLegalFileName (name);

    // Only the name is made legal: the folder is one the user chose, and may well hold "," or "#".
    const auto file = folder.getChildFile (name);
    if (useAsIs || !file.exists())
        return file;

    const auto stem = file.getFileNameWithoutExtension();
    const auto ext = file.getFileExtension();
    // The unnumbered file counts as the first, so "Take.mp4" is followed by "Take(2).mp4". Nothing
    // is created here: until the file is written, the next call returns the same name.
    for (int n = 2;; ++n)
    {
        const auto candidate = folder.getChildFile (stem + "(" + juce::String (n) + ")" + ext);
        if (!candidate.exists())
            return candidate;
    }
}

} // namespace video
