#pragma once

#include "skin/layout/SkinSource.h"

namespace maquillage
{

/** A skin in a folder on disk, named by the folder or by its manifest file. Paths resolve against the
    folder that holds the manifest. Message thread. */
class SkinSourceFile : public SkinSource
{
public:
    /** Reads the manifest of the folder or manifest file at the path. */
    SkinSourceFile (const juce::String& rootPath, int initialSkin);

    /** Remembers the manifest's file; its folder is the source's root folder. */
    void setManifestFile (const juce::String& path) override;

    /** Every file below the root folder, relative with "/" separators. */
    juce::StringArray getFileList() const override;

    /** The file's text; a missing file is logged ("Element not found: …") and gives an empty text. */
    juce::String readText (const juce::String& path) override;

    /** The picture file through the image cache, or null. */
    juce::Image readImage (const juce::String& path) override;

    /** The SVG file as a drawing, else the picture file as one, or null. */
    std::unique_ptr<juce::Drawable> readDrawable (const juce::String& path) override;

    /** A stream over a file inside the root folder, or null. */
    std::unique_ptr<juce::InputStream> createInputStream (const juce::String& path) override;

    /** Lets the image cache drop pictures no one holds. */
    void releaseCachedResources() override;

    /** The file a path names, or an invalid file without a manifest. */
    juce::File resolve (const juce::String& path) const;

protected:
    /** Stores the root path without reading the manifest: the derived source reads it. */
    SkinSourceFile (const juce::String& rootPath, int initialSkin, bool readManifestNow);

    /** The drawing at the path, read from the folder; with confined set, a path that leaves the root
        folder gives null. */
    std::unique_ptr<juce::Drawable> readDrawableFromFolder (const juce::String& path, bool confined);

    std::unique_ptr<juce::File> manifestFile;

private:
    juce::File getRootFolder() const;
};

} // namespace maquillage
