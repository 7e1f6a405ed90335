/*
 * Keeps an ordered list of components, nested layouts and spacers and places them along one axis.
 * Fixed items take their size, and flexible ones share what borders, gaps and fixed items leave
 * over. placeItem passes each rectangle on to the component or, recursively, to the nested layout,
 * and stores it for the bounds getters. Nested layouts are owned and deleted with the list;
 * components are deleted only by deleteAll.
 */
#include "foundation/vice/LayoutManager.h"

#include <algorithm>

namespace vice
{

// The lookups return references, so a failed one refers to this shared default item, and the
// bounds getters then give its default bounds.
const LayoutManager::Item LayoutManager::notFound{};

bool LayoutManager::Item::operator== (const Item& other) const noexcept
{
    // Size and bounds are left out: two entries are equal when they stand for the same thing,
    // wherever it was placed.
    return kind == other.kind && layout == other.layout && component == other.component &&
           spacerId == other.spacerId;
}

LayoutManager::~LayoutManager()
{
    clear();
}

void LayoutManager::setBorders (int32_t horizontal, int32_t vertical) noexcept
{
    borderX = horizontal;
    borderY = vertical;
}

void LayoutManager::setGaps (int32_t horizontal, int32_t vertical) noexcept
{
    gapX = horizontal;
    gapY = vertical;
}

LayoutManager::Item LayoutManager::makeItem (Item::Kind kind, int32_t size) noexcept
{
    Item item;
    item.kind = kind;
    item.size = size;
    // A size of -1 marks the item as flexible; any other value is taken as its fixed length.
    item.fixed = size != -1;
    return item;
}

void LayoutManager::insertItem (Item item, int32_t index)
{
    // An index out of range appends: with three items, both -1 and 7 become 3.
    if (index < 0 || index > getNumItems())
        index = getNumItems();

    items.insert (items.begin() + index, item);
}

void LayoutManager::addComponent (juce::Component* component, int32_t size)
{
    insertComponent (component, getNumItems(), size);
}

void LayoutManager::addLayout (LayoutManager* layout, int32_t size)
{
    insertLayout (layout, getNumItems(), size);
}

void LayoutManager::addSpacer (int32_t identifier, int32_t size)
{
    insertSpacer (identifier, getNumItems(), size);
}

void LayoutManager::insertComponent (juce::Component* component, int32_t index, int32_t size)
{
    auto item = makeItem (Item::Kind::component, size);
    item.component = component;
    insertItem (item, index);
}

void LayoutManager::insertLayout (LayoutManager* layout, int32_t index, int32_t size)
{
    auto item = makeItem (Item::Kind::layout, size);
    item.layout = layout;
    insertItem (item, index);
}

void LayoutManager::insertSpacer (int32_t identifier, int32_t index, int32_t size)
{
    auto item = makeItem (Item::Kind::spacer, size);
    item.spacerId = identifier;
    insertItem (item, index);
}

template <typename Predicate> void LayoutManager::removeFirst (Predicate&& matches)
{
    // Only the first match goes, and without one nothing happens. The object itself is not
    // deleted, so a removed layout belongs to the caller from then on.
    auto found = std::find_if (items.begin(), items.end(), matches);
    if (found != items.end())
        items.erase (found);
}

void LayoutManager::removeComponent (juce::Component* component)
{
    removeFirst ([component] (const Item& item)
                 { return item.kind == Item::Kind::component && item.component == component; });
}

void LayoutManager::removeLayout (LayoutManager* layout)
{
    removeFirst ([layout] (const Item& item)
                 { return item.kind == Item::Kind::layout && item.layout == layout; });
}

void LayoutManager::removeSpacer (int32_t identifier)
{
    removeFirst ([identifier] (const Item& item)
                 { return item.kind == Item::Kind::spacer && item.spacerId == identifier; });
}

void LayoutManager::clear()
{
    // The list is emptied first so that a nested manager's destructor never sees itself as an item.
    auto old = std::move (items);
    // A moved-from vector has no guaranteed content, so it is cleared explicitly.
    items.clear();
    // Components are left alone here, as the list does not own them; deleting a null layout does
    // nothing.
    for (auto& item : old)
        if (item.kind == Item::Kind::layout)
            delete item.layout;
}

void LayoutManager::deleteAll()
{
    auto old = std::move (items);
    items.clear();
    for (auto& item : old)
    {
        if (item.kind == Item::Kind::layout && item.layout != nullptr)
        {
            // The nested layout's destructor would delete only its own nested layouts, so its
            // components have to be deleted before it goes.
            item.layout->deleteAll();
            delete item.layout;
        }
        else if (item.kind == Item::Kind::component)
        {
            delete item.component;
        }
    }
}

juce::Rectangle<int> LayoutManager::getItemBounds (int32_t index) const noexcept
{
    if (index < 0 || index >= getNumItems())
        return {};

    return items[static_cast<size_t> (index)].bounds;
}

const LayoutManager::Item& LayoutManager::getComponentItem (const juce::Component* component) const noexcept
{
    // The result refers into the list, so it must not be kept across an insertion or removal.
    for (auto& item : items)
        if (item.kind == Item::Kind::component && item.component == component)
            return item;

    return notFound;
}

juce::Rectangle<int> LayoutManager::getComponentBounds (const juce::Component* component) const noexcept
{
    return getComponentItem (component).bounds;
}

const LayoutManager::Item& LayoutManager::getLayoutItem (const LayoutManager* layout) const noexcept
{
    for (auto& item : items)
        if (item.kind == Item::Kind::layout && item.layout == layout)
            return item;

    return notFound;
}

juce::Rectangle<int> LayoutManager::getLayoutBounds (const LayoutManager* layout) const noexcept
{
    return getLayoutItem (layout).bounds;
}

const LayoutManager::Item& LayoutManager::getSpacerItem (int32_t identifier, bool recursive) const noexcept
{
    // Direct spacers win over nested ones with the same identifier. Nested layouts are then
    // searched in list order, each to its full depth.
    for (auto& item : items)
        if (item.kind == Item::Kind::spacer && item.spacerId == identifier)
            return item;

    if (recursive)
    {
        for (auto& item : items)
        {
            if (item.kind != Item::Kind::layout || item.layout == nullptr)
                continue;

            auto& nested = item.layout->getSpacerItem (identifier, true);
            if (nested != notFound)
                return nested;
        }
    }

    return notFound;
}

juce::Rectangle<int> LayoutManager::getSpacerBounds (int32_t identifier, bool recursive) const noexcept
{
    return getSpacerItem (identifier, recursive).bounds;
}

int32_t LayoutManager::getNumFlexibleItems() const noexcept
{
    return static_cast<int32_t> (
        std::count_if (items.begin(), items.end(), [] (const Item& item) { return !item.fixed; }));
}

int32_t LayoutManager::getFixedLength (bool horizontal) const noexcept
{
    // Flexible items add no length, but their gaps count. With border 10, gap 5 and items of 100,
    // flexible and 50, the result is 20 + 150 + 10 = 180.
    auto length = 2 * (horizontal ? borderX : borderY);
    for (auto& item : items)
        if (item.fixed)
            length += item.size;

    if (items.size() >= 2)
        length += (getNumItems() - 1) * (horizontal ? gapX : gapY);

    return length;
}

void LayoutManager::getMinimumSize (int32_t& width, int32_t& height) const noexcept
{
    // The same sizes are summed for both axes, the width as if the items stood in a row and the
    // height as if in a column.
    width = getFixedLength (true);
    height = getFixedLength (false);
}

void LayoutManager::placeItem (Item& item, juce::Rectangle<int> area)
{
    // The bounds are stored for spacers and null pointers too, so a spacer can reserve a place
    // that getSpacerBounds reports.
    item.bounds = area;
    if (item.kind == Item::Kind::component && item.component != nullptr)
        item.component->setBounds (area);
    else if (item.kind == Item::Kind::layout && item.layout != nullptr)
        item.layout->layoutComponents (area);
}

void LayoutManager::layoutAlongAxis (juce::Rectangle<int> area, bool horizontal)
{
    const auto flexible = getNumFlexibleItems();
    const auto free = (horizontal ? area.getWidth() : area.getHeight()) - getFixedLength (horizontal);
    // Integer division leaves a remainder, kept in extra. For 11 free pixels and 3 flexible items,
    // share is 3 and extra is 2.
    const auto share = flexible > 0 ? free / flexible : 0;
    auto extra = free - flexible * share;

    if (items.empty())
        return;

    const auto across = horizontal ? area.getY() + borderY : area.getX() + borderX;
    // Across the axis each item fills the area between the borders, whatever its own size.
    const auto thickness = horizontal ? area.getHeight() - 2 * borderY : area.getWidth() - 2 * borderX;
    auto along = horizontal ? area.getX() + borderX : area.getY() + borderY;

    for (auto& item : items)
    {
        auto length = item.size;
        if (!item.fixed)
        {
            // The first flexible items take one leftover pixel each, so 11 pixels become 4, 4 and
            // 3 and the row ends exactly at the border.
            length = extra > 0 ? share + 1 : share;
            --extra;
        }

        placeItem (item, horizontal ? juce::Rectangle<int> (along, across, length, thickness)
                                    : juce::Rectangle<int> (across, along, thickness, length));
        // The gap added after the last item has no effect, since nothing is placed behind it.
        along += length + (horizontal ? gapX : gapY);
    }
}

} // namespace vice
