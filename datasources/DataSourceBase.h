#pragma once

#include "datasources/DataSourceListener.h"

#include "foundation/core/Notifier.h"

#include <juce_events/juce_events.h>

#include <functional>

namespace maquillage
{

/** One posted change of a data source: its kind and, for a removed entry, the entry's index. Its memory
    comes from the program's message memory; the message loop frees it after delivery. */
class DataSourceMessage : public juce::Message
{
public:
    /** The kinds, in the order of the listener operations they become. */
    enum Type
    {
        dataSourceChangedType = 0,
        selectionChangedType = 1,
        enablementChangedType = 2,
        elementHasBeenDeletedType = 3
    };

    /** A message of the kind, with index for a removed entry. Any thread. */
    DataSourceMessage (int messageType, int entryIndex) noexcept : type (messageType), index (entryIndex) {}

    /** Memory from the installed message memory factory, else from the heap. Any thread. */
    static void* operator new (std::size_t size);

    /** Gives the memory back to where it came from. Any thread. */
    static void operator delete (void* block) noexcept;

    const int type;
    const int index;
};

/** A named list of entries with a selection, published under a "data://" URI. Changes reach the
    listeners through messages the source posts to itself: on the message thread, one delivery per post,
    in posting order, and none once the source is gone. */
class DataSourceBase : public core::Notifier<DataSourceBase, DataSourceListener,
                                             core::Notification<DataSourceBase, DataSourceListener>>,
                       public juce::MessageListener
{
public:
    using Selection = juce::SortedSet<int, juce::CriticalSection>;

    /** A source named uri, with no listeners. Any thread. */
    explicit DataSourceBase (const juce::String& uri);

    /** Tells every listener dataSourceIsBeingDeleted, then detaches them all. The owner's thread. */
    ~DataSourceBase() override;

    /** Delivers one posted change to every listener. Message thread. */
    void handleMessage (const juce::Message& message) override;

    /** The "data://" name, fixed at construction. Any thread. */
    virtual juce::String getUri() const;

    /** Sets the header's text to ">>>" followed by the title; tells nobody. */
    virtual void setSectionTitle (const juce::String& title) = 0;

    /** The source's own entry, its header. */
    virtual juce::PropertySet& getProperties() = 0;

    /** Removes every entry and the selection; tells nobody. Any thread. */
    virtual void clear() = 0;

    /** The number of entries. Any thread. */
    virtual int getNumItems() const = 0;

    /** A copy of the entry at index (an empty entry out of range). Any thread. */
    virtual juce::PropertySet getItem (int index) const = 0;

    /** The entry at index, to change in place (a scratch entry out of range). The thread that owns the
        entries. */
    virtual juce::PropertySet& getEditableItem (int index) = 0;

    /** Runs the edit on the entry at the index; false, nothing run, for an index out of range. A source
        whose entries other threads share runs it under their lock. By default, through getEditableItem.
        Any thread (the owning thread by default). */
    virtual bool editItem (int index, const std::function<void (juce::PropertySet&)>& edit)
    {
        if (!juce::isPositiveAndBelow (index, getNumItems()))
            return false;

        edit (getEditableItem (index));
        return true;
    }

    /** The entry's value under key, under "default" for an empty key; "" out of range or when missing.
        Any thread. */
    virtual juce::String getStringAt (int index, const juce::String& key) const = 0;

    /** The entry at index, for reading (a shared empty entry out of range). The thread that owns the
        entries. */
    virtual const juce::PropertySet& getItemProperties (int index) const = 0;

    /** Whether some entry's "default" value is text. Any thread. */
    virtual bool containsText (const juce::String& text) const = 0;

    /** The first entry whose "default" value is text, -1 when none. Any thread. */
    virtual int indexOfText (const juce::String& text) const = 0;

    /** Whether any number of entries may be selected. Any thread. */
    virtual bool isMultipleSelection() const = 0;

    /** Selects or deselects the entry (-1 with shouldBeSelected empties the selection); with notify posts
        the change. True when the selection changed. Any thread. */
    virtual bool select (int index, bool shouldBeSelected, bool notify) = 0;

    /** Whether the entry is selected. Any thread. */
    virtual bool isSelected (int index) const = 0;

    /** The lowest selected index, -1 when none. Any thread. */
    virtual int getFirstSelected() const = 0;

    /** The selected indices; readers hold the set's lock while they read. Any thread. */
    virtual const Selection& getSelection() const = 0;

    /** select on the first entry whose value under key is value; true when one was found. Any thread. */
    virtual bool selectWhere (const juce::String& key, const juce::String& value, bool shouldBeSelected,
                              bool notify) = 0;

    /** The first entry whose value under key is value, -1 when none. Any thread. */
    virtual int indexOfItemWhere (const juce::String& key, const juce::String& value) const = 0;

    /** Makes every entry available and posts enablementChanged. Any thread. */
    virtual void setAllAvailable() = 0;

    /** Makes the entry available or not and posts enablementChanged. Any thread. */
    virtual void setAvailable (int index, bool available) = 0;

    /** Whether the entry is available, by the source's availability behaviour. Any thread. */
    virtual bool isAvailable (int index) const = 0;

    /** Whether the registry saves and restores the source's state. The owner's thread. */
    virtual void setPersistent (bool shouldBePersistent) = 0;

    /** Whether the registry saves and restores the source's state. Any thread. */
    virtual bool isPersistent() const = 0;

    /** Reads a data-source document into the source, adding to what it holds. Any thread. */
    virtual void restoreFromXml (const juce::String& text) = 0;

    /** The source's data-source document (its UTF-8 bytes are the document's). Any thread. */
    virtual juce::String toXmlText (bool onlyUserEditableItems, bool wrapInCdata) const = 0;

    /** Adds the listener (once), attaches it to this source and, with notifyNow, calls its
        dataSourceChanged before returning. Message thread. */
    void addListener (DataSourceListener* listener, bool notifyNow = false);

    /** Removes the listener and detaches it from this source. Message thread. */
    void removeListener (DataSourceListener* listener);

    /** Posts dataSourceChanged. Any thread, non-blocking. */
    void postDataSourceChanged();

    /** Posts selectionChanged. Any thread, non-blocking. */
    void postSelectionChanged();

    /** Posts enablementChanged. Any thread, non-blocking. */
    void postEnablementChanged();

    /** Posts elementHasBeenDeleted with the index. Any thread, non-blocking. */
    void postElementHasBeenDeleted (int index);

private:
    const juce::String uriText;

    JUCE_DECLARE_NON_COPYABLE (DataSourceBase)
};

} // namespace maquillage
