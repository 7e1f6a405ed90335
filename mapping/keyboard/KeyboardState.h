#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace control
{

/** The live state of the computer keyboard as the key listener pool and the event sources read it: by
    default the toolkit's, replaceable so that tests can hold keys without a keyboard. Message thread. */
struct KeyboardState
{
    /** Whether the key of the code is down now. */
    using KeyDown = bool (*) (int keyCode);

    /** The raw flags of the keyboard modifier keys held now. */
    using ModifiersNow = int (*)();

    /** Replaces the two readings; null restores the toolkit's. Message thread, before keys arrive. */
    static void replace (KeyDown keyDown, ModifiersNow modifiersNow) noexcept;

    /** Whether the key of the code is down. Message thread. */
    static bool isKeyDown (int keyCode);

    /** Whether the combination is held: its key is down and the modifier keys held now are its own. Message
        thread. */
    static bool isHeld (const juce::KeyPress& combination);
};

} // namespace control
