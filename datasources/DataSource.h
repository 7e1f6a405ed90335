#pragma once

#include "datasources/DataSourceBase.h"

#include <functional>

namespace maquillage
{

/** The keys of an entry with a fixed meaning. */
namespace DataSourceKeys
{
    /** The entry's text; "---" draws a separator and ">>>" followed by a title a section heading. */
    inline const juce::String defaultKey ("default");

    /** False: the entry does not take the selection when it moves there after a removal. */
    inline const juce::String selectableEntryType ("selectableEntryType");

    /** True: the user made the entry; only these go into the saved state. */
    inline const juce::String userEditableEntryType ("userEditableEntryType");

    /** The entry's icon in list widgets. */
    inline const juce::String iconUri ("iconUri");

    /** The entry's icon in list widgets while it is selected. */
    inline const juce::String selectedIconUri ("selectedIconUri");
} // namespace DataSourceKeys

/** A list of entries (property sets) with a selection and an availability. Selection behaviour 0 selects
    one entry at a time, 1 any number, 2 marks entries without selecting them (for availability 1 and 2).
    Availability behaviour 1: an entry is available unless selected; 2: the same, entry 0 always; 3: unless
    made unavailable; any other value: always.

    Threads: the entries, the selection and the unavailable set are guarded by the selection's own
    recursive lock, so any thread may change the list; references handed out (getItemProperties,
    getEditableItem, getSelection) are read under that lock by whoever shares the list with other
    threads. */
class DataSource : public DataSourceBase
{
public:
    /** An empty list named uri: nothing selected, everything available, not persistent, header "---".
        Any thread. */
    DataSource (const juce::String& uri, int selectionBehaviour, int availabilityBehaviour);

    /** A list named uri with the other's behaviours, persistence and copies of its entries; no
        selection, no unavailable entries, no listeners and a new header. Any thread. */
    DataSource (const juce::String& uri, const DataSource& other);

    void setSectionTitle (const juce::String& title) override;
    juce::PropertySet& getProperties() override;
    void clear() override;
    int getNumItems() const override;
    juce::PropertySet getItem (int index) const override;
    juce::PropertySet& getEditableItem (int index) override;

    /** Runs the edit on the entry at the index while holding the list's lock, so that no other thread
        reads it half-changed; false, nothing run, for an index out of range. The edit must not wait for
        another thread. Any thread. */
    bool editItem (int index, const std::function<void (juce::PropertySet&)>& edit) override;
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

    /** Appends a copy of the entry and answers its index; with notify posts dataSourceChanged. Any
        thread. */
    virtual int addItem (const juce::PropertySet& entry, bool notify);

    /** Inserts a copy of the entry at index (appends out of range), moving the selection after it; with
        notify posts dataSourceChanged. Answers the index of the last entry. Any thread. */
    virtual int insertItem (const juce::PropertySet& entry, int index, bool notify);

    /** Removes the entry at index; a single selection on the last entry moves to the new last one. With
        notify posts dataSourceChanged, selectionChanged when index was selected, then
        elementHasBeenDeleted, also for an index without an entry. Any thread. */
    virtual void removeItem (int index, bool notify);

    /** clear, then with notify posts dataSourceChanged. Any thread. */
    virtual void removeAllItems (bool notify);

    /** The selection behaviour (given at construction or read from a document). Any thread. */
    int getSelectionBehaviour() const;

    /** The availability behaviour (given at construction or read from a document). Any thread. */
    int getAvailabilityBehaviour() const;

private:
    const juce::CriticalSection& lock() const noexcept { return selection.getLock(); }
    int indexWhereLocked (const juce::String& key, const juce::String& value) const;

    bool persistent = false;
    juce::Array<juce::PropertySet> entries;
    int selectionBehaviour;
    Selection selection;
    int availabilityBehaviour;
    juce::SortedSet<int> unavailable;
    juce::PropertySet properties;

    JUCE_DECLARE_NON_COPYABLE (DataSource)
};

} // namespace maquillage
