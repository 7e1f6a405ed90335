#include "engine/session/VstMidi.h"

#include "mididevices/MidiInputs.h"

#include <cerrno>
#include <cstring>

namespace torvane_engine
{

namespace
{
    // Copies size bytes between a contiguous block and the queue's two regions (the second one wraps).
    void copyIn (juce::uint8* queueBytes, int start1, int size1, int start2, const juce::uint8* from,
                 int size) noexcept
    {
        const auto first = juce::jmin (size, size1);
        std::memcpy (queueBytes + start1, from, (size_t)first);
        if (size > first)
            std::memcpy (queueBytes + start2, from + first, (size_t)(size - first));
    }

    void copyOut (const juce::uint8* queueBytes, int start1, int size1, int start2, juce::uint8* to,
                  int size) noexcept
    {
        const auto first = juce::jmin (size, size1);
        std::memcpy (to, queueBytes + start1, (size_t)first);
        if (size > first)
            std::memcpy (to + first, queueBytes + start2, (size_t)(size - first));
    }
} // namespace

VstMidi::VstMidi() : juce::Thread (kName)
{
    for (auto& buffer : buffers)
        buffer.ensureSize (kReservedBytes);

    sem_init (&wake, 0, 0);
    midi::registerVirtualMidiOut (this);
}

VstMidi::~VstMidi()
{
    close();
    midi::unregisterVirtualMidiOut (this);
    sem_destroy (&wake);
}

void VstMidi::send (const juce::MidiBuffer& buffer)
{
    for (const auto metadata : buffer)
        sendMessage (metadata.getMessage());
}

void VstMidi::sendMessage (const juce::MidiMessage& message)
{
    const std::lock_guard held (outputLock);
    pending->addEvent (message, 0);
}

void VstMidi::open()
{
    input = midi::MidiInputs::getInstance().getInput (kName);

    if (input == nullptr || isThreadRunning())
        return;

    input->setVirtual (true);
    // What a previous opening left unread is not this one's.
    queue.finishedRead (queue.getNumReady());
    delivering.store (true, std::memory_order_release);
    startThread (juce::Thread::Priority::high);
}

void VstMidi::close()
{
    delivering.store (false, std::memory_order_release);

    if (!isThreadRunning())
        return;

    signalThreadShouldExit();
    sem_post (&wake);
    stopThread (-1);
}

void VstMidi::queueHostMessage (const juce::uint8* data, int size, int samplePosition) noexcept
{
    const QueuedHeader header{size, samplePosition};
    const auto total = (int)sizeof (header) + size;

    if (size <= 0 || queue.getFreeSpace() < total)
    {
        dropped.fetch_add (1, std::memory_order_relaxed);
        return;
    }

    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    queue.prepareToWrite (total, start1, size1, start2, size2);
    copyIn (queueBytes.data(), start1, size1, start2, reinterpret_cast<const juce::uint8*> (&header),
            (int)sizeof (header));

    // The bytes follow the header: the regions are moved past it.
    const auto headerInFirst = juce::jmin ((int)sizeof (header), size1);
    const auto headerInSecond = (int)sizeof (header) - headerInFirst;
    copyIn (queueBytes.data(), start1 + headerInFirst, size1 - headerInFirst, start2 + headerInSecond, data,
            size);
    queue.finishedWrite (total);
}

void VstMidi::processBlockMidi (juce::MidiBuffer& buffer) noexcept
{
    if (input != nullptr && delivering.load (std::memory_order_acquire))
    {
        bool queued = false;

        for (const auto metadata : buffer)
        {
            queueHostMessage (metadata.data, metadata.numBytes, metadata.samplePosition);
            queued = true;
        }

        // A semaphore's post takes no lock and allocates nothing, unlike a thread's notify.
        if (queued)
            sem_post (&wake);
    }

    juce::MidiBuffer* sent = nullptr;

    {
        // The audio thread never waits for a sender: while one is queueing, the host gets no feedback in
        // this block, and what was sent waits for the next.
        const std::unique_lock held (outputLock, std::try_to_lock);
        if (!held.owns_lock())
        {
            buffer.clear();
            return;
        }
        sent = pending;
        pending = spare;
        spare = sent;
    }

    // The host takes the sent buffer's storage and leaves its own, emptied, as the next spare.
    buffer.swapWith (*sent);
    sent->clear();
}

void VstMidi::run()
{
    while (!threadShouldExit())
    {
        if (sem_wait (&wake) != 0 && errno == EINTR)
            continue;

        deliverQueued();
    }
}

void VstMidi::deliverQueued()
{
    auto* in = input.get();

    while (queue.getNumReady() >= (int)sizeof (QueuedHeader))
    {
        QueuedHeader header{};
        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        queue.prepareToRead ((int)sizeof (header), start1, size1, start2, size2);
        copyOut (queueBytes.data(), start1, size1, start2, reinterpret_cast<juce::uint8*> (&header),
                 (int)sizeof (header));

        const auto total = (int)sizeof (header) + header.size;
        queue.prepareToRead (total, start1, size1, start2, size2);
        const auto headerInFirst = juce::jmin ((int)sizeof (header), size1);
        copyOut (queueBytes.data(), start1 + headerInFirst, size1 - headerInFirst,
                 start2 + (int)sizeof (header) - headerInFirst, deliveryBytes.data(), header.size);
        queue.finishedRead (total);

        in->handleIncomingMidiMessage (
            nullptr, juce::MidiMessage (deliveryBytes.data(), header.size, (double)header.samplePosition));
    }
}

} // namespace torvane_engine
