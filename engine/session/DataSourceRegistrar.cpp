#include "engine/session/DataSourceRegistrar.h"

#include "library/Collection.h"
#include "library/LibraryEnvironment.h"
#include "library/SampleTrack.h"
#include "datasources/DataSourceRegistry.h"

namespace torvane_engine
{

namespace
{

    constexpr const char* kVideoDevicesUri = "data://video/devices";
    const juce::String kDefaultKey ("default");

    /** The URI stem, the table and whether rows with a negative id are left out, per pair. */
    struct PairSource
    {
        const char* stem;
        const char* table;
        bool skipNegativeIds;
    };

    constexpr PairSource kPairSources[] = {
        {"data://focusedSampleInstruments", "sampleInstrument", false},
        {"data://focusedSampleTypes", "sampleType", false},
        {"data://focusedSampleKeys", "sampleKey", false},
        {"data://focusedSampleVideoCategories", "sampleVideoCategory", true},
    };

    samples::Database* libraryDatabase (const EngineServices& services)
    {
        auto* collection = services.getLibrary();
        return collection != nullptr ? collection->getDatabase() : nullptr;
    }

    juce::PropertySet itemOf (const juce::var& text)
    {
        juce::PropertySet item;
        item.setValue (kDefaultKey, text);
        return item;
    }

    juce::String devicePath (int index)
    {
        return "device://" + juce::String (index + 1);
    }

    /** Where the track of a camera that is gone points meanwhile: cameras count from 1, so number 0 opens
        none (never another camera at the old place), and the name keeps the path unique. */
    juce::String absentDevicePath (const juce::String& name)
    {
        return "device://0/" + name;
    }

} // namespace

DataSourceRegistrar* DataSourceRegistrar::getInstance (const Fx::SessionServices* session,
                                                       EngineServices& services)
{
    const std::lock_guard<std::mutex> hold (instanceLock);
    auto* existing = instance.load (std::memory_order_acquire);
    if (existing == nullptr)
    {
        existing = new DataSourceRegistrar (session, services);
        instance.store (existing, std::memory_order_release);
    }
    return existing;
}

DataSourceRegistrar* DataSourceRegistrar::getInstanceWithoutCreating()
{
    return instance.load (std::memory_order_acquire);
}

void DataSourceRegistrar::deleteInstance()
{
    DataSourceRegistrar* doomed = nullptr;
    {
        const std::lock_guard<std::mutex> hold (instanceLock);
        doomed = instance.exchange (nullptr, std::memory_order_acq_rel);
    }
    delete doomed;
}

DataSourceRegistrar::DataSourceRegistrar (const Fx::SessionServices* sessionServices,
                                          EngineServices& engineServices)
    : session (sessionServices), services (engineServices),
      withFx (samples::LibraryEnvironment::isEnabled ("TorvaneAudioFx")),
      videoEdition (samples::LibraryEnvironment::isVideoEdition())
{
    if (withFx)
    {
        addList (fxNames, "data://focusedFxNames");
        rebuildFocusedFxNames();
    }
    for (const auto pair : {instrumentsPair, typesPair, keysPair})
    {
        addList (pairs[pair][0], juce::String (kPairSources[pair].stem) + "loop");
        addList (pairs[pair][1], juce::String (kPairSources[pair].stem) + "drum");
        rebuildPair (pair);
    }

    auto* database = libraryDatabase (services);
    if (videoEdition)
    {
        addList (pairs[videoCategoriesPair][0],
                 juce::String (kPairSources[videoCategoriesPair].stem) + "loop");
        addList (pairs[videoCategoriesPair][1],
                 juce::String (kPairSources[videoCategoriesPair].stem) + "drum");
        rebuildPair (videoCategoriesPair);
        followDevices (maquillage::DataSourceRegistry::getInstance().getDataSource (kVideoDevicesUri));
        // Kept tracks keep their row ids, so the pads holding cameras survive the start.
        syncVideoInputTracks (false);
        if (database != nullptr)
            database->addTableListener ("sampleVideoCategory", this);
    }
    if (database != nullptr)
        database->addTableListener ("sampleInstrument", this);
}

DataSourceRegistrar::~DataSourceRegistrar()
{
    cancelPendingUpdate();
    if (auto* database = libraryDatabase (services))
    {
        database->removeTableListener ("sampleInstrument", this);
        if (videoEdition)
            database->removeTableListener ("sampleVideoCategory", this);
    }
    auto& registry = maquillage::DataSourceRegistry::getInstance();
    auto release = [&registry] (std::unique_ptr<maquillage::DataSource>& list)
    {
        if (list != nullptr)
            registry.unregisterDataSource (list.get());
        list.reset();
    };
    release (fxNames);
    for (auto& pair : pairs)
        for (auto& list : pair)
            release (list);
    followDevices (nullptr);
}

void DataSourceRegistrar::addList (std::unique_ptr<maquillage::DataSource>& slot, const juce::String& uri)
{
    slot = std::make_unique<maquillage::DataSource> (uri, 0, 0);
    maquillage::DataSourceRegistry::getInstance().registerDataSource (slot.get(), false);
}

maquillage::DataSource* DataSourceRegistrar::getList (const juce::String& uri) const
{
    if (fxNames != nullptr && fxNames->getUri() == uri)
        return fxNames.get();
    for (const auto& pair : pairs)
        for (const auto& list : pair)
            if (list != nullptr && list->getUri() == uri)
                return list.get();
    return nullptr;
}

void DataSourceRegistrar::rebuildFocusedFxNames()
{
    if (fxNames == nullptr)
        return;
    fxNames->clear();
    const auto* slot = session != nullptr ? session->getFx (1) : nullptr;
    if (slot != nullptr && slot->getMiniFx() != nullptr)
        for (const auto& name : session->getEffectNames())
            fxNames->addItem (itemOf (name), false);
    for (int i = 0; i < fxNames->getNumItems(); ++i)
        fxNames->setAvailable (i, true);
    fxNames->select (0, true, true);
    fxNames->setPersistent (true);
    fxNames->postDataSourceChanged();
}

void DataSourceRegistrar::rebuildPair (Pair pair)
{
    auto* database = libraryDatabase (services);
    const auto& source = kPairSources[pair];
    for (auto& list : pairs[pair])
    {
        if (list == nullptr)
            continue;
        list->removeAllItems (true);
        if (database != nullptr)
            for (const auto& row : database->selectItems (source.table))
                if (!source.skipNegativeIds || row->getId() >= 0)
                    list->addItem (itemOf (row->values["name"]), false);
        list->postDataSourceChanged();
    }
}

void DataSourceRegistrar::tableChanged (int, const juce::String&, const juce::String& tableName, juce::int64)
{
    if (tableName == kPairSources[instrumentsPair].table)
        instrumentsDirty = true;
    else if (tableName == kPairSources[videoCategoriesPair].table)
        videoCategoriesDirty = true;
    else
        return;
    triggerAsyncUpdate();
}

void DataSourceRegistrar::handleAsyncUpdate()
{
    if (instrumentsDirty.exchange (false))
        rebuildPair (instrumentsPair);
    if (videoCategoriesDirty.exchange (false))
        rebuildPair (videoCategoriesPair);
}

void DataSourceRegistrar::followDevices (maquillage::DataSourceBase* devices)
{
    if (videoDevices != nullptr)
        videoDevices->removeListener (this);
    videoDevices = devices;
    if (videoDevices != nullptr)
        videoDevices->addListener (this);
}

void DataSourceRegistrar::dataSourceChanged (const maquillage::DataSourceBase* source)
{
    if (source != nullptr && source == videoDevices)
        syncVideoInputTracks (false);
}

void DataSourceRegistrar::dataSourceReplaced (const maquillage::DataSourceBase* oldSource,
                                              const maquillage::DataSourceBase* newSource)
{
    if (oldSource == nullptr || oldSource != videoDevices)
        return;
    // The registry has moved this listener to the new list already.
    videoDevices = const_cast<maquillage::DataSourceBase*> (newSource);
    syncVideoInputTracks (false);
}

void DataSourceRegistrar::dataSourceIsBeingDeleted (const maquillage::DataSourceBase* source)
{
    // A list on its way out says nothing about the devices: the tracks are left as they are.
    if (source == nullptr || source != videoDevices)
        return;
    videoDevices = nullptr;
}

void DataSourceRegistrar::syncVideoInputTracks (bool purge)
{
    auto* database = libraryDatabase (services);
    if (database == nullptr)
        return;

    juce::StringArray devices;
    const int count = videoDevices != nullptr ? videoDevices->getNumItems() : 0;
    for (int i = 0; i < count; ++i)
        devices.add (videoDevices->getStringAt (i, kDefaultKey));

    juce::NamedValueSet inputs;
    inputs.set ("videoCategoryId", -1);
    auto tracks = database->selectItems ("sampleTracks", inputs);

    // One track per device name: the first of a name is kept, the others (and, with purge, all) go. The
    // track of a device that is gone stays: pads hold it (a removed track takes them with it), it opens
    // no camera meanwhile, and it opens the device again when the device comes back. Gone devices leave
    // their places first, so that the devices still there can take them.
    juce::StringArray kept;
    for (const auto& row : tracks)
    {
        const auto name = row->values["name"].toString();
        if (purge || kept.contains (name))
        {
            samples::SampleTrack (row).remove (false);
            continue;
        }
        kept.add (name);
        if (!devices.contains (name))
        {
            samples::SampleTrack track (row);
            if (track.getFilePath() != absentDevicePath (name))
                track.setFilePath (absentDevicePath (name), true);
        }
    }

    for (int i = 0; i < devices.size(); ++i)
    {
        if (devices.indexOf (devices[i]) != i)
            continue; // a second device of the same name shares the first one's track
        auto where = inputs;
        where.set ("name", devices[i]);
        const auto matches = database->selectItems ("sampleTracks", where);
        if (!matches.isEmpty())
        {
            // The device may have moved in the list: its track opens the device at its current place.
            samples::SampleTrack track (matches.getFirst());
            if (track.getFilePath() != devicePath (i))
                track.setFilePath (devicePath (i), true);
            continue;
        }
        juce::NamedValueSet row;
        row.set ("name", devices[i]);
        row.set ("filePath", devicePath (i));
        row.set ("videoCategoryId", -1);
        row.set ("mediaTypeId", 3);
        row.set ("typeId", 2);
        row.set ("isUser", "1");
        row.set ("sampleSourceId", 3);
        row.set ("duration", 2.0);
        row.set ("bpm", 120.0);
        row.set ("beats", 4);
        row.set ("isSilent", true);
        row.set ("videoWidth", -1);
        row.set ("videoHeight", -1);
        database->insertOrFail ("sampleTracks", row); // a failure is tried again at the next sync
    }
}

} // namespace torvane_engine
