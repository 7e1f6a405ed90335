#pragma once

#include "midi/MidiBufferPin.h"
#include "mididevices/MidiOutputSender.h"

#include "control/ControlAddress.h"
#include "mapping/circuit/Chip.h"
#include "mapping/circuit/LogicPin.h"
#include "mapping/circuit/StringPin.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <set>

namespace control
{
class ControlCenter;
} // namespace control

namespace midi
{

/** The chip of a controller mapping that sends its feedback to the controller: each buffer of
    "midiBuffer" goes to the output that "midiOutput" names while "enablingPin" is on: a MIDI output device,
    a virtual output of the program ("VST MIDI"), or the tablet link for "KEZ". While bound to a device it
    posts the state of the refresh addresses to the control centre every 5000 ms (the first 1000 ms after
    binding), marked as a refresh, so that the feedback is sent again.

    Threads: buffers arrive on the thread that flushes the buffer pin (the message thread, or the state-out
    thread for an immediate batch); the binding changes on the thread that sets "midiOutput" or
    "enablingPin" (the message thread). The binding is swapped under a lock that every send takes; a device
    given up drains and closes after that lock is released. The refresh timer runs on the message thread. */
class MidiMessageInvoker : public mapping::Chip, public juce::Timer
{
public:
    /** The name that binds the tablet link. */
    static constexpr const char* tabletLinkName = "KEZ";

    /** The refresh timer's first and later periods. */
    static constexpr int firstRefreshMilliseconds = 1000;
    static constexpr int refreshMilliseconds = 5000;

    /** Where the tablet link's buffers go. */
    using TabletLinkSend = std::function<void (const juce::MidiBuffer&)>;

    /** Registers "midiBuffer", "midiOutput" and "enablingPin" ("off"); nothing bound. The refresh posts to
        the centre (the program's when null). Message thread. */
    explicit MidiMessageInvoker (control::ControlCenter* centre = nullptr);

    /** Stops the timer and closes a device as a rebinding does. Message thread. */
    ~MidiMessageInvoker() override;

    MidiBufferPin* getMidiBufferPin() const noexcept { return midiBuffer; }
    mapping::StringPin* getMidiOutputPin() const noexcept { return midiOutput; }
    mapping::LogicPin* getEnablingPin() const noexcept { return enablingPin; }

    /** A device output is open or a virtual output is bound (the tablet link does not count). Any thread. */
    bool hasOutput() const;

    /** Whether the tablet link is bound. Any thread. */
    bool isTabletLinkBound() const;

    /** Replaces the controls the timer refreshes, waiting for a refresh under way. Any thread. */
    void setRefreshAddresses (const std::set<control::ControlAddress>& addresses);

    /** Sends tablet link buffers elsewhere (tests); empty: the process's tablet link module. Message
        thread, before buffers arrive. */
    void setTabletLinkSend (TabletLinkSend send) { tabletLinkSend = std::move (send); }

    void process (mapping::ChipPin* pin) override;

    /** Posts the refresh states and restarts the timer with 5000 ms. Message thread. */
    void timerCallback() override;

private:
    MidiBufferPin* const midiBuffer;
    mapping::StringPin* const midiOutput;
    mapping::LogicPin* const enablingPin;
    control::ControlCenter* const centre;

    mutable juce::CriticalSection bindingLock;
    std::unique_ptr<MidiOutputSender> output;
    juce::String virtualName;
    bool isKez = false;

    juce::CriticalSection refreshLock;
    std::set<control::ControlAddress> refreshAddresses;
    TabletLinkSend tabletLinkSend;

    void rebindOutput();
    void send (const juce::MidiBuffer& buffer);
    static void release (std::unique_ptr<MidiOutputSender> old);

    JUCE_LEAK_DETECTOR (MidiMessageInvoker)
};

} // namespace midi
