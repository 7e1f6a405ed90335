#pragma once

#include "midi/MidiBufferPin.h"
#include "mididevices/MidiEvent.h"

#include "control/Event.h"
#include "foundation/vice/BlinkingElement.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <vector>

namespace midi
{

/** A stored series of MIDI messages sent to a controller's output pin: plain (all at once), a loop of timed
    steps (on its own timer, or in phase with a blink clock when a step lasts as long as one), or a value
    map (map, filling map, simple map) that shows a value by the messages it chooses. Its XML form is a list
    of "midi" children: an optional options element, then the events with their "duration".

    Threads: played, stopped and set from the state-out thread or the message thread, stepped by its timer
    and the blink clocks on the message thread. A lock of its own covers each step and its sends; it is
    never held while the sequence joins or leaves a blink clock (whose lock is held around blink). */
class MidiSequence : public vice::BlinkingElement, private juce::Timer, public control::Event
{
public:
    /** No events, every option off, the next key of the process. Any thread. */
    explicit MidiSequence (MidiBufferPin* output);

    /** A copy of every member, the key included, with its own events; not stepping, attached to no clock.
        Any thread. */
    MidiSequence (const MidiSequence& other);

    MidiSequence& operator= (const MidiSequence&) = delete;

    /** Stops stepping and leaves its clock. Any thread but the one stepping it. */
    ~MidiSequence() override;

    /** Appends a copy of the event unless the duration does not suit the options: a loop takes only
        durations other than 0, every other kind only 0. Any thread. */
    void addEvent (const MidiEvent& event, int durationMilliseconds);

    /** Deletes the events; options, position and the rest stay. Any thread. */
    void clear();

    int getNumEvents() const;

    /** The event at the index, which must be below getNumEvents. */
    const MidiEvent& getEvent (int index) const { return entries[static_cast<size_t> (index)].event; }

    /** Whether the sequence holds exactly one event, of the given event's key. */
    bool isSingleEvent (const control::Event* event) const;

    /** Whether the sequence shows a value: a map, or an event that matches any value. */
    bool followsValue() const noexcept { return valueFollowed; }

    /** The N of a "%N" output mapping, 0 for none. */
    int32_t getPercentModulus() const noexcept { return percentModulus; }
    void setPercentModulus (int32_t modulus) noexcept { percentModulus = modulus; }

    /** Chooses what the next play shows (maps: the step; plain and loop: the value of the any-value
        events). Sends nothing. Any thread. */
    void setValue (double value);

    /** Sends the sequence: a map from its selected step, the others from the first event; with immediate
        the output delivers it synchronously on this thread. A loop then keeps stepping. Any thread. */
    void play (bool immediate);

    /** Back to the first step; stops the timer and leaves the blink clock. Sends nothing. Any thread. */
    void stop();

    bool isLoop() const noexcept { return loop; }
    bool isMap() const noexcept { return map; }
    bool isFillingMap() const noexcept { return fillingMap; }
    bool isSimpleMap() const noexcept { return simpleMap; }

    /** The current step of a stepping sequence. */
    int32_t getPosition() const;

    /** The step chosen by setValue for the map kinds, -1 for none. */
    int32_t getSelectedPosition() const;

    /** Whether the sequence steps on its own timer. */
    bool isStepping() const { return isTimerRunning(); }

    /** The timer's period, 0 when it does not run. */
    int getStepPeriod() const { return getTimerInterval(); }

    /** One timed step, as the sequence's timer makes it. Message thread. */
    void stepNow();

    /** One step in phase with the blink clock. Message thread, under the clock's lock. */
    void blink (bool on) override;

    int getKey() const override { return key; }

    /** Each event's short text followed by "-". */
    juce::String getShortDescription (bool localised) const override;
    juce::String getDescription (bool localised) const override;

    /** A new element "MidiSequence" holding the sequence's children. */
    std::unique_ptr<juce::XmlElement> createXml() const override;

    /** readXml of the element. */
    bool loadXml (const juce::XmlElement* element) override { return readXml (element); }

    [[nodiscard]] MidiSequence* clone() const override { return new MidiSequence (*this); }

    /** Appends the options element (when an option is set) and the events to the element; returns it. */
    juce::XmlElement* writeXml (juce::XmlElement* element) const;

    /** Deletes the events, then reads the "midi" children: options set the kind, events are added against
        the options read so far. False when an event does not read (the events before it stay), and for a
        map or filling map with an odd number of events. Any thread. */
    bool readXml (const juce::XmlElement* element);

private:
    struct Entry
    {
        MidiEvent event;
        int duration;
    };

    // What a step asks of the blink clocks, done once the sequence's lock is released.
    enum class ClockChange
    {
        none,
        leave,
        joinSlow,
        joinFast
    };

    std::vector<Entry> entries;
    bool loop = false;
    int32_t position = 0;
    bool blinking = false;
    bool map = false;
    bool fillingMap = false;
    bool simpleMap = false;
    int32_t selectedPosition = 0;
    int32_t key;
    MidiBufferPin* output;
    bool valueFollowed = false;
    int32_t percentModulus = 0;
    juce::CriticalSection lock;

    void timerCallback() override { stepNow(); }
    ClockChange playAt (int index, bool immediate);
    ClockChange stepAfterSending (int index);
    ClockChange stopLocked();
    void step (bool fromClock, bool on);
    void send (int index, bool mark);
    void applyClockChange (ClockChange change);

    JUCE_LEAK_DETECTOR (MidiSequence)
};

} // namespace midi
