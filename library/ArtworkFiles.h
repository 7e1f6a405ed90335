#pragma once

#include <juce_graphics/juce_graphics.h>

namespace samples
{

/** The two PNG files of an artwork (id + ".png" at full size, id + "_thumb.png" 200 pixels wide) in an
    "_artworks" folder, shared by packs, tracks and recordings. Each picture is written to a temporary
    file and renamed into place, so a failed write leaves no file and an old file is never appended to.
    Any thread. */
class ArtworkFiles
{
public:
    /** The "_artworks" folder of the user data folder's child ("Samples" or "Recordings"). */
    static juce::File folderIn (const juce::String& dataChild);

    /** The lower-case hexadecimal 64-bit hash of the file's full path. */
    static juce::String hashOf (const juce::File& file);

    /** Makes the artwork of an image file, named after the hash of its path (made unique in the folder);
        its id, or empty when the image does not decode or the files cannot be written (nothing kept). */
    static juce::String makeArtwork (const juce::File& folder, const juce::File& imageFile);

    /** Writes an image under the base name (made unique in the folder); its id, or empty when the image
        is null or the files cannot be written (nothing kept). */
    static juce::String writeArtwork (const juce::File& folder, const juce::Image& image,
                                      const juce::String& baseName);

    /** Makes the artwork of an existing image file and, once made, deletes the old id's files; the new id,
        or empty (nothing changed) when the file is missing or nothing could be made. */
    static juce::String replaceArtwork (const juce::File& folder, const juce::File& imageFile,
                                        const juce::String& oldId);

    /** Deletes the two files of the id; missing files are no error. */
    static void deleteArtwork (const juce::File& folder, const juce::String& id);

    /** The thumbnail of an image: 200 pixels wide, round (200 × height / width) high. */
    static juce::Image makeThumbnail (const juce::Image& image);

private:
    static bool writePng (const juce::Image& image, const juce::File& target);
};

} // namespace samples
