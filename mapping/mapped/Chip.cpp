/*
 * Copying or cloning a chip shares the inner chip, while the copy's own reference base is freshly
 * constructed, not copied.
 */
#include "mapping/mapped/Chip.h"

namespace mapped
{

Chip::Chip (mapping::Chip* innerChip) : chip (innerChip) {}

Chip::Chip (const Chip& other) : core::RefCounted(), core::Clonable<Chip>(), chip (other.chip) {}

Chip::~Chip() = default;

const juce::String& Chip::className() const
{
    static const juce::String text ("Unregistered Class");
    return text;
}

Chip* Chip::clone() const
{
    return new Chip (*this);
}

} // namespace mapped
