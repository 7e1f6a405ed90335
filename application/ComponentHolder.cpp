/*
 * Shows one component at a time, stretched over the holder's bounds, and keeps replaced ones that
 * it owns until it is destroyed itself.
 */
#include "application/ComponentHolder.h"

namespace torvane_program
{

ComponentHolder::ComponentHolder()
{
    setName ("ComponentHolder");
}

ComponentHolder::~ComponentHolder()
{
    setContent (nullptr, false);

    for (auto& former : formerContents)
        former.reset();
}

void ComponentHolder::setContent (juce::Component* newContent, bool owned)
{
    if (newContent != nullptr && newContent == content.getComponent())
    {
        ownsContent = owned;
        return;
    }

    if (auto* old = content.getComponent())
    {
        removeChildComponent (old);

        // Replaced content is parked, not deleted, so a swap made from one of its own callbacks
        // does not destroy it there.
        if (ownsContent)
            formerContents.emplace_back (old);
    }

    content = newContent;
    ownsContent = owned && newContent != nullptr;

    if (newContent == nullptr)
        return;

    addAndMakeVisible (newContent);
    resized();
}

void ComponentHolder::resized()
{
    if (auto* shown = content.getComponent())
        shown->setBounds (getLocalBounds());
}

} // namespace torvane_program
