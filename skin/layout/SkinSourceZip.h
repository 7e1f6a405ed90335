#pragma once

#include "skin/layout/SkinSourceFile.h"

namespace maquillage
{

/** The documents of a zip archive, for layouts that include one: it lists no skins and serves the
    archive's top entries ("application.xml"). Drawings are read from the folder that holds the archive and
    never from outside it. Message thread. */
class SkinSourceZip : public SkinSourceFile
{
public:
    /** Opens the archive at the path. A file that is no archive serves nothing. */
    SkinSourceZip (const juce::String& archivePath, int initialSkin);

    /** Remembers the archive's file and opens it. */
    void setManifestFile (const juce::String& path) override;

    /** Nothing: the archive is not listed. */
    juce::StringArray getFileList() const override { return {}; }

    /** The entry's text, or an empty text. */
    juce::String readText (const juce::String& path) override;

    /** The entry as a picture, cached by the entry name, or null. */
    juce::Image readImage (const juce::String& path) override;

    /** A drawing from the archive's folder, or null. */
    std::unique_ptr<juce::Drawable> readDrawable (const juce::String& path) override;

    /** Null: the archive's entries are not streamed out. */
    std::unique_ptr<juce::InputStream> createInputStream (const juce::String&) override { return {}; }

    /** The number of entries the archive holds. */
    int getNumEntries() const { return archive != nullptr ? archive->getNumEntries() : 0; }

private:
    bool readEntry (const juce::String& path, juce::MemoryBlock& bytes) const;

    std::unique_ptr<juce::ZipFile> archive;
};

} // namespace maquillage
