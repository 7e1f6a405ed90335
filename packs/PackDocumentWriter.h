#pragma once

#include "library/Database.h"

#include <juce_core/juce_core.h>

namespace samples
{
class SampleTrack;
}

namespace torvane_engine
{

class ImportRequest;

/** Writes packs of the sample library as a pack document folder: a pack document per pack, a session
    document per session, the media files with a track document each in "samples" and the tracks'
    artworks in "artworks". Documents are JSON over several lines, without a byte-order mark, written
    through a temporary. The worker thread of the export job owning the request. */
struct PackDocumentWriter
{
    /** Writes the packs of the rows into the folder, which they share; false when an entry holds no row
        (packs before it stay written). */
    static bool writePackDocuments (const juce::File& folder, const samples::Database::ItemArray& packRows,
                                    ImportRequest& request);

    /** Writes the pack of the id; false when there is none. */
    static bool writePackDocumentsForPack (const juce::File& folder, juce::int64 packId,
                                           ImportRequest& request);

    /** Writes every pack of the product id, in the library's order; true when there are none. */
    static bool writePackDocumentsForProduct (const juce::File& folder, const juce::String& productId,
                                              ImportRequest& request);

    /** The rows of the packs of the product id, in the library's order. */
    static samples::Database::ItemArray productRows (const juce::String& productId);

    /** The file name a track's media get in "samples": its own, or with `cleanupNames` the track's name
        made legal (its own when that leaves nothing) with the media's extension; an Audio track exported
        with a `codec` takes the codec as its extension. */
    static juce::String exportSampleName (const ImportRequest& request, const samples::SampleTrack& track);

    /** Copies the media file to the target, or converts an Audio track's with a `codec`; true when the
        target holds the media (also when source and target are one file). */
    static bool exportMediaFile (const ImportRequest& request, const samples::SampleTrack& track,
                                 const juce::File& source, const juce::File& target);

    /** Writes the track's document naming the sample; "user" is false unless the pack is a user pack.
        True when written. */
    static bool writeTrackDocument (const samples::SampleTrack& track, const juce::File& documentFile,
                                    const juce::String& name, bool packIsUser);

    /** Writes the value as JSON over several lines, without a byte-order mark, through a temporary.
        True when written. */
    static bool writeDocument (const juce::var& document, const juce::File& file);

    /** A number in the shortest general form (at most 6 significant digits): 8 → "8", 2.5 → "2.5". */
    static juce::String shortestNumber (double value);
};

} // namespace torvane_engine
