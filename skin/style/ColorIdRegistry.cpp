#include "skin/style/ColorIdRegistry.h"

namespace maquillage
{

SingletonSlot<ColorIdRegistry>& ColorIdRegistry::slot()
{
    static SingletonSlot<ColorIdRegistry> theSlot;
    return theSlot;
}

ColorIdRegistry& ColorIdRegistry::getInstance()
{
    return *slot().getOrMake ([] { return new ColorIdRegistry(); });
}

void ColorIdRegistry::add (const juce::String& name, int colourId)
{
    ids.set (name.hashCode(), colourId);
}

void ColorIdRegistry::addAll (const juce::HashMap<int, int>& entries)
{
    for (juce::HashMap<int, int>::Iterator i (entries); i.next();)
        ids.set (i.getKey(), i.getValue());
}

} // namespace maquillage
