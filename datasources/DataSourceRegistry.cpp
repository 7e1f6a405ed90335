/*
 * Resolves URIs to sources under one mutex, answering with an empty placeholder source while
 * nothing is registered there. A registration publishes the source, restores its saved state and
 * then moves the placeholder's listeners, directly on the message thread or through a message
 * posted from another one. Saved states travel as one XML document in a single setting:
 * setSettings loads it, saveSettings writes it back. Restoring, serialising and moving listeners
 * run after the mutex is released, so other threads can look up URIs meanwhile.
 */
#include "datasources/DataSourceRegistry.h"

#include "settings/SettingsManager.h"

#include "foundation/vice/GuardedXmlParser.h"

#include <algorithm>
#include <atomic>

namespace maquillage
{

namespace
{
    const juce::String kSavedStatesTag ("maquillageDatasourceSettings");

    std::mutex instanceLock;
    std::atomic<DataSourceRegistry*> instance{nullptr};

    // Without a message manager no loop would deliver a posted move, so the caller counts as the
    // message thread and listeners move directly.
    bool onMessageThread()
    {
        auto* manager = juce::MessageManager::getInstanceWithoutCreating();
        return manager == nullptr || manager->isThisTheMessageThread();
    }
} // namespace

/** Moves a placeholder's listeners to a source registered off the message thread, on the message thread,
    in registration order. Messages still queued when the registry goes are dropped. */
class DataSourceRegistry::Handover : public juce::MessageListener
{
public:
    explicit Handover (DataSourceRegistry& r) : registry (r) {}

    struct Move : juce::Message
    {
        Move (const juce::String& u, DataSource* p, DataSourceBase* s) : uri (u), placeholder (p), source (s)
        {
        }
        const juce::String uri;
        DataSource* const placeholder;
        DataSourceBase* const source;
    };

    void handleMessage (const juce::Message& message) override
    {
        const auto& move = static_cast<const Move&> (message);
        {
            // The source may have been unregistered (and deleted) meanwhile: then nobody moves.
            const std::lock_guard<std::recursive_mutex> hold (registry.mutex);
            const auto found = registry.registered.find (move.uri);
            if (found == registry.registered.end() || found->second != move.source)
                return;
        }
        registry.moveListeners (move.placeholder, move.source);
    }

private:
    DataSourceRegistry& registry;
};

DataSourceRegistry::DataSourceRegistry() : handover (std::make_unique<Handover> (*this)) {}

DataSourceRegistry::~DataSourceRegistry()
{
    // Cleared first: a listener told of a deletion below finds no registry rather than making a new one.
    {
        DataSourceRegistry* self = this;
        // Does nothing when deleteInstance has already cleared the pointer, or when this registry
        // was made directly and is not the instance.
        instance.compare_exchange_strong (self, nullptr);
    }
    // Queued moves hold raw placeholder pointers, so their receiver goes before the placeholders
    // do.
    handover.reset();

    std::map<juce::String, DataSource*> doomedPlaceholders;
    {
        const std::lock_guard<std::recursive_mutex> hold (mutex);
        // Swapped out so that the deletions run unlocked and a callback looking in this registry
        // finds no placeholder that is being deleted.
        doomedPlaceholders.swap (placeholders);
    }
    for (auto& [uri, placeholder] : doomedPlaceholders)
        delete placeholder;

    std::vector<DataSourceBase*> doomed;
    {
        const std::lock_guard<std::recursive_mutex> hold (mutex);
        doomed.swap (owned);
    }
    for (auto* source : doomed)
    {
        // Unregistered just before its deletion, so no later lookup returns it. For a source from
        // keepUnpublished this removes nothing unless the URI names that very source.
        unregisterDataSource (source);
        delete source;
    }

    const std::lock_guard<std::recursive_mutex> hold (mutex);
    savedStates.clear();
}

DataSourceRegistry& DataSourceRegistry::getInstance()
{
    if (auto* existing = instance.load (std::memory_order_acquire))
        return *existing;

    const std::lock_guard<std::mutex> hold (instanceLock);
    // Looked at again under the lock: when two threads both saw null above, the second to get the
    // lock finds the first one's registry and makes none.
    auto* existing = instance.load (std::memory_order_acquire);
    if (existing == nullptr)
    {
        existing = new DataSourceRegistry();
        instance.store (existing, std::memory_order_release);
    }
    return *existing;
}

DataSourceRegistry* DataSourceRegistry::getInstanceWithoutCreating() noexcept
{
    return instance.load (std::memory_order_acquire);
}

void DataSourceRegistry::deleteInstance()
{
    DataSourceRegistry* doomed = nullptr;
    {
        const std::lock_guard<std::mutex> hold (instanceLock);
        doomed = instance.exchange (nullptr, std::memory_order_acq_rel);
    }
    // Deleted with the lock released: a listener calling getInstance during the deletion would
    // otherwise block on this non-recursive mutex.
    delete doomed;
}

DataSourceBase* DataSourceRegistry::findOrMakePlaceholder (const juce::String& uri, bool watched)
{
    const std::lock_guard<std::recursive_mutex> hold (mutex);
    if (const auto found = registered.find (uri); found != registered.end())
        return found->second;

    // Recorded even when the placeholder exists already. A URI first watched and later asked for
    // through getDataSource thus joins keptPlaceholders, which is never emptied, and its
    // placeholder outlives the last watcher.
    if (watched)
        ++placeholderWatchers[uri];
    else
        keptPlaceholders.insert (uri);

    if (const auto found = placeholders.find (uri); found != placeholders.end())
        return found->second;

    auto* placeholder = new DataSource (uri, 0, 0);
    placeholders.emplace (uri, placeholder);
    return placeholder;
}

DataSourceBase* DataSourceRegistry::getDataSource (const juce::String& uri)
{
    return findOrMakePlaceholder (uri, false);
}

DataSourceBase* DataSourceRegistry::watchDataSource (const juce::String& uri)
{
    return findOrMakePlaceholder (uri, true);
}

void DataSourceRegistry::unwatchDataSource (const juce::String& uri)
{
    // Declared outside the locked block, so the placeholder's destructor runs after the mutex is
    // released.
    std::unique_ptr<DataSource> doomed;
    {
        const std::lock_guard<std::recursive_mutex> hold (mutex);
        const auto watchers = placeholderWatchers.find (uri);
        // The count falls only when an entry exists: with two holds the first call goes from 2 to
        // 1 and returns, the second reaches 0 and goes on to the deletion checks.
        if (watchers == placeholderWatchers.end() || --watchers->second > 0)
            return;

        placeholderWatchers.erase (watchers);
        const auto found = placeholders.find (uri);
        // A registered URI's placeholder may still be in a hand-over message: it stays.
        if (found == placeholders.end() || keptPlaceholders.count (uri) != 0 ||
            registered.find (uri) != registered.end() || found->second->getNumListeners() != 0)
            return;

        doomed.reset (found->second);
        placeholders.erase (found);
    }
}

bool DataSourceRegistry::registerDataSource (DataSourceBase* source, bool isOwned)
{
    if (source == nullptr)
        return false;

    const auto uri = source->getUri();
    DataSource* placeholder = nullptr;
    juce::String savedState;
    {
        const std::lock_guard<std::recursive_mutex> hold (mutex);
        // Refused before anything is recorded, so the caller still owns the source, even with
        // isOwned set.
        if (registered.find (uri) != registered.end())
            return false;

        registered.emplace (uri, source);
        // A source registered again after an unregistration is already in owned; a second entry
        // would delete it twice.
        if (isOwned && std::find (owned.begin(), owned.end(), source) == owned.end())
            owned.push_back (source);
        // The placeholder stays in its map: a hand-over may still point at it, and after an
        // unregistration the URI leads to it again.
        if (const auto found = placeholders.find (uri); found != placeholders.end())
            placeholder = found->second;
        savedState = savedStateOf (uri);
    }

    // Restored before the listeners move, so what they hear on attaching already reflects the
    // restored state.
    if (source->isPersistent())
        source->restoreFromXml (savedState);

    if (placeholder != nullptr)
    {
        if (onMessageThread())
            moveListeners (placeholder, source);
        else
            handover->postMessage (new Handover::Move (uri, placeholder, source));
    }
    return true;
}

void DataSourceRegistry::keepUnpublished (std::unique_ptr<DataSourceBase> source)
{
    if (source == nullptr)
        return;

    const std::lock_guard<std::recursive_mutex> hold (mutex);
    owned.push_back (source.release());
}

void DataSourceRegistry::moveListeners (DataSource* placeholder, DataSourceBase* source)
{
    // Each listener hears of the swap, then at once of the new source's entries.
    juce::Array<DataSourceListener*> moving;
    // Copied first, because the callbacks and the removals below can change the placeholder's own
    // list while it is being indexed.
    for (int i = 0; i < placeholder->getNumListeners(); ++i)
        moving.add (placeholder->getListener (i));

    for (auto* listener : moving)
    {
        listener->dataSourceReplaced (placeholder, source);
        source->addListener (listener, true);
    }
    for (auto* listener : moving)
        placeholder->removeListener (listener);
}

void DataSourceRegistry::unregisterDataSource (DataSourceBase* source)
{
    if (source == nullptr)
        return;

    const std::lock_guard<std::recursive_mutex> hold (mutex);
    // A stranger's registration under the same URI stays.
    if (const auto found = registered.find (source->getUri());
        found != registered.end() && found->second == source)
        registered.erase (found);
}

bool DataSourceRegistry::isRegistered (const juce::String& uri) const
{
    const std::lock_guard<std::recursive_mutex> hold (mutex);
    return registered.find (uri) != registered.end();
}

// Callers hold the mutex. A URI without a saved state gives an empty string.
juce::String DataSourceRegistry::savedStateOf (const juce::String& uri) const
{
    return savedStates.getValue (uri);
}

void DataSourceRegistry::setSettings (settings::SettingsManager* manager, int id)
{
    std::vector<std::pair<DataSourceBase*, juce::String>> restoring;
    {
        const std::lock_guard<std::recursive_mutex> hold (mutex);
        // Stored before the early returns: when the setting is absent or not a string, a later
        // saveSettings still writes to this manager.
        settingsManager = manager;
        settingId = id;
        if (manager == nullptr || !manager->hasSetting (id))
            return;

        const auto value = manager->getValueCopy (id);
        if (!value.isString())
            return;

        const auto text = value.getString();
        // A text the guarded parser refuses leaves the saved states as they were.
        if (text.isNotEmpty())
            if (const auto document = vice::GuardedXmlParser::parse (text);
                document != nullptr && document->hasTagName (kSavedStatesTag))
                savedStates.restoreFromXml (*document);

        for (const auto& [uri, source] : registered)
            if (source->isPersistent())
                restoring.emplace_back (source, savedStateOf (uri));
    }

    for (const auto& [source, state] : restoring)
        source->restoreFromXml (state);
}

void DataSourceRegistry::saveSettings()
{
    std::vector<std::pair<juce::String, DataSourceBase*>> persistent;
    {
        const std::lock_guard<std::recursive_mutex> hold (mutex);
        for (const auto& [uri, source] : registered)
            if (source->isPersistent())
                persistent.emplace_back (uri, source);
    }

    std::vector<std::pair<juce::String, juce::String>> states;
    for (const auto& [uri, source] : persistent)
        states.emplace_back (uri, source->toXmlText (true, true));

    settings::SettingsManager* manager = nullptr;
    int id = -1;
    juce::String document;
    {
        const std::lock_guard<std::recursive_mutex> hold (mutex);
        // Overwrites just the collected URIs, so a state loaded for a source that is not
        // registered now is kept and written out again.
        for (const auto& [uri, state] : states)
            savedStates.setValue (uri, state);
        manager = settingsManager;
        id = settingId;
        if (manager != nullptr)
            if (const auto xml = savedStates.createXml (kSavedStatesTag))
                document = xml->toString();
    }

    if (manager != nullptr)
        manager->setValue (id, settings::PropertyValue (document), false);
}

int DataSourceRegistry::getNumDataSources() const
{
    const std::lock_guard<std::recursive_mutex> hold (mutex);
    // A URI registered after its placeholder was made counts twice, since the placeholder stays in
    // its map.
    return (int)(registered.size() + placeholders.size());
}

DataSourceBase* DataSourceRegistry::getDataSourceAt (int n) const
{
    const std::lock_guard<std::recursive_mutex> hold (mutex);
    if (n < 0)
        return nullptr;
    // Placeholders follow the registered sources: with 3 registered and 2 placeholders, n = 4
    // becomes index 1, the second placeholder, and n = 5 becomes index 2, past the end.
    auto index = (std::size_t)n;
    if (index < registered.size())
        return std::next (registered.begin(), (std::ptrdiff_t)index)->second;
    index -= registered.size();
    if (index < placeholders.size())
        return std::next (placeholders.begin(), (std::ptrdiff_t)index)->second;
    return nullptr;
}

juce::String DataSourceRegistry::getUriAt (int n) const
{
    const auto* source = getDataSourceAt (n);
    return source != nullptr ? source->getUri() : juce::String();
}

} // namespace maquillage
