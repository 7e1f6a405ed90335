/*
 * Builds the file for a video take from a folder, a name pattern with a prefix and suffix, and an
 * extension. The pattern is expanded first, then the whole name is cleaned and shortened, and last
 * a number is added if the file is already taken. No file is created or reserved here, so names
 * handed out but not yet on disk have to be passed in as promised.
 */
#include "video/recording/RecordingFileNamer.h"

#include "audio/RecordingFileNamer.h"

namespace video
{

namespace
{
    constexpr int kMaxNameLength = 128;
    constexpr int kMaxKeptExtension = 12;
} // namespace

const juce::String RecordingFileNamer::defaultPattern = "%Y %m %D - ";

juce::File RecordingFileNamer::getDefaultFolder()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

RecordingFileNamer::RecordingFileNamer (const juce::File& folderToUse, const juce::String& patternToUse)
    : folder (folderToUse), pattern (patternToUse), extension (".tmp")
{
}

// A relative path is taken as a folder below the user's home.
void RecordingFileNamer::setFolder (const juce::String& folderPath)
{
    folder = juce::File::isAbsolutePath (folderPath) ? juce::File (folderPath)
                                                     : getDefaultFolder().getChildFile (folderPath);
}

juce::String RecordingFileNamer::expandPattern (const juce::String& patternToExpand, juce::Time time,
                                                const juce::StringPairArray& values)
{
    // The same tokens as the stem recorder's names, so that a take's video follows its audio.
    return rec::RecordingFileNamer::expand (patternToExpand, time, values);
}

// Drops control characters and reserved punctuation instead of replacing them. Slashes go too, so
// text from the pattern cannot add subfolders.
juce::String RecordingFileNamer::makeLegalFileName (const juce::String& name)
{
    juce::String legal;
    for (auto c : name)
        if (c >= 32 && c != 127 && juce::String ("\"#@,;:<>*^|?\\/").indexOfChar (c) < 0)
            legal += juce::String::charToString (c);

    if (legal.length() > kMaxNameLength)
    {
        const int dot = legal.lastIndexOfChar ('.');
        // Shortens the stem and keeps the extension: 200 characters ending in ".webm" become the
        // first 123 plus those 5, 128 in all. A last dot with more than 12 characters from it to
        // the end is treated as part of the name.
        if (dot > 0 && legal.length() - dot <= kMaxKeptExtension)
            legal = legal.substring (0, kMaxNameLength - (legal.length() - dot)) + legal.substring (dot);
        else
            legal = legal.substring (0, kMaxNameLength);
    }
    // Names made only of dots would name the folder or its parent.
    if (legal.containsOnly ("."))
        legal = "Recording" + legal;
    return legal;
}

juce::File RecordingFileNamer::makeFile (juce::Time time, const juce::StringPairArray& values, bool useAsIs,
                                         const juce::Array<juce::File>& promised) const
{
    const auto taken = [&promised] (const juce::File& candidate)
    { return candidate.exists() || promised.contains (candidate); };

    // The extension may be given with or without its dot: "webm" and ".webm" give the same name.
    auto name = prefix + expandPattern (pattern, time, values) + suffix +
                (extension.startsWithChar ('.') ? "" : ".") + extension;
    name = makeLegalFileName (name);

    // Only the name is made legal: the folder is one the user chose, and may well hold "," or "#".
    const auto file = folder.getChildFile (name);
    // With useAsIs the caller gets the plain name even if that file exists.
    if (useAsIs || !taken (file))
        return file;

    const auto stem = file.getFileNameWithoutExtension();
    const auto ext = file.getFileExtension();
    // Counting starts at 2, as the plain name is the first: if "Take.webm" is taken,
    // "Take(2).webm" is tried, then "Take(3).webm".
    for (int n = 2;; ++n)
    {
        const auto candidate = folder.getChildFile (stem + "(" + juce::String (n) + ")" + ext);
        if (!taken (candidate))
            return candidate;
    }
}

} // namespace video
