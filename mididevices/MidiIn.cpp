/*
 * Turns the messages of one MIDI input into events, joining the halves of 14-bit controllers by a
 * table that the delivering thread reads without a lock. The main thread builds each new table
 * apart and swaps it in through publish, which waits until no reader is counted before the old one
 * is freed. Deliveries keep the last value of each coarse or fine controller, so that a fine half
 * can be joined with the coarse value that came before it. The device is opened and closed by
 * start and stop, while openDevice lets other threads compare a source without touching the owning
 * pointer.
 */
#include "mididevices/MidiIn.h"

#include "settings/Analytics.h"

#include <algorithm>
#include <thread>

namespace midi
{

namespace
{
    std::atomic<google_analytics::TrackerBase*> trackerOverride{nullptr};

    google_analytics::TrackerBase* tracker()
    {
        auto* chosen = trackerOverride.load();
        return chosen != nullptr ? chosen : google_analytics::getTracker();
    }

    bool isController (int value) noexcept
    {
        return value >= 0 && value < 128;
    }
} // namespace

//==============================================================================
MidiIn::PairTable MidiIn::PairTable::standard() noexcept
{
    PairTable table;

    for (int channel = 1; channel <= 16; ++channel)
        for (int n = 0; n < 32; ++n)
            table.add (channel, n, n + 32, false);

    return table;
}

void MidiIn::PairTable::clear() noexcept
{
    channels = {};
}

bool MidiIn::PairTable::add (int channel, int coarse, int fine, bool reverse) noexcept
{
    if (channel < 1 || channel > 16 || !isController (coarse) || !isController (fine))
        return false;

    auto& c = channels[size_t (channel - 1)];
    // The flags are set before the test for existing partners, so a refused pair still changes
    // them. On the standard table, add (1, 5, 70, true) returns false because 5 already has 37,
    // yet 70 is now fine without a partner and 5 is reversed.
    c.flags[size_t (coarse)] |= coarseFlag;
    c.flags[size_t (fine)] |= fineFlag;

    if (reverse)
        c.flags[size_t (coarse)] |= reverseFlag;
    else
        c.flags[size_t (coarse)] &= uint8_t (~reverseFlag);

    if (c.coarseOfFine[size_t (fine)] >= 0 || c.fineOfCoarse[size_t (coarse)] >= 0)
        return false;

    // Both directions are written together, so the two arrays stay inverses of each other.
    c.coarseOfFine[size_t (fine)] = int8_t (coarse);
    c.fineOfCoarse[size_t (coarse)] = int8_t (fine);
    return true;
}

bool MidiIn::PairTable::isCoarse (int channelIndex, int controller) const noexcept
{
    return (channels[size_t (channelIndex)].flags[size_t (controller)] & coarseFlag) != 0;
}

bool MidiIn::PairTable::isFine (int channelIndex, int controller) const noexcept
{
    return (channels[size_t (channelIndex)].flags[size_t (controller)] & fineFlag) != 0;
}

bool MidiIn::PairTable::isReversed (int channelIndex, int controller) const noexcept
{
    return (channels[size_t (channelIndex)].flags[size_t (controller)] & reverseFlag) != 0;
}

int MidiIn::PairTable::coarseOf (int channelIndex, int fine) const noexcept
{
    return channels[size_t (channelIndex)].coarseOfFine[size_t (fine)];
}

int MidiIn::PairTable::fineOf (int channelIndex, int coarse) const noexcept
{
    return channels[size_t (channelIndex)].fineOfCoarse[size_t (coarse)];
}

//==============================================================================
MidiIn::MidiIn (const juce::String& inputName, MidiInCallback* receiver, bool pairHalves)
    : name (inputName), callback (receiver), hiRes (pairHalves),
      pairs (std::make_unique<PairTable> (PairTable::standard()).release())
{
}

MidiIn::~MidiIn()
{
    // Closing comes first, because a delivery under way may still read the table deleted next.
    stop();
    delete pairs.load();
}

bool MidiIn::start()
{
    if (device == nullptr)
    {
        const auto devices = MidiDeviceLayer::getInputs();
        const auto found = std::find_if (devices.begin(), devices.end(),
                                         [this] (const MidiDeviceInfo& d) { return d.name == name; });

        if (found == devices.end())
            return false;

        device = MidiDeviceLayer::openInput (found->identifier, this);

        if (device == nullptr)
            return false;

        // Set before the device starts, so that its first message already matches this input in
        // matchesSource.
        openDevice = device.get();
    }

    device->start();

    // Reached on every successful call, also when the device was already open.
    if (auto* t = tracker())
    {
        t->sendEvent ("MIDI", "Start device", name, 0, true);
        t->sendScreenView ("MIDI://" + name, {}, {});
        t->sendPageView ("MIDI", name, {});
    }

    return true;
}

bool MidiIn::stop()
{
    // Messages stop counting as this input's before the device closes; closing waits for a delivery
    // under way.
    openDevice = nullptr;
    device.reset();
    return true;
}

bool MidiIn::isOpen() const noexcept
{
    return openDevice.load() != nullptr || isVirtual.load();
}

bool MidiIn::matchesSource (const MidiInputDevice* source) const noexcept
{
    // Null needs its own case: compared with openDevice, it would match every closed input.
    return source == nullptr ? isVirtual.load() : source == openDevice.load();
}

void MidiIn::publish (std::unique_ptr<PairTable> table)
{
    // A reader counts itself before it loads the pointer, so one that got the old table is seen by
    // the loop below, and one that comes later loads the new table. The old table is freed when
    // replaced goes out of scope, after the wait.
    std::unique_ptr<PairTable> replaced (pairs.exchange (table.release()));

    while (pairReaders.load() != 0)
        std::this_thread::yield();
}

void MidiIn::resetValues() noexcept
{
    for (auto& channel : lastValues)
        for (auto& value : channel)
            value.store (0, std::memory_order_relaxed);
}

void MidiIn::clearPairs()
{
    // An empty table has no flags, so controller messages are then delivered as Plain. The last
    // values are left as they are.
    publish (std::make_unique<PairTable>());
}

bool MidiIn::addPair (int channel, int coarse, int fine, bool reverse)
{
    // Copied without counting as a reader, since tables are replaced and deleted on this same
    // thread.
    auto table = std::make_unique<PairTable> (*pairs.load());
    const auto added = table->add (channel, coarse, fine, reverse);

    // Depends on the range and not on added, because a refused pair can still have changed flags
    // that must be published.
    if (channel >= 1 && channel <= 16 && isController (coarse) && isController (fine))
    {
        lastValues[size_t (channel - 1)][size_t (coarse)] = 0;
        lastValues[size_t (channel - 1)][size_t (fine)] = 0;
        publish (std::move (table));
    }

    return added;
}

void MidiIn::setPairs (const PairTable& table)
{
    resetValues();
    publish (std::make_unique<PairTable> (table));
}

void MidiIn::handleIncomingMidiMessage (MidiInputDevice* source, const juce::MidiMessage& message)
{
    if (callback == nullptr)
        return;

    const auto* bytes = message.getRawData();

    // Only a complete control change goes on to pairing. For example, B2 21 40 (hex) gives channel
    // index 2, controller 33 and value 64 below.
    if (message.getRawDataSize() < 3 || (bytes[0] & 0xF0) != 0xB0)
    {
        callback->handleMidiEvent (source, MidiEvent (message, MidiEvent::Plain));
        return;
    }

    const int channelIndex = bytes[0] & 0x0F;
    const int controller = bytes[1] & 0x7F;
    const auto value = uint8_t (bytes[2] & 0x7F);
    const bool pairing = hiRes.load();

    enum class Outcome
    {
        plain,
        coarse,
        pair
    };

    // The outcome is only recorded while the table is in use, and the callback runs after the
    // count has dropped. A callback that replaced the table from inside the counted section would
    // wait for itself in publish.
    auto outcome = Outcome::plain;
    int partner = -1;

    pairReaders.fetch_add (1);
    const auto* table = pairs.load();

    // Coarse is tested first, so a controller flagged as both is handled as coarse.
    if (table->isCoarse (channelIndex, controller))
    {
        lastValues[size_t (channelIndex)][size_t (controller)].store (value, std::memory_order_relaxed);

        // A coarse controller that has no fine partner, or is reversed, stays Plain.
        if (pairing && table->fineOf (channelIndex, controller) >= 0 &&
            !table->isReversed (channelIndex, controller))
            outcome = Outcome::coarse;
    }
    else if (table->isFine (channelIndex, controller))
    {
        lastValues[size_t (channelIndex)][size_t (controller)].store (value, std::memory_order_relaxed);
        partner = table->coarseOf (channelIndex, controller);

        if (pairing && partner >= 0)
            outcome = Outcome::pair;
    }

    // Read while still counted, since the table may be deleted once the count drops.
    const bool partnerReversed = partner >= 0 && table->isReversed (channelIndex, partner);
    pairReaders.fetch_sub (1);

    switch (outcome)
    {
    case Outcome::plain:
        callback->handleMidiEvent (source, MidiEvent (message, MidiEvent::Plain));
        break;
    case Outcome::coarse:
        callback->handleMidiEvent (source, MidiEvent (message));
        break;
    case Outcome::pair:
    {
        // With the standard table, controller 1 at 64 followed by controller 33 at 5 finds partner
        // 1 and builds a coarse message of value 64 to go with the fine one. The value is 0 if no
        // coarse half has arrived since the last reset, or if the partner is reversed.
        const int coarseValue =
            partnerReversed
                ? 0
                : lastValues[size_t (channelIndex)][size_t (partner)].load (std::memory_order_relaxed);
        const MidiEvent coarse (juce::MidiMessage::controllerEvent (channelIndex + 1, partner, coarseValue));
        callback->handleMidiEvent (source, MidiEvent (message, coarse));
        break;
    }
    }
}

void MidiIn::handlePartialSysexMessage (MidiInputDevice* source, const juce::uint8* data, int numBytesSoFar,
                                        double timestamp)
{
    if (callback != nullptr)
        callback->handlePartialSysexMessage (source, data, numBytesSoFar, timestamp);
}

void MidiIn::setTracker (google_analytics::TrackerBase* replacement) noexcept
{
    trackerOverride = replacement;
}

} // namespace midi
