#pragma once

#include "skin/data/DataSource.h"

#include <map>
#include <memory>

namespace maquillage
{

/** Where every data source is found by its "data://" name. A name asked for before its owner registers
    it gets a placeholder, whose listeners move to the real source when it comes. */
class DataSourceRegistry
{
public:
    /** The process's registry. Message thread. */
    static DataSourceRegistry& getInstance();

    /** The source registered under uri or, when none, an empty placeholder kept under that uri. Message
        thread. */
    DataSource* getDataSource (const juce::String& uri);

    /** Registers source under its name, owned when owning is set; a placeholder of that name hands its
        listeners over and goes; a persistent source gets its saved selection back. Message thread. */
    void registerDataSource (DataSource* source, bool owning);

    /** Removes source without deleting it, saving a persistent source's selection first. Message
        thread. */
    void unregisterDataSource (DataSource* source);

    /** Whether a source (not a placeholder) is registered under uri. Message thread. */
    bool isRegistered (const juce::String& uri) const;

private:
    struct Entry
    {
        DataSource* source = nullptr;
        std::unique_ptr<DataSource> owned;
        bool placeholder = false;
    };

    std::map<juce::String, Entry> entries;
    std::map<juce::String, int> savedSelections;
};

} // namespace maquillage
