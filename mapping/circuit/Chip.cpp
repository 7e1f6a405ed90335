/*
 * Pins are registered in one table per direction, which owns them and answers lookups by name or
 * pin, while a single counter numbers both directions from 1.
 */
#include "mapping/circuit/Chip.h"

namespace mapping
{

Chip::PinTable::~PinTable()
{
    release();
}

void Chip::PinTable::add (int32_t index, const juce::String& name, ChipPin* pin)
{
    pins.emplace_back (pin);
    pinSet.insert (pin);
    pinsByIndex[index] = pin;
    indexOfPin[pin] = index;
    pinsByName[name] = pin;
    nameOfPin[pin] = name;
}

ChipPin* Chip::PinTable::find (const juce::String& name) const
{
    if (name.isEmpty())
        return nullptr;

    const auto found = pinsByName.find (name);
    return found != pinsByName.end() ? found->second : nullptr;
}

int32_t Chip::PinTable::indexOf (const ChipPin* pin) const
{
    const auto found = indexOfPin.find (const_cast<ChipPin*> (pin));
    // 0 is free to mean "not found" because the chip's numbering starts at 1.
    return found != indexOfPin.end() ? found->second : 0;
}

void Chip::PinTable::release()
{
    // The lookups hold raw pointers, so they are emptied before the pins they point to are
    // released.
    nameOfPin.clear();
    pinsByName.clear();
    indexOfPin.clear();
    pinsByIndex.clear();
    pinSet.clear();

    // Popping from the front fixes the order of release, which clear() would not promise.
    while (!pins.empty())
        pins.pop_front();
}

Chip::~Chip()
{
    outputs.release();
    inputs.release();
}

int32_t Chip::getPinIndex (const ChipPin* pin) const
{
    if (const auto index = inputs.indexOf (pin); index != 0)
        return index;
    return outputs.indexOf (pin);
}

void Chip::addInputPin (const juce::String& name, ChipPin* pin, const juce::String& defaultText)
{
    inputs.add (++pinCounter, name, pin);

    // A null pin is a fault of the chip's constructor: it keeps its index and name and nothing else.
    jassert (pin != nullptr);
    if (pin == nullptr)
        return;

    pin->markAsInput();
    // A disabled pin returns from traverse at once, so the default cannot reach process while the
    // subclass is still being constructed.
    pin->setEnabled (false);
    pin->setValueText (defaultText, true);
    pin->setEnabled (true);
}

void Chip::addOutputPin (const juce::String& name, ChipPin* pin)
{
    outputs.add (++pinCounter, name, pin);

    jassert (pin != nullptr);
    if (pin != nullptr)
        pin->markAsOutput();
}

} // namespace mapping
