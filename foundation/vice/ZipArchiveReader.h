#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

struct zip;
struct zip_stat;
struct zip_file;

namespace vice
{

/** Extracts the entries of a zip archive one by one into a destination folder, decrypting entries
    written with the archive password. An entry whose target would leave the folder, or be the folder
    itself, is refused; a file is written to a temporary beside its target and renamed over it, so a
    failed entry leaves no half-written file. One thread at a time; no lock. */
class ZipArchiveReader
{
public:
    /** Stores the texts and opens the archive with libzip's consistency checks. Any thread. */
    ZipArchiveReader (const juce::String& path, const juce::String& password);

    /** Closes the archive when still open. */
    ~ZipArchiveReader();

    /** True while an archive is open. */
    bool isOpen() const noexcept { return archive != nullptr; }

    /** True when a password was given. */
    bool hasPassword() const noexcept { return password.isNotEmpty(); }

    /** Sets the folder that receives the entries. */
    void setDestinationFolder (const juce::File& folder) { destination = folder; }

    /** With flatten set, every file goes into the destination folder itself, its folders ignored. */
    void setFlattenFolders (bool flatten) noexcept { flattenFolders = flatten; }

    /** The number of entries; 0 when not open. */
    int64_t getNumEntries() const;

    /** The archive comment as UTF-8; empty when not open or without one. */
    juce::String getComment() const;

    /** Looks up the entry that extractNext would extract; false when not open or past the end. */
    bool statCurrentEntry (struct zip_stat& stat) const;

    /** The name of the entry that extractNext would extract; false when not open or past the end. */
    bool getCurrentEntryName (juce::String& name) const;

    /** Extracts the next entry and advances; outFile receives the target as soon as it is known. False
        at the end, for a refused name, an unreadable entry (a wrong password) or a failed write. */
    bool extractNext (juce::File& outFile);

    /** Closes the archive; false when nothing was open or libzip fails. */
    bool close();

private:
    bool lookUp (struct zip_stat& stat) const;
    juce::String relativeTarget (const juce::String& name) const;
    bool liesInsideDestination (const juce::File& target) const;
    bool writeEntry (zip_file* entry, int64_t size, const juce::File& target);

    int32_t nextIndex = 0;
    juce::String path, password;
    bool flattenFolders = false;
    juce::File destination;
    zip* archive = nullptr;
    bool open = false;

    JUCE_DECLARE_NON_COPYABLE (ZipArchiveReader)
};

} // namespace vice
