#pragma once

#include "mididevices/MidiEvent.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace midi
{

/** A list of copies of events, each operation under the list's own lock. Any thread. */
class MidiEventList
{
public:
    /** The number of stored events. Any thread. */
    int getNumEvents() const;

    /** A copy of the stored event at index, taken under the lock; none past either end. The copy is the
        caller's own, so another thread may change the list while it is read. Any thread. */
    std::optional<MidiEvent> getEvent (int index) const;

    /** Appends a copy of the event. Any thread. */
    void addEvent (const MidiEvent& event);

    /** Appends a copy of the event unless one with the same key is stored. Any thread. */
    void addEventIfNew (const MidiEvent& event);

    /** Destroys every event. Any thread. */
    void clear();

private:
    std::vector<MidiEvent> events;
    juce::CriticalSection lock;
};

} // namespace midi
