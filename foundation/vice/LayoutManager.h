#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <vector>

namespace vice
{

/** A one-dimensional layout of components, nested managers and spacers for hand-built dialogs. Each item
    has a fixed length along the manager's axis or takes a share of the free space; `layoutComponents`
    places every item inside a rectangle, usually from the owner's resize handler. Nested managers are
    owned and deleted with the manager; components never are, except by `deleteAll`. Message thread only. */
class LayoutManager
{
public:
    /** One entry of the list: a nested manager, a component or a spacer. */
    struct Item
    {
        /** What the item places. */
        enum class Kind
        {
            layout = 0,
            component = 1,
            spacer = 2,
            none = 3
        };

        Kind kind = Kind::none;
        LayoutManager* layout = nullptr;
        juce::Component* component = nullptr;
        int32_t spacerId = 0;
        bool fixed = false;
        int32_t size = -1;
        juce::Rectangle<int> bounds;

        /** Items of different kinds, or of one kind with different targets, differ. Any thread. */
        bool operator== (const Item& other) const noexcept;
        bool operator!= (const Item& other) const noexcept { return !operator== (other); }
    };

    /** The item the look-ups give when nothing matches: kind none, zero bounds. Any thread. */
    static const Item notFound;

    /** No items; borders and gaps 0. Message thread only. */
    LayoutManager() = default;

    /** Deletes the nested managers, not the components. Message thread only. */
    virtual ~LayoutManager();

    LayoutManager (const LayoutManager&) = delete;
    LayoutManager& operator= (const LayoutManager&) = delete;

    /** Places every item inside the area. Message thread only. */
    virtual void layoutComponents (juce::Rectangle<int> area) = 0;

    /** The insets from the area's left and right, and from its top and bottom. Message thread only. */
    void setBorders (int32_t horizontal, int32_t vertical) noexcept;

    /** The space between items of a horizontal manager, and of a vertical one. Message thread only. */
    void setGaps (int32_t horizontal, int32_t vertical) noexcept;

    /** Appends a component, flexible when the size is -1. Message thread only. */
    void addComponent (juce::Component* component, int32_t size = -1);

    /** Appends a component that takes a share of the free space. Message thread only. */
    void addFlexibleComponent (juce::Component* component) { addComponent (component); }

    /** Appends a nested manager, owned from now on. Message thread only. */
    void addLayout (LayoutManager* layout, int32_t size = -1);

    /** Appends an empty place with an identifier. Message thread only. */
    void addSpacer (int32_t identifier, int32_t size = -1);

    /** Inserts a component before the index; an index outside 0..count appends. Message thread only. */
    void insertComponent (juce::Component* component, int32_t index, int32_t size = -1);

    /** Inserts an owned nested manager before the index; outside 0..count appends. Message thread only. */
    void insertLayout (LayoutManager* layout, int32_t index, int32_t size = -1);

    /** Inserts a spacer before the index; an index outside 0..count appends. Message thread only. */
    void insertSpacer (int32_t identifier, int32_t index, int32_t size = -1);

    /** Removes the first item of that component; deletes nothing. Message thread only. */
    void removeComponent (juce::Component* component);

    /** Removes the first item of that manager, which belongs to the caller again. Message thread only. */
    void removeLayout (LayoutManager* layout);

    /** Removes the first spacer with that identifier. Message thread only. */
    void removeSpacer (int32_t identifier);

    /** Deletes the nested managers and empties the list; components stay alive. Message thread only. */
    void clear();

    /** Deletes nested managers (after their own `deleteAll`) and components, then empties the list.
        Message thread only. */
    void deleteAll();

    /** The number of items. Message thread only. */
    int32_t getNumItems() const noexcept { return static_cast<int32_t> (items.size()); }

    /** The bounds the last layout gave the item at the index; zero bounds outside the list.
        Message thread only. */
    juce::Rectangle<int> getItemBounds (int32_t index) const noexcept;

    /** The first item of the component, or `notFound`. Message thread only. */
    const Item& getComponentItem (const juce::Component* component) const noexcept;

    /** The bounds of the component's first item; zero when it has none. Message thread only. */
    juce::Rectangle<int> getComponentBounds (const juce::Component* component) const noexcept;

    /** The first item of the nested manager, or `notFound`. Message thread only. */
    const Item& getLayoutItem (const LayoutManager* layout) const noexcept;

    /** The bounds of the nested manager's first item; zero when it has none. Message thread only. */
    juce::Rectangle<int> getLayoutBounds (const LayoutManager* layout) const noexcept;

    /** The first spacer with the identifier among the own items, then (when recursive) in the nested
        managers in item order, each searching its own items before its nested ones; else `notFound`.
        Message thread only. */
    const Item& getSpacerItem (int32_t identifier, bool recursive) const noexcept;

    /** The bounds of `getSpacerItem`. Message thread only. */
    juce::Rectangle<int> getSpacerBounds (int32_t identifier, bool recursive) const noexcept;

    /** The number of flexible items. Message thread only. */
    int32_t getNumFlexibleItems() const noexcept;

    /** What borders, fixed items and gaps take along the horizontal (flag set) or vertical axis.
        Message thread only. */
    int32_t getFixedLength (bool horizontal) const noexcept;

    /** The fixed lengths of both axes. Message thread only. */
    void getMinimumSize (int32_t& width, int32_t& height) const noexcept;

protected:
    /** Records the rectangle in the item and gives it to the item's component or nested manager.
        Message thread only. */
    static void placeItem (Item& item, juce::Rectangle<int> area);

    /** Places the items one after the other along one axis, the flexible ones sharing the free length
        (the first ones one unit longer while a remainder is left), all filling the other axis within the
        borders. Message thread only. */
    void layoutAlongAxis (juce::Rectangle<int> area, bool horizontal);

    int32_t borderX = 0;
    int32_t borderY = 0;
    int32_t gapX = 0;
    int32_t gapY = 0;
    std::vector<Item> items;

private:
    static Item makeItem (Item::Kind kind, int32_t size) noexcept;
    void insertItem (Item item, int32_t index);
    template <typename Predicate> void removeFirst (Predicate&& matches);
};

} // namespace vice
