#pragma once

#include "library/Database.h"
#include "library/RowColumns.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <set>

namespace samples
{

/** The base of every row object: wraps one row handle, copies the row into typed members when it is read
    (the row class's loadFromRow), writes them back with a deferred save (saveToRow) and tells its own
    listeners when the row changed or went, whoever changed it.

    Setters store a differing value, note the column as edited and, when asked, restart the deferred save:
    a burst of changes becomes one UPDATE the save delay after the last one. Until an edit is saved,
    re-reading the row keeps it. A failed save keeps the object dirty and is tried again after the delay.
    The timer runs on the message thread; on another thread scheduleSave only marks the object dirty, and
    flushPendingSave or the destruction writes it. Row classes call flushPendingSave in their destructor.

    A row class lists its columns once, in a public static constexpr columns() of column descriptors
    (library/RowColumns.h); loadColumns, columnValues and setColumn read, write and edit through it. */
class CollectionGenericElement : public Database::DatabaseItem::Listener, private juce::Timer
{
public:
    /** Hears a row object being reloaded or its row deleted. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** The object has just been reloaded from its row. */
        virtual void elementChanged (CollectionGenericElement* element) = 0;
        /** The object's row was deleted. */
        virtual void elementDeleted (CollectionGenericElement* element) = 0;
    };

    /** Holds the handle; does not read it (the row class constructor ends with attachToItem). */
    explicit CollectionGenericElement (Database::DatabaseItem::Ptr item);

    /** Stops following the handle. A pending save must have been flushed by the row class. */
    ~CollectionGenericElement() override;

    /** The handle's row was read again: reload, then tell the listeners. */
    void itemChanged (const Database::DatabaseItem::Ptr& item) override;

    /** The handle's row was deleted: tell the listeners. */
    void itemDeleted (const Database::DatabaseItem::Ptr& item) override;

    /** Starts following the handle and loads the row at once. */
    void attachToItem (const Database::DatabaseItem::Ptr& item);

    /** The row id read last (0 before). */
    juce::int64 getId() const noexcept { return id; }

    /** The handle. */
    virtual Database::DatabaseItem::Ptr getItem() const { return item; }

    /** Adds a listener unless listed (null ignored). */
    void addListener (Listener* listener);
    /** Removes a listener. */
    void removeListener (Listener* listener);

    /** Marks the object dirty and, on the message thread, (re)starts the save timer; -1: the default
        delay. */
    void scheduleSave (int milliseconds = -1);

    /** Writes the row now, dirty or not; false when the write failed (the object stays dirty). */
    bool saveNow();

    /** Writes the row now when it is dirty. */
    void flushPendingSave();

    /** True while an edit waits for its save. */
    bool isDirty() const noexcept { return dirty; }

    /** The handle's table, ":" and its id ("samplePads:12"); empty without a handle. */
    virtual juce::String getDescription() const;

    /** Deletes the row; false when it could not be deleted (no handle, or the statement failed). */
    virtual bool remove();

    /** Writes the members to the row; the base writes nothing and answers false. */
    virtual bool saveToRow() { return false; }

    /** Reads the members from the handle's values; the base reads nothing. */
    virtual void loadFromRow() {}

    /** Inserts a copy of the row with the given values replacing its own; the new id, or -1. */
    virtual juce::int64 duplicate (const juce::NamedValueSet& overrides);

    /** The save delay of every row object, 5000 ms unless a test shortens it. */
    static int getDefaultSaveDelay() noexcept { return defaultSaveDelay.load(); }
    /** Sets the shared save delay (tests). */
    static void setDefaultSaveDelay (int milliseconds) noexcept { defaultSaveDelay.store (milliseconds); }

protected:
    /** The database of the handle; null without one. */
    Database* getDatabase() const noexcept { return item != nullptr ? item->getDatabase() : nullptr; }

    /** Writes the values to this object's row; false without a handle or on failure. */
    bool updateRow (const juce::NamedValueSet& values) const;

    /** Inserts the values, with the overrides replacing or adding entries, into this object's table with
        "insert or fail"; the new id, or -1 (also without a handle). */
    juce::int64 insertCopy (juce::NamedValueSet values, const juce::NamedValueSet& overrides) const;

    /** True when loadFromRow may overwrite the member of the column: no edit of it waits for a save. */
    bool mayLoad (const char* column) const;

    /** The handle's values; an empty set without a handle. */
    const juce::NamedValueSet& rowValues() const;

    /** Reads each column of the row class's table from the values into its member, but a member whose edit
        waits for its save, and the video edition's columns only in that edition. */
    template <typename Row> void loadColumns (const juce::NamedValueSet& values)
    {
        auto& row = static_cast<Row&> (*this);
        const auto video = row_columns::hasVideoColumns<Row>() && isVideoEdition();
        row_columns::forEach<Row> (
            [this, &row, &values, video] (const auto& c)
            {
                using T = typename std::decay_t<decltype (c)>::Member;
                if ((c.options.videoOnly && !video) || !mayLoad (c.name))
                    return;
                row.*c.member = row_columns::read<T> (values[juce::Identifier (c.name)], c.options);
            });
    }

    /** The row's values from the members, in the table's order: neither the read-only columns, nor an
        integer holding its column's "none", nor the video edition's columns in the audio edition. */
    template <typename Row> juce::NamedValueSet columnValues() const
    {
        const auto& row = static_cast<const Row&> (*this);
        const auto video = row_columns::hasVideoColumns<Row>() && isVideoEdition();
        juce::NamedValueSet values;
        row_columns::forEach<Row> (
            [&row, &values, video] (const auto& c)
            {
                const auto& value = row.*c.member;
                if (c.options.readOnly || (c.options.videoOnly && !video) ||
                    !row_columns::isWritten (value, c.options))
                    return;
                values.set (c.options.writtenAs != nullptr ? c.options.writtenAs : c.name,
                            row_columns::write (value, c.options));
            });
        return values;
    }

    /** Stores a differing value in the member, notes its column edited and with save restarts the deferred
        save; true when the value changed. A double counts a difference of 2^-52 or less as none (NaN
        differs from a number); any other member compares exactly. */
    template <auto member> bool setColumn (const row_columns::TypeOf<member>& value, bool save)
    {
        using Row = row_columns::RowOf<member>;
        constexpr auto index = row_columns::indexOf<member>();
        static_assert (index < std::tuple_size_v<decltype (Row::columns())>, "the member has no column");
        constexpr auto c = std::get<index> (Row::columns());
        static_assert (!c.options.readOnly, "a read-only column has no setter");

        auto& stored = static_cast<Row&> (*this).*member;
        if constexpr (std::is_same_v<row_columns::TypeOf<member>, double>)
        {
            if (!numbersDiffer (stored, value))
                return false;
        }
        else if (stored == value)
            return false;
        stored = value;
        noteEdited (c.name, save);
        return true;
    }

    /** True when the two numbers differ by more than 2^-52 (or exactly one is NaN). */
    static bool numbersDiffer (double a, double b) noexcept;

    /** Notes the column edited and with save restarts the deferred save. */
    void noteEdited (const char* column, bool save);

private:
    static bool isVideoEdition();

    void timerCallback() override;
    bool performSave();

    Database::DatabaseItem::Ptr item;
    juce::int64 id = 0;
    juce::Array<Listener*> listeners;
    std::set<juce::String> editedColumns;
    std::atomic<bool> dirty{false};

    static std::atomic<int> defaultSaveDelay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CollectionGenericElement)
};

} // namespace samples
