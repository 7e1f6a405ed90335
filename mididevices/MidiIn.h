#pragma once

#include "foundation/core/RefCounted.h"
#include "mididevices/MidiDeviceLayer.h"
#include "mididevices/MidiInCallback.h"

#include "settings/TrackerBase.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

namespace midi
{

/** One MIDI input of the system, known by its device name: opens the device of that name when started,
    turns each of its messages into a MidiEvent, joining the halves of 14-bit controllers while pairing is
    on, and hands it to its callback (the inputs' routing) on the driver's thread. A virtual input has no
    device; the program feeds it messages with no source. Shared through core::Ref. */
class MidiIn : public core::RefCounted, public MidiDeviceCallback
{
public:
    /** Which controllers of each channel pair: coarse and fine controllers, each fine one completing at
        most one coarse one, and the coarse controllers whose halves come in reverse order. A plain value
        built on the main thread and handed to an input whole. */
    class PairTable
    {
    public:
        /** The standard layout on every channel: controllers 0 to 31 coarse, n + 32 the fine half of n. */
        static PairTable standard() noexcept;

        /** Forgets every controller of every channel. */
        void clear() noexcept;

        /** Makes coarse a coarse and fine a fine controller of the channel (1 to 16), sets the coarse
            one's reverse flag, and pairs them unless either is paired already; false when not paired or
            out of range (then nothing changes). */
        bool add (int channel, int coarse, int fine, bool reverse) noexcept;

        /** Queries of one channel (0 to 15) and controller (0 to 127). */
        bool isCoarse (int channelIndex, int controller) const noexcept;
        bool isFine (int channelIndex, int controller) const noexcept;
        bool isReversed (int channelIndex, int controller) const noexcept;
        /** The coarse partner of a fine controller, or -1. */
        int coarseOf (int channelIndex, int fine) const noexcept;
        /** The fine partner of a coarse controller, or -1. */
        int fineOf (int channelIndex, int coarse) const noexcept;

    private:
        enum : uint8_t
        {
            coarseFlag = 1,
            fineFlag = 2,
            reverseFlag = 4
        };

        struct Channel
        {
            std::array<uint8_t, 128> flags{};
            std::array<int8_t, 128> coarseOfFine;
            std::array<int8_t, 128> fineOfCoarse;
            Channel()
            {
                coarseOfFine.fill (-1);
                fineOfCoarse.fill (-1);
            }
        };

        std::array<Channel, 16> channels;
    };

    /** An input named name, closed, delivering to callback (not owned), with the standard pair table.
        Main thread. */
    MidiIn (const juce::String& name, MidiInCallback* callback, bool hiRes);

    /** Closes the device, if open. Main thread. */
    ~MidiIn() override;

    /** Opens (once) the first present device of this name and starts it, then sends the usage hits "MIDI"
        "Start device", the screen "MIDI://" + name and the page ("MIDI", name): false, with no hit, when
        there is none or it fails to open. A virtual input has no device and answers false. Main thread. */
    bool start();

    /** Closes the device, if any; always true. Main thread. */
    bool stop();

    /** A device is open, or the input is virtual. Any thread. */
    bool isOpen() const noexcept;

    /** The device name. Any thread. */
    const juce::String& getName() const noexcept { return name; }

    /** For a source, whether it is this input's device; for null, whether the input is virtual. Any thread.
     */
    bool matchesSource (const MidiInputDevice* source) const noexcept;

    /** Marks the input as fed by the program, so that messages with no source are accepted. Main thread. */
    void setVirtual (bool shouldBeVirtual) noexcept { isVirtual = shouldBeVirtual; }

    /** Switches the pairing of 14-bit controller halves. Main thread. */
    void setHiRes (bool shouldPair) noexcept { hiRes = shouldPair; }

    /** Whether 14-bit halves are paired. Any thread. */
    bool isHiRes() const noexcept { return hiRes.load(); }

    /** Forgets every controller of the pair table. Main thread. */
    void clearPairs();

    /** Adds one pair to the table (PairTable::add) and resets both controllers' last values to 0. Main
        thread. */
    bool addPair (int channel, int coarse, int fine, bool reverse);

    /** Replaces the whole pair table at once and resets every last value to 0. Main thread. */
    void setPairs (const PairTable& table);

    /** Turns one message into an event and hands it to the callback, on the calling thread (the device's
        driver thread, or the thread that feeds a virtual input with a null source). No lock; allocates
        only the coarse half of a 14-bit pair. */
    void handleIncomingMidiMessage (MidiInputDevice* source, const juce::MidiMessage& message) override;

    /** Forwards partial system-exclusive data to the callback unchanged. The delivering thread. */
    void handlePartialSysexMessage (MidiInputDevice* source, const juce::uint8* data, int numBytesSoFar,
                                    double timestamp) override;

    /** Sends the usage hits of every input to tracker (not owned) instead of the program's; null goes back
        to the program's. Main thread, while no input starts. */
    static void setTracker (google_analytics::TrackerBase* tracker) noexcept;

private:
    const juce::String name;
    MidiInCallback* const callback;
    std::unique_ptr<MidiInputDevice> device;
    std::atomic<MidiInputDevice*> openDevice{nullptr};
    std::atomic<bool> hiRes;
    std::atomic<bool> isVirtual{false};

    // The table is replaced whole; the driver counts itself a reader for the few instructions it reads it,
    // and the main thread deletes a replaced table only once no reader is left.
    std::atomic<PairTable*> pairs;
    std::atomic<int> pairReaders{0};
    std::array<std::array<std::atomic<uint8_t>, 128>, 16> lastValues{};

    void publish (std::unique_ptr<PairTable> table);
    void resetValues() noexcept;

    JUCE_DECLARE_NON_COPYABLE (MidiIn)
};

} // namespace midi
