#include "foundation/lube/SlotFunctions.h"

#include <memory>

namespace lube
{

ComponentSlot* findDirectSlot (juce::Component& box, const juce::String& name)
{
    for (auto* child : box.getChildren())
        if (auto* slot = dynamic_cast<ComponentSlot*> (child); slot != nullptr && slot->getName() == name)
            return slot;
    return nullptr;
}

ComponentSlot* findSlot (juce::Component& root, const juce::String& name)
{
    if (auto* slot = findDirectSlot (root, name))
        return slot;
    for (auto* child : root.getChildren())
        if (dynamic_cast<ComponentBox*> (child) != nullptr)
            if (auto* slot = findSlot (*child, name))
                return slot;
    return nullptr;
}

bool fillSlot (juce::Component& root, juce::Component* component, const juce::String& name)
{
    auto* slot = findSlot (root, name);
    if (slot == nullptr)
    {
        delete component;
        return false;
    }
    setSlotContent (*slot, component);
    return true;
}

void setSlotContent (ComponentSlot& slot, juce::Component* component)
{
    if (getContent (slot) == component)
        return;
    std::unique_ptr<juce::Component> old (takeContent (slot));
    if (component != nullptr)
        slot.addAndMakeVisible (component);
}

juce::Component* getContent (ComponentSlot& slot)
{
    return slot.getChildComponent (0);
}

juce::Component* getSlotContent (juce::Component& root, const juce::String& name)
{
    auto* slot = findSlot (root, name);
    return slot != nullptr ? getContent (*slot) : nullptr;
}

juce::Component* takeContent (ComponentSlot& slot)
{
    auto* content = getContent (slot);
    if (content != nullptr)
        slot.removeChildComponent (content);
    return content;
}

juce::Component* takeSlotContent (juce::Component& root, const juce::String& name)
{
    auto* slot = findSlot (root, name);
    return slot != nullptr ? takeContent (*slot) : nullptr;
}

void swapSlotContents (juce::Component& root, const juce::String& first, const juce::String& second)
{
    std::unique_ptr<juce::Component> firstContent (takeSlotContent (root, first));
    std::unique_ptr<juce::Component> secondContent (takeSlotContent (root, second));
    if (auto* slot = findSlot (root, first))
        setSlotContent (*slot, secondContent.release());
    if (auto* slot = findSlot (root, second))
        setSlotContent (*slot, firstContent.release());
}

juce::StringArray getSlotNames (juce::Component& root)
{
    juce::StringArray names;
    for (auto* child : root.getChildren())
    {
        if (dynamic_cast<ComponentBox*> (child) == nullptr)
            continue;
        if (dynamic_cast<ComponentBox*> (child->getChildComponent (0)) != nullptr)
            names.addArray (getSlotNames (*child));
        else if (child->getName().isNotEmpty())
            names.add (child->getName());
    }
    return names;
}

} // namespace lube
