/*
 * Presents whichever grid pad has the focus as one pad with a fixed control address. Commands for
 * pad controls are readdressed to the pad in focus, and the resulting values are posted under both
 * addresses; the focus, property selection and edit-loop controls are handled here. A focus change
 * swaps the target under a lock, then leaves the timeline, the pad listener and the lists to a
 * coalesced update on the message thread. List selections travel back the other way, into the
 * media of the pad in focus.
 */
#include "engine/pads/FocusedPad.h"

#include "engine/core/DeviceMapper.h"
#include "engine/core/EngineServices.h"
#include "engine/pads/PadSession.h"
#include "engine/pads/PadTimelineView.h"

#include "control/ControlAction.h"
#include "control/ControlCenter.h"
#include "control/ControlCommand.h"
#include "control/ControlInfo.h"
#include "control/ControlState.h"
#include "control/MethodValueControl.h"
#include "library/Collection.h"
#include "library/SampleTrack.h"
#include "datasources/DataSource.h"
#include "datasources/DataSourceRegistry.h"

#include "foundation/vice/TimerDelay.h"

#include <cmath>
#include <optional>

namespace torvane_engine
{

namespace
{

    // The device number, kind + 1, separates the focused pads of different kinds within this
    // family.
    constexpr juce::uint8 focusedFamily = 5;

    // What the message-thread update brings in step with the pad in focus.
    enum ViewPart
    {
        // Each part has its own bit, so requests made before the update runs join into one mask:
        // focus and selected property together give 3.
        viewFocus = 1,
        viewSelectedProperty = 2,
        viewEditLoop = 4
    };

    int toInt16 (int value) noexcept
    {
        // Keeps the low 16 bits with their sign, so an unpacked 0xffff becomes -1, which setFocus
        // refuses.
        return static_cast<int> (static_cast<juce::int16> (value));
    }

    // 1..n for any v: 0 gives n, n + 1 gives 1.
    int wrapInto (int v, int n) noexcept
    {
        if (v > 0)
            return ((v - 1) % n) + 1;
        // With n = 4, 0 gives 4, -1 gives 3, -3 gives 1 and -4 gives 4 again.
        return n * ((1 - v + n - 1) / n) + v;
    }

} // namespace

/** The one coalescing update that feeds the timeline and the lists on the message thread. */
class FocusedPad::ViewUpdate : public juce::AsyncUpdater
{
public:
    explicit ViewUpdate (FocusedPad& focusedPad) : owner (focusedPad) {}
    // A pending update holds a way back to the owner, so it must be cancelled before either is
    // gone.
    ~ViewUpdate() override { cancelPendingUpdate(); }

    void request (int what)
    {
        // The bit is set before the trigger, so the callback cannot run for this request without
        // seeing it.
        pending.fetch_or (what, std::memory_order_acq_rel);
        triggerAsyncUpdate();
    }

    // Taking and clearing the mask in one step keeps a request that arrives during the update: it
    // sets its bit afresh and triggers another run.
    void handleAsyncUpdate() override { owner.updateViews (pending.exchange (0, std::memory_order_acq_rel)); }

private:
    FocusedPad& owner;
    std::atomic<int> pending{0};
};

// Life cycle

FocusedPad::FocusedPad (PadSession& padSession, DeviceMapper* mapper, int focusKind,
                        maquillage::DataSourceRegistry* registry)
    : Pad (padSession, mapper, -1, focusKind, -1), kind (focusKind),
      viewUpdate (std::make_unique<ViewUpdate> (*this))
{
    // Without a hook no timeline is made, which is why uses of it below check for null.
    if (auto& hooks = PadTimelineView::Hooks::get(); hooks.makeTimeline)
        timeline = hooks.makeTimeline (*this);

    setAddressBytes (focusedFamily, static_cast<juce::uint8> (kind + 1));
    registerControls();
    // viewUpdate exists by now from the initialiser list; otherwise the view request of this first
    // focus would be dropped.
    resetFocus();

    const juce::String suffix = kind == drumGrid ? "drum" : "loop";
    if (timeline != nullptr)
        if (auto& hooks = PadTimelineView::Hooks::get(); hooks.registerComponentType)
            hooks.registerComponentType (*timeline, "focused" + suffix + "PadTimeline");

    padSession.addSessionListener (this);

    if (registry != nullptr)
    {
        const auto listen = [registry, &suffix, this] (const char* name)
        {
            auto* source = registry->getDataSource (juce::String (name) + suffix);
            if (source != nullptr)
                source->addListener (this);
            return source;
        };
        instrumentsSource = listen ("data://focusedSampleInstruments");
        typesSource = listen ("data://focusedSampleTypes");
        keysSource = listen ("data://focusedSampleKeys");
        if (padSession.isFeatureEnabled ("Selkirt"))
            videoCategoriesSource = listen ("data://focusedSampleVideoCategories");
    }
}

FocusedPad::~FocusedPad()
{
    // The sources of late callbacks go first: the timer could still change the focus, and the
    // pending update could still touch the timeline and the listened pad. With viewUpdate gone,
    // requestViewUpdate does nothing.
    stopTimer (focusLaterTimer);
    viewUpdate.reset();
    if (listenedTarget != nullptr)
        listenedTarget->removeListener (this);
    listenedTarget = nullptr;
    target = nullptr;
    leaveLists();
    getSession().removeSessionListener (this);
    timeline.reset();
}

void FocusedPad::leaveLists()
{
    // The loop walks the addresses of the members, so each pointer is cleared as well as
    // unregistered, and a second call finds nothing left to do.
    for (auto** source : {&instrumentsSource, &videoCategoriesSource, &typesSource, &keysSource})
    {
        if (*source != nullptr)
            (*source)->removeListener (this);
        *source = nullptr;
    }
}

void FocusedPad::registerControls()
{
    using Self = FocusedPad;
    using Direction = control::ControlInfo::Direction;
    // The posted states in setFocus and selectAdsrProperty use this same device number, so the
    // three places must agree.
    const auto device = static_cast<uint32_t> (kind + 1);

    setAddress (focusedFamily, device, "FocusedPad");
    addControls();
    addControl (
        new control::IntegerMethodValueControl<Self> (this, &Self::getFocusValue, &Self::setFocusValue),
        toNumber (PadControlId::focus), "Focus", "Focused Pad", Direction::inOut);
    addControl (
        new control::IntegerMethodValueControl<Self> (this, &Self::getFocusRow, &Self::setFocusRowWrapped),
        toNumber (PadControlId::focusRow), "FocusRow", "Focused Pad Row", Direction::inOut);
    addControl (new control::IntegerMethodValueControl<Self> (this, &Self::getFocusColumn,
                                                              &Self::setFocusColumnWrapped),
                toNumber (PadControlId::focusColumn), "FocusColumn", "Focused Pad Column", Direction::inOut);
    addControl (new control::IntegerMethodValueControl<Self> (this, &Self::getSelectedAdsrProperty,
                                                              &Self::selectAdsrProperty),
                toNumber (PadControlId::selectAdsr), "SelectADSR", "Select ADSR Edit Property",
                Direction::inOut);
    addControl (new control::NormalMethodValueControl<Self> (this, &Self::getActiveAdsrPropertyValue,
                                                             &Self::setActiveAdsrPropertyValue),
                toNumber (PadControlId::activeAdsrProperty), "ActiveADSRProperty",
                "Active ADSR Edit Property", Direction::inOut);
    addControl (new control::LogicMethodValueControl<Self> (this, &Self::isEditLoopBpmMode,
                                                            &Self::setEditLoopBpmMode),
                toNumber (PadControlId::editLoopBpmMode), "EditLoopBpmMode", "Edit Loop Bpm Mode",
                Direction::inOut);

    if (auto* centre = getSession().getServices().getControlCenter())
        centre->registerControllable (*this);
    if (auto* mapper = getDeviceMapper())
        mapper->registerControlled (*this, focusedFamily, device);
}

int FocusedPad::gridSize() const
{
    // This one width bounds both columns and rows in setFocus, and is also the column offset
    // focusLater removes for drum pads.
    return getLoopGridWidth();
}

// Focus

void FocusedPad::setFocus (int c, int r)
{
    c = toInt16 (c);
    r = toInt16 (r);
    if (focusLocked || c < 0 || r <= 0)
        return;

    const int n = gridSize();
    const bool insideGrid = c <= n && r <= n;
    const bool differs = c != getFocusColumn() || r != getFocusRow();
    // A pad that records, waits to record or has a take being filed keeps the focus. The pad that
    // was asked for gets the denial trigger, so the refusal shows where the request was made.
    // Setting the same cell again is let through, which padChanged relies on.
    if (insideGrid && differs && getTarget() != nullptr &&
        (isRecording() || isRecordWaiting() || isFilingTake()))
    {
        if (auto* refused = getSession().getGridPad (kind, c - 1, r - 1))
            refused->postControl (PadControlId::focusChangeDenied,
                                  control::ControlValue (control::ControlValue::triggerTag));
        return;
    }

    // Leaving a pad ends its edit-loop mode before the lock is taken, for the same reason as in
    // applyCommand: the pad's switch tells the session's pad listeners.
    if (differs && getTarget() != nullptr && editLoopBpmMode)
        setEditLoopBpmMode (false);

    // Cell, target and target address change under one lock, so getFocusedPadControlValue on
    // another thread cannot pair one pad with another pad's address.
    const juce::ScopedLock sl (focusLock);
    focusColumn = c;
    focusRow = r;

    auto* shown = getSession().getGridPad (kind, c - 1, r - 1);
    // For a cell without a pad the old address bytes stay, but the null target makes forwarded
    // commands fail before they are used.
    if (shown != nullptr)
    {
        targetFamily = shown->getFamilyByte();
        targetDevice = shown->getDeviceByte();
    }
    target = shown;
    // Requested even when no pad was found, so that the update stops listening to the former one.
    requestViewUpdate (viewFocus);
    if (shown == nullptr)
        return;

    postMirroredState (control::ControlAddress (control::ControlAddress::controlTag, focusedFamily,
                                                static_cast<uint32_t> (kind + 1), 0,
                                                toNumber (PadControlId::focus)),
                       {control::ControlValue::integerTag, getFocusValue()});
    sendAllStates();
}

void FocusedPad::resetFocus()
{
    setFocus (1, 1);
}

void FocusedPad::focusLater (int c, int r)
{
    // Drum columns arrive counted after the loop grid: with a grid width of 8, column 9 becomes
    // drum column 1.
    if (kind == drumGrid)
        c -= gridSize();
    pendingColumn = c;
    pendingRow = r;
    // Each call replaces the pending cell and restarts the delay, so of several quick calls only
    // the last cell gets the focus.
    focusLaterSinceMs = juce::Time::getMillisecondCounterHiRes();
    startTimer (focusLaterTimer, focusLaterDelayMs);
}

bool FocusedPad::isShowing (int c, int r) const noexcept
{
    return getTarget() != nullptr && c == getFocusColumn() && r == getFocusRow();
}

void FocusedPad::detach()
{
    const juce::ScopedLock sl (focusLock);
    if (getTarget() != nullptr || listenedTarget != nullptr)
    {
        if (timeline != nullptr)
            timeline->setPlayPosition (0.0);
        if (listenedTarget != nullptr)
            listenedTarget->removeListener (this);
        listenedTarget = nullptr;
    }
    target = nullptr;
    // Cell 0, 0 matches no valid focus, so padChanged for the former cell does not bring the pad
    // back by itself.
    focusColumn = 0;
    focusRow = 0;
}

bool FocusedPad::isRecording() const noexcept
{
    auto* shown = getTarget();
    if (shown == nullptr)
        return false;
    // On the loop grid, a pad that records the drum pads counts as recording too.
    return shown->isRecordOn() || (kind == loopGrid && shown->isRecordDrumPadsOn());
}

bool FocusedPad::isRecordWaiting() const noexcept
{
    auto* shown = getTarget();
    return shown != nullptr && shown->isRecordWait();
}

bool FocusedPad::isFilingTake() const
{
    auto* shown = getTarget();
    // The second test asks about a take being written anywhere in the session, not only one for
    // this pad.
    return shown != nullptr && (getSession().isSampleRecordingInto (shown->getAudioProcessor()) ||
                                getSession().isSampleTakeBeingWritten());
}

bool FocusedPad::getFocusedPadControlValue (juce::uint16 controlId, control::ControlValue& value) const
{
    // The lock keeps the target and its address bytes together for the whole read.
    const juce::ScopedLock sl (focusLock);
    auto* shown = getTarget();
    if (shown == nullptr)
        return false;
    return shown->getValue (control::ControlAddress (control::ControlAddress::controlTag, targetFamily.load(),
                                                     targetDevice.load(), 0, controlId),
                            value);
}

PadAudioProcessor* FocusedPad::getFocusedPadProcessor() const noexcept
{
    auto* shown = getTarget();
    return shown != nullptr ? shown->getAudioProcessor() : nullptr;
}

// Own controls

int FocusedPad::getFocusValue() const noexcept
{
    // Column in the high 16 bits, row in the low 16: column 3, row 2 gives 196610, and
    // setFocusValue splits it back the same way.
    return (getFocusColumn() << 16) | (getFocusRow() & 0xffff);
}

void FocusedPad::setFocusValue (int packed)
{
    setFocus (packed >> 16, toInt16 (packed & 0xffff));
}

void FocusedPad::setFocusRowWrapped (int v)
{
    // wrapInto divides by the count, so a session without rows must be left out here, as must one
    // without columns below.
    const int n = getSession().getRowCount();
    if (n > 0)
        setFocus (getFocusColumn(), wrapInto (v, n));
}

void FocusedPad::setFocusColumnWrapped (int v)
{
    const int n = getSession().getColumnCount();
    if (n > 0)
        setFocus (wrapInto (v, n), getFocusRow());
}

void FocusedPad::selectAdsrProperty (int v)
{
    // The six properties wrap around: -1 selects 5 and 7 selects 1. A value below -6 is still
    // negative after adding 6 and ends at 0.
    int p = v < 0 ? v + 6 : v;
    if (p >= 6)
        p %= 6;
    if (p < 0)
        p = 0;
    // Selecting the current property again posts nothing and leaves the timeline alone.
    if (p == selectedAdsrProperty.exchange (p))
        return;

    const auto device = static_cast<uint32_t> (kind + 1);
    postMirroredState (
        {control::ControlAddress::controlTag, focusedFamily, device, 0, toNumber (PadControlId::selectAdsr)},
        {control::ControlValue::integerTag, p});
    // The active-property control now stands for another value, so that value is posted as well.
    // Adding p to startPosition needs the ids of the six properties to be consecutive and in
    // selection order.
    control::ControlValue active;
    if (getFocusedPadControlValue (static_cast<juce::uint16> (toNumber (PadControlId::startPosition) + p),
                                   active))
        postMirroredState ({control::ControlAddress::controlTag, focusedFamily, device, 0,
                            toNumber (PadControlId::activeAdsrProperty)},
                           active);
    requestViewUpdate (viewSelectedProperty);
}

double FocusedPad::getActiveAdsrPropertyValue() const
{
    control::ControlValue value;
    if (!getFocusedPadControlValue (
            static_cast<juce::uint16> (toNumber (PadControlId::startPosition) + getSelectedAdsrProperty()),
            value))
        return 0.0;
    // Without a pad, or with a value that is not a number type, the control reads 0.
    return value.isNormal() || value.isReal() ? value.getReal() : 0.0;
}

void FocusedPad::setActiveAdsrPropertyValue (double)
{
    // Commands for "ActiveADSRProperty" go to the pad in focus; this adapter only describes the control.
}

void FocusedPad::setEditLoopBpmMode (bool on)
{
    // The exchange makes the switch and the test one step, so of two equal requests only the first
    // reaches the pad.
    if (editLoopBpmMode.exchange (on) == on)
        return;
    // The pad's edit-loop switch asks for a new reader: that waits for the message thread.
    if (auto* shown = getTarget())
        shown->requestEditLoopMode (on);
    requestViewUpdate (viewEditLoop);
    postControl (PadControlId::editLoopBpmMode, {control::ControlValue::logicTag, on});
}

// Control operations

bool FocusedPad::redirect (control::ControlAddress& address) const noexcept
{
    const auto id = address.getControlId();
    // Ids below focus belong to the pad, and those from focus on stay here, apart from the active
    // property. A false answer leaves the address untouched, so callers can hand the original to
    // Pad.
    if (id >= toNumber (PadControlId::focus) && id != toNumber (PadControlId::activeAdsrProperty))
        return false;
    address.setFamily (targetFamily.load());
    address.setDevice (targetDevice.load());
    // With property 2 selected, the command goes to the pad's control startPosition + 2.
    if (id == toNumber (PadControlId::activeAdsrProperty))
        address.setControlId (
            static_cast<uint32_t> (toNumber (PadControlId::startPosition) + getSelectedAdsrProperty()));
    return true;
}

void FocusedPad::postMirroredState (const control::ControlAddress& address,
                                    const control::ControlValue& value)
{
    auto* centre = getSession().getServices().getControlCenter();
    if (centre == nullptr)
        return;
    centre->postState (control::ControlState (address, value));
    // Pad controls are posted a second time under the address of the pad in focus, so listeners to
    // either address see the same value.
    if (address.getControlId() <= toNumber (kLastPadControlId))
    {
        auto mirror = address;
        mirror.setFamily (targetFamily.load());
        mirror.setDevice (targetDevice.load());
        centre->postState (control::ControlState (mirror, value));
    }
}

bool FocusedPad::performCommand (const control::ControlCommand& command, const control::Modifiers& modifiers)
{
    auto address = command.getAddress();
    if (!redirect (address))
        return Pad::performCommand (command, modifiers);

    // The focus changes on the message thread only: there the target stays put without the lock, and what
    // its setters change tells the session's pad listeners, the other grid's focused pad among them, which
    // take their own locks. Another thread's command holds it.
    std::optional<juce::ScopedLock> held;
    if (!onTheMessageThread())
        held.emplace (focusLock);
    auto* shown = getTarget();
    if (shown == nullptr)
        return false;
    // Only the copy carries the pad's address; the original is kept for the state posted below.
    auto forwarded = command;
    forwarded.setAddress (address);
    if (!shown->performCommand (forwarded, modifiers))
        return false;
    // The value is read back from the pad, not taken from the command, so the posted state shows
    // what the pad really holds.
    control::ControlValue value;
    if (shown->getValue (address, value))
        postMirroredState (command.getAddress(), value);
    return true;
}

bool FocusedPad::applyCommand (const control::ControlCommand& command, const control::Modifiers& modifiers)
{
    // True here means only that the command was handed over to the message thread, not that it has
    // taken effect.
    if (carriedToMessageThread (command))
        return true;
    // The focused pad's own controls run without its lock, and the pad in focus takes it as performCommand
    // says.
    auto address = command.getAddress();
    if (!redirect (address))
        return Pad::applyCommand (command, modifiers);

    std::optional<juce::ScopedLock> held;
    if (!onTheMessageThread())
        held.emplace (focusLock);
    auto* shown = getTarget();
    if (shown == nullptr)
        return false;
    auto forwarded = command;
    forwarded.setAddress (address);
    if (!shown->applyCommand (forwarded, modifiers))
        return false;
    // A trigger carries no lasting value, so it is left out of the states posted after a command.
    control::ControlValue value;
    if (shown->getValue (address, value) &&
        command.getAction().getType() != control::ControlAction::Types::trigger)
        postMirroredState (command.getAddress(), value);
    return true;
}

bool FocusedPad::getValue (const control::ControlAddress& address, control::ControlValue& value) const
{
    auto forwarded = address;
    if (!redirect (forwarded))
        return Pad::getValue (address, value);

    // Reads take the lock on every thread, unlike the two command methods.
    const juce::ScopedLock sl (focusLock);
    auto* shown = getTarget();
    return shown != nullptr && shown->getValue (forwarded, value);
}

// Forwarded pad operations

int FocusedPad::getRecordLengthBeats() const
{
    auto* shown = getTarget();
    return shown != nullptr ? shown->getRecordLengthBeats() : -1;
}

bool FocusedPad::isOverdub() const
{
    auto* shown = getTarget();
    return shown != nullptr && shown->isOverdub();
}

juce::int64 FocusedPad::insertRecordedTrack()
{
    auto* shown = getTarget();
    if (shown == nullptr)
        return -1;

    // Whatever happens to the take, the recording ends: a pad left recording would refuse play and focus.
    const auto id = shown->insertRecordedTrack();
    // The result stays -1 until the row has been inserted, read back and loaded into the pad, so a
    // valid id means the pad already holds the take.
    juce::int64 result = -1;
    if (id < 0)
    {
        juce::Logger::writeToLog ("FocusedPad: the recorded track's row could not be inserted");
    }
    else
    {
        auto* collection = getSession().getServices().getLibrary();
        auto* db = collection != nullptr ? collection->getDatabase() : nullptr;
        auto item = db != nullptr ? db->getItem (samples::SampleTrack::getTableName(), id) : nullptr;
        if (item != nullptr && shown->loadFromRow (item, false, true))
        {
            refreshFromRows();
            result = id;
        }
        else
        {
            juce::Logger::writeToLog (
                "FocusedPad: the recorded track's row could not be read back or loaded");
        }
    }
    // This comes after the load and is reached from every branch above.
    shown->finishRecording();
    return result;
}

void FocusedPad::refreshFromRows()
{
    if (auto* shown = getTarget())
        shown->refreshFromRows();
}

void FocusedPad::setEnvelope (const AdsrParameters& parameters)
{
    if (auto* shown = getTarget())
        shown->setEnvelope (parameters);
}

void FocusedPad::setLoopRegion (double start, double end)
{
    if (auto* shown = getTarget())
        shown->setLoopRegion (start, end);
}

double FocusedPad::getLoopStart() const
{
    auto* shown = getTarget();
    return shown != nullptr ? shown->getLoopStart() : 0.0;
}

double FocusedPad::getLoopLength() const
{
    auto* shown = getTarget();
    // Together with a start of 0, this default describes the whole media when no pad is in focus.
    return shown != nullptr ? shown->getLoopLength() : 1.0;
}

double FocusedPad::getMediaDurationMs() const
{
    auto* shown = getTarget();
    // The default is 1, not 0, so a position divided by it stays finite.
    return shown != nullptr ? shown->getMediaDurationMs() : 1.0;
}

void FocusedPad::recordSequenceEvent (int drumPadIndex, bool pressedNow)
{
    if (auto* shown = getTarget())
        shown->recordSequenceEvent (drumPadIndex, pressedNow);
}

juce::String FocusedPad::getAudioFilePath() const
{
    auto* shown = getTarget();
    return shown != nullptr ? shown->getAudioFilePath() : juce::String();
}

juce::String FocusedPad::getTrackFilePath() const
{
    auto* shown = getTarget();
    return shown != nullptr ? shown->getTrackFilePath() : juce::String();
}

// Callbacks

void FocusedPad::timerCallback (int timerId)
{
    // Pad runs its own timers through the same callback, so other ids have to reach it.
    if (timerId != focusLaterTimer)
    {
        Pad::timerCallback (timerId);
        return;
    }
    // An early callback waits out the rest of the delay since the last start.
    if (const auto left = vice::millisecondsLeftOfDelay (focusLaterSinceMs, focusLaterDelayMs); left > 0)
    {
        startTimer (focusLaterTimer, left);
        return;
    }
    // The timer repeats until stopped; left running, it would set the same focus again and again.
    stopTimer (focusLaterTimer);
    setFocus (pendingColumn, pendingRow);
}

void FocusedPad::padChanged (Pad*, unsigned int c, unsigned int r)
{
    // A change at the focused cell sets the same focus again, which fetches the pad object and its
    // address anew and refreshes the views.
    if (static_cast<int> (c) == getFocusColumn() && static_cast<int> (r) == getFocusRow())
        setFocus (static_cast<int> (c), static_cast<int> (r));
}

void FocusedPad::mediaProgressChanged (Pad* pad, double progress)
{
    // The test uses the listened pad, not the target: until the view update has run, the timeline
    // still shows the former pad.
    if (timeline != nullptr && pad == listenedTarget)
        timeline->setPlayPosition (progress);
}

void FocusedPad::mediaChanged (Pad* pad)
{
    // New media changes the region, the source and the list entries, so the full focus update is
    // requested.
    if (pad != nullptr && pad == getTarget())
        requestViewUpdate (viewFocus);
}

void FocusedPad::dataSourceChanged (const maquillage::DataSourceBase* source)
{
    followList (source);
}

void FocusedPad::selectionChanged (const maquillage::DataSourceBase* source)
{
    dataSourceChanged (source);
}

void FocusedPad::dataSourceReplaced (const maquillage::DataSourceBase* oldSource,
                                     const maquillage::DataSourceBase* newSource)
{
    // The listener interface passes const pointers, but select needs a mutable source, hence the
    // cast.
    for (auto** source : {&instrumentsSource, &videoCategoriesSource, &typesSource, &keysSource})
        if (oldSource != nullptr && *source == oldSource)
            *source = const_cast<maquillage::DataSourceBase*> (newSource);
}

void FocusedPad::dataSourceIsBeingDeleted (const maquillage::DataSourceBase* source)
{
    // Clearing the pointer keeps leaveLists from calling removeListener on a deleted source.
    for (auto** stored : {&instrumentsSource, &videoCategoriesSource, &typesSource, &keysSource})
        if (source != nullptr && *stored == source)
            *stored = nullptr;
}

// The message thread's side: timeline and lists

void FocusedPad::requestViewUpdate (int what)
{
    if (viewUpdate != nullptr)
        viewUpdate->request (what);
}

void FocusedPad::updateViews (int what)
{
    auto* shown = getTarget();
    if ((what & viewFocus) != 0)
    {
        // A repeated update for the same pad, such as after a media change, keeps the listener and
        // the play position and only feeds the views again.
        if (listenedTarget != shown)
        {
            if (listenedTarget != nullptr)
                listenedTarget->removeListener (this);
            if (timeline != nullptr)
                timeline->setPlayPosition (0.0);
            listenedTarget = shown;
            if (shown != nullptr)
                shown->addListener (this);
        }
        // The timeline gets this object, not the grid pad, so its calls pass through the
        // forwarding methods to whichever pad is in focus.
        if (timeline != nullptr)
            timeline->setPad (this);
        if (shown != nullptr)
        {
            feedTimeline (*shown);
            selectListItems (*shown);
        }
    }
    if (timeline != nullptr && (what & viewSelectedProperty) != 0)
        timeline->setSelectedProperty (getSelectedAdsrProperty());
    if (timeline != nullptr && (what & viewEditLoop) != 0)
        timeline->setEditLoopBpmMode (isEditLoopBpmMode());
}

void FocusedPad::feedTimeline (Pad& shown)
{
    if (timeline == nullptr)
        return;
    timeline->setRegion (shown.getLoopStart(), shown.getLoopLength());
    timeline->setSource (shown.getAudioFilePath(), shown.isVisualMedia(), shown.isSilentMedia(),
                         shown.isSequenceMedia());
    timeline->setReversed (shown.isReverse());
    timeline->setEnvelope (shown.getEnvelope());
    timeline->setEnvelopeEditingEnabled (shown.getTimelineFlag());
}

void FocusedPad::selectListItems (Pad& shown)
{
    if (instrumentsSource != nullptr)
        instrumentsSource->select (shown.getMediaInstrumentId(), true, true);
    if (videoCategoriesSource != nullptr)
        videoCategoriesSource->select (shown.getMediaVideoCategoryId(), true, true);
    // Sample type ids start one above the rows: type 3 selects row 2, and type 0 gives -1, no row.
    // followList adds the 1 back.
    if (typesSource != nullptr)
        typesSource->select (shown.getMediaSampleTypeId() - 1, true, true);
    if (keysSource != nullptr)
    {
        // The pad holds its key as text, so the row is found by comparing strings; without a match
        // the list keeps its selection.
        const auto key = shown.getMediaKey();
        for (int i = 0; i < keysSource->getNumItems(); ++i)
            if (keysSource->getStringAt (i, "default") == key)
            {
                keysSource->select (i, true, true);
                break;
            }
    }
}

void FocusedPad::followList (const maquillage::DataSourceBase* source)
{
    auto* shown = getTarget();
    if (shown == nullptr || source == nullptr)
        return;

    if (source == instrumentsSource)
    {
        const int h = instrumentsSource->getFirstSelected();
        // Writing only a differing value ends the loop between list and pad: a selection made by
        // selectListItems comes back here equal and changes nothing.
        if (h >= 0 && h != shown->getMediaInstrumentId())
            shown->setMediaInstrumentId (h);
    }
    else if (source == videoCategoriesSource)
    {
        const int h = videoCategoriesSource->getFirstSelected();
        if (h >= 0 && h != shown->getMediaVideoCategoryId())
            shown->setMediaVideoCategoryId (h);
    }
    else if (source == typesSource)
    {
        const int h = typesSource->getFirstSelected();
        // Unlike the other lists, this one accepts -1: no selected row sets type 0.
        if (h >= -1 && h + 1 != shown->getMediaSampleTypeId())
            shown->setMediaSampleTypeId (h + 1);
    }
    else if (source == keysSource)
    {
        const int h = keysSource->getFirstSelected();
        if (h < 0)
            return;
        const auto text = keysSource->getStringAt (h, "default");
        // An empty row text is ignored, so it cannot erase the pad's key.
        if (text.isNotEmpty() && text != shown->getMediaKey())
            shown->setMediaKey (text);
    }
}

} // namespace torvane_engine
