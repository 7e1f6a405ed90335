#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace torvane_engine
{

class DeviceMapper;
class ImportRequest;

/** The sample library's command object as the engine reaches it: imports, track analysis, the import
    state, the length limit and the pack details window. The Collection of the packs layer implements it;
    the Session makes its one through the factory registered at start-up. */
class CollectionInterface
{
public:
    /** Makes the Session's Collection over its device mapper. */
    using Factory = std::function<std::unique_ptr<CollectionInterface> (DeviceMapper&)>;

    virtual ~CollectionInterface() = default;

    /** Registers the factory (empty: none). Start-up, message thread. */
    static void setFactory (Factory factory);

    /** A new Collection from the registered factory; null without one. Message thread. */
    static std::unique_ptr<CollectionInterface> create (DeviceMapper& mapper);

    /** The longest sample an import takes, in milliseconds, in this edition: -1 (no limit) in the video
        edition, else 100000. Any thread. */
    static double editionMaximumSampleLength();

    /** Queues an import job of the paths (separated by "|") with a copy of the request; true. Any thread. */
    virtual bool importPath (const juce::String& paths, const ImportRequest& request) = 0;

    /** Imports one file on the calling thread; true when it was taken as a document, an archive or a media
        file. Job threads. */
    virtual bool importSingleFile (const juce::File& file, ImportRequest& request) = 0;

    /** Queues the analysis of the track row; true. Any thread. */
    virtual bool analyseTrack (juce::int64 trackId) = 0;

    /** Sets ImportRunning and ImportState. Any thread. */
    virtual void setImportState (bool running, const juce::String& text) = 0;

    /** The longest sample an import takes, in milliseconds; -1 for no limit. Any thread. */
    virtual double getMaximumSampleLength() const = 0;

    /** Opens the pack details window of the pack whose id the text holds in decimal. Any thread. */
    virtual void showPackDetails (const juce::String& packIdText) = 0;
};

} // namespace torvane_engine
