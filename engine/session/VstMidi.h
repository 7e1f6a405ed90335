#pragma once

#include "foundation/core/Ref.h"
#include "midi/io/MidiIn.h"
#include "midi/io/VirtualMidiOut.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <mutex>

namespace torvane_engine
{

/** The plug-in's MIDI port "VST MIDI" between the host and the program: the host's MIDI of each block
    enters the program through the input of that name, as if a device had sent it, and the program's
    feedback sent to the output of that name leaves with the next block, at sample 0. */
class VstMidi : public midi::VirtualMidiOut
{
public:
    /** The port's name, as input and as output. */
    static constexpr const char* kName = "VST MIDI";

    /** Joins the program's virtual MIDI outputs, with both buffers reserved. Main thread. */
    VstMidi();

    /** Leaves the virtual outputs and releases the input. Main thread. */
    ~VstMidi();

    /** "VST MIDI". Any thread. */
    juce::String getName() const override { return kName; }

    /** Queues every message of buffer for the host, in order. Any thread. */
    void send (const juce::MidiBuffer& buffer) override;

    /** Queues one message for the host at sample 0. Any thread. */
    void sendMessage (const juce::MidiMessage& message);

    /** Finds the program's input "VST MIDI" and marks it open without a device; without one the host's
        MIDI is dropped. Main thread, during the controller set-up, before audio runs. */
    void open();

    /** The input the host's MIDI goes to, or null. Any thread. */
    midi::MidiIn* getInput() const noexcept { return input.get(); }

    /** Hands the host's events of the block to the input, then replaces them with everything sent since
        the previous block. Audio thread: never waits (while a sender is queueing, what was sent leaves
        with the next block) and allocates nothing once the buffers have grown to their use. */
    void processBlockMidi (juce::MidiBuffer& buffer);

private:
    friend struct VstMidiSenders; // tests hold the senders' side
    static constexpr int kReservedBytes = 8192;

    core::Ref<midi::MidiIn> input;
    std::mutex outputLock;
    juce::MidiBuffer buffers[2];
    juce::MidiBuffer* pending = &buffers[0];
    juce::MidiBuffer* spare = &buffers[1];

    JUCE_DECLARE_NON_COPYABLE (VstMidi)
};

} // namespace torvane_engine
