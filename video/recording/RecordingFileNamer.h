#pragma once

#include <juce_core/juce_core.h>

namespace video
{

/** Makes the file of a recording from a user pattern with date and time tokens, in a chosen folder, never
    naming a file that exists. The video takes follow the audio recorder's folder and pattern with their
    own suffix (" Video") and extension.

    Tokens, case-sensitive, each with a short and a long form: "%Y" "%{year}", "%y" "%{shortyear}", "%M"
    "%{monthnum}", "%m" "%{month}", "%D" "%{daynum}", "%d" "%{day}", "%H" "%{hour24}", "%h" "%{hour}", "%i"
    "%{minute}", "%s" "%{second}"; "%{key}" for each custom value (upper case for the value in upper case);
    "%%" for "%". */
class RecordingFileNamer
{
public:
    /** The user's home folder. */
    static juce::File getDefaultFolder();

    /** "%Y %m %D - " */
    static const juce::String defaultPattern;

    RecordingFileNamer (const juce::File& folder = getDefaultFolder(),
                        const juce::String& pattern = defaultPattern);

    void setFolder (const juce::String& folderPath);
    void setPrefix (const juce::String& text) { prefix = text; }
    void setPattern (const juce::String& text) { pattern = text; }
    void setSuffix (const juce::String& text) { suffix = text; }
    void setExtension (const juce::String& text) { extension = text; }
    const juce::String& getPattern() const noexcept { return pattern; }
    const juce::File& getFolder() const noexcept { return folder; }

    /** The file for a recording at `time`: the expanded name made a legal file name, inside the folder.
        Unless useAsIs, a taken name (a file that exists, or one of `promised`: files given to takes that
        have not made them yet) goes on with "(2)", "(3)" … before the extension. */
    juce::File makeFile (juce::Time time, const juce::StringPairArray& values = {}, bool useAsIs = false,
                         const juce::Array<juce::File>& promised = {}) const;

    /** The pattern's expansion alone, before the prefix, suffix and extension are added. */
    static juce::String expandPattern (const juce::String& pattern, juce::Time time,
                                       const juce::StringPairArray& values);

    /** The name without the characters no file name of ours may hold (and without control characters),
        at most 128 characters with an extension of up to 12 kept. */
    static juce::String makeLegalFileName (const juce::String& name);

private:
    juce::File folder;
    juce::String prefix, pattern, suffix, extension;
};

} // namespace video
