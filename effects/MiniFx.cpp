/*
 * Hosts one selectable effect and swaps it while audio runs, using two entries. A selection builds
 * the new effect in the spare entry and publishes it with flags; the next block that sees them
 * flips the entries and fades according to the mode bits. Until that block ends, values, tempo
 * calls and further selections are posted as messages and replayed later. Power and beat length
 * changes may also wait for a quantised moment, sharing one armed flag.
 */
#include "effects/MiniFx.h"

#include "effects/InvalidTweak.h"

#include "dsp/VectorKernels.h"

#include <algorithm>
#include <cmath>

namespace brio
{

namespace
{
    // An absolute tolerance, 2^-52: values closer than this count as unchanged.
    constexpr double kSameValue = 2.220446049250313e-16;
    constexpr uint32_t kValueBits = MiniFx::valueActive | MiniFx::valueInactive;
    constexpr double kPastAudioMs = 12800.0;
    // Given in place of a stamp, this makes setValue use the source's applied stamp, so the call
    // is neither rejected as old nor counted as newer.
    constexpr int32_t kValueInForce = -1;
} // namespace

// The first preset goes straight into entry 0 without a switch; doPrepare prepares it later.
MiniFx::MiniFx (MiniFxFactory& miniFxFactory, int kind) : Fx ("MiniFx", nullptr), factory (&miniFxFactory)
{
    catalog = factory->getCatalog (kind);
    buildPresetList (true);
    if (!presets.empty())
        fillEntry (effects[0], 0);
}

MiniFx::~MiniFx()
{
    stopTimer();
    for (auto& entry : effects)
        deleteEntry (entry);
}

// Lists the built-in presets of all ids before any owned ones: ids 7 and 9 with one of each give
// built-in 7, built-in 9, owned 7, owned 9. The position in this list is the preset index used for
// selection.
void MiniFx::buildPresetList (bool withIds)
{
    presets.clear();
    presetEntries.clear();
    if (withIds)
        presetIds.clear();
    if (catalog == nullptr)
        return;

    std::vector<int> ids;
    catalog->listEffectIds (ids);
    const auto add = [&] (const fx::TweakSheetEntry& entry, int id)
    {
        presets.push_back ({entry.getName(), entry.available != 0});
        presetEntries.push_back (entry);
        if (withIds)
            presetIds.push_back ({entry.getName(), id});
    };
    for (int id : ids)
        for (int k = 0; k < catalog->countBuiltIn (id); ++k)
            add (catalog->builtInEntry (id, k), id);
    for (int id : ids)
        for (int k = 0; k < catalog->countOwned (id); ++k)
            add (catalog->ownedEntry (id, k), id);
}

void MiniFx::reload (MiniFxFactory& miniFxFactory, int kind)
{
    factory = &miniFxFactory;
    catalog = factory->getCatalog (kind);
    buildPresetList (false);
    setEffect (indexFor (fxIndex.getValue()));
}

void MiniFx::deleteEntry (Entry& entry)
{
    if (entry.effect == nullptr)
        return;
    entry.effect->release();
    entry.effect->removeListener (this);
    entry.effect = {};
    // This pointer refers to the same object as effect, so it must be cleared along with it.
    entry.macro = nullptr;
}

// Leaves the entry untouched when the index is out of range or the factory creates nothing.
// selectEffect therefore empties the entry first and tests for null afterwards. Both lists are
// checked because a reload rebuilds the sheets but keeps the ids, so their sizes can differ.
void MiniFx::fillEntry (Entry& entry, int presetIndex)
{
    if (presetIndex < 0 || presetIndex >= static_cast<int> (presetIds.size()) ||
        presetIndex >= static_cast<int> (presetEntries.size()))
        return;
    const auto& sheet = presetEntries[static_cast<size_t> (presetIndex)];
    core::Ref<fx::Fx> effect (factory->createEffect (presetIds[static_cast<size_t> (presetIndex)].id));
    if (effect == nullptr)
        return;
    if (!factory->applyPreset (effect.get(), sheet.data, sheet.size))
        juce::Logger::writeToLog ("MiniFx: the preset \"" + sheet.getName() +
                                  "\" does not read; its effect keeps its own settings");
    effect->addListener (this);
    // Null for an effect that is not a macro; the tail and inner tempo handling test for that.
    entry.macro = dynamic_cast<fx::MacroFx*> (effect.get());
    entry.effect = effect;
    entry.valueGated = sheet.attributeA != 0;
    entry.valueDimensions = sheet.variant;
}

// With 8 presets, 0.375 gives 3 and 1.0 gives 8, cut to 7. The small offset lifts an exact half,
// so 2.5 becomes 3 rather than the even 2. Not a number gives 0, and an empty list gives -1, which
// selectEffect rejects.
int MiniFx::indexFor (double normalised) const noexcept
{
    const auto n = static_cast<double> (presets.size());
    const double rounded = std::nearbyint (n * normalised + 1.5e-8);
    // A value rounding to n or more (1.0 is a valid tweak value) selects the last preset.
    if (!(rounded >= 0.0))
        return 0;
    return static_cast<int> (std::min (rounded, n - 1.0));
}

// A one-dimensional value is judged by X alone; with two dimensions, either one being non-zero is
// enough. With no dimensions it is never active.
bool MiniFx::isValueActive (int32_t dimensions) const noexcept
{
    if (dimensions <= 0)
        return false;
    if (dimensions == 1)
        return value.getValue (0) != 0.0;
    return !(value.getValue (0) == 0.0 && value.getValue (1) == 0.0);
}

fx::Fx* MiniFx::getCurrentEffect() const noexcept
{
    return currentEntry().effect.get();
}

fx::Fx* MiniFx::getSpareEffect() const noexcept
{
    // XOR with 1 swaps index 0 and 1, which gives the entry that is not playing.
    return effects[current.load (std::memory_order_acquire) ^ 1].effect.get();
}

void MiniFx::getPresetNames (std::vector<PresetName>& names) const
{
    // Appends; names already in the vector stay.
    names.insert (names.end(), presets.begin(), presets.end());
}

void MiniFx::post (int32_t type, int32_t argument, double v)
{
    // JUCE takes ownership of the message and delivers it to handleMessage on the message thread.
    postMessage (new MiniFxRequest (type, argument, v));
}

fx::Fx* MiniFx::setEffect (int index)
{
    return selectEffect (index, false);
}

// Returns the effect now selected, or null when nothing was selected: a negative index, an
// outdated request, an empty list, a switch still running or an effect that could not be created.
// During a running switch the request is posted, so null there means later, not failed.
fx::Fx* MiniFx::selectEffect (int index, bool deferred)
{
    if (index < 0)
        return nullptr;
    // The mutex must be recursive, because setValue, called further down, locks it again on the
    // same thread.
    std::lock_guard<std::recursive_mutex> lock (effectLock);
    // A deferred selection applies only when no later one was asked for (checked under the lock, so a
    // selection made meanwhile on another thread cannot be overtaken).
    if (deferred && index != lastRequestedIndex.load (std::memory_order_relaxed))
        return nullptr;
    const auto n = static_cast<int> (presets.size());
    if (n == 0)
        return nullptr;

    // The same float division produced the stored value, so asking for index 3 of 8 twice compares
    // 0.375 with 0.375.
    const double f = static_cast<double> (static_cast<float> (index) / static_cast<float> (n));
    if (std::abs (fxIndex.getValue() - f) <= kSameValue)
    {
        // Asking for the present preset still outdates a selection deferred before.
        lastRequestedIndex.store (index, std::memory_order_relaxed);
        return getCurrentEffect();
    }

    // The spare entry already holds an effect waiting for the flip, so it cannot be refilled yet.
    // Recording the index first makes older deferred selections drop out when they arrive.
    if (switchInProgress.load (std::memory_order_acquire))
    {
        lastRequestedIndex.store (index, std::memory_order_relaxed);
        post (MiniFxRequest::selectPreset, index, 0.0);
        return nullptr;
    }

    fxIndex.setValue (f);
    selectedIndex.store (index, std::memory_order_relaxed);
    // A selection deferred earlier and still on its way is older than this one.
    lastRequestedIndex.store (index, std::memory_order_relaxed);

    const bool isPrepared = prepared.load (std::memory_order_acquire);
    const int32_t now = current.load (std::memory_order_acquire);
    // When prepared, the new effect is built in the spare entry while the current one goes on
    // playing. When unprepared, no block will flip the entries, so the current entry is replaced
    // directly.
    auto& target = effects[isPrepared ? now ^ 1 : now];
    deleteEntry (target);
    fillEntry (target, indexFor (f));
    auto* effect = target.effect.get();
    if (effect == nullptr)
        return nullptr;

    if (isPrepared)
    {
        // The new effect is prepared before anything is published, so the audio thread does not
        // meet it unprepared.
        effect->prepare (setup);
        // Tweak 0 of a hosted effect is its power and tweak 1 its value; the outgoing effect is
        // told that its power is off.
        if (auto* playing = effects[now].effect.get())
            playing->setTweak (0, fx::MultiTweak<1u> (0.0));
    }
    effect->setBeatDuration (false, Fx::getBeatDuration (false));
    effect->setTweak (0, power);
    // A length of zero or less means that none was requested, and the effect keeps its own.
    if (lastBeatLength.load (std::memory_order_relaxed) > 0.0)
        effect->setBeatLength (lastBeatLength.load (std::memory_order_relaxed));

    const bool powerOn = power.isOn();
    uint32_t gate = 0;
    // A value-gated effect follows the value rather than the power: one dimension with X at 0
    // gives valueInactive even when the power is on.
    if (target.valueGated)
        gate = isValueActive (target.valueDimensions) ? valueActive : valueInactive;
    else
        gate = powerOn ? valueActive : valueInactive;
    nextBits.store (gate | (powerOn && isPrepared ? switchedWhileOn : switchedWhileOff),
                    std::memory_order_relaxed);

    // The values are handed to the new effect once the switch is over; they are no newer than any value
    // deferred before, so they carry the stamp of the value in force.
    const double x = value.getValue (0);
    const double y = value.getValue (1);
    // setValue ignores an unchanged value, so both sources go to 0 first. With X at 0.7 and a
    // switch running, the second call then sees a difference and posts 0.7 for the new effect;
    // when unprepared, it reaches the effect at once.
    setValue (0, 0.0, kValueInForce);
    setValue (1, 0.0, kValueInForce);
    switchInProgress.store (isPrepared, std::memory_order_release);
    setValue (0, x, kValueInForce);
    setValue (1, y, kValueInForce);

    // Set after switchInProgress, and with release order: a block flips when it sees both, and by
    // then the new entry and its bits are complete.
    nextBitsPending.store (true, std::memory_order_release);
    notifyTweakableChanged();
    return effect;
}

void MiniFx::setValueX (double x)
{
    // X and Y draw from one counter, so a later call carries a higher stamp whichever source it
    // sets.
    setValue (0, x, valueStamp.fetch_add (1, std::memory_order_relaxed) + 1);
}

void MiniFx::setValueY (double y)
{
    setValue (1, y, valueStamp.fetch_add (1, std::memory_order_relaxed) + 1);
}

void MiniFx::setValue (int source, double v, int32_t stamp)
{
    // The value reaches the current effect, which a selection on another thread may be telling its power:
    // one control thread at a time talks to the effects (an effect notifies on one thread at a time).
    std::lock_guard<std::recursive_mutex> effectGuard (effectLock);
    std::lock_guard<std::mutex> lock (valueLock);
    if (stamp == kValueInForce)
        stamp = appliedStamp[source];
    // A value deferred during a switch arrives late: one set after it has the last word.
    if (stamp < appliedStamp[source])
        return;
    if (std::abs (v - value.getValue (source)) <= kSameValue)
    {
        // The stamp counts even though the value is the same, so an older deferred value cannot
        // undo it.
        appliedStamp[source] = stamp;
        return;
    }
    if (switchInProgress.load (std::memory_order_acquire))
    {
        // Neither the value nor its stamp is stored yet. If stamp 5 is deferred here and stamp 6
        // is applied before it returns, 5 is dropped on arrival.
        post (source == 0 ? MiniFxRequest::valueX : MiniFxRequest::valueY, stamp, v);
        return;
    }
    appliedStamp[source] = stamp;

    auto& entry = currentEntry();
    const bool wasActive = isValueActive (entry.valueDimensions);
    value.setValue (v, source);
    if (entry.valueGated)
    {
        const bool active = isValueActive (entry.valueDimensions);
        // Going from 0 to 0.2 asks for a fade in, 0.2 to 0.6 asks for nothing, and 0.6 to 0 asks
        // for a fade out. A bit already in the mode is not requested again.
        const uint32_t bit = !active ? valueInactive : (!wasActive ? valueActive : 0u);
        if (bit != 0 && (mode.load (std::memory_order_relaxed) & bit) == 0)
        {
            nextBits.fetch_or (bit, std::memory_order_relaxed);
            nextBitsPending.store (true, std::memory_order_release);
        }
    }
    if (entry.effect != nullptr)
        entry.effect->setTweak (1, value);
    notifyTweakableChanged();
}

// Applies the change at once without quantisation, with a negative sample rate or when immediate.
// Otherwise the wanted state is kept in pendingPower until takePending collects it.
void MiniFx::setPower (bool switchOn, bool immediate)
{
    const int type = quantizeType.load (std::memory_order_relaxed);
    if (type == QuantizedAction::noQuantization || sampleRate.load (std::memory_order_relaxed) < 0.0 ||
        immediate)
    {
        applyPower (switchOn);
        notifyTweakableChanged();
        return;
    }
    if (switchOn != power.isOn() && !armed.load (std::memory_order_relaxed))
    {
        armed.store (true, std::memory_order_relaxed);
        pendingPower.store (switchOn ? 1 : 0, std::memory_order_relaxed);
        if (quantizedAction.scheduleTargetCallWithValue (type, 0))
            countdown.reset();
        return;
    }
    // Reached when the power already is as asked or when something is armed. A waiting power
    // change is withdrawn, while a waiting beat length keeps the action armed.
    if (pendingPower.load (std::memory_order_relaxed) >= 0)
    {
        pendingPower.store (-1, std::memory_order_relaxed);
        cancelPending();
    }
}

void MiniFx::cancelPending()
{
    // The armed flag serves power and beat length together, so it is cleared here only when
    // neither is waiting.
    if (pendingPower.load (std::memory_order_relaxed) < 0 &&
        pendingBeatLength.load (std::memory_order_relaxed) < 0.0 && armed.load (std::memory_order_relaxed))
    {
        armed.store (false, std::memory_order_relaxed);
        countdown.reset();
        quantizedAction.reset();
    }
}

void MiniFx::applyPower (bool switchOn)
{
    if (switchOn == power.isOn())
        return;
    auto& entry = currentEntry();
    if (entry.effect != nullptr)
        entry.effect->setTweak (1, value);
    // The effect's own power tweak is not set here. processPowerOn sets it before the fade in and
    // processPowerOff after the fade out, so the effect still has its power on while it fades.
    power.setValue (switchOn ? 1.0 : 0.0);
    uint32_t gate = 0;
    if (entry.valueGated)
        gate = isValueActive (entry.valueDimensions) ? valueActive : valueInactive;
    powerTransition.store (gate | (switchOn ? modePowerOn : modePowerOff), std::memory_order_relaxed);
    // Raised after the bits with release order, so the block that takes the flag also sees the
    // bits.
    powerTransitionPending.store (true, std::memory_order_release);
}

bool MiniFx::quantizedActionDue()
{
    return takePending (true);
}

bool MiniFx::applyPending()
{
    return takePending (false);
}

bool MiniFx::takePending (bool onAudioThread)
{
    // Exchanging with -1 takes each request once, even if two threads arrive together. The beat
    // length is applied before the power, so an effect being switched on already has it. The
    // result is true whether or not anything was waiting.
    const double beats = pendingBeatLength.exchange (-1.0, std::memory_order_relaxed);
    const int32_t powerWanted = pendingPower.exchange (-1, std::memory_order_relaxed);
    armed.store (false, std::memory_order_relaxed);
    if (beats > 0.0)
        setBeatLengthNow (beats, onAudioThread);
    if (powerWanted >= 0)
        applyPower (powerWanted != 0);
    notifyTweakableChanged();
    return true;
}

// Applies the length at once when there is nothing to wait for, which includes the power being
// off; otherwise it arms the quantised action. Without an effect the present length counts as -1.
void MiniFx::requestBeatLength (bool immediate, bool force, double beats)
{
    const int type = quantizeType.load (std::memory_order_relaxed);
    const auto* effect = getCurrentEffect();
    const double present = effect != nullptr ? effect->getBeatLength() : -1.0;
    if (type == QuantizedAction::noQuantization || sampleRate.load (std::memory_order_relaxed) < 0.0 ||
        immediate || !power.isOn())
    {
        setBeatLengthNow (beats, false);
        notifyTweakableChanged();
    }
    else if (present == beats && !force)
    {
        // With 1.0 playing and 0.5 waiting, a request for 1.0 lands here: the waiting 0.5 is
        // dropped and 1.0 plays on.
        pendingBeatLength.store (-1.0, std::memory_order_relaxed);
        cancelPending();
    }
    else if (!(armed.load (std::memory_order_relaxed) &&
               pendingBeatLength.load (std::memory_order_relaxed) == beats))
    {
        armed.store (true, std::memory_order_relaxed);
        pendingBeatLength.store (beats, std::memory_order_relaxed);
        if (quantizedAction.scheduleTargetCallWithValue (type, 0))
            countdown.reset();
        notifyTweakableChanged();
    }
    // Kept in all cases, because selectEffect hands this length to the next effect it creates.
    lastBeatLength.store (beats, std::memory_order_relaxed);
}

double MiniFx::getBeatLength() const
{
    // A waiting length is reported as if already in use, so a caller sees what was asked for last.
    // -1 means there is no effect.
    const double pending = pendingBeatLength.load (std::memory_order_relaxed);
    if (armed.load (std::memory_order_relaxed) && pending > 0.0)
        return pending;
    const auto* effect = getCurrentEffect();
    return effect != nullptr ? effect->getBeatLength() : -1.0;
}

void MiniFx::setBeatLengthNow (double beats, bool onAudioThread)
{
    if (switchInProgress.load (std::memory_order_acquire))
    {
        // The audio thread posts nothing: the new effect takes the length when the entries flip.
        if (onAudioThread)
            flipBeatLength.store (beats, std::memory_order_relaxed);
        else
            post (MiniFxRequest::beatLength, 0, beats);
        return;
    }
    if (auto* effect = getCurrentEffect())
        effect->setBeatLength (beats);
    notifyTweakableChanged();
}

void MiniFx::setBeatDuration (bool continuous, double ms)
{
    if (switchInProgress.load (std::memory_order_acquire))
    {
        // The flag travels as 1 or 0 in the message's argument, and handleMessage turns it back.
        post (MiniFxRequest::beatDuration, continuous ? 1 : 0, ms);
        return;
    }
    if (auto* effect = getCurrentEffect())
        effect->setBeatDuration (continuous, ms);
}

void MiniFx::syncToClock()
{
    if (beatClock == nullptr)
        return;
    const double bpm = beatClock->getValue (0);
    // 120 bpm gives 500 ms. A tempo of 0 gives 0, which keeps the resynchronisation below from
    // running.
    const double beat = bpm != 0.0 ? 60000.0 / bpm : 0.0;
    auto& entry = currentEntry();
    if (entry.effect != nullptr)
    {
        entry.effect->setBeatDuration (true, beat);
        if (entry.macro != nullptr)
        {
            auto& inner = entry.macro->getInnerFx();
            const double quantised = inner.getBeatDuration (false);
            const double continuous = inner.getBeatDuration (true);
            // The inner effect's quantised beat is moved only when it is more than 0.001 ms off
            // the clock: a change from 120 to 125 bpm compares 500 with 480 and resynchronises.
            if (beat > 0.0 && continuous > 0.0 && std::abs (quantised - beat) > 0.001)
            {
                entry.effect->setBeatDuration (false, beat);
                inner.applyBeatSync (false);
                notifyTweakableChanged();
            }
        }
    }
    // While a countdown runs, the action is not processed again, so the moment already chosen
    // stands.
    if (!countdown.isRunning())
        quantizedAction.process (*beatClock, countdown);
}

const fx::TweakInfo& MiniFx::getEffectTweakInfo (int index) const
{
    static const fx::TweakInfo infos[3] = {
        {"Power", 0, 0, 3, 0.0, 1}, {"Fx", 1, 0, 3, 0.0, 1}, {"Value", 1, 0, 3, 0.0, 1}};
    return index >= 0 && index < 3 ? infos[index] : fx::TweakInfo::invalid();
}

const fx::Tweak& MiniFx::getEffectTweak (int index) const
{
    switch (index)
    {
    case 0:
        return power;
    case 1:
        return fxIndex;
    case 2:
        return value;
    default:
        return fx::InvalidTweak::get();
    }
}

void MiniFx::setEffectTweak (int index, const fx::Tweak& tweak)
{
    switch (index)
    {
    case 0:
        // Not immediate, so a power change made through the tweak obeys the quantisation.
        setPower (tweak.isOn (0), false);
        break;
    case 1:
        setEffect (indexFor (tweak.getValue (0)));
        break;
    case 2:
        // Two calls give X and Y separate stamps, and either can be deferred or rejected without
        // the other.
        setValueX (tweak.getValue (0));
        setValueY (tweak.getValue (1));
        break;
    default:
        break;
    }
}

void MiniFx::doDeclarePorts (audio::PortsDescription& ports)
{
    ports.addInputPair ("LeftInput", "RightInput");
    ports.addOutputPair ("LeftOutput", "RightOutput");
}

void MiniFx::doPrepare (const audio::ProcessSetup& newSetup)
{
    setup = newSetup;
    sampleRate.store (setup.sampleRate, std::memory_order_relaxed);
    countdown.setSampleRate (setup.sampleRate);
    // Channels 0 and 1 hold the dry copy and channels 2 and 3 the lane's working copy, so both fit
    // in one allocation.
    blendStorage.setSize (4, std::max (1, setup.blockSize));
    // Both entries are prepared, since either may become the current one.
    for (auto& entry : effects)
        if (entry.effect != nullptr)
            entry.effect->prepare (setup);
    if (auto* effect = getCurrentEffect())
    {
        effect->setBeatDuration (false, Fx::getBeatDuration (false));
        effect->setTweak (0, power);
        effect->setTweak (1, value);
    }
    // At 48000 Hz this is 614400 frames.
    const int pastFrames =
        setup.sampleRate > 0.0 ? static_cast<int> (setup.sampleRate * kPastAudioMs / 1000.0) : 0;
    pastAudio.allocate (2, pastFrames);
    prerollBuffer.setSize (2, std::max (1, pastFrames));
    pastAudioChannels.allocate (2);
    // Comes last, with release order: a thread that sees true also sees the setup and the sized
    // buffers.
    prepared.store (setup.sampleRate > 0.0, std::memory_order_release);
}

void MiniFx::doRelease()
{
    // Cleared before the effects are released, so that later selections replace the current entry
    // directly and handleMessage completes a switch left open.
    prepared.store (false, std::memory_order_release);
    for (auto& entry : effects)
        if (entry.effect != nullptr)
            entry.effect->release();
    pastAudio.release();
    pastAudioChannels.allocate (0);
}

void MiniFx::doProcess (juce::AudioBuffer<float>& block)
{
    const int frames = block.getNumSamples();
    const double rate = sampleRate.load (std::memory_order_relaxed);
    double ms = rate > 0.0 ? frames * 1000.0 / rate : 0.0;
    if (beatClock != nullptr)
        countdown.followTempo (beatClock->getValue (0));
    const bool due = countdown.advance (ms);
    // Sampled once, before the quantised action fires, and used for the whole block. Both flags
    // are needed, so a selection that is only half published waits for a later block.
    const bool switching = switchInProgress.load (std::memory_order_acquire) &&
                           (powerTransitionPending.load (std::memory_order_acquire) ||
                            nextBitsPending.load (std::memory_order_acquire));
    if (due)
        quantizedAction.fire (ms);
    if (switching)
    {
        // From here on currentEntry is the new effect, and the outgoing one is the spare.
        current.store (current.load (std::memory_order_relaxed) ^ 1, std::memory_order_release);
        // A length that came due on the audio thread during the switch was parked here, since it
        // was meant for the new effect.
        const double beats = flipBeatLength.exchange (-1.0, std::memory_order_relaxed);
        if (beats > 0.0)
            if (auto* effect = getCurrentEffect())
                effect->setBeatLength (beats);
    }

    if (switchLookHook != nullptr)
        switchLookHook (switchLookContext);
    if (powerTransitionPending.exchange (false, std::memory_order_acq_rel))
    {
        // A power change replaces the whole mode and goes before waiting selection bits, which
        // stay pending for the next block.
        mode.store (powerTransition.load (std::memory_order_relaxed), std::memory_order_relaxed);
        // A selection still waiting measured its gate by the power before this change: taken in the next
        // block, a gate from before a switch-on would fade the effect out again and leave it bypassed.
        nextBits.fetch_and (~kValueBits, std::memory_order_acq_rel);
    }
    else if (nextBitsPending.exchange (false, std::memory_order_acq_rel))
    {
        // A switch that began after this block looked (its bits set with it, up to the moment just taken)
        // leaves them for the next block, which flips the entries with them; taking them now would leave
        // the switch in progress for ever.
        if (!switching && switchInProgress.load (std::memory_order_acquire))
            nextBitsPending.store (true, std::memory_order_release);
        else
            mode.fetch_or (nextBits.exchange (0, std::memory_order_acq_rel), std::memory_order_relaxed);
    }

    const int32_t activation = getState();
    if (activation == stopping && power.isOn())
        setPower (false, false);
    else if (activation == starting && !power.isOn())
        setPower (true, false);

    // Recorded before the effect overwrites the block in place, so the ring holds unprocessed
    // input, which is what preroll needs.
    if (block.getNumChannels() > 0 && pastAudio.getFrames() > 0)
    {
        // The first two channels are recorded (one channel twice).
        float* const* channels = block.getArrayOfWritePointers();
        float* pair[2] = {channels[0], channels[block.getNumChannels() > 1 ? 1 : 0]};
        pastAudioChannels.refer (pair, 2, frames);
        pastAudio.write (pastAudioChannels.getChannels(), frames);
    }

    auto& entry = currentEntry();
    // A switch with the power off goes straight to the off mode without a fade. With it on, the
    // new effect first hears the recent input.
    if (switching && entry.effect != nullptr)
    {
        const uint32_t bits = mode.load (std::memory_order_relaxed);
        if ((bits & switchedWhileOff) != 0)
            mode.store (modeOff, std::memory_order_relaxed);
        else if ((bits & switchedWhileOn) != 0)
            preroll (*entry.effect, entry.macro, frames);
    }

    if (entry.effect != nullptr)
    {
        // Read again because the step above may have changed the mode. Exactly one path is taken,
        // and each ends by storing plain modeOn or modeOff, which clears the one-time fade bits.
        const uint32_t bits = mode.load (std::memory_order_relaxed);
        if ((bits & modeOff) != 0)
            processOff (block);
        else if ((bits & modeOn) != 0)
            processOn (block);
        else if ((bits & modePowerOn) != 0)
            processPowerOn (block);
        else if ((bits & modePowerOff) != 0)
            processPowerOff (block);
    }

    setBlockState (power.isOn() ? on : off);
    // Must come last: once this is false, another thread may delete the outgoing entry and values
    // go directly to the effect again.
    if (switching)
        switchInProgress.store (false, std::memory_order_release);
}

void MiniFx::processOff (juce::AudioBuffer<float>& block)
{
    auto& entry = currentEntry();
    // An effect with a positive declared tail is not run while off; processPowerOn feeds it
    // recorded input before it is heard again. The others keep running so that their state stays
    // current.
    if (entry.macro == nullptr || entry.macro->getDeclaredTail() <= 0)
        entry.effect->process (block);
    mode.store (modeOff, std::memory_order_relaxed);
}

void MiniFx::processOn (juce::AudioBuffer<float>& block)
{
    auto& entry = currentEntry();
    const uint32_t bits = mode.load (std::memory_order_relaxed);
    if ((bits & valueActive) != 0)
    {
        lanes[0] = {nullptr, dryOut};
        lanes[1] = {entry.effect.get(), effectIn};
        blend (block);
    }
    else if ((bits & valueInactive) != 0)
    {
        // The two lanes run one after the other on the same block. Halfway through, the first
        // leaves half effect and half dry, and the second halves that and adds half dry: 0.25
        // effect and 0.75 dry, still adding up to 1.
        lanes[0] = {entry.effect.get(), effectOut};
        lanes[1] = {nullptr, dryIn};
        blend (block);
    }
    else
    {
        entry.effect->process (block);
    }
    mode.store (modeOn, std::memory_order_relaxed);
}

void MiniFx::processPowerOn (juce::AudioBuffer<float>& block)
{
    auto& entry = currentEntry();
    entry.effect->setTweak (0, power);
    // The effect skipped its blocks while off, so its history is rebuilt before the fade in.
    if (entry.macro != nullptr && entry.macro->getDeclaredTail() > 0)
        preroll (*entry.effect, entry.macro, block.getNumSamples());
    lanes[0] = {entry.effect.get(), effectIn};
    lanes[1] = {};
    blend (block);
    mode.store (modeOn, std::memory_order_relaxed);
}

void MiniFx::processPowerOff (juce::AudioBuffer<float>& block)
{
    auto& entry = currentEntry();
    lanes[0] = {entry.effect.get(), effectOut};
    lanes[1] = {};
    blend (block);
    // Told only after the blend, so that the effect renders its last block with the power still
    // on.
    entry.effect->setTweak (0, power);
    mode.store (modeOff, std::memory_order_relaxed);
}

void MiniFx::blend (juce::AudioBuffer<float>& block)
{
    const int channels = std::min (2, block.getNumChannels());
    // Limited to the size given to doPrepare. Frames beyond it, and channels after the second, are
    // left as they are.
    const int frames = std::min (block.getNumSamples(), blendStorage.getNumSamples());
    auto& storage = blendStorage.getBuffer();
    float* const* pointers = storage.getArrayOfWritePointers();
    dry.setDataToReferTo (const_cast<float**> (pointers), channels, frames);
    // The input is saved first, because the lanes write their mix into the block itself.
    for (int c = 0; c < channels; ++c)
        brx::copy32f (dry.getWritePointer (c), block.getReadPointer (c), static_cast<size_t> (frames));
    for (auto& lane : lanes)
    {
        runLane (lane, block);
        // Emptied after use, so the lane keeps no pointer to an effect that may be deleted later.
        lane = {};
    }
}

void MiniFx::runLane (Lane& lane, juce::AudioBuffer<float>& block)
{
    if (lane.kind == idle)
        return;
    const int channels = dry.getNumChannels();
    const int n = dry.getNumSamples();
    float* const* pointers = blendStorage.getBuffer().getArrayOfWritePointers();
    work.setDataToReferTo (const_cast<float**> (pointers + 2), channels, n);
    // Each lane starts from the saved input, not from the block, which may already contain the
    // previous lane's mix.
    for (int c = 0; c < channels; ++c)
        brx::copy32f (work.getWritePointer (c), dry.getReadPointer (c), static_cast<size_t> (n));

    if (lane.kind == effectIn && lane.effect != nullptr)
    {
        // The bypass is lifted before rendering; an outgoing effect is bypassed at the end, once
        // its last block is mixed.
        lane.effect->setBypassed (false);
        lane.effect->process (work);
    }
    else if (lane.kind == effectOut && lane.effect != nullptr)
    {
        lane.effect->process (work);
    }

    // In lanes the block ramps down and the work up; out lanes the reverse.
    const bool workRises = lane.kind == dryIn || lane.kind == effectIn;
    // Asked before getWritePointer, which marks a JUCE buffer as no longer clear.
    const bool blockClear = block.hasBeenCleared();
    // Four frames give gains of 0, 0.25, 0.5 and 0.75; the full gain starts with the next block.
    const float step = n > 0 ? 1.0f / static_cast<float> (n) : 0.0f;
    for (int c = 0; c < channels; ++c)
    {
        float* out = block.getWritePointer (c);
        const float* in = work.getReadPointer (c);
        float g = 0.0f;
        for (int k = 0; k < n; ++k, g += step)
        {
            const float workGain = workRises ? g : 1.0f - g;
            const float blockPart = blockClear ? 0.0f : out[k] * (1.0f - workGain);
            out[k] = blockPart + in[k] * workGain;
        }
    }
    block.setNotClear();

    if (lane.kind == effectOut && lane.effect != nullptr)
        lane.effect->setBypassed (true);
}

// Runs recorded input through the effect so that its state matches audio it has not processed. The
// output stays in prerollBuffer and is not heard. An effect without a declared tail needs none of
// this.
void MiniFx::preroll (fx::Fx& effect, fx::MacroFx* macro, int blockFrames)
{
    lastPrerollFrames = 0;
    const int32_t tail = macro != nullptr ? macro->getDeclaredTail() : 0;
    if (tail == 0 || blockFrames <= 0)
        return;

    const bool wasBypassed = effect.isBypassed();
    const uint32_t bits = mode.load (std::memory_order_relaxed) & kValueBits;
    // The gate bits are set aside while the effect runs and put back at the end, so the fade still
    // happens in this block.
    mode.fetch_and (~kValueBits, std::memory_order_relaxed);
    if (wasBypassed)
        effect.setBypassed (false);

    const double rate = sampleRate.load (std::memory_order_relaxed);
    // A tail of 100 ms at 48000 Hz is 4800 frames. With blocks of 512 the next line makes that 9 +
    // 1 blocks, 5120 frames; the extra one is the current block, which doProcess has already
    // recorded.
    const int wanted = static_cast<int> (std::abs (tail) * rate / 1000.0);
    const int available = pastAudio.getAvailable();
    int length = (std::min (available, wanted) / blockFrames + 1) * blockFrames;
    length = std::min (length, available);
    length = std::min (length, prerollBuffer.getNumSamples() / blockFrames * blockFrames);

    if (length > 0)
    {
        // The newest frames of the ring, oldest first: they end at the write position.
        const int size = pastAudio.getFrames();
        // In a ring of 1000 frames with the write position at 200, 300 frames start at 900: 100
        // come from the end of the ring and 200 from its beginning.
        const int start = (pastAudio.getWriteCursor().index - length + size) % size;
        const int first = std::min (length, size - start);
        auto& buffer = prerollBuffer.getBuffer();
        for (int c = 0; c < 2; ++c)
        {
            brx::copy32f (buffer.getWritePointer (c), pastAudio.getChannel (c) + start,
                          static_cast<size_t> (first));
            if (first < length)
                brx::copy32f (buffer.getWritePointer (c) + first, pastAudio.getChannel (c),
                              static_cast<size_t> (length - first));
        }
        // Stops one block short, because the newest block is the current one and the caller
        // processes it next. Ten blocks give i = 0 to 8.
        for (int i = 0; i <= length / blockFrames - 2; ++i)
        {
            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, i * blockFrames, blockFrames);
            effect.process (view);
        }
    }
    lastPrerollFrames = length;

    if (wasBypassed)
        effect.setBypassed (true);
    mode.fetch_or (bits, std::memory_order_relaxed);
}

void MiniFx::handleMessage (const juce::Message& message)
{
    auto* request = dynamic_cast<MiniFxRequest*> (const_cast<juce::Message*> (&message));
    if (request == nullptr)
        return;
    const bool isPrepared = prepared.load (std::memory_order_acquire);
    if (isPrepared && switchInProgress.load (std::memory_order_acquire))
    {
        // A copy is kept because JUCE lets go of the message after this call. The timer tries
        // again every 50 ms.
        pendingMessages.push_back (std::make_unique<MiniFxRequest> (*request));
        startTimer (50);
        return;
    }
    if (!isPrepared && switchInProgress.load (std::memory_order_acquire))
    {
        // Released during a switch: it completes without the audio thread.
        switchInProgress.store (false, std::memory_order_release);
        current.store (current.load (std::memory_order_relaxed) ^ 1, std::memory_order_release);
    }

    switch (request->type)
    {
    case MiniFxRequest::selectPreset:
        // Marked as deferred, so it is dropped if another preset was asked for in the meantime.
        selectEffect (request->argument, true);
        break;
    case MiniFxRequest::valueX:
        setValue (0, request->getValue(), request->argument);
        break;
    case MiniFxRequest::valueY:
        setValue (1, request->getValue(), request->argument);
        break;
    case MiniFxRequest::beatDuration:
        setBeatDuration (request->argument == 1, request->getValue());
        break;
    case MiniFxRequest::beatLength:
        setBeatLengthNow (request->getValue(), false);
        break;
    default:
        break;
    }
    request->value.reset();
}

void MiniFx::timerCallback()
{
    // The timer keeps running until the audio thread has finished the switch.
    if (switchInProgress.load (std::memory_order_acquire))
        return;
    stopTimer();
    // The batch is moved out and the timer stopped first, because a preset request in it can start
    // a new switch. The requests after it are then queued again by handleMessage, which restarts
    // the timer.
    auto batch = std::move (pendingMessages);
    pendingMessages.clear();
    for (auto& request : batch)
        handleMessage (*request);
}

} // namespace brio
