#pragma once

#include "datasources/DataSource.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace settings
{
class SettingsManager;
}

namespace maquillage
{

/** Where every data source is found by its "data://" URI. A URI asked for before its owner registers it
    gets a placeholder, whose listeners move to the real source when it comes. Persistent sources get
    their saved state back from one setting and write it there at shut-down.

    Threads: the maps and saved states are guarded by one mutex, never held while a source or listener
    is called. Listeners move on the message thread: a registration on another thread hands them over
    in a message, in registration order. */
class DataSourceRegistry
{
public:
    /** An empty registry without settings. Any thread. */
    DataSourceRegistry();

    /** Deletes the placeholders (their listeners hear it), then the sources registered as owned, and
        clears the instance when it is this one. Message thread. */
    virtual ~DataSourceRegistry();

    /** The process's registry, made on first use under the instance lock. Any thread. */
    static DataSourceRegistry& getInstance();

    /** The process's registry, or null when none exists. Any thread. */
    static DataSourceRegistry* getInstanceWithoutCreating() noexcept;

    /** Clears the instance under the instance lock, then deletes the registry. Message thread. */
    static void deleteInstance();

    /** The source registered under uri, else its placeholder, made on the first ask. Never null. Any
        thread. */
    DataSourceBase* getDataSource (const juce::String& uri);

    /** As getDataSource, for a caller that gives the URI back with unwatchDataSource: a placeholder only
        such callers asked for goes when the last of them gives it back, so a remote peer's list of names
        leaves nothing behind. Any thread. */
    DataSourceBase* watchDataSource (const juce::String& uri);

    /** Gives back a URI of watchDataSource; its placeholder is deleted when no other watcher holds it,
        getDataSource never asked for it, nothing is registered under the URI and nobody listens to it.
        Message thread. */
    void unwatchDataSource (const juce::String& uri);

    /** Registers the source under its URI (false, and nothing else, when one is registered there): a
        persistent source gets its saved state, an owned one dies with the registry, and the listeners
        of a placeholder under the URI move to it. The source's owner's thread. */
    bool registerDataSource (DataSourceBase* source, bool owned);

    /** Keeps a source that could not be registered (its URI names another) until the registry goes,
        published nowhere. Any thread. */
    void keepUnpublished (std::unique_ptr<DataSourceBase> source);

    /** Removes the source's registration when its URI names it; the source keeps its listeners and, when
        owned, still dies with the registry. The source's owner's thread. */
    void unregisterDataSource (DataSourceBase* source);

    /** Whether a source (not a placeholder) is registered under uri. Any thread. */
    bool isRegistered (const juce::String& uri) const;

    /** Keeps the settings and loads the saved states from the setting, then restores every registered
        persistent source. Message thread. */
    void setSettings (settings::SettingsManager* manager, int settingId);

    /** Refreshes the saved states from the registered persistent sources and, with settings, writes them
        into the setting. Message thread. */
    void saveSettings();

    /** The registered sources plus the placeholders. Any thread. */
    int getNumDataSources() const;

    /** The n-th source: registered ones in URI order, then placeholders in URI order; null past the end.
        Any thread. */
    DataSourceBase* getDataSourceAt (int n) const;

    /** The URI of getDataSourceAt (n), "" past the end. Any thread. */
    juce::String getUriAt (int n) const;

private:
    class Handover;

    DataSourceBase* findOrMakePlaceholder (const juce::String& uri, bool watched);

    void moveListeners (DataSource* placeholder, DataSourceBase* source);
    juce::String savedStateOf (const juce::String& uri) const;

    std::map<juce::String, DataSourceBase*> registered;
    std::map<juce::String, DataSource*> placeholders;
    std::map<juce::String, int> placeholderWatchers; // watchDataSource's holds, by URI
    std::set<juce::String> keptPlaceholders;         // asked for by getDataSource: never deleted early
    juce::PropertySet savedStates;
    settings::SettingsManager* settingsManager = nullptr;
    int settingId = -1;
    std::vector<DataSourceBase*> owned;
    mutable std::recursive_mutex mutex;
    std::unique_ptr<Handover> handover;

    JUCE_DECLARE_NON_COPYABLE (DataSourceRegistry)
};

} // namespace maquillage
