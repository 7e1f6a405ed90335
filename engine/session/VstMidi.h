#pragma once

#include "foundation/core/Ref.h"
#include "mididevices/MidiIn.h"
#include "mididevices/VirtualMidiOut.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <mutex>

#include <semaphore.h>

namespace torvane_engine
{

/** The plug-in's MIDI port "VST MIDI" between the host and the program: the host's MIDI of each block
    enters the program through the input of that name, as if a device had sent it, on a thread of the
    same name, and the program's feedback sent to the output of that name leaves with the next block, at
    sample 0. */
class VstMidi : public midi::VirtualMidiOut, private juce::Thread
{
public:
    /** The port's name, as input and as output. */
    static constexpr const char* kName = "VST MIDI";

    /** Bytes of host MIDI the queue to the delivering thread holds (each message takes 8 more). */
    static constexpr int kQueueBytes = 1 << 16;

    /** Joins the program's virtual MIDI outputs, with both buffers reserved. Main thread. */
    VstMidi();

    /** Stops the delivering thread, leaves the virtual outputs and releases the input. Main thread. */
    ~VstMidi() override;

    /** "VST MIDI". Any thread. */
    juce::String getName() const override { return kName; }

    /** Queues every message of buffer for the host, in order. Any thread. */
    void send (const juce::MidiBuffer& buffer) override;

    /** Queues one message for the host at sample 0. Any thread. */
    void sendMessage (const juce::MidiMessage& message);

    /** Finds the program's input "VST MIDI", marks it open without a device and starts the thread that
        delivers the host's MIDI to it; without one the host's MIDI is dropped. Main thread, during the
        controller set-up, before audio runs. */
    void open();

    /** Stops the delivering thread after it has delivered what it was woken for; host MIDI queued later
        is dropped. Main thread. */
    void close();

    /** The input the host's MIDI goes to, or null. Any thread. */
    midi::MidiIn* getInput() const noexcept { return input.get(); }

    /** Host messages dropped because the queue to the delivering thread was full. Any thread. */
    int getDroppedHostMessages() const noexcept { return dropped.load (std::memory_order_relaxed); }

    /** Queues the host's events of the block, in order, for the delivering thread and wakes it, then
        replaces them with everything sent since the previous block. Audio thread: never waits or
        allocates (a full queue drops the events it cannot take; while a sender is queueing, what was
        sent leaves with the next block). */
    void processBlockMidi (juce::MidiBuffer& buffer) noexcept;

private:
    friend struct VstMidiSenders; // tests hold the senders' side

    // One queued host message: its header, then its bytes.
    struct QueuedHeader
    {
        juce::int32 size;
        juce::int32 samplePosition;
    };

    void run() override;
    void queueHostMessage (const juce::uint8* data, int size, int samplePosition) noexcept;
    void deliverQueued();

    static constexpr int kReservedBytes = 8192;

    core::Ref<midi::MidiIn> input;
    std::mutex outputLock;
    juce::MidiBuffer buffers[2];
    juce::MidiBuffer* pending = &buffers[0];
    juce::MidiBuffer* spare = &buffers[1];

    // Host MIDI, from the audio thread (the only writer) to the delivering thread (the only reader).
    juce::AbstractFifo queue{kQueueBytes};
    std::array<juce::uint8, kQueueBytes> queueBytes{};
    std::array<juce::uint8, kQueueBytes> deliveryBytes{};
    std::atomic<bool> delivering{false};
    std::atomic<int> dropped{0};
    sem_t wake{};

    JUCE_DECLARE_NON_COPYABLE (VstMidi)
};

} // namespace torvane_engine
