#pragma once

#include "mapping/circuit/Chip.h"

#include "foundation/core/Clonable.h"
#include "foundation/core/Ref.h"
#include "foundation/core/RefCounted.h"

#include <juce_core/juce_core.h>

namespace mapped
{

/** A live chip of a circuit as the registry knows it: it holds the inner mapping::Chip that does the work
    and makes more chips of its kind by cloning. The thread that builds circuits. */
class Chip : public core::RefCounted, public core::Clonable<Chip>
{
public:
    /** Holds the newly made inner chip (which may be of a class whose mapping::Chip part is not its first
        base: it is deleted whole through that part). */
    explicit Chip (mapping::Chip* innerChip);

    /** A chip sharing the other's inner chip. */
    Chip (const Chip& other);

    Chip& operator= (const Chip&) = delete;

    /** Releases the inner chip, which goes with its last reference. */
    ~Chip() override;

    /** The name of the chip's class: "Unregistered Class" here. The text lives as long as the program. */
    virtual const juce::String& className() const;

    /** Opens the chip's own window: nothing here. Message thread. */
    virtual void openPopup() {}

    /** A chip sharing this one's inner chip; a named chip answers a fresh default chip of its own class. */
    Chip* clone() const override;

    /** The inner chip. */
    mapping::Chip* getChip() const noexcept { return chip.get(); }

private:
    core::Ref<mapping::Chip> chip;

    JUCE_LEAK_DETECTOR (Chip)
};

/** The text of a class name, usable as a template argument. */
template <size_t size> struct ClassNameText
{
    constexpr ClassNameText (const char (&text)[size])
    {
        for (size_t i = 0; i < size; ++i)
            characters[i] = text[i];
    }

    char characters[size];
};

/** A named chip: a default inner chip of class Inner, a class name of its own, and clones that are fresh
    default chips, with none of the cloned chip's values. It adds nothing else. */
template <typename Inner, ClassNameText name> class NamedChip : public Chip
{
public:
    NamedChip() : Chip (new Inner()) {}

    const juce::String& className() const override
    {
        static const juce::String text (name.characters);
        return text;
    }

    Chip* clone() const override { return new NamedChip(); }

private:
    NamedChip (const NamedChip&) = delete;
};

} // namespace mapped
