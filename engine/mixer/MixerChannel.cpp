/*
 * Drives the audio groups and pads of one grid column from control values and keeps a library row
 * in step with them. The level, EQ, filter and mute setters write to every group, then read group
 * 0 back and post that. Group parameter changes arrive in audioProcessorParameterChanged, which
 * only sets atomic marks; handleUpdate turns these into listener calls, posts and row writes.
 * Setters off the message thread leave their row writes as bits for the same update. In the other
 * direction bindRow pushes a row's values into the groups, so a group has to be attached before a
 * row is bound.
 */
#include "engine/mixer/MixerChannel.h"

#include "engine/core/DeviceMapper.h"
#include "engine/core/EngineServices.h"
#include "engine/graph/GroupAudioProcessor.h"

#include "audio/BeatClock.h"
#include "control/ControlCenter.h"
#include "control/ControlInfo.h"
#include "control/ControlState.h"
#include "control/ControllableHost.h"
#include "control/MethodOutputControl.h"
#include "control/MethodValueControl.h"
#include "control/TriggerMethodInputControl.h"
#include "library/SamplePackColumn.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace torvane_engine
{

namespace mixer_channel_detail
{
    // About 2.2e-16, so stepMeter holds back little more than exact repeats of a level.
    constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
    constexpr double kPackQuantizeWithoutSession = 4.0;
    constexpr int kDefaultColours[] = {9, 13, 14, 2, 1, 10, 6, 4, 8, 7};

    // The two values are ranked because raiseMark keeps the larger one: with 2 handleUpdate posts
    // the new value itself, with 1 it leaves the post to the setter that made the change.
    int32_t markOf (bool hostChange) noexcept
    {
        return hostChange ? 2 : 1;
    }

    // Decides whether a setter may touch the row object directly. It is also false while no
    // MessageManager exists, and row writes are then left to the update.
    bool onMessageThread() noexcept
    {
        return juce::MessageManager::existsAndIsCurrentThread();
    }
} // namespace mixer_channel_detail

// Device numbers start at 1, so column 0 is device 1. The row count never exceeds kMaxLoopPads,
// which is what lets createPads fill the fixed loopPads array without a bounds check.
MixerChannel::MixerChannel (DeviceMapper& mapper, int columnIndex, SessionServices* services,
                            const ProductFeatures& productFeatures)
    : control::Controlled (nullptr), deviceMapper (mapper), column (columnIndex), session (services),
      loopRows (productFeatures.selkirt ? 8 : kMaxLoopPads), device (static_cast<uint32_t> (columnIndex + 1))
{
    registerControls();
    createPads();

    // A session without a video object returns null here, which the listener list ignores.
    if (session != nullptr)
        addListener (session->getVideoListener());
}

MixerChannel::~MixerChannel()
{
    // Only group 0 is left, so the group given to attachGroup has to be the first one appended;
    // groups from addGroup were never listened to.
    if (auto* group = getGroup())
        group->removeListener (this);

    // Done while the channel is still whole, because the row object holds it as a listener.
    releaseRow();

    // The pads leave the list under the lock but are deleted outside it: a pad's rows take the library's
    // lock as they go, and the library calls this channel back (a row change recolours the pads) with
    // that lock held, so deleting them under the pad lock would take the two locks in the other order.
    std::vector<ChannelPad*> leaving;
    {
        const std::lock_guard<std::recursive_mutex> lock (padLock);
        leaving.swap (pads);
        loopPads.fill (nullptr);
    }
    // Covers the loop pads and any routed pad still listed. A pad handed back through removePad is
    // no longer here and belongs to its caller.
    for (auto* pad : leaving)
        delete pad;
}

// Sets the address first, then adds the controls, and only then announces the finished set to the
// control centre and the mapper. Each control calls back into this object through the member
// functions given here.
void MixerChannel::registerControls()
{
    using Direction = control::ControlInfo::Direction;
    using Self = MixerChannel;
    const juce::String name ("Column");

    setAddress (kFamily, device, name);
    addControl (new control::NormalMethodValueControl<Self> (this, &Self::getVolume, &Self::setVolume),
                Ids::volume, name + "Volume", name + " Volume", Direction::inOut);
    // The control works on the normal scale, not on decibels; setGainNormal and getGainNormal
    // convert.
    addControl (
        new control::NormalMethodValueControl<Self> (this, &Self::getGainNormal, &Self::setGainNormal),
        Ids::gain, name + "Gain", name + " Gain", Direction::inOut);
    addControl (new control::LogicMethodValueControl<Self> (this, &Self::isMute, &Self::setMute), Ids::mute,
                name + "Mute", name + " Mute", Direction::inOut);
    addControl (new control::NormalMethodValueControl<Self> (this, &Self::getEqBass, &Self::setEqBass),
                Ids::eqBass, name + "EqBass", name + " Eq Bass", Direction::inOut);
    addControl (new control::NormalMethodValueControl<Self> (this, &Self::getEqMid, &Self::setEqMid),
                Ids::eqMid, name + "EqMid", name + " Eq Mid", Direction::inOut);
    addControl (new control::NormalMethodValueControl<Self> (this, &Self::getEqTreble, &Self::setEqTreble),
                Ids::eqTreb, name + "EqTreb", name + " Eq Treb", Direction::inOut);
    addControl (new control::LogicMethodValueControl<Self> (this, &Self::isSolo, &Self::setSolo), Ids::solo,
                name + "Solo", name + " Solo", Direction::inOut);
    // Has a getter only: the value goes out through stepMeter and cannot be set.
    addControl (new control::NormalMethodOutputControl<Self> (this, &Self::getVuMeter), Ids::vuMeter,
                name + "VuMeter", name + " VuMeter", Direction::out);
    addControl (new control::NormalMethodValueControl<Self> (this, &Self::getBiFilter, &Self::setBiFilter),
                Ids::biFilter, "BiFilter", "BiFilter", Direction::inOut);
    // Uses the saving variant, so a colour chosen through the control is also asked to be saved
    // with the row.
    addControl (
        new control::IntegerMethodValueControl<Self> (this, &Self::getColorId, &Self::setColorIdAndSave),
        Ids::colorId, "ColorId", "Color Id", Direction::inOut);
    addControl (new control::TriggerMethodInputControl<Self> (this, &Self::stopPads), Ids::stopPads,
                "StopPads", "Stop all pads in column", Direction::in);

    if (auto* centre = deviceMapper.getServices().getControlCenter())
        centre->registerControllable (*this);

    deviceMapper.registerControlled (*this, kFamily, device);
}

void MixerChannel::createPads()
{
    if (session == nullptr)
        return;

    const std::lock_guard<std::recursive_mutex> lock (padLock);
    for (int r = 0; r < loopRows; ++r)
    {
        // A null pad takes no slot, so the pads after it move up by one. Both lists are filled in
        // step, which keeps index i the same pad in loopPads and at the front of pads.
        auto pad = session->createLoopPad (column, r);
        if (pad == nullptr)
            continue;
        // The array only borrows the pointer; ownership passes to the vector on the next line.
        loopPads[(size_t)loopPadCount++] = pad.get();
        pads.push_back (pad.release());
    }
}

//==============================================================================
void MixerChannel::attachGroup (GroupAudioProcessor* group)
{
    // The capacity test comes before addListener, so a group that cannot be appended is not
    // listened to either.
    if (group == nullptr || groupCount() >= kMaxGroups)
        return;

    group->addListener (this);
    {
        const std::lock_guard<std::recursive_mutex> lock (padLock);
        // Binds by list index and only the pads listed at this moment; a pad routed in afterwards
        // gets no processor from here.
        for (size_t i = 0; i < pads.size(); ++i)
            pads[i]->setAudioProcessor (group->getPadProcessor ((int)i));
    }
    // Appended last. Until then isAttached is false for this group, so its parameter callbacks are
    // ignored while the pads are being bound.
    addGroup (group);
}

void MixerChannel::addGroup (GroupAudioProcessor* group)
{
    const int n = groupCount();
    if (group == nullptr || n >= kMaxGroups)
        return;
    // The pointer is stored before the count is raised, both with release order. A reader that
    // acquires the new count therefore finds the slot filled; the other order could show it an
    // empty slot.
    groups[(size_t)n].store (group, std::memory_order_release);
    numGroups.store (n + 1, std::memory_order_release);
}

GroupAudioProcessor* MixerChannel::groupAt (int index) const noexcept
{
    return index >= 0 && index < groupCount() ? groups[(size_t)index].load (std::memory_order_acquire)
                                              : nullptr;
}

GroupAudioProcessor* MixerChannel::getGroup() const noexcept
{
    return groupAt (0);
}

// Takes no lock and reads the count once, so a group appended during the walk is left for the next
// one.
template <typename Apply> void MixerChannel::forEachGroup (Apply&& apply) const
{
    const int n = groupCount();
    for (int i = 0; i < n; ++i)
        if (auto* group = groupAt (i))
            apply (*group);
}

// Holds the pad lock for the whole walk. The lock is recursive, so a callback may look pads up on
// the same thread, but it must not add or remove any: the lock would let it through and the
// vector's iterators would become invalid.
template <typename Apply> void MixerChannel::forEachPad (Apply&& apply) const
{
    const std::lock_guard<std::recursive_mutex> lock (padLock);
    for (auto* pad : pads)
        apply (*pad);
}

ChannelPad* MixerChannel::getPad (int index) const
{
    const std::lock_guard<std::recursive_mutex> lock (padLock);
    // The lock covers the lookup alone; the returned pointer is good only as long as the pad
    // lives.
    return index >= 0 && index < (int)pads.size() ? pads[(size_t)index] : nullptr;
}

ChannelPad* MixerChannel::getLoopPad (int r) const noexcept
{
    // Bounded by the pads actually made, not by the array size: with 8 loop pads, rows 8 and 9
    // give null.
    return r >= 0 && r < loopPadCount ? loopPads[(size_t)r] : nullptr;
}

void MixerChannel::addPad (ChannelPad* pad)
{
    const std::lock_guard<std::recursive_mutex> lock (padLock);
    // The duplicate check matters for ownership: a pad listed twice would be deleted twice by the
    // destructor.
    if (pad != nullptr && std::find (pads.begin(), pads.end(), pad) == pads.end())
        pads.push_back (pad);
}

void MixerChannel::removePad (ChannelPad* pad)
{
    const std::lock_guard<std::recursive_mutex> lock (padLock);
    // The loop pads stay for the channel's life: only routed pads leave.
    if (std::find (loopPads.begin(), loopPads.begin() + loopPadCount, pad) != loopPads.begin() + loopPadCount)
        return;
    // A pad that is not listed leaves the vector as it was.
    pads.erase (std::remove (pads.begin(), pads.end(), pad), pads.end());
}

//==============================================================================
void MixerChannel::post (uint32_t id, const control::ControlValue& value) const
{
    // Without a current host the state is dropped, not queued.
    if (auto* host = control::ControllableHost::getCurrent())
        host->postState (control::ControlState (
            control::ControlAddress (control::ControlAddress::controlTag, kFamily, device, 0, id), value));
}

void MixerChannel::postNormal (uint32_t id, double value) const
{
    post (id, control::ControlValue (control::ControlValue::normalTag, value));
}

void MixerChannel::setVolume (double volume)
{
    // Tested before any group is touched, so a refused value changes nothing and posts nothing.
    if (!std::isfinite (volume))
        return;
    forEachGroup ([volume] (GroupAudioProcessor& g) { g.setVolume ((float)volume); });
    // Posts what group 0 reports, not the argument, so a value the group adjusted reaches the
    // controllers as adjusted. Without a group this is 0.
    postNormal (Ids::volume, getVolume());
}

double MixerChannel::getVolume() const
{
    auto* group = getGroup();
    return group != nullptr ? (double)group->getVolume() : 0.0;
}

void MixerChannel::setGain (double decibels)
{
    if (!std::isfinite (decibels))
        return;
    // The clamp also bounds what setGainNormal sends: a normal value of 2.0 gives 12.04 dB and is
    // held at 12. The gain has no mark and no row write, so it is not stored with the column.
    const double dB = std::clamp (decibels, -kGainRangeDb, kGainRangeDb);
    forEachGroup ([dB] (GroupAudioProcessor& g) { g.setGainDb (dB); });
    postNormal (Ids::gain, getGainNormal());
}

double MixerChannel::getGain() const
{
    auto* group = getGroup();
    // Only the lower end is limited here, which keeps the logarithmic scale of getGainNormal above
    // zero.
    return group != nullptr ? std::max (group->getGainDb(), -kGainRangeDb) : -kGainRangeDb;
}

void MixerChannel::setGainNormal (double normal)
{
    if (!std::isfinite (normal))
        return;
    // The group's own "Gain" scale: 0 at 0.5, +6.02 dB at 1.0; below 0.126 the clamp holds -12 dB.
    setGain (normal > 0.0 ? 20.0 * std::log10 (2.0 * normal) : -kGainRangeDb);
}

double MixerChannel::getGainNormal() const
{
    // The inverse of setGainNormal within the clamp: 0 dB reads 0.5 and -12 dB reads 0.126, so a
    // control set to 0 comes back as 0.126. At +12 dB the result is about 1.99, above 1.
    return 0.5 * std::pow (10.0, getGain() / 20.0);
}

namespace mixer_channel_detail
{
    // The group's mirror parameters of EQ bands 0, 1 and 2 hold the values as they were set.
    constexpr int kEqParameters[] = {GroupAudioProcessor::eqLowParam, GroupAudioProcessor::eqMidParam,
                                     GroupAudioProcessor::eqHiParam};
} // namespace mixer_channel_detail

// The band must be 0, 1 or 2, since getEqBand uses it unchecked as an index into the parameter
// table. The id has to be the control of that same band, or the value is posted under another one.
void MixerChannel::setEqBand (int band, uint32_t id, double value)
{
    if (!std::isfinite (value))
        return;
    forEachGroup ([band, value] (GroupAudioProcessor& g) { g.setEqBand (band, (float)value); });
    postNormal (id, getEqBand (band));
}

double MixerChannel::getEqBand (int band) const
{
    auto* group = getGroup();
    return group != nullptr ? (double)group->getLocalParameter (mixer_channel_detail::kEqParameters[band])
                            : 0.5;
}

void MixerChannel::setEqBass (double value)
{
    setEqBand (0, Ids::eqBass, value);
}

double MixerChannel::getEqBass() const
{
    return getEqBand (0);
}

void MixerChannel::setEqMid (double value)
{
    setEqBand (1, Ids::eqMid, value);
}

double MixerChannel::getEqMid() const
{
    return getEqBand (1);
}

void MixerChannel::setEqTreble (double value)
{
    setEqBand (2, Ids::eqTreb, value);
}

double MixerChannel::getEqTreble() const
{
    return getEqBand (2);
}

void MixerChannel::setBiFilter (double value)
{
    if (!std::isfinite (value))
        return;
    forEachGroup ([value] (GroupAudioProcessor& g)
                  { g.setLocalParameter (GroupAudioProcessor::biFilterParam, true, (float)value); });
    postNormal (Ids::biFilter, getBiFilter());
}

double MixerChannel::getBiFilter() const
{
    auto* group = getGroup();
    return group != nullptr ? (double)group->getLocalParameter (GroupAudioProcessor::biFilterParam) : 0.5;
}

void MixerChannel::setMute (bool mute)
{
    // Off the message thread the row learns of the mute at the next update. The mark goes up before the
    // groups change and again after (an update in between takes the first), so a reload of the row
    // meanwhile (bindRow) knows the groups hold the newer mute.
    const bool onMessageThread = mixer_channel_detail::onMessageThread();
    // Raises the bit without the update flag; leaveRowWrite below raises both once the groups have
    // changed.
    if (!onMessageThread)
        rowWrites.fetch_or (muteWrite, std::memory_order_acq_rel);
    forEachGroup ([mute] (GroupAudioProcessor& g) { g.setMuted (mute); });
    if (!onMessageThread)
        leaveRowWrite (muteWrite);
    // Read back from group 0, so the post, the listeners and the row all get the same answer. With
    // no group it is false, whatever was asked for.
    const bool flag = isMute();
    post (Ids::mute, control::ControlValue (control::ControlValue::logicTag, flag));
    listeners.call ([this, flag] (Listener& l) { l.muteChanged (this, flag); });
    if (onMessageThread && row != nullptr)
        row->setMute (flag, true);
}

bool MixerChannel::isMute() const
{
    auto* group = getGroup();
    return group != nullptr && group->isMuted();
}

void MixerChannel::setSolo (bool solo)
{
    // The answer is not used: when the state changes, the session calls refreshSoloState, which
    // posts and stores it. The listeners below hear the requested value even when nothing changed,
    // and without a session they are all that happens.
    if (session != nullptr)
        session->setColumnSolo (column, solo);
    listeners.call ([this, solo] (Listener& l) { l.soloChanged (this, solo); });
}

bool MixerChannel::isSolo() const
{
    if (session != nullptr)
        return session->isColumnSolo (column);
    return row != nullptr && row->isSolo();
}

void MixerChannel::refreshSoloState()
{
    const bool solo = isSolo();
    post (Ids::solo, control::ControlValue (control::ControlValue::logicTag, solo));
    // Only the bit is left behind, not the value; writePendingRows asks isSolo again when it runs.
    if (!mixer_channel_detail::onMessageThread())
        leaveRowWrite (soloWrite);
    else if (row != nullptr)
        row->setSolo (solo, true);
}

double MixerChannel::getVuLevel() const
{
    double level = 0.0;
    forEachGroup ([&level] (GroupAudioProcessor& g)
                  { level = level + (double)g.getDisplayLevel() * (1.0 - level); });
    return level;
}

int MixerChannel::defaultColorId (int columnIndex) noexcept
{
    using mixer_channel_detail::kDefaultColours;
    // Column 0 gets 9 and column 9 gets 7; column 10 is past the table and gets 0.
    return columnIndex >= 0 && columnIndex < (int)std::size (kDefaultColours) ? kDefaultColours[columnIndex]
                                                                              : 0;
}

int MixerChannel::getColorId() const
{
    // A negative number stands for no colour of its own, either because no row is bound or because
    // the row holds none.
    const int id = rowColourId.load (std::memory_order_acquire);
    return id >= 0 ? id : defaultColorId (column);
}

bool MixerChannel::hasColorId() const
{
    return rowColourId.load (std::memory_order_acquire) >= 0;
}

void MixerChannel::setColorId (int id, bool save)
{
    if (!mixer_channel_detail::onMessageThread())
    {
        // Tests the atomic flag because the row pointer itself may only be read on the message
        // thread. Without a bound row the colour is not kept, yet the pads and the control still
        // re-post the current one.
        if (rowBound.load (std::memory_order_acquire))
        {
            // Marked before and after, as the mute, so a reload of the row meanwhile keeps this colour.
            const uint32_t write = save ? colourSavedWrite : colourWrite;
            rowWrites.fetch_or (write, std::memory_order_acq_rel);
            rowColourId.store (id, std::memory_order_release);
            leaveRowWrite (write);
        }
    }
    else if (row != nullptr)
    {
        row->setColorId (id, save);
        // The mirror is read back from the row and stored before the post below, which takes its
        // value from the mirror.
        rowColourId.store (row->getColorId(), std::memory_order_release);
    }
    recolourPads();
    post (Ids::colorId, control::ControlValue (control::ControlValue::integerTag, getColorId()));
}

void MixerChannel::recolourPads()
{
    forEachPad ([] (ChannelPad& pad) { pad.updateColorOutputs(); });
}

void MixerChannel::stopPads()
{
    // Read once ahead of the walk, so every pad of the column stops at the same quantization.
    const double beats =
        session != nullptr ? session->getPackQuantize() : mixer_channel_detail::kPackQuantizeWithoutSession;
    const int type = clocks::quantizeTypeFromBeats (beats);
    forEachPad (
        [type] (ChannelPad& pad)
        {
            if (pad.isPlaying())
                pad.stopWithQuantize (type);
        });
}

//==============================================================================
bool MixerChannel::bindRow (samples::Database::DatabaseItem::Ptr item)
{
    // A missing item or one from another table counts as unbinding, and the groups keep their
    // present settings.
    if (item == nullptr || item->getTableName() != samples::SamplePackColumn::getTableName())
    {
        releaseRow();
        return false;
    }

    // Compared by id, so a change in the row already bound keeps the row object and skips the
    // level, filter and EQ. Only its colour and mute are applied again.
    const bool anotherRow = row == nullptr || row->getId() != item->getId();
    if (anotherRow)
    {
        // The old row goes first, so the setters below cannot write the new values into it.
        releaseRow();
        row = std::make_unique<samples::SamplePackColumn> (item);
        row->addListener (this);

        // Copies first: each setter below writes its value back into the row.
        const double level = row->getLevel(), filter = row->getFilter();
        const double bass = row->getEqBass(), mid = row->getEqMid(), treble = row->getEqTreb();
        setVolume (level);
        setBiFilter (filter);
        setEqBass (bass);
        setEqMid (mid);
        setEqTreble (treble);
    }

    // The row's colour and mute are taken unless one from another thread is still on its way to this row.
    const auto waiting = anotherRow ? 0u : rowWrites.load (std::memory_order_acquire);
    if ((waiting & (colourWrite | colourSavedWrite)) == 0)
        rowColourId.store (row->getColorId(), std::memory_order_release);
    // Raised after the mirror has been loaded. On a first binding, another thread's colour is thus
    // accepted only once the row's own is in place, and is not overwritten by it.
    rowBound.store (true, std::memory_order_release);
    if ((waiting & muteWrite) == 0)
        setMute (row->isMute());
    recolourPads();
    return true;
}

void MixerChannel::releaseRow()
{
    // Lowered before the mirror is cleared, so that other threads stop storing colours for a row
    // that is going away.
    rowBound.store (false, std::memory_order_release);
    rowColourId.store (-1, std::memory_order_release);
    if (row != nullptr)
        row->removeListener (this);
    row.reset();
}

void MixerChannel::leaveRowWrite (uint32_t write) noexcept
{
    // The bit is set before the flag is raised, so the update that follows finds it. Bits gather
    // with OR, and several writes before one update are carried out together.
    rowWrites.fetch_or (write, std::memory_order_acq_rel);
    updateFlag.raise();
}

void MixerChannel::writePendingRows()
{
    // Takes and clears all bits in one step; a bit set after this belongs to the next update. With
    // no row bound the taken writes are dropped.
    const auto writes = rowWrites.exchange (0, std::memory_order_acq_rel);
    if (writes == 0 || row == nullptr)
        return;
    // The values are read now, so a row bound since the write gets the state the audio has.
    if ((writes & muteWrite) != 0)
        row->setMute (isMute(), true);
    if ((writes & soloWrite) != 0)
        row->setSolo (isSolo(), true);
    // An equal colour is skipped. That covers an update running between the two marks of
    // setColorId: it finds the old colour and writes nothing, and the second mark brings the new
    // one. When both colour bits are set, the saving one wins.
    if ((writes & (colourWrite | colourSavedWrite)) != 0)
        if (const int id = rowColourId.load (std::memory_order_acquire); id != row->getColorId())
            row->setColorId (id, (writes & colourSavedWrite) != 0);
}

void MixerChannel::elementChanged (samples::CollectionGenericElement* element)
{
    // The null test is needed because row.get() is also null while unbound, and two nulls would
    // match. bindRow then sees the same id and takes its short path.
    if (element != nullptr && element == row.get())
        bindRow (row->getItem());
}

void MixerChannel::setOneShotRetrigger (bool on)
{
    forEachPad (
        [on] (ChannelPad& pad)
        {
            // Pads of any other kind are passed over and keep their setting.
            if (pad.getKind() == 0)
                pad.setOneShotRetrigger (on);
        });
}

void MixerChannel::setMidiVelocityEnabled (bool on)
{
    forEachPad ([on] (ChannelPad& pad) { pad.setMidiVelocityEnabled (on); });
}

void MixerChannel::setFocusPadOnPlay (bool on)
{
    forEachPad ([on] (ChannelPad& pad) { pad.setFocusOnPlay (on); });
}

void MixerChannel::updateAdsrSnap()
{
    forEachPad ([] (ChannelPad& pad) { pad.updateAdsrSnap(); });
}

void MixerChannel::setBeatBlink (bool lit)
{
    forEachPad ([lit] (ChannelPad& pad) { pad.setBeatBlink (lit); });
}

void MixerChannel::addListener (Listener* listener)
{
    listeners.add (listener);
}

void MixerChannel::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

//==============================================================================
bool MixerChannel::isAttached (const juce::AudioProcessor* processor) const noexcept
{
    const int n = groupCount();
    // Compares pointers only, with no lock and no cast, so it can run on the audio thread.
    for (int i = 0; i < n; ++i)
        if (groups[(size_t)i].load (std::memory_order_acquire) == processor)
            return true;
    return false;
}

void MixerChannel::raiseMark (std::atomic<int32_t>& mark, int32_t value) noexcept
{
    // A host change (2) is never lowered to a control change (1) before the update has taken it.
    auto current = mark.load (std::memory_order_relaxed);
    // Stores the larger of the two values: 1 over 2 ends the loop at once, 2 over 1 is written. A
    // failed exchange reloads current, so the test is repeated against what another thread has
    // just stored.
    while (current < value &&
           !mark.compare_exchange_weak (current, value, std::memory_order_acq_rel, std::memory_order_relaxed))
    {
    }
}

void MixerChannel::audioProcessorParameterChanged (juce::AudioProcessor* processor, int parameterIndex, float)
{
    if (!isAttached (processor))
        return;

    // The cast relies on the check above, as the group slots hold nothing but GroupAudioProcessor
    // pointers.
    auto* group = static_cast<GroupAudioProcessor*> (processor);
    const int slot = group->toLocalIndex (parameterIndex);
    // Read once ahead of the switch, so parameters the channel ignores pass through it as well.
    const int32_t mark = mixer_channel_detail::markOf (group->takeHostChange());

    switch (slot)
    {
    case GroupAudioProcessor::volumeParam:
        raiseMark (marks[volumeMark], mark);
        break;
    case GroupAudioProcessor::eqHiParam:
        raiseMark (marks[eqTrebleMark], mark);
        break;
    case GroupAudioProcessor::eqMidParam:
        raiseMark (marks[eqMidMark], mark);
        break;
    case GroupAudioProcessor::eqLowParam:
        raiseMark (marks[eqBassMark], mark);
        break;
    case GroupAudioProcessor::biFilterParam:
        raiseMark (marks[biFilterMark], mark);
        break;
    case GroupAudioProcessor::muteParam:
        // The value is stored before its mark, and the update reads them in the reverse order, so
        // a mark it sees comes with a mute at least that new. From 0.5 up counts as muted.
        effectiveMute.store (group->getLocalParameter (GroupAudioProcessor::muteParam) >= 0.5f,
                             std::memory_order_release);
        muteChangedMark.store (true, std::memory_order_release);
        break;
    default:
        return;
    }

    // Raised only after the mark is in place and never for a parameter the switch ignores.
    updateFlag.raise();
}

// Clears each mark before reading its value. A change that lands in between sets the mark again
// and raises another update, so it is not lost, and several changes before one update end in a
// single pass with the latest value.
void MixerChannel::handleUpdate()
{
    writePendingRows();

    if (muteChangedMark.exchange (false, std::memory_order_acq_rel))
    {
        const bool muted = effectiveMute.load (std::memory_order_acquire);
        listeners.call ([this, muted] (Listener& l) { l.effectiveMuteChanged (this, muted); });
    }

    if (const auto mark = marks[volumeMark].exchange (0, std::memory_order_acq_rel); mark != 0)
    {
        const double volume = getVolume();
        // Only a host change is posted here, since a control change was posted by its setter. The
        // listeners and the row get the value in both cases.
        if (mark == 2)
            postNormal (Ids::volume, volume);
        listeners.call ([this, volume] (Listener& l) { l.volumeChanged (this, volume); });
        if (row != nullptr)
            row->setLevel (volume, true);
    }

    if (const auto mark = marks[eqTrebleMark].exchange (0, std::memory_order_acq_rel); mark != 0)
    {
        if (mark == 2)
            postNormal (Ids::eqTreb, getEqTreble());
        if (row != nullptr)
            row->setEqTreb (getEqTreble(), true);
    }

    if (const auto mark = marks[eqMidMark].exchange (0, std::memory_order_acq_rel); mark != 0)
    {
        if (mark == 2)
            postNormal (Ids::eqMid, getEqMid());
        if (row != nullptr)
            row->setEqMid (getEqMid(), true);
    }

    if (const auto mark = marks[eqBassMark].exchange (0, std::memory_order_acq_rel); mark != 0)
    {
        if (mark == 2)
            postNormal (Ids::eqBass, getEqBass());
        if (row != nullptr)
            row->setEqBass (getEqBass(), true);
    }

    if (const auto mark = marks[biFilterMark].exchange (0, std::memory_order_acq_rel); mark != 0)
    {
        if (mark == 2)
            postNormal (Ids::biFilter, getBiFilter());
        if (row != nullptr)
            row->setFilter (getBiFilter(), true);
    }
}

void MixerChannel::stepMeter()
{
    const double level = getVuLevel();
    // Compares with the last value posted, not the last one measured, so small steps add up until
    // they are sent.
    if (std::abs (level - lastMeterValue.load (std::memory_order_relaxed)) > mixer_channel_detail::kEpsilon)
    {
        lastMeterValue.store (level, std::memory_order_relaxed);
        postNormal (Ids::vuMeter, level);
    }
}

} // namespace torvane_engine
