/*
 * Stores a picture and its thumbnail in the artwork folder from Base64 text, a PNG file or an
 * image in memory, and returns the id both files are named by. Encoded bytes pass decodeBounded
 * before anything is written. When the thumbnail cannot be made from the image, the picture is
 * deleted again, so these imports return an id only with both files in place.
 */
#include "packs/ArtworkImport.h"

#include "packs/ImageHeader.h"

#include "library/ArtworkFiles.h"

namespace torvane_engine
{

namespace
{
    juce::File artworkFolder()
    {
        return samples::ArtworkFiles::folderIn ("Samples");
    }

    /** The first free id of the hash in the folder (its ".png" file does not exist). */
    juce::File freeArtworkFile (const juce::String& hash)
    {
        // Only looks for a name and creates nothing: with "ab12.png" there already, the answer is
        // "ab12(2).png".
        return artworkFolder().getNonexistentChildFile (hash, ".png", true);
    }

    /** Writes the image's thumbnail as PNG through a temporary renamed into place; false leaves no file. */
    bool writeThumbnail (const juce::Image& image, const juce::File& target)
    {
        // Removes its temporary file when it goes out of scope, so each early return below leaves
        // nothing behind. The inner block closes the stream before the rename.
        juce::TemporaryFile temporary (target);
        {
            juce::FileOutputStream stream (temporary.getFile(), 0x8000);
            juce::PNGImageFormat png;
            if (!stream.openedOk() ||
                !png.writeImageToStream (samples::ArtworkFiles::makeThumbnail (image), stream))
                return false;
            stream.flush();
            if (stream.getStatus().failed())
                return false;
        }
        return temporary.overwriteTargetFileWithTemporary();
    }
} // namespace

juce::String ArtworkImport::hashOf (const juce::String& text)
{
    // The number is written as unsigned, so a negative hash gets no minus sign: -1 becomes sixteen
    // times "f".
    return juce::String::toHexString ((juce::int64) (juce::uint64)text.hashCode64()).toLowerCase();
}

juce::Image ArtworkImport::decodeBounded (const juce::MemoryBlock& bytes)
{
    juce::MemoryInputStream probe (bytes, false);
    auto* format = juce::ImageFileFormat::findImageFormatForStream (probe);
    if (format == nullptr)
        return {};

    // Every format the decoders take states its size in its header: a picture whose header cannot be
    // read, or that declares a side above the bound, never reaches a decoder.
    ImageHeader::Size declared;
    // The bound itself is allowed: a side of 8192 passes and 8193 is refused.
    if (!ImageHeader::readSize (bytes.getData(), bytes.getSize(), declared) ||
        declared.width > kMaximumSide || declared.height > kMaximumSide)
        return {};

    juce::MemoryInputStream stream (bytes, false);
    auto image = format->decodeImage (stream);
    // The decoded size is checked as well, as it is the real one and not just what the header
    // declared.
    if (!image.isValid() || image.getWidth() > kMaximumSide || image.getHeight() > kMaximumSide)
        return {};
    return image;
}

juce::String ArtworkImport::importArtworkData (const juce::String& base64Text)
{
    juce::MemoryOutputStream decoded;
    if (base64Text.isEmpty() || !juce::Base64::convertFromBase64 (decoded, base64Text))
        return {};

    const auto image = decodeBounded (decoded.getMemoryBlock());
    if (!image.isValid() || !artworkFolder().createDirectory())
        return {};

    // The hash is taken from the text, not from the decoded bytes.
    const auto target = freeArtworkFile (hashOf (base64Text));
    {
        juce::FileOutputStream stream (target, 0x8000);
        if (!stream.openedOk())
            return {};
        stream.write (decoded.getData(), decoded.getDataSize());
        stream.flush();
        // Flushed first, so that an error in writing the last buffer shows in the status too.
        if (stream.getStatus().failed())
        {
            target.deleteFile();
            return {};
        }
    }
    // Taken from the file name, so a "(2)" added to the hash is part of the id.
    const auto id = target.getFileNameWithoutExtension();
    if (!writeThumbnail (image, artworkFolder().getChildFile (id + "_thumb.png")))
    {
        target.deleteFile();
        return {};
    }
    return id;
}

juce::String ArtworkImport::importArtworkFile (const juce::File& pngFile, const juce::String& sourcePath,
                                               const juce::File& thumbFile)
{
    if (!pngFile.existsAsFile() || pngFile.getSize() > 64 * 1024 * 1024)
        return {};
    juce::MemoryBlock bytes;
    if (!pngFile.loadFileAsData (bytes))
        return {};
    const auto image = decodeBounded (bytes);
    if (!image.isValid() || !artworkFolder().createDirectory())
        return {};

    const auto target = freeArtworkFile (hashOf (sourcePath));
    const auto id = target.getFileNameWithoutExtension();
    if (!pngFile.copyFileTo (target))
        return {};

    const auto thumbTarget = artworkFolder().getChildFile (id + "_thumb.png");
    // A thumbnail that is missing or fails to copy is replaced by one made from the decoded
    // picture.
    if (thumbFile.existsAsFile() && thumbFile.copyFileTo (thumbTarget))
        return id;

    if (writeThumbnail (image, thumbTarget))
        return id;

    target.deleteFile();
    // The failed copy above may have left a part of the thumbnail.
    thumbTarget.deleteFile();
    return {};
}

juce::String ArtworkImport::importArtworkImage (const juce::Image& image, const juce::String& sourcePath)
{
    if (!image.isValid())
        return {};
    return samples::ArtworkFiles::writeArtwork (artworkFolder(), image, hashOf (sourcePath));
}

} // namespace torvane_engine
