/*
 * Presents several data sources as one list by index arithmetic alone. Each source takes up one
 * header index followed by its items, and locate() turns a global index into a source and a local
 * index, to which the per-entry methods forward. Searches go the other way: they add a running
 * offset, starting at 1 for the first header, to the local index a source reports. The sources are
 * held as raw pointers, so the listener callbacks must swap or drop a pointer when its source is
 * replaced or deleted.
 */
#include "skin/widgets/VirtualDataSource.h"

#include "datasources/DataSource.h"
#include "datasources/DataSourceRegistry.h"

#include <algorithm>

namespace maquillage
{

namespace
{
    /** Every position outside the list, and the view's own properties. */
    juce::PropertySet& separatorEntry()
    {
        static juce::PropertySet separator = []
        {
            juce::PropertySet made;
            made.setValue (DataSourceKeys::defaultKey, "---");
            made.setValue (DataSourceKeys::selectableEntryType, 0);
            return made;
        }();
        return separator;
    }
} // namespace

VirtualDataSource::VirtualDataSource (const juce::String& name) : DataSourceBase (name) {}

VirtualDataSource::~VirtualDataSource()
{
    // The sources hold this view as a listener, so it must be removed from them before it goes.
    detachFromSources();
}

void VirtualDataSource::addSource (DataSourceBase* source, bool notify)
{
    if (source == nullptr)
        return;

    sources.push_back (source);
    source->addListener (this, true);
    if (notify)
    {
        postDataSourceChanged();
        postSelectionChanged();
    }
}

void VirtualDataSource::detachFromSources()
{
    for (auto* source : sources)
        source->removeListener (this);
    sources.clear();
}

VirtualDataSource::Position VirtualDataSource::locate (int index) const
{
    if (index < 0)
        return {};

    // With sources of 3 and 2 items, index 0 is the first header, 1 to 3 its items, 4 the second
    // header, 5 and 6 its items. Index 5 starts with remainder 4, which is not below 3, so it
    // becomes 0 and the offset 5: the second source's item 0. Index 4 ends with remainder -1, the
    // header; index 7 runs out of sources.
    int remainder = index - 1;
    int offset = 1;
    for (auto* source : sources)
    {
        const int count = source->getNumItems();
        if (remainder < count)
            return {source, remainder, offset};
        remainder -= count + 1;
        offset += count + 1;
    }
    return {};
}

void VirtualDataSource::setSectionTitle (const juce::String&) {}

juce::PropertySet& VirtualDataSource::getProperties()
{
    return separatorEntry();
}

void VirtualDataSource::clear()
{
    for (auto* source : sources)
        source->clear();
}

int VirtualDataSource::getNumItems() const
{
    // The extra one per source is its header, so an empty source still counts as 1, and sources of
    // 3 and 2 items give 7.
    int count = 0;
    for (auto* source : sources)
        count += source->getNumItems() + 1;
    return count;
}

juce::PropertySet VirtualDataSource::getItem (int index) const
{
    const auto at = locate (index);
    if (at.source == nullptr)
        return separatorEntry();
    if (at.local < 0)
        return at.source->getProperties();
    return at.source->getItem (at.local);
}

juce::PropertySet& VirtualDataSource::getEditableItem (int index)
{
    if (index < 0)
    {
        static juce::PropertySet emptyEditable;
        // Emptied on each call, so that nothing a caller wrote for an earlier negative index shows
        // up again.
        emptyEditable.clear();
        return emptyEditable;
    }
    const auto at = locate (index);
    if (at.source == nullptr)
        return separatorEntry();
    if (at.local < 0)
        return at.source->getProperties();
    return at.source->getEditableItem (at.local);
}

juce::String VirtualDataSource::getStringAt (int index, const juce::String& key) const
{
    // The cast is needed because getEditableItem() is not const; nothing is written here. A
    // negative index reads from an empty set and gives an empty string.
    return const_cast<VirtualDataSource*> (this)->getEditableItem (index).getValue (key);
}

const juce::PropertySet& VirtualDataSource::getItemProperties (int index) const
{
    static const juce::PropertySet empty;
    if (index < 0)
        return empty;
    const auto at = locate (index);
    if (at.source == nullptr)
        return separatorEntry();
    if (at.local < 0)
        return at.source->getProperties();
    return at.source->getItemProperties (at.local);
}

bool VirtualDataSource::containsText (const juce::String& text) const
{
    return indexOfText (text) >= 0;
}

int VirtualDataSource::indexOfText (const juce::String& text) const
{
    // Headers are searched too, through their source's properties, so the result may be a header
    // index, which select() refuses.
    for (int i = 0; i < getNumItems(); ++i)
        if (getItemProperties (i).getValue (DataSourceKeys::defaultKey) == text)
            return i;
    return -1;
}

bool VirtualDataSource::isMultipleSelection() const
{
    if (sources.empty())
        return false;
    // Two or more sources count as multiple even if each allows a single entry, since each keeps
    // its own selection.
    return sources.size() > 1 || sources.front()->isMultipleSelection();
}

bool VirtualDataSource::select (int index, bool shouldBeSelected, bool notify)
{
    const auto at = locate (index);
    if (!isItem (at))
        return false;
    const bool changed = at.source->select (at.local, shouldBeSelected, notify);
    if (notify && changed)
        postSelectionChanged();
    return changed;
}

bool VirtualDataSource::isSelected (int index) const
{
    const auto at = locate (index);
    return isItem (at) && at.source->isSelected (at.local);
}

int VirtualDataSource::getFirstSelected() const
{
    // The offset is the global index of the current source's first item. With 3 and 2 items and
    // only the second source's item 1 selected, it is 5 by then and the result is 6.
    int offset = 1;
    for (auto* source : sources)
    {
        const int first = source->getFirstSelected();
        if (first >= 0)
            return offset + first;
        offset += source->getNumItems() + 1;
    }
    return -1;
}

const DataSourceBase::Selection& VirtualDataSource::getSelection() const
{
    // Rebuilt on every call in a member, so a reference returned earlier shows the new contents
    // after the next call.
    combinedSelection.clear();
    int offset = 1;
    for (auto* source : sources)
    {
        {
            // The lock keeps the source's selection steady while it is copied; the inner block
            // releases it before the source is asked for its item count.
            const auto& selected = source->getSelection();
            const juce::ScopedLock hold (selected.getLock());
            for (const int local : selected)
                combinedSelection.add (offset + local);
        }
        offset += source->getNumItems() + 1;
    }
    return combinedSelection;
}

bool VirtualDataSource::selectWhere (const juce::String& key, const juce::String& value,
                                     bool shouldBeSelected, bool notify)
{
    // Stops at the first source that reports success; the later ones are not asked.
    for (auto* source : sources)
        if (source->selectWhere (key, value, shouldBeSelected, notify))
            return true;
    return false;
}

int VirtualDataSource::indexOfItemWhere (const juce::String& key, const juce::String& value) const
{
    int offset = 1;
    for (auto* source : sources)
    {
        const int found = source->indexOfItemWhere (key, value);
        if (found >= 0)
            return offset + found;
        offset += source->getNumItems() + 1;
    }
    return -1;
}

void VirtualDataSource::setAllAvailable()
{
    for (auto* source : sources)
        source->setAllAvailable();
}

void VirtualDataSource::setAvailable (int index, bool available)
{
    const auto at = locate (index);
    if (isItem (at))
        at.source->setAvailable (at.local, available);
}

bool VirtualDataSource::isAvailable (int index) const
{
    if (index < 0)
        return false;
    const auto at = locate (index);
    // Headers and positions past the end count as available, unlike negative indices.
    return !isItem (at) || at.source->isAvailable (at.local);
}

void VirtualDataSource::setPersistent (bool) {}

bool VirtualDataSource::isPersistent() const
{
    return false;
}

void VirtualDataSource::restoreFromXml (const juce::String&) {}

juce::String VirtualDataSource::toXmlText (bool, bool) const
{
    return {};
}

void VirtualDataSource::dataSourceChanged (const DataSourceBase*)
{
    postDataSourceChanged();
}

void VirtualDataSource::selectionChanged (const DataSourceBase*)
{
    postSelectionChanged();
}

void VirtualDataSource::enablementChanged (const DataSourceBase*)
{
    postEnablementChanged();
}

void VirtualDataSource::dataSourceReplaced (const DataSourceBase* oldSource, const DataSourceBase* newSource)
{
    // A source replaced by itself is already followed and stays as it is.
    if (oldSource == nullptr || oldSource == newSource)
        return;
    // The registry hands over the source it registered, which it holds as changeable.
    replace (oldSource, const_cast<DataSourceBase*> (newSource));
}

void VirtualDataSource::dataSourceIsBeingDeleted (const DataSourceBase* source)
{
    if (source == nullptr)
        return;

    // While the registry itself goes it is no longer the instance: then the place goes too, rather than
    // a new registry being made for the look-up.
    DataSourceBase* replacement = nullptr;
    if (auto* registry = DataSourceRegistry::getInstanceWithoutCreating())
        replacement = registry->getDataSource (source->getUri());
    // If the look-up still finds the source being deleted, it counts as no replacement, or the
    // list would keep a dangling pointer.
    replace (source, replacement == source ? nullptr : replacement);
}

// The new source takes over the old one's place, so the global indices of the sources before it
// hold; later ones shift by the difference in item count, or with no new source by the old block's
// whole length.
void VirtualDataSource::replace (const DataSourceBase* oldSource, DataSourceBase* newSource)
{
    const auto place = std::find (sources.begin(), sources.end(), oldSource);
    if (place == sources.end())
        return;

    if (newSource == nullptr)
    {
        sources.erase (place);
        return;
    }
    *place = newSource;
    newSource->addListener (this, true);
}

} // namespace maquillage
