/*
 * Keeps each artwork as two PNG files in a folder, the full image and a thumbnail 200 pixels wide,
 * joined by an id that callers hold on to. makeArtwork loads an image and derives the base name,
 * and writeArtwork writes the pair through writePng. An empty id means that nothing was made.
 */
#include "library/ArtworkFiles.h"

#include "library/LibraryEnvironment.h"

namespace samples
{

juce::File ArtworkFiles::folderIn (const juce::String& dataChild)
{
    return LibraryEnvironment::getDataFolder().getChildFile (dataChild).getChildFile ("_artworks");
}

juce::String ArtworkFiles::hashOf (const juce::File& file)
{
    // The path is hashed, not the contents, so an edited image keeps its base name.
    return juce::String::toHexString ((juce::int64) (juce::uint64)file.getFullPathName().hashCode64())
        .toLowerCase();
}

juce::Image ArtworkFiles::makeThumbnail (const juce::Image& image)
{
    // 400x300 gives a height of 150; 1000x2 rounds to 0 and is raised to 1. The width must not be
    // 0, which writeArtwork's validity check ensures.
    const auto height = juce::roundToInt (200.0 * image.getHeight() / (double)image.getWidth());
    return image.rescaled (200, juce::jmax (1, height), juce::Graphics::mediumResamplingQuality);
}

bool ArtworkFiles::writePng (const juce::Image& image, const juce::File& target)
{
    // Removed by its destructor on the early returns, so a failed write leaves an existing target
    // as it was.
    juce::TemporaryFile temporary (target);
    {
        juce::FileOutputStream stream (temporary.getFile(), 0x8000);
        if (!stream.openedOk())
            return false;
        juce::PNGImageFormat png;
        if (!png.writeImageToStream (image, stream))
            return false;
        stream.flush();
        if (stream.getStatus().failed())
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}

juce::String ArtworkFiles::writeArtwork (const juce::File& folder, const juce::Image& image,
                                         const juce::String& baseName)
{
    if (!image.isValid() || !folder.createDirectory())
        return {};

    // When the name is taken a bracketed number is added, so the id may differ from baseName.
    const auto full = folder.getNonexistentChildFile (baseName, ".png", true);
    const auto id = full.getFileNameWithoutExtension();
    const auto thumbnail = folder.getChildFile (id + "_thumb.png");
    if (writePng (image, full) && writePng (makeThumbnail (image), thumbnail))
        return id;

    // Also covers a failed thumbnail, so no full image is left without its partner.
    full.deleteFile();
    return {};
}

juce::String ArtworkFiles::makeArtwork (const juce::File& folder, const juce::File& imageFile)
{
    if (!imageFile.existsAsFile())
        return {};
    return writeArtwork (folder, juce::ImageFileFormat::loadFrom (imageFile), hashOf (imageFile));
}

juce::String ArtworkFiles::replaceArtwork (const juce::File& folder, const juce::File& imageFile,
                                           const juce::String& oldId)
{
    if (!imageFile.existsAsFile())
        return {};
    // Only a made artwork replaces the old one.
    const auto made = makeArtwork (folder, imageFile);
    // Making the same image again gets a different id while the old full PNG still exists, so this
    // deletes only the old pair.
    if (made.isNotEmpty())
        deleteArtwork (folder, oldId);
    return made;
}

void ArtworkFiles::deleteArtwork (const juce::File& folder, const juce::String& id)
{
    // An empty id would otherwise name the files ".png" and "_thumb.png".
    if (id.isEmpty())
        return;
    folder.getChildFile (id + ".png").deleteFile();
    folder.getChildFile (id + "_thumb.png").deleteFile();
}

} // namespace samples
