#pragma once

#include <juce_core/juce_core.h>

namespace rec
{

/** Turns a pattern with date and time placeholders ("%Y", "%{year}", "%m", "%D", "%h", ...) into the file
    of one recorded stem: prefix, expanded pattern, suffix and extension inside a folder, made a legal and
    unused file name. Only the file name is made legal; the folder is used as it is. One thread at a time. */
class RecordingFileNamer
{
public:
    /** A namer for files in `folder` built from `pattern`, with extension ".tmp". Caller's thread. */
    RecordingFileNamer (const juce::File& folder, const juce::String& pattern);

    /** The fields. Caller's thread. */
    const juce::File& getFolder() const noexcept { return folder; }
    void setFolder (const juce::File& f) { folder = f; }
    const juce::String& getPrefix() const noexcept { return prefix; }
    void setPrefix (const juce::String& p) { prefix = p; }
    const juce::String& getPattern() const noexcept { return pattern; }
    void setPattern (const juce::String& p) { pattern = p; }
    const juce::String& getSuffix() const noexcept { return suffix; }
    void setSuffix (const juce::String& s) { suffix = s; }
    const juce::String& getExtension() const noexcept { return extension; }
    void setExtension (const juce::String& e) { extension = e; }

    /** The pattern expanded for a recording made at `time` (local time), with "%{key}" of the metadata
        replaced too. Caller's thread. */
    juce::String expandPattern (juce::Time time, const juce::StringPairArray& metadata) const;

    /** A pattern's expansion: the date and time tokens, then "%{key}" of the metadata, then "%%". Any thread.
     */
    static juce::String expand (const juce::String& pattern, juce::Time time,
                                const juce::StringPairArray& metadata);

    /** The file for a recording made at `time`: a legal name in the folder, numbered " (2)", " (3)" ...
        when the name is taken. Caller's thread. */
    juce::File makeFile (juce::Time time, const juce::StringPairArray& metadata) const;

private:
    juce::File folder;
    juce::String prefix;
    juce::String pattern;
    juce::String suffix;
    juce::String extension{".tmp"};

    JUCE_LEAK_DETECTOR (RecordingFileNamer)
};

} // namespace rec
