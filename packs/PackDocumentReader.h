#pragma once

#include <juce_core/juce_core.h>

namespace samples
{
class SamplePack;
}

namespace torvane_engine
{

class ImportRequest;

/** Reads pack documents (the sessions form with its session documents, or the single-session form) and
    their column objects into the sample library; pads, tracks and artworks go through `TrackImport` and
    `ArtworkImport`. A pack is written into only when found by its product id (or, for a made product id,
    its name). The worker thread of the import job owning the request, inside its library transaction. */
struct PackDocumentReader
{
    /** A pack document of either form. The pack id, or -1. */
    static juce::int64 importDocument (ImportRequest& request, const juce::var& json, const juce::File& file);

    /** The single-session form (the document has a "pads" array). The pack id, or -1. */
    static juce::int64 importSingleSessionDocument (ImportRequest& request, const juce::var& json,
                                                    const juce::File& file);

    /** The sessions form (the document lists session documents in "sessions"). The pack id, or -1. */
    static juce::int64 importPackDocument (ImportRequest& request, const juce::var& json,
                                           const juce::File& file);

    /** One column object of the session. The column row id, or -1. */
    static juce::int64 importColumn (ImportRequest& request, const juce::var& json, juce::int64 sessionId);

    /** True when the value read as an integer (truncating) is 1: true, 1 and "1" are. */
    static bool isOne (const juce::var& value);

    /** The effect name of a document's effect name, compared without regard to case: "Delay" for an empty
        name, empty for one the table does not hold. */
    static juce::String effectOfDocumentName (const juce::String& documentName);

private:
    static juce::int64 importPackPart (ImportRequest& request, const juce::var& json, const juce::File& file,
                                       bool singleSession, bool& isNew);
    static void finishPack (samples::SamplePack& pack, const juce::String& name, const juce::File& file);
    static juce::int64 endImport (ImportRequest& request, samples::SamplePack& pack, const juce::File& file);
    static juce::NamedValueSet sessionValues (const juce::var& json, juce::int64 packId);
};

} // namespace torvane_engine
