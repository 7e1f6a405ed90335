#pragma once

#include "engine/core/EngineServices.h"
#include "engine/mixer/Fx.h"
#include "library/sqlite/Database.h"
#include "datasources/DataSource.h"
#include "datasources/DataSourceListener.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

namespace torvane_engine
{

/** Publishes the engine's "data://focused…" lists beside the focused pads and the focused effect: the
    effect names, and the instruments, types, keys and (video edition) video categories of the library,
    each once for the loop grid and once for the drum grid. In the video edition it also keeps one library
    track per video input device of "data://video/devices", so that cameras go on pads like other media.

    Threads: created, rebuilt and deleted on the message thread. Table changes arrive on the thread of the
    changing statement (a pack job's thread too): they only mark the pair and trigger the rebuild, which
    runs on the message thread, where the skin reads the lists. */
class DataSourceRegistrar final : public sqlite_wrapper::Database::TableListener,
                                  public maquillage::DataSourceListener,
                                  private juce::AsyncUpdater
{
public:
    /** The process's registrar, created on first use under the registrar lock with the effect names of
        the session's slot 1 (session may be null: no effect names) over the services' library (not owned;
        they outlive the registrar). Message thread. */
    static DataSourceRegistrar* getInstance (const Fx::SessionServices* session = nullptr,
                                             EngineServices& services = EngineServices::program());

    /** The registrar when it exists, else null. Message thread. */
    static DataSourceRegistrar* getInstanceWithoutCreating();

    /** Clears the instance under the registrar lock, then deletes it. Message thread. */
    static void deleteInstance();

    /** Fills "data://focusedFxNames" again from the session's slot 1 (only with "TorvaneAudioFx"); the
        first effect is selected. Message thread. */
    void rebuildFocusedFxNames();

    /** Marks the instrument pair ("sampleInstrument") or the video-category pair ("sampleVideoCategory")
        for a rebuild on the message thread. The thread of the changing statement. */
    void tableChanged (int operation, const juce::String& databaseName, const juce::String& tableName,
                       juce::int64 rowId) override;

    /** The video devices list changed: the video-input tracks follow it. Message thread. */
    void dataSourceChanged (const maquillage::DataSourceBase* source) override;

    /** The video devices placeholder was replaced: follows the new list. Message thread. */
    void dataSourceReplaced (const maquillage::DataSourceBase* oldSource,
                             const maquillage::DataSourceBase* newSource) override;

    /** The video devices list goes: forgets it and leaves the video-input tracks alone. Message thread. */
    void dataSourceIsBeingDeleted (const maquillage::DataSourceBase* source) override;

    /** Keeps one "sampleTracks" row of category -1 per item of the video devices list, matched by name;
        a kept track's "device://" number follows its device's position, and the track of a device that
        went stays (its pads with it), opening no camera ("device://0/" + its name) until the device
        returns. With purge every such track is removed
        first (never done at start: it would drop the pads that hold cameras). Message thread. */
    void syncVideoInputTracks (bool purge);

    /** The list published under uri, or null. Message thread. */
    maquillage::DataSource* getList (const juce::String& uri) const;

    /** Runs a pending rebuild now (tests). Message thread. */
    void deliverPendingRebuild() { handleUpdateNowIfNeeded(); }

private:
    /** A loop and drum pair filled from one library table. */
    enum Pair
    {
        instrumentsPair,
        typesPair,
        keysPair,
        videoCategoriesPair,
        pairCount
    };

    DataSourceRegistrar (const Fx::SessionServices* session, EngineServices& services);
    ~DataSourceRegistrar() override;

    void handleAsyncUpdate() override;
    void addList (std::unique_ptr<maquillage::DataSource>& slot, const juce::String& uri);
    void rebuildPair (Pair pair);
    void followDevices (maquillage::DataSourceBase* devices);

    const Fx::SessionServices* session;
    EngineServices& services;
    const bool withFx, videoEdition;
    std::unique_ptr<maquillage::DataSource> fxNames;
    std::array<std::array<std::unique_ptr<maquillage::DataSource>, 2>, pairCount> pairs;
    maquillage::DataSourceBase* videoDevices = nullptr;
    std::atomic<bool> instrumentsDirty{false}, videoCategoriesDirty{false};

    static inline std::mutex instanceLock;
    static inline std::atomic<DataSourceRegistrar*> instance{nullptr};

    JUCE_DECLARE_NON_COPYABLE (DataSourceRegistrar)
};

} // namespace torvane_engine
