#pragma once

#include "mapping/circuit/ControlEventPin.h"

#include "control/KeyboardEvent.h"

namespace control
{

/** A pin that carries one key combination; empty at first. Threads as for mapping::ChipPin. */
class KeyboardEventPin : public ControlEventPin
{
public:
    /** An empty pin of the chip. Building thread. */
    explicit KeyboardEventPin (mapping::Chip* ownerChip) : ControlEventPin (ownerChip) {}

    /** Only to another keyboard event pin. */
    bool canConnect (const mapping::ChipPin* target) const override;

    /** Copies a keyboard event pin's combination and traverses; false for any other pin. */
    bool receive (const mapping::ChipPin* source) override;

    /** Stores the combination the text describes (even one without key), traverses when asked; true when
        it has a key. */
    bool setValueText (const juce::String& text, bool propagate) override;

    /** The combination's text; always true. */
    bool getValueText (juce::String& text) const override;

    /** The empty text, the description of the empty combination. */
    juce::String getDefaultValueText() const override { return {}; }

    /** Copies the event's combination and traverses. The propagating thread. */
    void setEvent (const KeyboardEvent& newEvent);

    /** Copies the event's combination without traversing. The propagating thread. */
    void storeEvent (const KeyboardEvent& newEvent) { event = newEvent; }

    /** The held event. */
    const KeyboardEvent& getEvent() const noexcept { return event; }

private:
    KeyboardEvent event;

    JUCE_LEAK_DETECTOR (KeyboardEventPin)
};

} // namespace control
