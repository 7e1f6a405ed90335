#pragma once

#include "foundation/lube/ComponentSlot.h"

namespace lube
{

/** The slot of that name among the root's children, then inside its child boxes in child order; null
    when none. Message thread only. */
ComponentSlot* findSlot (juce::Component& root, const juce::String& name);

/** The slot of that name among the box's direct children, or null. Message thread only. */
ComponentSlot* findDirectSlot (juce::Component& box, const juce::String& name);

/** Puts the component (now owned by the slot) into the named slot, deleting the slot's old content;
    deletes the component and answers false when no slot has that name. Message thread only. */
bool fillSlot (juce::Component& root, juce::Component* component, const juce::String& name);

/** Puts the component into the slot, deleting the old content. Message thread only. */
void setSlotContent (ComponentSlot& slot, juce::Component* component);

/** The named slot's content, or null. Message thread only. */
juce::Component* getSlotContent (juce::Component& root, const juce::String& name);

/** The slot's content, or null. Message thread only. */
juce::Component* getContent (ComponentSlot& slot);

/** Takes the named slot's content out (the caller owns it), or null. Message thread only. */
juce::Component* takeSlotContent (juce::Component& root, const juce::String& name);

/** Takes the slot's content out (the caller owns it), or null. Message thread only. */
juce::Component* takeContent (ComponentSlot& slot);

/** Exchanges two slots' contents; a content whose new slot is missing is deleted. Message thread only. */
void swapSlotContents (juce::Component& root, const juce::String& first, const juce::String& second);

/** The slot names under the root, nested boxes followed. Message thread only. */
juce::StringArray getSlotNames (juce::Component& root);

} // namespace lube
