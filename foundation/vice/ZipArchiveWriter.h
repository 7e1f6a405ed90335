#pragma once

#include <juce_core/juce_core.h>

struct zip;

namespace vice
{

/** Adds files from disk to a zip archive, created when missing and added to otherwise. The data is read
    when the archive is closed. Never encrypts: the password is only libzip's default for reading. One
    thread at a time; no lock. */
class ZipArchiveWriter
{
public:
    /** A writer that opens nothing yet; open sets it up. Any thread. */
    ZipArchiveWriter() = default;

    /** Stores the texts and opens the archive at path; a failure leaves the writer closed. Any thread. */
    ZipArchiveWriter (const juce::String& path, const juce::String& label, const juce::String& password);

    /** Closes the archive when still open, writing it; the result is not reported. */
    ~ZipArchiveWriter();

    /** Stores the texts and opens the archive at path, closing one already open; true when open. */
    bool open (const juce::String& path, const juce::String& label, const juce::String& password);

    /** True while an archive is open. */
    bool isOpen() const noexcept { return archive != nullptr; }

    /** Adds the file under its own name; stored without compression unless compress is set. */
    bool addFile (const juce::File& file, bool compress);

    /** Adds the file under folder + "/" + its name (a leading "/" for an empty folder), replacing an
        entry of that name; stored without compression unless compress is set. */
    bool addFile (const juce::File& file, const juce::String& folder, bool compress);

    /** Writes and closes the archive; false when nothing was open or libzip fails. */
    bool close();

    /** The archive's full path. */
    const juce::String& getPath() const noexcept { return path; }

    /** The label given at set-up, kept and otherwise unused. */
    const juce::String& getLabel() const noexcept { return label; }

private:
    bool addEntry (const juce::File& file, const juce::String& name, bool compress);

    zip* archive = nullptr;
    juce::String path, label, password;

    JUCE_DECLARE_NON_COPYABLE (ZipArchiveWriter)
};

} // namespace vice
