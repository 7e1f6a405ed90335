#pragma once

#include "skin/touchbar/HeadlessTouchBar.h"

#include <memory>

namespace maquillage
{

/** The responder that supplies one bar to the system: it owns the bar's items in document order, answers
    for the items of the bar's pop-overs too, and builds the bar once, on first request. Message thread. */
class TouchBarDelegate : public headless::Responder, public headless::TouchBarItemProvider
{
public:
    TouchBarDelegate();

    /** Deletes every item, then the bar. */
    ~TouchBarDelegate() override;

    /** The bar, built on the first call: the items' identifiers in order, then the system's other items.
        Items appended later do not reach it. */
    headless::TouchBar* makeTouchBar() override;

    /** The last item of the identifier among the bar's own, else among the pop-overs' items; null when
        none has it. */
    headless::Item* makeItemForIdentifier (headless::TouchBar& bar, const juce::String& identifier) override;

    /** The bar, null before the first makeTouchBar. */
    headless::TouchBar* getTouchbar() const noexcept { return touchbar.get(); }

    /** Appends an item (owned). */
    void addItem (std::unique_ptr<headless::Item> item) { items.add (item.release()); }

    /** The bar's own items, in order. */
    const juce::OwnedArray<headless::Item>& getItems() const noexcept { return items; }

    /** The items of the bar's pop-overs (not owned: their bars' delegates own them). */
    juce::Array<headless::Item*> subItems;

    /** The number of delegates alive. Message thread. */
    static int getInstanceCount() noexcept { return instances; }

private:
    static headless::Item* lastWithIdentifier (const juce::Array<headless::Item*>& items,
                                               const juce::String& identifier);

    juce::OwnedArray<headless::Item> items;
    std::unique_ptr<headless::TouchBar> touchbar;
    static inline int instances = 0;

    JUCE_DECLARE_NON_COPYABLE (TouchBarDelegate)
};

} // namespace maquillage
