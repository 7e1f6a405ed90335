/*
 * Picks messages from a stored series, sends them to the output pin and keeps loops stepping.
 * play, the timer and the blink clock all lead to playAt, which sends under the lock and then asks
 * stepAfterSending how to go on. That method handles the timer itself but returns a change of
 * blink clock as a ClockChange, which the caller applies once the lock is free. Map and filling
 * map split the series in two halves of h events: event k shows step k, event h + k shows the same
 * step unset.
 */
#include "midi/MidiSequence.h"

#include "foundation/vice/FastBlinker.h"
#include "foundation/vice/SlowBlinker.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace midi
{

namespace
{
    std::atomic<int32_t> sequenceCounter{0};

    // The order is shared with the options array in writeXml and the flags array in readXml, so
    // all three must change together.
    constexpr const char* optionNames[] = {"loop", "map", "fillingMap", "simpleMap"};
} // namespace

MidiSequence::MidiSequence (MidiBufferPin* outputPin) : key (++sequenceCounter), output (outputPin) {}

MidiSequence::MidiSequence (const MidiSequence& other)
    : BlinkingElement(), Timer(), Event (other), key (other.key), output (other.output)
{
    const juce::ScopedLock held (other.lock);
    entries = other.entries;
    loop = other.loop;
    position = other.position;
    blinking = other.blinking;
    map = other.map;
    fillingMap = other.fillingMap;
    simpleMap = other.simpleMap;
    selectedPosition = other.selectedPosition;
    valueFollowed = other.valueFollowed;
    percentModulus = other.percentModulus;
}

MidiSequence::~MidiSequence()
{
    stopBlinking();
    stopTimer();
}

void MidiSequence::addEvent (const MidiEvent& event, int duration)
{
    const juce::ScopedLock held (lock);
    const bool anyMap = map || fillingMap || simpleMap;
    // An unsuitable event is dropped without a sign to the caller: a loop refuses duration 0, a
    // plain series or a map refuses 500. The options must therefore be set before the events are
    // added.
    if ((loop && duration == 0) || (!loop && duration != 0) || (duration != 0 && anyMap))
        return;

    entries.push_back ({event, duration});
    valueFollowed = anyMap || valueFollowed || event.isAnyValue();
}

void MidiSequence::clear()
{
    const juce::ScopedLock held (lock);
    entries.clear();
}

int MidiSequence::getNumEvents() const
{
    const juce::ScopedLock held (lock);
    return static_cast<int> (entries.size());
}

int32_t MidiSequence::getPosition() const
{
    const juce::ScopedLock held (lock);
    return position;
}

int32_t MidiSequence::getSelectedPosition() const
{
    const juce::ScopedLock held (lock);
    return selectedPosition;
}

bool MidiSequence::isSingleEvent (const control::Event* event) const
{
    const juce::ScopedLock held (lock);
    return event != nullptr && entries.size() == 1 && entries.front().event.getKey() == event->getKey();
}

void MidiSequence::setValue (double x)
{
    const juce::ScopedLock held (lock);
    if (percentModulus > 0)
    {
        // With modulus 4, a value of 5 gives 0.25, and -1 gives -0.25, which the step below lifts
        // to 0.75.
        x = std::fmod (x, double (percentModulus)) / double (percentModulus);
        if (x < 0.0)
            x += 1.0;
    }

    const int n = static_cast<int> (entries.size());
    const int h = n / 2;
    // Exactly 0 selects no step. With 8 events h is 4, so 0.1 selects step 0, 0.5 step 1 and 1
    // step 3.
    if (map || fillingMap)
    {
        // Values above 1 (a Real value without modulus) and maps of fewer than two events stay on the map.
        selectedPosition = x == 0.0 ? -1
                                    : static_cast<int32_t> (std::clamp (std::floor (x * (h - 1)), -1.0,
                                                                        double (std::max (h - 1, -1))));
    }
    else if (simpleMap)
    {
        // With 4 events 0.5 selects step 2, while 1 gives 4, one past the end, which playAt lowers
        // to 3.
        selectedPosition = static_cast<int32_t> (std::clamp (std::floor (x * n), -1.0, double (n)));
    }
    else
    {
        for (auto& entry : entries)
            if (entry.event.isAnyValue())
            {
                const double scale = entry.event.getMessage().isPitchWheel() ? 16383.0 : 127.0;
                // The fraction is cut, not rounded: 0.5 becomes 63, or 8191 for a pitch wheel. The
                // clamp keeps the cast to 16 bits in range.
                const double scaled = std::clamp (std::trunc (x * scale), 0.0, 65535.0);
                entry.event.setValue (static_cast<uint16_t> (scaled));
            }
    }
}

void MidiSequence::play (bool immediate)
{
    ClockChange change;
    {
        const juce::ScopedLock held (lock);
        change = playAt (map || fillingMap || simpleMap ? selectedPosition : 0, immediate);
    }
    // Done without the lock: a clock holds its own lock while it calls blink, which takes this
    // one, so joining or leaving under this lock could deadlock.
    applyClockChange (change);
}

// The caller holds the lock and has checked the index. The flag goes up before the message is
// added and stays up until playAt lowers it, so the mark belongs on the last message of a series.
void MidiSequence::send (int index, bool mark)
{
    if (output == nullptr)
        return;
    if (mark)
        output->immediateFlush = true;
    output->addMessage (entries[static_cast<size_t> (index)].event.getMessage());
}

MidiSequence::ClockChange MidiSequence::playAt (int i, bool immediate)
{
    const int n = static_cast<int> (entries.size());
    const int h = n / 2;

    if (simpleMap)
    {
        i = std::min (i, n - 1);
    }
    else if (map || fillingMap)
    {
        i = std::clamp (i, -1, h - 1);
    }
    else
    {
        // Here -1 stands for the current position, as step passes it; for the maps it means that
        // no step is set.
        if (i == -1)
            i = position;
        if (i >= n || i < 0)
            return ClockChange::none;
    }

    // The loop branch below sends without a mark, so this is what flushes a loop of a single step
    // at once.
    if (immediate && n == 1 && output != nullptr)
        output->immediateFlush = true;

    if (fillingMap)
    {
        // With 6 events and i = 1, this sends events 0 and 1, then 5, the unset form of step 2.
        // With i = -1 it sends 3, 4 and 5.
        for (int k = 0; k <= i; ++k)
            send (k, immediate && k == h - 1);
        for (int k = i + 1; k < h; ++k)
            send (h + k, immediate && k == h - 1);
    }
    else if (map)
    {
        if (i >= 0)
            send (i, false);
        // Unsets every other step: with 6 events and i = 1, events 3 and 5 follow event 1. When i
        // is the last step, the last message sent is that of k = h - 2, so the mark moves there.
        if (n >= 2)
            for (int k = 0; k < h; ++k)
                if (k != i)
                    send (h + k, immediate && (k == h - 1 || (i == h - 1 && k == h - 2)));
    }
    else if (simpleMap)
    {
        if (i >= 0)
            send (i, immediate);
    }
    else if (loop)
    {
        send (i, false);
    }
    else
    {
        send (i, immediate && n - 1 == i);
        for (int k = 1; k < n; ++k)
            send (k, immediate && k == n - 1);
    }

    // Left up, the flag would outlast this call and apply to messages added to the pin later.
    if (output != nullptr)
        output->immediateFlush = false;

    return stepAfterSending (i);
}

MidiSequence::ClockChange MidiSequence::stepAfterSending (int i)
{
    const int n = static_cast<int> (entries.size());
    const int duration = i >= 0 && i < n ? entries[static_cast<size_t> (i)].duration : 0;

    if (duration < 1)
    {
        stopTimer();
        blinking = false;
        return ClockChange::leave;
    }

    // The clocks' periods, without creating a clock that no step joins.
    const auto* slow = vice::SlowBlinker::getInstanceWithoutCreating();
    const auto* fast = vice::FastBlinker::getInstanceWithoutCreating();
    const int slowPeriod = slow != nullptr ? slow->getPeriod() : vice::SlowBlinker::periodMilliseconds;
    const int fastPeriod = fast != nullptr ? fast->getPeriod() : vice::FastBlinker::periodMilliseconds;
    // A step exactly as long as a clock's period is left to that clock instead of the timer, which
    // keeps it in phase with the clock.
    if (duration == slowPeriod || duration == fastPeriod)
    {
        // The flag records that a join was already asked for, so further steps do not add the
        // sequence again.
        const bool wasBlinking = std::exchange (blinking, true);
        if (wasBlinking)
            return ClockChange::none;
        return duration == slowPeriod ? ClockChange::joinSlow : ClockChange::joinFast;
    }

    // A timer that still runs, as when play is called in mid-loop, keeps its period and its
    // pending step.
    if (!isTimerRunning())
    {
        startTimer (duration);
        return ClockChange::none;
    }
    return ClockChange::leave;
}

void MidiSequence::applyClockChange (ClockChange change)
{
    switch (change)
    {
    case ClockChange::leave:
        stopBlinking();
        break;
    case ClockChange::joinSlow:
        if (auto* clock = vice::SlowBlinker::getInstance())
            clock->addElement (this);
        break;
    case ClockChange::joinFast:
        if (auto* clock = vice::FastBlinker::getInstance())
            clock->addElement (this);
        break;
    case ClockChange::none:
        break;
    }
}

// The caller holds the lock and must pass the result to applyClockChange after releasing it.
MidiSequence::ClockChange MidiSequence::stopLocked()
{
    position = 0;
    blinking = false;
    stopTimer();
    return ClockChange::leave;
}

void MidiSequence::stop()
{
    ClockChange change;
    {
        const juce::ScopedLock held (lock);
        change = stopLocked();
    }
    applyClockChange (change);
}

void MidiSequence::blink (bool on)
{
    step (true, on);
}

void MidiSequence::stepNow()
{
    step (false, false);
}

void MidiSequence::step (bool fromClock, bool on)
{
    ClockChange change;
    {
        const juce::ScopedLock held (lock);
        const int n = static_cast<int> (entries.size());
        if (n == 0)
        {
            // A loop emptied while it steps stops.
            change = stopLocked();
        }
        else
        {
            // Under a clock, a two-step sequence shows the clock's phase: step 0 on, step 1 off.
            if (fromClock && n == 2)
                position = position + position % 2 + (on ? 0 : 1);
            else
                ++position;
            // For two steps under a clock, position 1 has become 2 (on) or 3 (off), which wrap to
            // 0 and 1; position 0 gives 0 or 1 directly.
            if (loop)
                position %= n;
            // Stopping the timer makes stepAfterSending start it again with the new step's own
            // duration; a running one would keep the old period.
            if (!fromClock)
                stopTimer();
            change = playAt (-1, false);
        }
    }
    applyClockChange (change);
}

juce::String MidiSequence::getShortDescription (bool localised) const
{
    const juce::ScopedLock held (lock);
    juce::String text;
    for (const auto& entry : entries)
        text << entry.event.getShortDescription (localised) << "-";
    return text;
}

juce::String MidiSequence::getDescription (bool localised) const
{
    return getShortDescription (localised);
}

std::unique_ptr<juce::XmlElement> MidiSequence::createXml() const
{
    auto element = std::make_unique<juce::XmlElement> ("MidiSequence");
    writeXml (element.get());
    return element;
}

juce::XmlElement* MidiSequence::writeXml (juce::XmlElement* element) const
{
    const juce::ScopedLock held (lock);
    const bool options[] = {loop, map, fillingMap, simpleMap};
    if (loop || map || fillingMap || simpleMap)
    {
        // Written before the events because readXml checks each event against the options read so
        // far.
        auto* optionsElement = element->createNewChildElement ("midi");
        for (size_t o = 0; o < 4; ++o)
            if (options[o])
                optionsElement->setAttribute (optionNames[o], 1);
    }

    for (const auto& entry : entries)
    {
        auto child = entry.event.createXml();
        if (entry.duration > 0)
            child->setAttribute ("duration", entry.duration);
        element->addChildElement (child.release());
    }
    return element;
}

bool MidiSequence::readXml (const juce::XmlElement* element)
{
    clear();
    if (element == nullptr)
        return false;

    for (const auto* child : element->getChildWithTagNameIterator ("midi"))
    {
        bool* const flags[] = {&loop, &map, &fillingMap, &simpleMap};
        bool option = false;
        // A child with an option attribute is an options element, not an event. Only its first
        // option in table order is read; a true value clears the other three, a false one leaves
        // them alone.
        for (size_t o = 0; o < 4 && !option; ++o)
            if (child->hasAttribute (optionNames[o]))
            {
                option = true;
                const juce::ScopedLock held (lock);
                *flags[o] = child->getBoolAttribute (optionNames[o]);
                if (*flags[o])
                    for (size_t other = 0; other < 4; ++other)
                        if (other != o)
                            *flags[other] = false;
            }
        if (option)
            continue;

        MidiEvent event (juce::MidiMessage (0, 0, 0.0), MidiEvent::Plain);
        if (!event.loadXml (child))
            return false;
        // An event whose duration does not suit the options is dropped here, and the read can
        // still succeed.
        addEvent (event, child->getIntAttribute ("duration", 0));
    }

    const juce::ScopedLock held (lock);
    // Both kinds pair each step with an event in the second half, so an odd count cannot be split.
    return !((map || fillingMap) && entries.size() % 2 != 0);
}

} // namespace midi
