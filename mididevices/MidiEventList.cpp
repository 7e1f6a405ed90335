/*
 * Guards one vector of events with a lock that each method holds for its whole run, so a single
 * call is atomic, but an index may be out of date by the next call.
 */
#include "mididevices/MidiEventList.h"

#include <algorithm>

namespace midi
{

int MidiEventList::getNumEvents() const
{
    const juce::ScopedLock held (lock);
    return int (events.size());
}

std::optional<MidiEvent> MidiEventList::getEvent (int index) const
{
    const juce::ScopedLock held (lock);
    if (index < 0 || size_t (index) >= events.size())
        return std::nullopt;
    return events[size_t (index)];
}

void MidiEventList::addEvent (const MidiEvent& event)
{
    const juce::ScopedLock held (lock);
    events.push_back (event);
}

void MidiEventList::addEventIfNew (const MidiEvent& event)
{
    const juce::ScopedLock held (lock);
    // The lock spans both search and append, so two threads cannot both store the same key.
    const auto key = event.getKey();

    if (std::none_of (events.begin(), events.end(), [key] (const MidiEvent& e) { return e.getKey() == key; }))
        events.push_back (event);
}

void MidiEventList::clear()
{
    const juce::ScopedLock held (lock);
    events.clear();
}

} // namespace midi
