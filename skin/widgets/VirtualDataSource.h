#pragma once

#include "datasources/DataSourceBase.h"

#include <vector>

namespace maquillage
{

/** One list made of several data sources, for an element whose "dataSource" names more than one: each
    source's entries follow a header entry that stands for the source (its own properties). Queries and
    selection changes go to the source that holds the entry; every change of a source is passed on to the
    view's own listeners. The view holds no entries, is not registered, and follows a source replaced or
    deleted in the registry.

    Threads: the list of sources changes on the message thread only. */
class VirtualDataSource : public DataSourceBase, public DataSourceListener
{
public:
    /** A view named name (the element's whole attribute text) with no sources. Message thread. */
    explicit VirtualDataSource (const juce::String& name);

    /** Detaches the view from every source it follows, then tells its own listeners it goes. Message
        thread. */
    ~VirtualDataSource() override;

    /** Appends the source (a null one is ignored) and follows it with the immediate notification; with
        notify then posts the view's data and selection changes. Message thread. */
    void addSource (DataSourceBase* source, bool notify);

    /** Stops following every source and empties the list, telling nobody. Message thread. */
    void detachFromSources();

    /** The followed sources, in order (a source may stand twice). Message thread. */
    const std::vector<DataSourceBase*>& getSources() const noexcept { return sources; }

    void setSectionTitle (const juce::String& title) override;
    juce::PropertySet& getProperties() override;
    void clear() override;
    int getNumItems() const override;
    juce::PropertySet getItem (int index) const override;
    juce::PropertySet& getEditableItem (int index) override;
    juce::String getStringAt (int index, const juce::String& key) const override;
    const juce::PropertySet& getItemProperties (int index) const override;
    bool containsText (const juce::String& text) const override;
    int indexOfText (const juce::String& text) const override;
    bool isMultipleSelection() const override;
    bool select (int index, bool shouldBeSelected, bool notify) override;
    bool isSelected (int index) const override;
    int getFirstSelected() const override;
    const Selection& getSelection() const override;
    bool selectWhere (const juce::String& key, const juce::String& value, bool shouldBeSelected,
                      bool notify) override;
    int indexOfItemWhere (const juce::String& key, const juce::String& value) const override;
    void setAllAvailable() override;
    void setAvailable (int index, bool available) override;
    bool isAvailable (int index) const override;
    void setPersistent (bool shouldBePersistent) override;
    bool isPersistent() const override;
    void restoreFromXml (const juce::String& text) override;
    juce::String toXmlText (bool onlyUserEditableItems, bool wrapInCdata) const override;

    void dataSourceChanged (const DataSourceBase* source) override;
    void selectionChanged (const DataSourceBase* source) override;
    void enablementChanged (const DataSourceBase* source) override;
    void dataSourceReplaced (const DataSourceBase* oldSource, const DataSourceBase* newSource) override;
    void dataSourceIsBeingDeleted (const DataSourceBase* source) override;

private:
    /** Where a global index lies: the source, and the local index (-1 for the source's header). */
    struct Position
    {
        DataSourceBase* source = nullptr;
        int local = 0;
        int sourceOffset = 0;
    };

    Position locate (int index) const;
    bool isItem (const Position& position) const { return position.source != nullptr && position.local >= 0; }
    void replace (const DataSourceBase* oldSource, DataSourceBase* newSource);

    std::vector<DataSourceBase*> sources;
    mutable Selection combinedSelection;

    JUCE_DECLARE_NON_COPYABLE (VirtualDataSource)
};

} // namespace maquillage
