#pragma once

#include <juce_graphics/juce_graphics.h>

namespace torvane_engine
{

/** Stores artworks of imported packs and tracks in the library's "Samples/_artworks" folder: the image as
    id + ".png" and its 200-pixel-wide thumbnail as id + "_thumb.png". The id is the hexadecimal hash of a
    text, "(2)", "(3)", ... added when taken. Any thread (the import and analysis jobs' workers). */
struct ArtworkImport
{
    /** Pictures that would decode larger than this on either side are refused. */
    static constexpr int kMaximumSide = 8192;

    /** Stores the Base64 text's image under the text's hash; the id, or empty when nothing was stored. */
    static juce::String importArtworkData (const juce::String& base64Text);

    /** Copies the PNG (and the thumbnail when it exists, else one made from the PNG) under the source
        path's hash; the id, or empty when the PNG is missing or does not decode. */
    static juce::String importArtworkFile (const juce::File& pngFile, const juce::String& sourcePath,
                                           const juce::File& thumbFile);

    /** Writes the image as PNG with its thumbnail under the source path's hash; the id, or empty. */
    static juce::String importArtworkImage (const juce::Image& image, const juce::String& sourcePath);

    /** The lower-case hexadecimal form of the text's 64-bit hash (h × 101 + each code point). */
    static juce::String hashOf (const juce::String& text);

    /** The image the bytes decode to; null when they do not, or when it would be larger than the bound. */
    static juce::Image decodeBounded (const juce::MemoryBlock& bytes);
};

} // namespace torvane_engine
