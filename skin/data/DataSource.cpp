/*
 * Keeps a list's items, with their selected and enabled flags, in a vector that is read and
 * written under one lock. The changing methods work in two steps: they edit the items inside a
 * locked block and notify after it has closed, so a listener does not hold up other threads that
 * read the list. Content changes go out through the base's posted notification, while selection
 * and enablement changes call the listeners directly on the calling thread.
 */
#include "skin/data/DataSource.h"

#include <utility>

namespace maquillage
{

DataSource::DataSource (const juce::String& name, int selection, int availability)
    : DataSourceBase (name), selectionBehaviour (selection), availabilityBehaviour (availability)
{
}

int DataSource::addItem (const juce::NamedValueSet& item, bool notify)
{
    int position = 0;
    {
        const juce::ScopedLock hold (lock);
        items.push_back ({item, false, true});
        position = (int)items.size() - 1;
    }
    if (notify)
        postDataSourceChanged();
    return position;
}

void DataSource::clear (bool notify)
{
    {
        const juce::ScopedLock hold (lock);
        items.clear();
    }
    if (notify)
        postDataSourceChanged();
}

int DataSource::getNumItems() const
{
    const juce::ScopedLock hold (lock);
    return (int)items.size();
}

juce::var DataSource::getItemProperty (int index, const juce::Identifier& key) const
{
    const juce::ScopedLock hold (lock);
    if (index < 0 || index >= (int)items.size())
        return {};
    // The value is copied out while the lock is still held; an absent key gives a void var.
    return items[(std::size_t)index].properties[key];
}

bool DataSource::setItemSelected (int index, bool selected, bool notify)
{
    bool changed = false;
    {
        const juce::ScopedLock hold (lock);
        const bool single = selectionBehaviour == 0;
        if (index == -1)
        {
            // The exchange stands before the || so that it runs for every item, even once changed
            // is true.
            for (auto& item : items)
                changed = std::exchange (item.selected, false) || changed;
        }
        else if (index >= 0 && index < (int)items.size() && items[(std::size_t)index].selected != selected)
        {
            // With item 2 selected, selecting item 0 clears item 2 first; under another selection
            // behaviour both stay selected.
            if (selected && single)
                for (auto& item : items)
                    item.selected = false;
            items[(std::size_t)index].selected = selected;
            changed = true;
        }
    }
    if (changed && notify)
        callListeners ([this] (DataSourceListener& l) { l.selectionChanged (this); });
    return changed;
}

int DataSource::getSelectedIndex() const
{
    const juce::ScopedLock hold (lock);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].selected)
            return (int)i;
    return -1;
}

void DataSource::setItemEnabled (int index, bool enabled)
{
    bool changed = false;
    {
        const juce::ScopedLock hold (lock);
        if (index >= 0 && index < (int)items.size())
            changed = std::exchange (items[(std::size_t)index].enabled, enabled) != enabled;
    }
    if (changed)
        callListeners ([this] (DataSourceListener& l) { l.enablementChanged (this); });
}

bool DataSource::isItemEnabled (int index) const
{
    const juce::ScopedLock hold (lock);
    return index >= 0 && index < (int)items.size() && items[(std::size_t)index].enabled;
}

} // namespace maquillage
