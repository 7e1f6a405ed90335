/*
 * Keeps an object in step with one database row. A changed row is loaded and then announced to the
 * listeners; an edit marks its column, sets the dirty flag and starts a timer, whose callback
 * writes the row. While a column is marked, mayLoad answers false for it, until a save succeeds.
 * Off the message thread no timer starts, so edits wait for saveNow or flushPendingSave.
 */
#include "library/CollectionGenericElement.h"

#include "library/LibraryEnvironment.h"

#include <cmath>

namespace samples
{

std::atomic<int> CollectionGenericElement::defaultSaveDelay{5000};

namespace
{
    bool onMessageThread()
    {
        return juce::MessageManager::existsAndIsCurrentThread();
    }
} // namespace

CollectionGenericElement::CollectionGenericElement (Database::DatabaseItem::Ptr handle)
    : item (std::move (handle))
{
}

CollectionGenericElement::~CollectionGenericElement()
{
    // Nothing is written here: pending edits must be flushed before this point.
    if (item != nullptr)
        item->removeListener (this);
    if (isTimerRunning())
        stopTimer();
}

void CollectionGenericElement::attachToItem (const Database::DatabaseItem::Ptr& handle)
{
    if (handle == nullptr)
        return;
    handle->addListener (this);
    itemChanged (handle);
}

void CollectionGenericElement::itemChanged (const Database::DatabaseItem::Ptr& handle)
{
    if (handle != nullptr)
        id = handle->getId();
    loadFromRow();
    // A listener may remove itself or others during the call, so the index is clamped on each
    // pass: if three listeners shrink to one during the call at index 2, the next index 1 becomes
    // 0.
    for (int i = listeners.size(); --i >= 0;)
    {
        i = juce::jmin (i, listeners.size() - 1);
        if (i < 0)
            break;
        listeners.getUnchecked (i)->elementChanged (this);
    }
}

void CollectionGenericElement::itemDeleted (const Database::DatabaseItem::Ptr&)
{
    for (int i = listeners.size(); --i >= 0;)
    {
        i = juce::jmin (i, listeners.size() - 1);
        if (i < 0)
            break;
        listeners.getUnchecked (i)->elementDeleted (this);
    }
}

void CollectionGenericElement::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void CollectionGenericElement::removeListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

// A negative delay picks the default. Each call on the message thread restarts the countdown, so a
// run of quick edits ends in one write.
void CollectionGenericElement::scheduleSave (int milliseconds)
{
    dirty = true;
    // JUCE's timers belong to the message thread; elsewhere the object stays dirty until it is flushed.
    if (onMessageThread())
        startTimer (milliseconds < 0 ? getDefaultSaveDelay() : milliseconds);
}

void CollectionGenericElement::timerCallback()
{
    stopTimer();
    performSave();
}

bool CollectionGenericElement::performSave()
{
    if (saveToRow())
    {
        dirty = false;
        editedColumns.clear();
        return true;
    }
    // Kept for the next try: the edit must not die with the object.
    dirty = true;
    if (onMessageThread())
        startTimer (getDefaultSaveDelay());
    return false;
}

bool CollectionGenericElement::saveNow()
{
    if (onMessageThread())
        stopTimer();
    return performSave();
}

void CollectionGenericElement::flushPendingSave()
{
    if (!dirty)
        return;
    if (onMessageThread())
        stopTimer();
    performSave();
    // A failed performSave has started the timer again; it is stopped here, while dirty stays true
    // for a later flush.
    if (onMessageThread())
        stopTimer();
}

juce::String CollectionGenericElement::getDescription() const
{
    if (item == nullptr)
        return {};
    return item->getTableName() + ":" + juce::String (item->getId());
}

bool CollectionGenericElement::remove()
{
    auto* database = getDatabase();
    if (database == nullptr)
        return false;
    juce::NamedValueSet where;
    where.set ("id", item->getId());
    return database->deleteItems (item->getTableName(), where);
}

juce::int64 CollectionGenericElement::duplicate (const juce::NamedValueSet&)
{
    return -1;
}

bool CollectionGenericElement::updateRow (const juce::NamedValueSet& values) const
{
    auto* database = getDatabase();
    if (database == nullptr)
        return false;
    juce::NamedValueSet where;
    where.set ("id", getId());
    return database->update (item->getTableName(), values, where);
}

juce::int64 CollectionGenericElement::insertCopy (juce::NamedValueSet values,
                                                  const juce::NamedValueSet& overrides) const
{
    auto* database = getDatabase();
    if (database == nullptr)
        return -1;
    for (const auto& o : overrides)
        values.set (o.name, o.value);
    return database->insertOrFail (item->getTableName(), values);
}

bool CollectionGenericElement::mayLoad (const char* column) const
{
    return editedColumns.count (juce::String (column)) == 0;
}

const juce::NamedValueSet& CollectionGenericElement::rowValues() const
{
    static const juce::NamedValueSet none;
    return item != nullptr ? item->values : none;
}

bool CollectionGenericElement::isVideoEdition()
{
    return LibraryEnvironment::isVideoEdition();
}

bool CollectionGenericElement::numbersDiffer (double a, double b) noexcept
{
    // Two NaNs count as equal, one NaN as a difference; the comparison below is false for NaN and
    // would miss that change.
    if (std::isnan (a) || std::isnan (b))
        return std::isnan (a) != std::isnan (b);
    // The tolerance is absolute, about 2.2e-16: 0.1 + 0.2 equals 0.3 here, but near 1000 even
    // neighbouring doubles differ.
    return std::abs (a - b) > std::ldexp (1.0, -52);
}

void CollectionGenericElement::noteEdited (const char* column, bool save)
{
    // With save false the column is only marked; dirty stays as it was, so a flush may write
    // nothing.
    editedColumns.insert (juce::String (column));
    if (save)
        scheduleSave (-1);
}

} // namespace samples
