#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace torvane_engine
{

class Collection;
class ImportRequest;

/** The document, media, archive and artwork readers and writers the walk and the jobs hand files to. The
    pack document and archive code fills the table at start-up (`install`); a Collection takes the
    installed table when made, and tests give one of their own. An empty entry reads nothing: -1, false or
    the empty id. */
struct ImportReaders
{
    /** A pack document (a JSON object without "grids" or "attack"): the pack id or -1. */
    std::function<juce::int64 (ImportRequest&, const juce::var& document, const juce::File& file)>
        importDocument;

    /** A track document (a JSON object with "attack"): the track id or -1. */
    std::function<juce::int64 (ImportRequest&, const juce::var& document, const juce::File& file,
                               int sampleSourceId)>
        importTrackDocument;

    /** A media file the media filter takes: the track id or -1. */
    std::function<juce::int64 (ImportRequest&, const juce::File& file)> importMediaFile;

    /** A ".zip", ".tvnl" or ".tvnv" archive, extracted and its folder walked through the Collection's
        `importDirectory`: true when read. */
    std::function<bool (Collection&, ImportRequest&, const juce::File& archive, int sampleSourceId)>
        unarchive;

    /** Stores an image as a new artwork made for the source path: its id, or the empty id. */
    std::function<juce::String (const juce::Image& image, const juce::String& sourcePath)> importArtworkImage;

    /** Writes every pack of the product id into the archive: true when written. */
    std::function<bool (ImportRequest&, const juce::File& archive, const juce::String& productId)>
        exportProductArchive;

    /** Writes the pack into the archive: true when written. */
    std::function<bool (ImportRequest&, const juce::File& archive, juce::int64 packId)> exportPackArchive;

    /** Makes the table the one new Collections take. Start-up, message thread. */
    static void install (ImportReaders readers);

    /** A copy of the installed table. Any thread. */
    static ImportReaders installed();
};

} // namespace torvane_engine
