#include "skin/style/ColorIdRegistry.h"

#include <algorithm>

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

void ColorIdRegistry::deleteInstance()
{
    auto& theSlot = slot();
    const juce::ScopedLock sl (theSlot.getLock());
    delete theSlot.release();
}

std::vector<std::pair<int, int>> ColorIdRegistry::getEntries() const
{
    std::vector<std::pair<int, int>> entries;
    for (juce::HashMap<int, int>::Iterator i (ids); i.next();)
        entries.emplace_back (i.getKey(), i.getValue());
    std::sort (entries.begin(), entries.end());
    return entries;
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
