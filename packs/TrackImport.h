#pragma once

#include <juce_core/juce_core.h>

namespace torvane_engine
{

class ImportRequest;

/** Reads the lower levels of a pack folder into the sample library: pad objects into "samplePads", track
    documents and loose media files into "sampleTracks" (with their artworks). Names from documents lead
    only to files inside the document's own folder. The worker thread of the import job owning the
    request, inside its library transaction. */
struct TrackImport
{
    /** Media sources of the library: loose files and documents. */
    static constexpr int kLooseFileSource = 3;
    static constexpr int kDocumentSource = 4;

    /** One pad object of the grid; its track document lies in the samples folder. The row id, or -1. */
    static juce::int64 importPad (ImportRequest& request, const juce::var& json, juce::int64 gridId,
                                  const juce::File& samplesFolder);

    /** One track document describing the media file beside it. The track id, or -1. */
    static juce::int64 importTrackDocument (ImportRequest& request, const juce::var& json,
                                            const juce::File& documentFile, int sampleSourceId);

    /** One media file without a document, or a ".json" track document. The track id, or -1. */
    static juce::int64 importMediaFile (ImportRequest& request, const juce::File& file);

    /** The library index (0 to 9) of a repeat length in beats, divided by 10. */
    static double repeatOfBeats (float beats);

    /** The child of the folder the document's name leads to; a non-existent file when the name is empty,
        absolute or climbs out of the folder. */
    static juce::File childInside (const juce::File& folder, const juce::String& name);

    /** Stores the document's value of the key under the column as it is, when the key is present. */
    static void copyPresent (juce::NamedValueSet& values, const char* column, const juce::var& json,
                             const char* key);

    /** The track document of a sample name: the name up to and with its last "." followed by "json". */
    static juce::String documentNameOf (const juce::String& sampleName);
};

} // namespace torvane_engine
