/*
 * Lists a bar's items by identifier in a native bar built once, and hands out the items themselves
 * later, when makeItemForIdentifier is asked for one.
 */
#include "skin/touchbar/TouchBarDelegate.h"

namespace maquillage
{

TouchBarDelegate::TouchBarDelegate()
{
    ++instances;
}

TouchBarDelegate::~TouchBarDelegate()
{
    items.clear();
    touchbar.reset();
    --instances;
}

headless::TouchBar* TouchBarDelegate::makeTouchBar()
{
    if (touchbar != nullptr)
        return touchbar.get();

    touchbar = std::make_unique<headless::TouchBar>();
    touchbar->delegate = this;

    for (auto* item : items)
        touchbar->defaultItemIdentifiers.add (item->identifier);

    touchbar->defaultItemIdentifiers.add (headless::TouchBar::kOtherItemsProxy);
    return touchbar.get();
}

headless::Item* TouchBarDelegate::makeItemForIdentifier (headless::TouchBar&, const juce::String& identifier)
{
    // Copies the owned pointers into a plain array so that both lookups share one search;
    // ownership stays with items.
    juce::Array<headless::Item*> own;
    own.addArray (items.begin(), items.size());

    if (auto* found = lastWithIdentifier (own, identifier))
        return found;

    return lastWithIdentifier (subItems, identifier);
}

headless::Item* TouchBarDelegate::lastWithIdentifier (const juce::Array<headless::Item*>& candidates,
                                                      const juce::String& identifier)
{
    // Runs backwards so that the later of two equal identifiers wins: for "a", "b", "a" a search
    // for "a" returns index 2.
    for (int i = candidates.size(); --i >= 0;)
        if (candidates[i]->identifier == identifier)
            return candidates[i];

    return nullptr;
}

} // namespace maquillage
