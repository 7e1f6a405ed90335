#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

/** Calls the visitor for every "param" child of the widget's element that has both a "name" and a "value",
    in document order, with the name and the child; other children are skipped. Message thread. */
template <typename Visitor> void forEachWidgetParameter (const juce::XmlElement* element, Visitor&& visit)
{
    if (element == nullptr)
        return;

    for (auto* child : element->getChildWithTagNameIterator ("param"))
        if (child->hasAttribute ("name") && child->hasAttribute ("value"))
            visit (child->getStringAttribute ("name"), *child);
}

/** Tells the listeners from the last to the first, stopping when the widget was deleted by one; a listener
    removed by an earlier call is skipped, one added meanwhile waits for the next walk. Message thread. */
template <typename ListenerType, typename Call>
void callWidgetListeners (juce::Component& widget, juce::Array<ListenerType*>& listeners, Call&& call)
{
    const juce::Component::SafePointer<juce::Component> alive (&widget);
    const auto walked = listeners;
    for (int i = walked.size(); --i >= 0;)
    {
        auto* listener = walked.getUnchecked (i);
        if (!listeners.contains (listener))
            continue;

        call (*listener);
        if (alive == nullptr)
            return;
    }
}

} // namespace maquillage
