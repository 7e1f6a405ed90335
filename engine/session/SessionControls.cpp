// The Session's own controls at ctl[1][1][0][id], the window controls' hop to the message thread, and the
// play services the pads and the audio graph ask of the Session: exclusive play, stopping every pad, the
// clock around pad playback, the playing row and the levels.

#include "engine/session/Session.h"

#include "engine/session/StoreWindowHook.h"

#include "engine/graph/Autopilot.h"
#include "engine/graph/MetronomeAudioProcessor.h"
#include "engine/graph/SessionAudioProcessor.h"
#include "engine/import/CollectionInterface.h"
#include "engine/mixer/MixerChannel.h"
#include "engine/pads/Pad.h"

#include "audio/BeatClock.h"
#include "control/ControlCenter.h"
#include "control/ControlInfo.h"
#include "control/ControlState.h"
#include "control/ControllableHost.h"
#include "control/MethodInputControl.h"
#include "control/MethodOutputControl.h"
#include "control/MethodValueControl.h"
#include "control/TriggerMethodInputControl.h"
#include "foundation/vice/MessageListener.h"
#include "library/Collection.h"
#include "library/SamplePack.h"
#include "program/ProgramAccessors.h"
#include "settings/PropertyValue.h"
#include "settings/SettingsManager.h"

#include <algorithm>
#include <cmath>

namespace torvane_engine
{

namespace
{
    /** The quantize type behind each "QuantizeIndex" (type 4, two beats, has no index). */
    constexpr int kQuantizeTypeOfIndex[] = {9, 0, 1, 2, 3, 5, 6, 7, 8};
    // Must equal the length of the table above: the index search and the clamp in setQuantizeIndex
    // both use it as the bound.
    constexpr int kQuantizeIndexCount = 9;

    // Accepts 0 or 0.125 to 32 beats, both ends included: 0.125 passes, 0.1 does not. The -1 that
    // the mirrors hold without a pack fails too.
    bool isQuantizeValue (double beats) noexcept
    {
        return beats == 0.0 || (beats >= 0.125 && beats <= 32.0);
    }

    // Asks for the manager without creating one, so that a call from another thread cannot bring
    // it into being. Without a manager the answer is false, and callers take their path for other
    // threads.
    bool onMessageThread()
    {
        auto* manager = juce::MessageManager::getInstanceWithoutCreating();
        return manager != nullptr && manager->isThisTheMessageThread();
    }

    // Without a JUCE application object the answer is false, so such a host counts as already
    // running.
    bool applicationIsStarting()
    {
        auto* application = juce::JUCEApplicationBase::getInstance();
        return application != nullptr && application->isInitialising();
    }
} // namespace

//==============================================================================
void Session::registerControls()
{
    using Direction = control::ControlInfo::Direction;
    using Self = Session;
    using control::IntegerMethodOutputControl;
    using control::IntegerMethodValueControl;
    using control::LogicMethodValueControl;
    using control::NormalMethodOutputControl;
    using control::NormalMethodValueControl;
    using control::RealMethodValueControl;
    using control::StringMethodInputControl;
    using control::StringMethodOutputControl;
    using control::StringMethodValueControl;
    using control::TriggerMethodInputControl;

    setAddress (kFamily, kDevice, "Session");

    addControl (
        new IntegerMethodValueControl<Self> (this, &Self::getSamplePackIdValue, &Self::setSamplePackIdValue),
        Ids::samplePackId, "SamplePackId", "Sample Pack Id", Direction::inOut);
    addControl (
        new StringMethodValueControl<Self> (this, &Self::getPackInappIdText, &Self::openPackByProductId),
        Ids::samplePackInappId, "SamplePackInappId", "Sample Pack InappId", Direction::inOut);
    addControl (new StringMethodOutputControl<Self> (this, &Self::getPackNameText), Ids::samplePackName,
                "SamplePackName", "Sample Pack Name", Direction::out);
    addControl (new StringMethodOutputControl<Self> (this, &Self::getPackArtworkThumbText),
                Ids::samplePackArtworkThumbPath, "SamplePackArtworkThumbPath", "", Direction::out);
    addControl (new StringMethodOutputControl<Self> (this, &Self::getPackArtworkText),
                Ids::samplePackArtworkPath, "SamplePackArtworkPath", "", Direction::out);
    addControl (new TriggerMethodInputControl<Self> (this, &Self::resetPackTempo), Ids::samplePackResetBpm,
                "SamplePackResetBPM", "SamplePack Reset BPM", Direction::in);
    addControl (new StringMethodInputControl<Self> (this, &Self::createUserPack), Ids::newSamplePack,
                "NewSamplePack", "New Sample Pack", Direction::in);
    addControl (new TriggerMethodInputControl<Self> (this, &Self::showPackDetails), Ids::showPackDetails,
                "ShowPackDetails", "Show Pack Details", Direction::in);
    addControl (new IntegerMethodOutputControl<Self> (this, &Self::getColumnCount), Ids::columnCount,
                "ColumnCount", "Column Count", Direction::out);
    addControl (new IntegerMethodOutputControl<Self> (this, &Self::getRowCount), Ids::rowCount, "RowCount",
                "Row Count", Direction::out);
    addControl (new IntegerMethodOutputControl<Self> (this, &Self::getGridSizeValue), Ids::gridSize,
                "GridSize", "Grid Size", Direction::out);
    addControl (new NormalMethodValueControl<Self> (this, &Self::getMasterVolume, &Self::setMasterVolume),
                Ids::masterVolume, "MasterVolume", "Master Volume", Direction::inOut);
    addControl (new LogicMethodValueControl<Self> (this, &Self::isMasterMuted, &Self::setMasterMute),
                Ids::masterMute, "MasterMute", "Master Mute", Direction::inOut);
    addControl (new RealMethodValueControl<Self> (this, &Self::getPackQuantize, &Self::setQuantizeValue),
                Ids::quantizeValue, "QuantizeValue", "Quantize Value", Direction::inOut);
    addControl (new IntegerMethodValueControl<Self> (this, &Self::getQuantizeIndex, &Self::setQuantizeIndex),
                Ids::quantizeIndex, "QuantizeIndex", "Quantize Index", Direction::inOut);
    addControl (
        new RealMethodValueControl<Self> (this, &Self::getPackDrumQuantize, &Self::setDrumQuantizeValue),
        Ids::drumQuantizeValue, "DrumQuantizeValue", "Drum Quantize Value", Direction::inOut);
    addControl (new NormalMethodOutputControl<Self> (this, &Self::getInputLevel), Ids::inputVuMeter,
                "InputVuMeter", "Input VuMeter", Direction::out);
    addControl (new NormalMethodOutputControl<Self> (this, &Self::getMasterLevelLeft), Ids::masterVuMeterLeft,
                "MasterVuMeterLeft", "Master VuMeter Left", Direction::out);
    addControl (new NormalMethodOutputControl<Self> (this, &Self::getMasterLevelRight),
                Ids::masterVuMeterRight, "MasterVuMeterRight", "Master VuMeter Right", Direction::out);
    addControl (new IntegerMethodValueControl<Self> (this, &Self::getExclusiveMode, &Self::setExclusiveMode),
                Ids::exclusiveMode, "ExclusiveMode", "Exclusive Columns Mode", Direction::inOut);
    addControl (new LogicMethodValueControl<Self> (this, &Self::isShowingPreferences, &Self::showPreferences),
                Ids::showPrefs, "ShowPrefs", "Show Preference Window", Direction::inOut);
    addControl (new LogicMethodValueControl<Self> (this, &Self::isShowingStore, &Self::showStore),
                Ids::showStore, "ShowStore", "Show Store", Direction::inOut);
    // One of the two clock controls is registered, depending on whether this runs as a plugin, so
    // the other id has no control on this Session.
    if (features.audioPluginSpec)
        addControl (
            new LogicMethodValueControl<Self> (this, &Self::isPluginHostSyncOn, &Self::setPluginHostSync),
            Ids::pluginHostSync, "PluginHostSync", "Plugin/Host Clock Sync", Direction::inOut);
    else
        addControl (
            new LogicMethodValueControl<Self> (this, &Self::isAbletonLinkEnabled, &Self::setAbletonLink),
            Ids::abletonLink, "AbletonLink", "Ableton Link", Direction::inOut);
    addControl (new LogicMethodValueControl<Self> (this, &Self::isAutopilotOn, &Self::setAutopilotRunning),
                Ids::startStopAutopilot, "StartStopAutopilot", "Start/Stop Autopilot", Direction::inOut);
    addControl (new IntegerMethodOutputControl<Self> (this, &Self::getAbletonLinkPeers),
                Ids::numAbletonLinkPeer, "NumAbletonLinkPeer", "Number of Ableton Link Peers",
                Direction::out);
    // This trigger and the next share the name "AllStop"; their ids and descriptions tell them
    // apart, and this one stops without waiting for the quantize.
    addControl (new TriggerMethodInputControl<Self> (this, &Self::stopAllPadsAtOnce), Ids::allStopNow,
                "AllStop", "Stop All Pads (unquantized)", Direction::in);
    addControl (new TriggerMethodInputControl<Self> (this, &Self::stopAllPadsQuantized),
                Ids::allStopQuantized, "AllStop", "Stop All Pads (quantized)", Direction::in);
    addControl (new LogicMethodValueControl<Self> (this, &Self::isMetronomeOn, &Self::setMetronome),
                Ids::metronome, "Metronome", "Start/Stop Metronome", Direction::inOut);
    addControl (new IntegerMethodValueControl<Self> (this, &Self::getGridViewIndex, &Self::setGridViewIndex),
                Ids::gridViewIndex, "GridViewIndex", "Grid View Index", Direction::inOut);
    addControl (
        new LogicMethodValueControl<Self> (this, &Self::isReactingToAudioInput, &Self::setReactToAudioInput),
        Ids::reactToAudioInput, "ReactToAudioInput", "React to Audio Input Features", Direction::inOut);

    deviceMapper.registerControlled (*this, kFamily, kDevice);
}

// Sends a value out without storing it. Without a current host the value is dropped, so a setter
// must have stored its state before it calls this.
void Session::postControl (uint32_t id, const control::ControlValue& value) const
{
    if (auto* host = control::ControllableHost::getCurrent())
        host->postState (control::ControlState (
            control::ControlAddress (control::ControlAddress::controlTag, kFamily, kDevice, 0, id), value));
}

void Session::setStringControl (uint32_t id, const juce::String& text)
{
    {
        const std::lock_guard<std::mutex> lock (stringLock);
        // The id is cut to 16 bits here and in getStringControl, so both must keep the same cast
        // to meet at one entry.
        auto& stored = stringControls[(juce::uint16)id];
        // Repeating a text is not posted again. Empty is the exception: a new entry also starts
        // empty, so the first empty text for an id must still go out.
        if (stored.isNotEmpty() && stored == text)
            return;
        stored = text;
    }
    // Posted after the lock is released: the mutex is not recursive, so a receiver that called
    // getStringControl within the post would deadlock.
    postControl (id, control::ControlValue (control::ControlValue::stringTag, text));
}

juce::String Session::getStringControl (uint32_t id) const
{
    const std::lock_guard<std::mutex> lock (stringLock);
    // Looks the id up with find, so that reading an unknown id gives an empty string without
    // adding an entry to the map.
    const auto found = stringControls.find ((juce::uint16)id);
    return found != stringControls.end() ? found->second : juce::String();
}

// The two numbers come back in handleMessage as type and firstArgument. A caller on another thread
// goes on at once and does not wait for the result.
void Session::postToSelf (int type, int argument)
{
    auto* message = new vice::MessageListener::Message();
    message->type = type;
    message->firstArgument = argument;
    postMessage (message);
}

//==============================================================================
// The pack's controls

int Session::getSamplePackIdValue() const
{
    // The atomic id is used instead of currentPack, which belongs to the message thread; -1 stands
    // for no pack.
    return (int)currentPackId.load (std::memory_order_acquire);
}

void Session::setSamplePackIdValue (int id)
{
    setSamplePackId (id);
}

// Takes the tempo from the mirror that setCurrentPack fills, so it does not touch the pack itself.
// The tempo from the audio input is switched off before the pack's is set.
void Session::resetPackTempo()
{
    if (beatController == nullptr)
        return;
    if (beatController->isAudioInputBpm())
        beatController->setAudioInputBpm (false);
    beatController->setBpm (packTempo.load (std::memory_order_relaxed));
}

void Session::showPackDetails()
{
    if (!onMessageThread())
    {
        postToSelf (kShowPackDetailsMessage, 0);
        return;
    }

    // Read after the hop to the message thread, so the details shown are those of the pack current
    // when the message is handled, not when it was posted.
    const auto id = currentPackId.load (std::memory_order_acquire);
    if (id != -1)
        if (auto* packs = getCollection())
            packs->showPackDetails (juce::String (id));
}

// Replaces the pack and then refreshes the atomic mirrors that other threads read in place of
// currentPack. Each mirror has its own value for "no pack": -1 for the id and both quantize
// values, 0 for the tempo. A new pack value read off the message thread needs a mirror here as
// well.
void Session::setCurrentPack (std::unique_ptr<samples::SamplePack> pack)
{
    currentPack = std::move (pack);
    const auto packId = currentPack != nullptr ? currentPack->getId() : -1;
    // The slot carries its pack's id with it, so a control thread gets both from one load and
    // cannot pair the old id with the new slot.
    currentHeldDrumQuantize.store (&heldDrumQuantizeSlotOf (packId), std::memory_order_release);
    currentPackId.store (packId, std::memory_order_release);
    packTempo.store (currentPack != nullptr ? currentPack->getBpm() : 0.0, std::memory_order_relaxed);
    packQuantize.store (currentPack != nullptr ? currentPack->getQuantize() : -1.0,
                        std::memory_order_release);
    packDrumQuantize.store (currentPack != nullptr ? currentPack->getDrumQuantize() : -1.0,
                            std::memory_order_release);
}

// The test is for a negative mirror, not for zero: 0 beats is a value a pack may hold, while -1
// means no pack and gives the default.
double Session::getPackQuantize() const
{
    const auto beats = packQuantize.load (std::memory_order_acquire);
    return beats >= 0.0 ? beats : MixerSessionLink::kQuantizeWithoutPack;
}

double Session::getPackDrumQuantize() const
{
    const auto beats = packDrumQuantize.load (std::memory_order_acquire);
    return beats >= 0.0 ? beats : kDrumQuantizeWithoutPack;
}

// Sets the loop quantize from any thread. A finite value outside the accepted range, such as 0.1,
// changes nothing, but the post at the end still sends the value in force, so the sender's control
// returns to it. NaN and infinity are dropped without an answer.
void Session::setQuantizeValue (double beats)
{
    if (!std::isfinite (beats))
        return;

    if (isQuantizeValue (beats))
    {
        if (onMessageThread())
            storePackQuantize (packQuantize, beats, &samples::SamplePack::setQuantize,
                               &samples::SamplePack::getQuantize);
        else if (currentPackId.load (std::memory_order_acquire) != -1)
        {
            // The pack row is the message thread's: the value takes effect now, the row follows there. It
            // is marked first, so a re-read of the row meanwhile keeps it (reloadForPackChange).
            packQuantizeOnItsWay.store (true, std::memory_order_release);
            // Stored before the flag is raised, so that the turn the flag brings about finds the
            // new value in the mirror.
            packQuantize.store (beats, std::memory_order_release);
            packRowFlag.raise();
        }
    }
    postControl (Ids::quantizeValue,
                 control::ControlValue (control::ControlValue::realTag, getPackQuantize()));
}

// Serves both quantize values through the member pointers. Without a pack nothing is stored and
// the mirror keeps its -1, so the getters go on giving their defaults.
void Session::storePackQuantize (std::atomic<double>& mirror, double beats,
                                 void (samples::SamplePack::*set) (double, bool),
                                 double (samples::SamplePack::*get)() const noexcept)
{
    // Message thread: the pack row is its own (a control thread's drum quantize is queued for it).
    if (currentPack != nullptr)
    {
        (currentPack.get()->*set) (beats, true);
        // Reads the value back from the pack instead of copying beats, so the mirror holds what
        // the pack really kept.
        mirror.store ((currentPack.get()->*get)(), std::memory_order_release);
    }
}

// Brings the pack row in line with the mirrors, for values that a control thread put there first.
// Message thread, since it uses currentPack.
void Session::writePackRow()
{
    // Cleared before the mirror is read. A control thread marks, then stores; a write arriving
    // after this line marks again and raises the flag again. Clearing at the end would wipe the
    // mark of a write that came in between and was not yet in the row.
    packQuantizeOnItsWay.store (false, std::memory_order_release);
    if (currentPack == nullptr)
    {
        // A write that raced the pack going leaves no value behind it.
        packQuantize.store (-1.0, std::memory_order_release);
        packDrumQuantize.store (-1.0, std::memory_order_release);
        return;
    }
    // Compared first, so that a change to one of the two quantize values does not write the other
    // again.
    if (const auto beats = packQuantize.load (std::memory_order_acquire); beats != currentPack->getQuantize())
        currentPack->setQuantize (beats, true);
    if (const auto beats = packDrumQuantize.load (std::memory_order_acquire);
        beats != currentPack->getDrumQuantize())
        currentPack->setDrumQuantize (beats, true);
}

// Turns the pack's beats into a type and searches the table for its index. A type that is not in
// the table gives 0: two beats are type 4, so the index reads 0, the same as for type 9.
int Session::getQuantizeIndex() const
{
    const int type = clocks::quantizeTypeFromBeats (getPackQuantize());
    for (int index = 0; index < kQuantizeIndexCount; ++index)
        if (kQuantizeTypeOfIndex[index] == type)
            return index;
    return 0;
}

void Session::setQuantizeIndex (int index)
{
    // Clamps instead of rejecting: -3 becomes 0 and 12 becomes 8.
    index = juce::jlimit (0, kQuantizeIndexCount - 1, index);
    // Compares indices, not beats, so a control that sends back the index it was shown does not
    // replace a stored value that has no index of its own.
    if (index != getQuantizeIndex())
        setQuantizeValue (clocks::gridUnitBeats (kQuantizeTypeOfIndex[index]));
}

// Sets the drum quantize from any thread. The message thread applies it at once. Other threads
// update the mirror, leave the write in the queue or in the pack's slot and raise the flag;
// applyDrumQuantizeWrites does the rest.
void Session::setDrumQuantizeValue (double beats)
{
    if (!std::isfinite (beats))
        return;

    if (!onMessageThread())
    {
        // The value takes effect now; the pack's row and the pads' follow on the message thread, for the
        // pack current now even when another is current by then.
        auto& held = *currentHeldDrumQuantize.load (std::memory_order_acquire);
        // Without a pack, or with a value out of range, the mirror stays as it is. The write is
        // queued all the same, so that applyDrumQuantize later posts the value in force back to
        // the control.
        if (held.packId != -1 && isQuantizeValue (beats))
            packDrumQuantize.store (beats, std::memory_order_release);
        // Held beside a full queue, and while anything is held, so that it is handled after that.
        if (heldDrumQuantizeSlots.load (std::memory_order_acquire) > 0 ||
            !drumQuantizeWrites.push ({held.packId, beats}))
            holdDrumQuantizeWrite (held, beats);
        // Raised last, when the write is already in the queue or the slot, so that the turn it
        // causes can find it.
        drumQuantizeFlag.raise();
        return;
    }

    applyDrumQuantize (beats);
}

// Empties what the control threads left, on the message thread: first the queue, up to one turn's
// limit, then the slots, and finally puts the mirror back in step with the current pack.
void Session::applyDrumQuantizeWrites()
{
    const auto apply = [this] (const DrumQuantizeWrite& write)
    {
        // The full path, with pads and post, is for the current pack. A write for another pack
        // changes just that pack's row, because the pads and the control show the current one.
        if (write.packId == currentPackId.load (std::memory_order_acquire))
        {
            applyDrumQuantize (write.beats);
        }
        else if (write.packId != -1 && isQuantizeValue (write.beats))
        {
            // Written before the pack was switched: the pack it was written for keeps it.
            auto* library = services.getLibrary();
            // If the library, its database or the row is gone, the write is dropped.
            auto* db = library != nullptr ? library->getDatabase() : nullptr;
            if (auto row = db != nullptr ? db->getSamplePackItem (write.packId) : nullptr)
                samples::SamplePack (row).setDrumQuantize (write.beats, true);
        }
    };

    // One queue's worth a turn, so that a control thread writing without pause cannot hold the message
    // thread here (the rest waits for the next turn); of consecutive writes for one pack only the last
    // counts, or the last that is a quantize value.
    DrumQuantizeWrite write, held;
    bool holding = false;
    // The count is tested before pop, so that reaching the limit does not take a write out of the
    // queue and lose it.
    for (size_t taken = 0; taken < kDrumQuantizeWritesPerTurn && drumQuantizeWrites.pop (write); ++taken)
    {
        // Example: for writes A 1, A 99, B 2, the 99 is skipped because 1 is held and 99 is no
        // quantize value. B then makes A 1 apply and is held itself, and the code after the loop
        // applies B 2.
        if (holding && held.packId != write.packId)
            apply (held);
        else if (holding && isQuantizeValue (held.beats) && !isQuantizeValue (write.beats))
            continue;
        held = write;
        holding = true;
    }
    // The loop applies a write when one for another pack follows, so the last one is still held
    // here.
    if (holding)
        apply (held);
    // The slots wait until the queue is empty, because a write goes to a slot when the queue is
    // full or something is already held. Taking them earlier would let an older queued value
    // overwrite a newer one.
    if (drumQuantizeWrites.isEmpty())
    {
        for (const auto& heldWrite : takeHeldDrumQuantizeWrites())
            apply (heldWrite);
    }
    // Asks for another turn when the limit left writes in the queue, or when a slot was being
    // written while it was looked at. Without this they would wait for the next control change.
    if (!drumQuantizeWrites.isEmpty() || heldDrumQuantizeSlots.load (std::memory_order_acquire) > 0)
        drumQuantizeFlag.raise();
    // A write that raced a switch may have left the old pack's value in the mirror.
    packDrumQuantize.store (currentPack != nullptr ? currentPack->getDrumQuantize() : -1.0,
                            std::memory_order_release);
}

// Message thread, as it may add to the map that takeHeldDrumQuantizeWrites walks. Control threads
// get a pointer to a slot and do not touch the map, so a slot must stay where it is while they may
// use it.
Session::HeldDrumQuantizeWrite& Session::heldDrumQuantizeSlotOf (juce::int64 packId)
{
    if (packId == -1)
        return heldDrumQuantizeWithoutPack;
    // An existing slot is returned unchanged, so a write held for a pack survives switching away
    // and back. The first packId is the key, the second builds the slot.
    return heldDrumQuantizeWrites.try_emplace (packId, packId).first->second;
}

// Puts a write into the pack's slot, replacing one already there. The slot's state combines a
// claim bit, a bit for "holds a write" and a change counter; beats and order may be written only
// under the claim.
void Session::holdDrumQuantizeWrite (HeldDrumQuantizeWrite& slot, double beats) noexcept
{
    using Slot = HeldDrumQuantizeWrite;
    // Lock-free: a claim fails only because another thread changed the slot, and it is tried again.
    for (auto state = slot.state.load (std::memory_order_acquire);;)
    {
        // Another control thread writing this pack's at this moment: its write counts as the later.
        if ((state & Slot::kWriting) != 0)
            return;
        // A failed exchange reloads state, so the next round tests the claim bit on the present
        // value. On success state keeps the value from before the claim, which the code below
        // builds on.
        if (!slot.state.compare_exchange_weak (state, state | Slot::kWriting, std::memory_order_acq_rel))
            continue;
        // Counts full slots, not writes, so overwriting a held write does not add. It comes before
        // the slot is published as full; otherwise a taker could subtract first and bring the
        // count below zero.
        if ((state & Slot::kHeldWrite) == 0)
            heldDrumQuantizeSlots.fetch_add (1, std::memory_order_acq_rel);
        slot.beats.store (beats, std::memory_order_relaxed);
        // Numbers the writes across all the slots, so that the taker can restore their order.
        slot.order.store (heldDrumQuantizeOrder.fetch_add (1, std::memory_order_relaxed) + 1,
                          std::memory_order_relaxed);
        // One store ends the claim, marks the slot full and moves the counter on. Its release
        // order makes the relaxed stores of beats and order visible to a thread that reads this
        // state with acquire.
        slot.state.store ((state + Slot::kChange) | Slot::kHeldWrite, std::memory_order_release);
        return;
    }
}

// Empties the full slots and returns their writes. Message thread, since it walks the map; it may
// run while control threads are writing to the slots.
std::vector<Session::DrumQuantizeWrite> Session::takeHeldDrumQuantizeWrites()
{
    // A slot a control thread is writing stays for the next turn; the writes taken come oldest first.
    using Slot = HeldDrumQuantizeWrite;
    std::vector<std::pair<std::uint64_t, DrumQuantizeWrite>> taken;
    const auto take = [this, &taken] (Slot& slot)
    {
        auto state = slot.state.load (std::memory_order_acquire);
        // Goes on only for a slot that is full and not claimed.
        if ((state & (Slot::kWriting | Slot::kHeldWrite)) != Slot::kHeldWrite)
            return;
        const DrumQuantizeWrite write{slot.packId, slot.beats.load (std::memory_order_relaxed)};
        const auto order = slot.order.load (std::memory_order_relaxed);
        // Confirms the two values just read. If a control thread has written meanwhile, the
        // counter in state differs and the exchange fails: beats and order might then come from
        // different writes, so they are discarded and the slot stays full.
        if (!slot.state.compare_exchange_strong (state, (state & ~Slot::kHeldWrite) + Slot::kChange,
                                                 std::memory_order_acq_rel))
            return;
        heldDrumQuantizeSlots.fetch_sub (1, std::memory_order_acq_rel);
        taken.emplace_back (order, write);
    };
    take (heldDrumQuantizeWithoutPack);
    for (auto& [packId, slot] : heldDrumQuantizeWrites)
        take (slot);
    // The map yields the slots by pack, which says nothing of when they were written. For writes
    // to packs 7, 3 and 7 again, one entry per pack is left, and 3 comes before 7.
    std::sort (taken.begin(), taken.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<DrumQuantizeWrite> writes;
    for (const auto& write : taken)
        writes.push_back (write.second);
    return writes;
}

// The common end of every drum quantize write for the current pack. A value out of range skips the
// store but still reaches the pads and the post, which then carries the value that was kept.
void Session::applyDrumQuantize (double beats)
{
    if (isQuantizeValue (beats))
        storePackQuantize (packDrumQuantize, beats, &samples::SamplePack::setDrumQuantize,
                           &samples::SamplePack::getDrumQuantize);

    // Goes through the mixer channels, so the loop pads and any others wrapped there are reached.
    // Both the wrapper and its pad may be null.
    for (auto& channel : mixerChannels)
        for (int row = 0; row < channel->getLoopPadCount(); ++row)
            if (auto* wrapper = channel->getLoopPad (row); wrapper != nullptr && wrapper->getPad() != nullptr)
                wrapper->getPad()->reapplyReplayQuantize(); // only the pads that follow the session

    postControl (Ids::drumQuantizeValue,
                 control::ControlValue (control::ControlValue::realTag, getPackDrumQuantize()));
}

//==============================================================================
// The master, the meters and the modes

double Session::getMasterVolume() const
{
    return audioProcessor != nullptr ? (double)audioProcessor->getVolume() : 0.0;
}

void Session::setMasterVolume (double volume)
{
    if (!std::isfinite (volume) || audioProcessor == nullptr)
        return;
    volume = juce::jlimit (0.0, 1.0, volume);
    // Compared as floats because the processor holds a float: the double 0.1 differs from
    // (double)0.1f, so comparing doubles would treat a repeated 0.1 as a change and post it again.
    if ((float)volume == audioProcessor->getVolume())
        return;
    audioProcessor->setVolume ((float)volume);
    postControl (Ids::masterVolume, control::ControlValue (control::ControlValue::normalTag,
                                                           (double)audioProcessor->getVolume()));
}

bool Session::isMasterMuted() const
{
    return audioProcessor != nullptr && audioProcessor->isMuted();
}

void Session::setMasterMute (bool on)
{
    if (audioProcessor != nullptr)
        audioProcessor->setMute (on);
}

double Session::getInputLevel() const
{
    if (audioProcessor == nullptr)
        return 0.0;
    // The mean of the two input channels: 0.4 and 0.8 give 0.6.
    return 0.5 *
           (double)(audioProcessor->getInputVuDisplayLevel (0) + audioProcessor->getInputVuDisplayLevel (1));
}

double Session::getMasterLevelLeft() const
{
    return audioProcessor != nullptr ? (double)audioProcessor->getVuDisplayLevel (0) : 0.0;
}

double Session::getMasterLevelRight() const
{
    return audioProcessor != nullptr ? (double)audioProcessor->getVuDisplayLevel (1) : 0.0;
}

// Index 0 is the overall level, the mean of two channels; from 1 on it is a mixer channel, shifted
// by one, so index 3 reads channel 2. A missing channel or a negative index gives 0.
double Session::getLevel (int index) const
{
    if (index == 0)
    {
        if (audioProcessor == nullptr)
            return 0.0;
        // Read once, so that both channels come from the same source even if the switch is flipped
        // between them.
        const bool input = reactToAudioInput.load (std::memory_order_relaxed);
        const auto level = [&] (int channel)
        {
            return (double)(input ? audioProcessor->getInputVuDisplayLevel (channel)
                                  : audioProcessor->getVuDisplayLevel (channel));
        };
        return 0.5 * (level (0) + level (1));
    }
    auto* channel = getMixerChannel (index - 1);
    return index > 0 && channel != nullptr ? channel->getVuLevel() : 0.0;
}

void Session::setExclusiveMode (int mode)
{
    // Stored without a range check: isExcludedBy treats a mode other than 0, 1 or 2 as excluding
    // nothing.
    exclusiveMode.store (mode, std::memory_order_release);

    // The warning belongs to the main thread (a box opened elsewhere would block its caller), and to a
    // running application: nothing while it starts or while the Session is still being built.
    if (mode == 3 && features.selkirt && !features.audioPluginSpec && constructed && !applicationIsStarting())
        postToSelf (kExclusiveWarningMessage, 0);
}

bool Session::isShowingPreferences() const
{
    return torvane_program::isPreferencesVisible();
}

void Session::showPreferences (bool on)
{
    if (!onMessageThread())
    {
        postToSelf (kShowPreferencesMessage, on ? 1 : 0);
        return;
    }
    ++preferencesRequests;
    // The program offers a toggle, so the present state is compared first; toggling for a repeated
    // "show" would hide the window.
    if (on != torvane_program::isPreferencesVisible())
        torvane_program::togglePreferences();
}

bool Session::isShowingStore() const
{
    if (features.audioPluginSpec)
        return false;
    // The window's own close button may hide it: on the message thread the hook is asked.
    return onMessageThread() ? StoreWindowHook::getWindow() != nullptr
                             : storeShown.load (std::memory_order_acquire);
}

// Off the message thread the request is posted and comes back here through handleMessage. As a
// plugin it explains where the store is when asked to show it, and ignores a request to hide it.
void Session::showStore (bool on)
{
    if (!onMessageThread())
    {
        postToSelf (kShowStoreMessage, on ? 1 : 0);
        return;
    }

    if (features.audioPluginSpec)
    {
        if (on)
        {
            const auto name = torvane_program::getApplicationName();
            showBox (
                juce::MessageBoxIconType::InfoIcon,
                juce::String ("Launch %APPNAME% application to access the Store").replace ("%APPNAME%", name),
                juce::String ("The In-App Store is only accessible from the main %APPNAME% application.")
                    .replace ("%APPNAME%", name));
        }
        return;
    }

    if (on)
        StoreWindowHook::show();
    else
        StoreWindowHook::hide();
    // Stores whether a window exists after the call, not the requested value, so other threads are
    // not told of a window that did not open.
    storeShown.store (StoreWindowHook::getWindow() != nullptr, std::memory_order_release);
}

bool Session::isPluginHostSyncOn() const
{
    return audioProcessor != nullptr && audioProcessor->isHostSyncActive();
}

void Session::setPluginHostSync (bool on)
{
    audioProcessor->setHostSyncEnabled (on);
    // Posts the state the processor reports, not the requested one, so the control shows whether
    // the sync is really active.
    postControl (Ids::pluginHostSync,
                 control::ControlValue (control::ControlValue::logicTag, audioProcessor->isHostSyncActive()));
}

bool Session::isAbletonLinkEnabled() const
{
    return audioProcessor->isLinkEnabled();
}

void Session::setAbletonLink (bool on)
{
    audioProcessor->setLinkEnabled (on);
    postControl (Ids::abletonLink,
                 control::ControlValue (control::ControlValue::logicTag, isAbletonLinkEnabled()));
}

bool Session::isAutopilotOn() const
{
    return isAutopilotRunning();
}

void Session::setAutopilotRunning (bool on)
{
    if (autopilot != nullptr)
        autopilot->setActive (on);
    // Posted even without an autopilot, so that a control switched on in vain is set back.
    postControl (Ids::startStopAutopilot,
                 control::ControlValue (control::ControlValue::logicTag, isAutopilotRunning()));
}

int Session::getAbletonLinkPeers() const
{
    return abletonLinkPeers.load (std::memory_order_relaxed);
}

void Session::stopAllPadsAtOnce()
{
    stopAllPads (toNumber (clocks::QuantizeType::none));
}

void Session::stopAllPadsNow() noexcept
{
    stopAllPads (toNumber (clocks::QuantizeType::none));
}

void Session::stopAllPadsQuantized()
{
    // The pack's loop quantize applies to all the pads stopped here, drum pads included; the drum
    // quantize is not used.
    stopAllPads (clocks::quantizeTypeFromBeats (getPackQuantize()));
}

bool Session::isMetronomeOn() const
{
    return audioProcessor->getMetronome()->isEnabled();
}

void Session::setMetronome (bool on)
{
    audioProcessor->getMetronome()->setEnabled (on, MetronomeAudioProcessor::kBeatType);
    // Switching the metronome on also lifts the clock's bypass. Switching it off leaves the bypass
    // as it is.
    if (on)
        audioProcessor->setLocalParameter (SessionAudioProcessor::bypassClockParam, false, 0.0f);
    postControl (Ids::metronome, control::ControlValue (control::ControlValue::logicTag, isMetronomeOn()));
}

void Session::setGridViewIndex (int index)
{
    // Wraps to 0 or 1, negatives included: in C++ -1 % 2 is -1, so 2 is added before the second
    // remainder and -1 gives 1. An index of 3 also gives 1.
    const int view = ((index % 2) + 2) % 2;
    gridViewIndex.store (view, std::memory_order_release);
    postControl (Ids::gridViewIndex, control::ControlValue (control::ControlValue::integerTag, view));
}

void Session::setReactToAudioInput (bool on)
{
    // The exchange stores and compares in one step, so when two threads set the same new value,
    // one of them carries out the change. Setting the present value again does nothing and posts
    // nothing.
    if (reactToAudioInput.exchange (on, std::memory_order_acq_rel) == on)
        return;
    audioProcessor->setReactToAudioInput (on);
    if (settingsManager != nullptr && settingsManager->hasSetting (kReactToAudioInputSettingId))
        settingsManager->setValue (kReactToAudioInputSettingId, settings::PropertyValue (on));
    postControl (Ids::reactToAudioInput, control::ControlValue (control::ControlValue::logicTag, on));
}

int Session::getGridSizeValue() const
{
    // Packs both sizes into one number, columns above the low 16 bits: 8 columns and 6 rows give
    // 524294. Rows must stay below 65536 to keep the two apart.
    return getColumnCount() * 65536 + getRowCount();
}

//==============================================================================
// Message boxes

void Session::setMessageBoxHook (MessageBoxHook hook)
{
    messageBoxHook() = std::move (hook);
}

// A function-local static, built at first use and shared by all Sessions, so a hook set once
// replaces the boxes of each of them.
Session::MessageBoxHook& Session::messageBoxHook()
{
    static MessageBoxHook hook;
    return hook;
}

// The alert is asynchronous: the call returns while the box is still open, and the user's answer
// is not reported.
void Session::showBox (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text)
{
    if (auto& hook = messageBoxHook())
        hook (icon, title, text);
    else
        juce::AlertWindow::showMessageBoxAsync (icon, title, text);
}

void Session::handleMessage (const juce::Message& message)
{
    if (handlePackMessage (message))
        return;

    // A message of another type makes the cast null and is ignored.
    const auto* posted = dynamic_cast<const vice::MessageListener::Message*> (&message);
    if (posted == nullptr)
        return;

    // These cases call the same methods that posted the message. Now on the message thread, the
    // methods take their direct branch and do not post again.
    switch (posted->type)
    {
    case kShowPreferencesMessage:
        showPreferences (posted->firstArgument != 0);
        break;
    case kShowPackDetailsMessage:
        showPackDetails();
        break;
    case kShowStoreMessage:
        showStore (posted->firstArgument != 0);
        break;
    case kExclusiveWarningMessage:
        showBox (juce::MessageBoxIconType::WarningIcon, "Warning",
                 "Video is not compatible with non-exclusive column mode.");
        break;
    default:
        handleReactionMessage (posted->type, posted->firstArgument);
        break;
    }
}

//==============================================================================
// Play services

void Session::stopOthersExclusive (int column, int row, int quantizeType)
{
    // A running autopilot overrides the chosen mode with 1, one pad per column, and leaves the
    // stored mode for when it stops.
    const int mode = isAutopilotRunning() ? 1 : exclusiveMode.load (std::memory_order_acquire);
    // Columns from gridMaximum up are the drum grid's, as in stopAllPads. A pad there stops no
    // others, and the loops below do not reach those columns, so it is not stopped either.
    if (column < 0 || row < 0 || column >= gridMaximum)
        return;

    for (int c = 0; c < gridMaximum; ++c)
        for (int r = 0; r < gridMaximum; ++r)
            if (isExcludedBy (mode, column, row, c, r))
                if (auto* pad = getPad (c, r))
                    pad->requestStop (quantizeType);
}

// Tells whether starting (column, row) stops (c, r); a pad does not exclude itself. For a start at
// (2, 3), mode 0 stops all others, mode 1 stops (2, 0) but not (5, 3), and mode 2 does the
// reverse.
bool Session::isExcludedBy (int mode, int column, int row, int c, int r) noexcept
{
    if (c == column && r == row)
        return false;
    switch (mode)
    {
    case 0:
        return true;
    case 1:
        return c == column;
    case 2:
        return r == row;
    default:
        return false;
    }
}

void Session::stopAllPads (int quantizeType)
{
    // The drum pads follow the loop pads in column number, so the range doubles when there is a
    // drum grid.
    const int columns = drummingGrid != nullptr ? 2 * gridMaximum : gridMaximum;
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < gridMaximum; ++r)
            if (auto* pad = getPad (c, r))
            {
                if (quantizeType == toNumber (clocks::QuantizeType::none))
                    pad->stopNow();
                else
                    pad->requestStop (quantizeType);
            }
}

// Resets the clock and its progress only if the clock stands still and no loop pad is active. A
// pad waiting for its start counts as active, so the clock is not reset between the request and
// the sound. Drum columns are not looked at.
void Session::resetClockWhenIdle()
{
    auto* clock = getBeatClock();
    if (clock == nullptr || clock->isRunning())
        return;

    for (int c = 0; c < gridMaximum; ++c)
        for (int r = 0; r < gridMaximum; ++r)
            if (auto* pad = getPad (c, r); pad != nullptr && (pad->isPlaying() || pad->isStartPending()))
                return;

    beatController->resetClockAndProgress();
}

// Answers when a column is meant to play one row at a time, under the autopilot or in mode 1;
// otherwise -1, as for a column where nothing plays.
int Session::getPlayingRow (int column) noexcept
{
    if (!isAutopilotRunning() && exclusiveMode.load (std::memory_order_acquire) != 1)
        return -1;

    auto* channel = getMixerChannel (column);
    if (channel == nullptr)
        return -1;
    // The first playing row wins: while an old row waits for its quantised stop and a new one
    // already plays, the lower row number is returned.
    for (int row = 0; row < channel->getLoopPadCount(); ++row)
        if (auto* wrapper = channel->getLoopPad (row); wrapper != nullptr && wrapper->isPlaying())
            return row;
    return -1;
}

} // namespace torvane_engine
