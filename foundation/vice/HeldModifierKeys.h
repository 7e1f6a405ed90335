#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vice
{

/** The keyboard modifier keys held now, for any thread. The toolkit keeps them in a plain value that only
    the message thread may read while its window events change it; a MIDI driver's thread, whose pad
    presses also follow a held modifier key, reads this copy instead. The message thread renews the copy
    whenever it reads the keys here and at every poll of the message-thread flags (every 10 ms while the
    program runs), so another thread sees a key at most a poll after the message thread saw it. */
class HeldModifierKeys
{
public:
    /** The toolkit's own keys on the message thread (the copy renewed with them); elsewhere the copy.
        Any thread; lock-free. */
    static juce::ModifierKeys now() noexcept;

    /** Takes the toolkit's keys into the copy. Message thread. */
    static void renew() noexcept;
};

} // namespace vice
