/*
 * Routes commands by address space to the modifier bank, the register bank, the application
 * commands or the chain of controllables behind the root, and answers look-ups from the banks
 * before the catalogue or the chain. Changed states pass through postState, which drops those of
 * disabled controls, into a queue that one thread drains, so the posting threads do not run the
 * state listeners. Take-over of normal values has a path of its own: applyNormal decides under a
 * lock, and the message thread tells the take-over listeners and ends an idle take-over by timer.
 * Controls are registered before the root is set, because setting the root rebuilds the channel
 * descriptions from the catalogue.
 */
#include "control/ControlCenter.h"

#include "control/ApplicationCommandServices.h"
#include "control/CatalogueQueries.h"
#include "control/ChannelDescriptions.h"
#include "control/ControlCommand.h"
#include "control/ControllerMappingTable.h"
#include "control/ControlInfo.h"
#include "control/ControlState.h"
#include "control/ControlStateQueue.h"
#include "control/FeedbackFilter.h"
#include "control/Modifiers.h"
#include "control/MonkeyQuest.h"
#include "control/NormalValueControl.h"
#include "control/OldControlRegistry.h"
#include "control/Registers.h"
#include "control/StateWakeUp.h"

#include <algorithm>
#include <chrono>

namespace control
{

// Counts the living centres: raised first in the constructor and lowered last in the destructor.
std::atomic<int> ControlCenter::instanceCount{0};

namespace
{
    // The most objects walkChain visits in one walk, so that a chain linked into a ring still
    // ends.
    constexpr int centreMaxChainLength = 101;
    // Milliseconds without a further differing record for an address after which its take-over is
    // reported as ended.
    constexpr int centreTakeOverEndMs = 1000;
    // The centre constructed last. Its destructor clears the pointer only while it still names
    // that centre, so destroying an older centre leaves a newer one in place.
    std::atomic<ControlCenter*> theControlCenter{nullptr};

    // True for an address that one of the two banks answers itself, which means the chain need not
    // be asked. The channel counts as well as the space: a modifier address with channel 0 is not
    // owned and falls through to the chain walk.
    bool centreBanksOwn (const ControlAddress& address) noexcept
    {
        auto space = address.getSpace();
        return (space == ControlAddress::Spaces::modifier &&
                ControlSlots::isChannel (Modifiers::channelOf (address))) ||
               (space == ControlAddress::Spaces::reg &&
                ControlSlots::isChannel (Registers::channelOf (address)));
    }
    // Collects addresses by index until the bank describes no further one, so it relies on the
    // defined slots being numbered from 0 without gaps. A bank with no defined slot gives an empty
    // array.
    juce::Array<ControlAddress> centreBankAddresses (const Controllable& bank)
    {
        juce::Array<ControlAddress> addresses;
        ControlInfo info;
        for (int index = 0; bank.getControlInfo (index, info); ++index)
            addresses.add (info.address);
        return addresses;
    }
} // namespace

//==============================================================================
// The centre's private part and its state delivery thread.
class ControlCenter::Impl : public juce::Thread
{
public:
    // The thread starts before the owner's impl pointer is assigned. It does not use that pointer
    // until a state is queued, and states are queued through impl, so the pointer is set by then.
    explicit Impl (ControlCenter& owner)
        : juce::Thread ("ControlCenterImplControlStateOut"),
          living (std::make_shared<std::atomic<ControlCenter*>> (&owner)), centre (owner)
    {
        startThread (juce::Thread::Priority::normal);
    }

    ~Impl() override { stop(); }

    // Ends the thread after the listener call in progress; queued states are not delivered.
    void stop()
    {
        // Set before the wake, so that a batch in progress can end between two states instead of
        // running to its last one. The signal gets the thread out of a wait that has no time
        // limit.
        stopping.store (true);
        signalThreadShouldExit();
        wake.signal();
        // Waits as long as the listener call in progress takes; a time limit would make JUCE kill
        // the thread in the middle of it. The centre's destructor calls stop and the destructor
        // here calls it again, which then finds the thread ended.
        stopThread (-1);
    }

    void enqueue (const ControlState& state)
    {
        // Pushed before the signal: a thread woken first could find the queue empty and go back to
        // sleep with the state left in it.
        states.push (state);
        wake.signal();
    }

    void run() override
    {
        while (!threadShouldExit())
        {
            // Cleared before looking, so that a state posted from here on wakes the next wait.
            wake.reset();
            auto delivered = states.deliverPending (
                [this] (const ControlState& state) { centre.deliverState (state); }, stopping);
            // Checked again after the batch, because stop may have been called during it and the
            // wait below should not be entered then.
            if (threadShouldExit())
                return;

            // Nothing came: sleep until something is posted. Otherwise pause for 1 ms, so that a burst
            // gathers into one batch, unless woken meanwhile.
            wake.wait (delivered == 0 ? -1 : 1);
        }
    }

    // Written on the message thread, read by every thread that posts a state or performs a command.
    std::atomic<Controllable*> root{nullptr};
    // The centre while it lives, for application commands posted to the message thread; cleared there
    // when the centre goes, so a command still on its way runs nothing.
    std::shared_ptr<std::atomic<ControlCenter*>> living;
    // Control-space commands on their way along the chain, on every thread that performs them.
    std::atomic<int> commandsInFlight{0};
    Modifiers modifiers;
    Registers registers;
    OldControlRegistry catalogue;
    juce::ApplicationCommandManager commandManager;
    // Filled by the threads that call postState and drained by this object's thread alone.
    ControlStateQueue states;
    // Guards the centre's state listener list and is held through each delivery. The banks'
    // listeners are guarded by locks of their own.
    juce::CriticalSection listenersLock;
    ControllerMappingTable controllerMappings;
    ChannelDescriptions channelDescriptions;

private:
    ControlCenter& centre;
    // Handed to deliverPending next to the thread's own exit flag, which the queue has no access
    // to.
    std::atomic<bool> stopping{false};
    StateWakeUp wake;
};

//==============================================================================
namespace
{
    // Runs the command synchronously and returns whether a target carried it out; false when there
    // is no target at all. Looks at the focused component when no root is set, so it belongs on
    // the message thread.
    bool invokeApplicationCommand (ControlCenter& centre, juce::CommandID command)
    {
        auto* target = centre.getCommandTarget();
        return target != nullptr && target->invokeDirectly (command, false);
    }

    // Delivers one state to a state-change listener.
    class CentreStateNotification final : public core::Notification<ControlCenter, StateChangeListener>
    {
    public:
        explicit CentreStateNotification (const ControlState& stateToDeliver) : state (stateToDeliver) {}
        void deliver (ControlCenter*, StateChangeListener* listener) const override
        {
            listener->stateChanged (state);
        }

    private:
        // A reference, not a copy: the notification must not outlive the state. deliverState
        // creates it for a single notify call, which keeps to that.
        const ControlState& state;
    };
} // namespace

// The private part comes first, since adding the bank listeners needs it, and the centre is
// published after both, so a thread that obtains it through getInstance finds the banks and the
// queue in place.
ControlCenter::ControlCenter()
{
    instanceCount.fetch_add (1, std::memory_order_relaxed);
    impl = std::make_unique<Impl> (*this);

    impl->modifiers.addListener (this);
    impl->registers.addListener (this);

    // The queue's first block exists before the first take-over.
    for (int i = 0; i < 24; ++i)
        takeOverQueue.push_back ({});
    takeOverQueue.clear();

    theControlCenter.store (this);
    ControllableHost::setCurrent (this);

    // The filter is the installed feedback recorder from now on, so commands are recorded from the first.
    FeedbackFilter::getInstance();
}

ControlCenter::~ControlCenter()
{
    // A tester left running would go on driving this centre after it is gone.
    MonkeyQuest::stopFor (*this);
    // Application commands posted by performCommand hold a share of this pointer, so it outlives
    // the centre and they read null from it.
    impl->living->store (nullptr);

    if (ControllableHost::getCurrent() == this)
        ControllableHost::setCurrent (nullptr);
    auto* self = this;
    theControlCenter.compare_exchange_strong (self, nullptr);

    // Taken off the banks before the thread is stopped, so a late modifier or register change no
    // longer posts a state here.
    impl->modifiers.removeListener (this);
    impl->registers.removeListener (this);
    // The thread must have ended before the reset: unique_ptr clears its pointer before it
    // deletes, and deliverState reads the listeners' lock through that pointer.
    impl->stop();
    impl.reset();
    FeedbackFilter::deleteInstance();

    // The update and timer callbacks read values through impl, which is gone by now. Both arrive
    // on the message thread, so a centre destroyed on that thread cannot have one slip in between
    // the reset and these lines.
    cancelPendingUpdate();
    for (auto& pending : pendingTakeOvers)
        stopTimer (pending.second);
    instanceCount.fetch_sub (1, std::memory_order_relaxed);
}

// Null before the first centre is constructed and after the current one has been destroyed, so
// callers have to check.
ControlCenter* ControlCenter::getInstance() noexcept
{
    return theControlCenter.load();
}

const OldControlRegistry& ControlCenter::getCatalogue() const noexcept
{
    return impl->catalogue;
}

//==============================================================================
void ControlCenter::registerControllable (Controllable& controllable)
{
    for (int index = 0; index < controllable.getNumControls(); ++index)
    {
        // A control that its object cannot describe is skipped: a default entry would answer look-ups for
        // a control that does not exist.
        ControlEntry entry;
        if (!controllable.getControlInfo (index, entry.info))
            continue;

        // A control that puts out for a single device becomes output only, unless it was
        // registered for all devices. The look-up by address applies a similar rule to the address
        // it was asked for.
        if (entry.info.singleDeviceOutput && entry.info.address.getDevice() != Channel<Dev>::All)
            entry.info.direction = ControlInfo::Direction::out;

        impl->catalogue.add (entry);

        if (entry.info.address.getSpace() == ControlAddress::Spaces::application)
        {
            int flags = 0;
            entry.info.getCommandFlags (flags);
            juce::ApplicationCommandInfo command ((juce::CommandID)entry.info.address.getCommandId());
            command.setInfo (entry.info.name, entry.info.label, entry.info.owner, flags);
            impl->commandManager.registerCommand (command);
        }
    }
}

// Takes null to detach the chain: control commands then return false and walks end at once. The
// object's owner must afterwards wait until getCommandsInFlight returns 0 before destroying it, as
// another thread may have read the old root just before the store.
void ControlCenter::setRootControllable (Controllable* controllable)
{
    impl->root.store (controllable);
    impl->commandManager.setFirstCommandTarget (controllable);
    // Built from the catalogue as it stands, which is why registerRootControllable registers first
    // and sets the root second.
    impl->channelDescriptions.rebuild (impl->catalogue);
}

void ControlCenter::registerRootControllable (Controllable& controllable)
{
    registerControllable (controllable);
    setRootControllable (&controllable);
}

void ControlCenter::defineModifier (uint32_t channel, const juce::String& name, const juce::String& label,
                                    int32_t kind)
{
    impl->modifiers.defineModifier (channel, name, label, kind);
}

void ControlCenter::defineRegister (uint32_t channel, const juce::String& name, const juce::String& label,
                                    int32_t kind)
{
    impl->registers.defineRegister (channel, name, label, kind);
}

//==============================================================================
bool ControlCenter::performCommand (const ControlCommand& command, const Modifiers& modifiers)
{
    auto& address = command.getAddress();
    switch (address.getSpace())
    {
    case ControlAddress::Spaces::application:
    {
        // The target is looked up, and the command run, on the message thread: finding the focused
        // component and what commands do to windows belong there. From another thread the command is
        // posted once and answered as accepted.
        const auto id = (juce::CommandID)address.getCommandId();
        auto* messages = juce::MessageManager::getInstanceWithoutCreating();
        // Without a message manager there is nowhere to post to, so the command runs on the
        // calling thread.
        if (messages == nullptr || messages->isThisTheMessageThread())
            return invokeApplicationCommand (*this, id);

        return juce::MessageManager::callAsync (
            [living = impl->living, id]
            {
                if (auto* centre = living->load())
                    invokeApplicationCommand (*centre, id);
            });
    }
    case ControlAddress::Spaces::modifier:
        return impl->modifiers.performCommand (command, modifiers);
    case ControlAddress::Spaces::reg:
        return impl->registers.performCommand (command, modifiers);
    case ControlAddress::Spaces::control:
    {
        // Counted before the root is read, so a root taken away and then waited for (the session's
        // shut-down) is never entered after the wait has ended.
        impl->commandsInFlight.fetch_add (1, std::memory_order_seq_cst);
        auto* root = impl->root.load (std::memory_order_seq_cst);
        // The root stays counted for the whole call, not just for the read of the pointer, since
        // the command may be deep in the chain when the root is taken away.
        const bool performed = root != nullptr && root->performCommand (command, modifiers);
        impl->commandsInFlight.fetch_sub (1, std::memory_order_seq_cst);
        return performed;
    }
    default:
        return false;
    }
}

// Counts chain walks as well as control commands, and nested ones separately: a command that reads
// a value through the centre while it runs counts as 2. Waiting for 0 from inside a command or a
// walk would therefore never end.
int ControlCenter::getCommandsInFlight() const noexcept
{
    return impl->commandsInFlight.load (std::memory_order_seq_cst);
}

juce::ApplicationCommandManager& ControlCenter::getCommandManager() noexcept
{
    return impl->commandManager;
}

// The root once one is set, otherwise JUCE's default target, which it finds from the focused
// component and the active window.
juce::ApplicationCommandTarget* ControlCenter::getCommandTarget()
{
    if (auto* root = impl->root.load())
        return root;
    return juce::ApplicationCommandManager::findDefaultComponentTarget();
}

//==============================================================================
void ControlCenter::postState (const ControlState& state)
{
    // Every look-up here is lock-free and allocation-free (the banks, the catalogues along the chain).
    ControlInfo info;
    if (!getControlInfo (state.getAddress(), info) || !info.enabled)
        return;
    if (!isOwnerEnabled (state.getAddress()))
        return;

    impl->enqueue (state);
}

// Differs from isEnabled in how the owner is found: here by its description, there by its answer
// to a value read. False when no object on the chain describes the address.
bool ControlCenter::isOwnerEnabled (const ControlAddress& address) const
{
    if (centreBanksOwn (address))
        return true;

    // The owner is the first controllable along the chain that describes the address: its catalogue says
    // so without reading the control's value.
    bool answer = false;
    walkChain (
        [&] (const Controllable& c)
        {
            ControlInfo scratch;
            if (!c.getControlInfo (address, scratch))
                return false;
            answer = c.isEnabled (address);
            return true;
        });
    return answer;
}

// Calls visit on each controllable from the root on until it returns true, the chain ends or the
// limit is reached. The count is released by the destructor, so the early return is covered too.
template <typename Visit> void ControlCenter::walkChain (Visit&& visit) const
{
    // Counted as commands are, before the root is read: a state posted or a value read outside any
    // command is never inside a chain whose owner has taken the root away and waited for the count.
    struct Counted
    {
        std::atomic<int>& count;
        explicit Counted (std::atomic<int>& c) : count (c) { count.fetch_add (1, std::memory_order_seq_cst); }
        ~Counted() { count.fetch_sub (1, std::memory_order_seq_cst); }
    } counted (impl->commandsInFlight);

    auto* current = impl->root.load (std::memory_order_seq_cst);
    // The centre's own next controllable is the root, so a chain that led back to the centre would
    // start over; the walk stops there.
    for (int tried = 0; current != nullptr && current != this && tried < centreMaxChainLength; ++tried)
    {
        if (visit (*current))
            return;
        current = current->getNextControllable();
    }
}

// Runs on the delivery thread. The lock is held through the whole round, so
// removeStateChangeListener on another thread returns after the round in progress, and the removed
// listener is not called again.
void ControlCenter::deliverState (const ControlState& state)
{
    const juce::ScopedLock delivering (impl->listenersLock);
    notify (this, CentreStateNotification (state));
}

void ControlCenter::sendAllStates()
{
    postAllStates (0);
}

// Posts the same states as sendAllStates, but marked with the refresh flag so that receivers can
// tell a refresh from a first sending.
void ControlCenter::refreshAllStates()
{
    postAllStates (ControlState::refreshFlag);
}

void ControlCenter::postAllStates (int32_t flags)
{
    auto& catalogue = impl->catalogue;
    auto count = catalogue.getNumEntries();
    for (int index = 0; index < count; ++index)
    {
        auto& address = catalogue.getEntry (index).info.address;
        ControlValue value;
        // Tested from left to right: input-only controls are passed over before the chain is
        // walked for the value, and the enabled state is asked last.
        if (catalogue.getEntry (index).info.isOutput() && getValue (address, value) && isEnabled (address))
            postState (ControlState (address, value).setFlags (flags));
    }

    // The banks are not in the catalogue, so they are sent separately. No enabled test is needed,
    // as isEnabled is true for their slots.
    auto postBank = [this, flags] (const Controllable& bank)
    {
        for (int index = 0; index < bank.getNumControls(); ++index)
        {
            ControlInfo info;
            ControlValue value;
            if (bank.getControlInfo (index, info) && info.isOutput() && bank.getValue (info.address, value))
                postState (ControlState (info.address, value).setFlags (flags));
        }
    };
    postBank (impl->modifiers);
    postBank (impl->registers);
}

void ControlCenter::addStateChangeListener (StateChangeListener* listener, bool atFront)
{
    const juce::ScopedLock changing (impl->listenersLock);
    addListener (listener, atFront);
}

void ControlCenter::removeStateChangeListener (StateChangeListener* listener)
{
    const juce::ScopedLock changing (impl->listenersLock);
    removeListener (listener);
}

// Unlike state listeners, these are called by the bank itself, on the thread that performs the
// command and before that command returns.
void ControlCenter::addModifierListener (Modifiable* listener)
{
    impl->modifiers.addListener (listener);
}

void ControlCenter::removeModifierListener (Modifiable* listener)
{
    impl->modifiers.removeListener (listener);
}

void ControlCenter::addRegistersListener (RegistersListener* listener)
{
    impl->registers.addListener (listener);
}

void ControlCenter::removeRegistersListener (RegistersListener* listener)
{
    impl->registers.removeListener (listener);
}

//==============================================================================
juce::Array<ControlAddress> ControlCenter::getModifierAddresses() const
{
    return centreBankAddresses (impl->modifiers);
}

juce::Array<ControlAddress> ControlCenter::getRegisterAddresses() const
{
    return centreBankAddresses (impl->registers);
}

const ControlValue& ControlCenter::getModifierValue (uint32_t channel) const noexcept
{
    return impl->modifiers.getModifierValue (channel);
}

const juce::String& ControlCenter::getModifierName (uint32_t channel) const noexcept
{
    return impl->modifiers.getModifierName (channel);
}

const juce::String& ControlCenter::getModifierLabel (uint32_t channel) const noexcept
{
    return impl->modifiers.getModifierLabel (channel);
}

const ControlValue& ControlCenter::getRegisterValue (uint32_t channel) const noexcept
{
    return impl->registers.getRegisterValue (channel);
}

const juce::String& ControlCenter::getRegisterName (uint32_t channel) const noexcept
{
    return impl->registers.getRegisterName (channel);
}

const juce::String& ControlCenter::getRegisterLabel (uint32_t channel) const noexcept
{
    return impl->registers.getRegisterLabel (channel);
}

// Goes through the bank's command path, so listeners are told as for other commands and
// modifierChanged posts the state. The result is dropped: a channel outside 1 to 15 or a reset
// that changes nothing passes silently. The empty modifiers are there for the signature; the bank
// does not read them.
void ControlCenter::resetModifier (uint32_t channel)
{
    impl->modifiers.applyCommand (ControlCommand (Modifiers::addressOf (channel), ControlAction::reset),
                                  Modifiers());
}

//==============================================================================
int ControlCenter::getNumControls() const
{
    return impl->modifiers.getNumControls() + impl->registers.getNumControls() +
           impl->catalogue.getNumEntries();
}

// Numbers the modifiers first, then the registers, then the catalogue, taking each group's count
// off the index. With 3 modifiers and 2 registers, index 6 becomes 3 and then 1, the second
// catalogue entry. Defining another bank slot shifts the indices behind it, so an index should not
// be kept.
bool ControlCenter::getControlInfo (int index, ControlInfo& info) const
{
    if (index < 0)
        return false;

    auto modifierCount = impl->modifiers.getNumControls();
    if (index < modifierCount)
        return impl->modifiers.getControlInfo (index, info);
    index -= modifierCount;

    auto registerCount = impl->registers.getNumControls();
    if (index < registerCount)
        return impl->registers.getControlInfo (index, info);
    index -= registerCount;

    if (index >= impl->catalogue.getNumEntries())
        return false;
    info = impl->catalogue.getEntry (index).info;
    return true;
}

bool ControlCenter::applyCommand (const ControlCommand& command, const Modifiers& modifiers)
{
    return impl->modifiers.applyCommand (command, modifiers);
}

Controllable* ControlCenter::getNextControllable() const
{
    return impl->root.load();
}

// Answers from the banks and the catalogue without walking the chain, so it also describes a
// registered control that the present root does not lead to.
bool ControlCenter::getControlInfo (const ControlAddress& address, ControlInfo& info) const
{
    if (impl->modifiers.getControlInfo (address, info) || impl->registers.getControlInfo (address, info))
        return true;

    auto key = address;
    auto device = address.getDevice();
    bool wildDevice =
        device == Channel<Dev>::Default || device == Channel<Dev>::Current || device == Channel<Dev>::All;
    // Default, Current and All name no particular device, so the control is looked up under the
    // first one. The description found there stands for the others.
    if (address.getSpace() == ControlAddress::Spaces::control && wildDevice)
        key.setDevice (Channel<Dev>::First);

    auto* entry = impl->catalogue.findByAddress (key);
    if (entry == nullptr)
        return false;

    info = entry->info;
    // The caller gets back the address it asked for: a query for the current device is answered
    // with Current, although the entry was found under First.
    info.address = address;
    // Decided by the address asked for, not by the stored one: a control-space query for all
    // devices keeps the stored direction, and other queries become output only.
    if (entry->info.singleDeviceOutput &&
        !(address.getSpace() == ControlAddress::Spaces::control && device == Channel<Dev>::All))
        info.direction = ControlInfo::Direction::out;
    return true;
}

// The first object on the chain that knows the address ends the walk, enabled or not. When it is
// disabled the result is false although value has been written, so callers must go by the result
// and not by the value.
bool ControlCenter::getValue (const ControlAddress& address, ControlValue& value) const
{
    if (impl->modifiers.getValue (address, value) || impl->registers.getValue (address, value))
        return true;

    bool answer = false;
    walkChain (
        [&] (const Controllable& c)
        {
            if (!c.getValue (address, value))
                return false;
            answer = c.isControllableEnabled();
            return true;
        });
    return answer;
}

bool ControlCenter::isEnabled (const ControlAddress& address) const
{
    if (centreBanksOwn (address))
        return true;

    // The value read serves to find the object that answers for the address and is then thrown
    // away.
    ControlValue scratch;
    bool answer = false;
    walkChain (
        [&] (const Controllable& c)
        {
            if (!c.getValue (address, scratch))
                return false;
            answer = c.isEnabled (address);
            return true;
        });
    return answer;
}

// Called by the bank while it holds its listener lock, so the change is just queued here and the
// state listeners run later on the delivery thread without that lock.
void ControlCenter::modifierChanged (const Modifiers*, Channel<Mod> channel, const ControlValue& value)
{
    postState (ControlState (Modifiers::addressOf (channel), value));
}

void ControlCenter::registerChanged (const Registers*, Channel<Reg> channel, const ControlValue& value)
{
    postState (ControlState (Registers::addressOf (channel), value));
}

//==============================================================================
void ControlCenter::enableTakeOver() noexcept
{
    // While the flag is set, applyNormal applies take-over actions directly, like plain ones.
    takeOverBypassed.store (false);
}

// Leaves an address that is already known as it is, so calling it again does not disturb a
// take-over in progress.
void ControlCenter::initTakeOver (const ControlAddress& address)
{
    const juce::ScopedLock locked (takeOverMutex);
    if (owners.find (address) == owners.end())
    {
        owners[address] = 0;
        referenceValues[address] = ControlValue();
    }
}

// Forgets which source moved the control last but keeps the reference value, so the next take-over
// command is compared with the last known position as coming from a new source.
void ControlCenter::resetTakeOver (const ControlAddress& address)
{
    const juce::ScopedLock locked (takeOverMutex);
    referenceValues.try_emplace (address);
    owners[address] = 0;
}

// Applies the action to the control's present value and writes the result back. Plain actions take
// effect at once. A take-over action first goes to applyWithReference, which gets the last
// incoming value and its source and decides whether the control follows; when it does not, the
// control is left alone and the difference is reported.
void ControlCenter::applyNormal (NormalValueControl& control, const ControlCommand& command,
                                 ControlValue& value)
{
    auto& action = command.getAction();
    auto& address = command.getAddress();
    control.getValue (value);

    // Values of other kinds have no position to catch up with, so take-over does not apply to them
    // and no reference is kept.
    if (!value.isNormal())
    {
        action.apply (value);
        control.setValue (value);
        return;
    }

    bool plain = false;
    bool changed = false;
    {
        // Reference and owner are read and replaced under one lock, so two sources moving the same
        // control cannot mix their entries. The lock ends before setValue, so whatever that sets
        // off does not run under it.
        const juce::ScopedLock locked (takeOverMutex);
        auto& reference = referenceValues[address];
        auto& owner = owners[address];

        if (takeOverBypassed.load() || !action.isTakeOver())
        {
            plain = true;
            action.apply (value);
            // An absolute value becomes the new reference. Other plain actions leave the old one,
            // because their argument need not be a position.
            if (action.getType() == ControlAction::Types::setNormal)
                reference = action.getArgumentRef();
            owner = 0;
        }
        else
        {
            // The first take-over command for an address has nothing earlier to be compared with,
            // so its own value serves as the reference.
            if (!reference.isValid())
                reference = action.getArgumentRef();
            changed = action.applyWithReference (value, reference, owner);
            // Updated even when the control did not follow, so the next command is compared with
            // where the source last stood. With incoming values 0.2 and then 0.5, the second call
            // gets 0.2 as its reference.
            reference = action.getArgumentRef();
            owner = action.getSource();
        }
    }

    if (plain || changed)
        control.setValue (value);
    else if (value != action.getArgumentRef())
        postTakeOver (address, action.getArgumentRef());
}

// Keeps one record for each address and overwrites one still waiting: incoming values 0.2, 0.3 and
// 0.4 posted before the message thread gets to them leave a single record with 0.4. Callable from
// any thread.
void ControlCenter::postTakeOver (const ControlAddress& address, const ControlValue& incoming)
{
    ControlValue current;
    // Read before the lock is taken, so the chain is not walked while takeOverMutex is held.
    getValue (address, current);

    {
        const juce::ScopedLock locked (takeOverMutex);
        auto waiting =
            std::find_if (takeOverQueue.begin(), takeOverQueue.end(),
                          [&] (const TakeOverRecord& record) { return record.address == address; });
        if (waiting != takeOverQueue.end())
        {
            waiting->incoming = incoming;
            waiting->current = current;
        }
        else
        {
            takeOverQueue.push_back ({address, incoming, current});
        }
    }

    // JUCE merges triggers that come before the callback runs, which is why handleAsyncUpdate
    // empties the whole queue instead of taking one record.
    triggerAsyncUpdate();
}

// The list has no lock and is walked by handleAsyncUpdate, so listeners are added and removed on
// the message thread. One added twice is called twice and has to be removed twice.
void ControlCenter::addTakeOverListener (TakeOverListener* listener)
{
    takeOverListeners.push_back (listener);
}

void ControlCenter::removeTakeOverListener (TakeOverListener* listener)
{
    auto found = std::find (takeOverListeners.begin(), takeOverListeners.end(), listener);
    if (found != takeOverListeners.end())
        takeOverListeners.erase (found);
}

void ControlCenter::handleAsyncUpdate()
{
    for (;;)
    {
        TakeOverRecord record;
        {
            // Held just long enough to take one record out, so a listener called below may cause
            // another take-over to be posted; the loop then picks it up.
            const juce::ScopedLock locked (takeOverMutex);
            if (takeOverQueue.empty())
                return;
            record = takeOverQueue.front();
            takeOverQueue.pop_front();
        }

        // By index, because a listener may add another during the call, and the vector's growth
        // would leave iterators dangling.
        for (size_t i = 0; i < takeOverListeners.size(); ++i)
            takeOverListeners[i]->takeOverChanged (record.address, record.incoming, record.current);

        auto pending = std::find_if (pendingTakeOvers.begin(), pendingTakeOvers.end(),
                                     [&] (const auto& entry) { return entry.first == record.address; });

        // Differing values start the address's end timer or restart a running one, so a source
        // that keeps moving keeps the take-over open. Equal values close it at once.
        if (record.incoming != record.current)
        {
            int timerId = 0;
            if (pending != pendingTakeOvers.end())
            {
                timerId = pending->second;
            }
            else
            {
                // One more than the highest id in use, which the last entry holds because the list
                // is sorted by id. With 0, 1 and 2 pending and 1 closed, the next is 3, so a
                // running timer's id is not given out again.
                timerId = pendingTakeOvers.empty() ? 0 : pendingTakeOvers.back().second + 1;
                pendingTakeOvers.emplace_back (record.address, timerId);
            }
            startTimer (timerId, centreTakeOverEndMs);
        }
        else if (pending != pendingTakeOvers.end())
        {
            stopTimer (pending->second);
            pendingTakeOvers.erase (pending);
        }

        std::sort (pendingTakeOvers.begin(), pendingTakeOvers.end(),
                   [] (const auto& a, const auto& b) { return a.second < b.second; });
    }
}

// The source has been still for the whole period, so the take-over ends: the control's own value
// is posted as the incoming one, and listeners receive an equal pair that tells them to stop
// showing a difference.
void ControlCenter::timerCallback (int timerID)
{
    auto pending = std::find_if (pendingTakeOvers.begin(), pendingTakeOvers.end(),
                                 [timerID] (const auto& entry) { return entry.second == timerID; });
    // The entry may have been closed while this callback was already on its way.
    if (pending == pendingTakeOvers.end())
        return;

    // Copied, since the entry is erased below. postTakeOver leaves the pending list alone, so the
    // iterator is still valid at the erase.
    auto address = pending->first;
    ControlValue value;
    getValue (address, value);
    postTakeOver (address, value);

    pendingTakeOvers.erase (pending);
    stopTimer (timerID);
}

//==============================================================================
int32_t ControlCenter::getControlValueKind (const ControlAddress& address) const
{
    return CatalogueQueries (impl->catalogue, *this).getControlValueKind (address);
}

juce::String ControlCenter::getControlShortName (const ControlAddress& address) const
{
    return CatalogueQueries (impl->catalogue, *this).getControlShortName (address);
}

juce::String ControlCenter::getControlLabel (const ControlAddress& address) const
{
    return CatalogueQueries (impl->catalogue, *this).getControlLabel (address);
}

bool ControlCenter::getControlAlertSound (const ControlAddress& address) const
{
    return CatalogueQueries (impl->catalogue, *this).getControlAlertSound (address);
}

juce::String ControlCenter::getControlName (const ControlAddress& address) const
{
    return CatalogueQueries (impl->catalogue, *this).getControlName (address);
}

std::vector<ControlAddress> ControlCenter::findControlsByName (uint32_t device,
                                                               const juce::String& text) const
{
    return CatalogueQueries (impl->catalogue, *this).findControlsByName (device, text);
}

juce::StringArray ControlCenter::getOwnerNames() const
{
    return CatalogueQueries (impl->catalogue, *this).getOwnerNames();
}

juce::String ControlCenter::getOwnerName (const ControlAddress& address) const
{
    return CatalogueQueries (impl->catalogue, *this).getOwnerName (address);
}

std::vector<ControlAddress> ControlCenter::getOwnerAddresses (const juce::String& ownerName,
                                                              uint32_t device) const
{
    return CatalogueQueries (impl->catalogue, *this).getOwnerAddresses (ownerName, device);
}

std::vector<uint32_t> ControlCenter::getFamilyDevices (uint32_t family) const
{
    return CatalogueQueries (impl->catalogue, *this).getFamilyDevices (family);
}

std::vector<uint32_t> ControlCenter::getOwnerDevices (const juce::String& ownerName) const
{
    return CatalogueQueries (impl->catalogue, *this).getOwnerDevices (ownerName);
}

juce::String ControlCenter::getFamilyOwnerName (uint32_t family) const
{
    return CatalogueQueries (impl->catalogue, *this).getFamilyOwnerName (family);
}

// Read from the table that setRootControllable rebuilds, not from a catalogue query.
juce::String ControlCenter::getChannelDescription (uint32_t family, uint32_t device) const
{
    return impl->channelDescriptions.get (family, device);
}

void ControlCenter::fillChannelChoices (const EventMapping& mapping, ChannelChoices& choices) const
{
    CatalogueQueries (impl->catalogue, *this).fillChannelChoices (mapping, choices);
}

//==============================================================================
void ControlCenter::addControllerMapping (const core::Ref<ControllerMapping>& mapping)
{
    impl->controllerMappings.add (mapping);
}

void ControlCenter::setControllerMapping (const core::Ref<ControllerMapping>& mapping)
{
    impl->controllerMappings.set (mapping);
}

void ControlCenter::removeControllerMapping (const ControllerMapping& mapping)
{
    impl->controllerMappings.remove (mapping);
}

void ControlCenter::clearControllerMappings()
{
    impl->controllerMappings.clear();
}

core::Ref<ControllerMapping> ControlCenter::getControllerMapping (int32_t kind, int index) const
{
    return impl->controllerMappings.get (kind, index);
}

int ControlCenter::getNumControllerMappings (int32_t kind) const
{
    return impl->controllerMappings.getCount (kind);
}

//==============================================================================
void ControlCenter::registerApplicationCommands (juce::ApplicationCommandTarget& target)
{
    ApplicationCommandServices (impl->commandManager, impl->controllerMappings)
        .registerApplicationCommands (target);
}

void ControlCenter::addCommandMenuItem (juce::PopupMenu& menu, juce::CommandID commandId,
                                        const juce::String& displayName)
{
    ApplicationCommandServices (impl->commandManager, impl->controllerMappings)
        .addCommandMenuItem (menu, commandId, displayName);
}

// The set belongs to the command manager inside impl, so the pointer must not be used after the
// centre is gone.
juce::KeyPressMappingSet* ControlCenter::getKeyMappings() const
{
    return impl->commandManager.getKeyMappings();
}

// Changes where the command manager sends menu items, keys and buttons. performCommand still goes
// by getCommandTarget and thus to the root, and a later setRootControllable replaces this target.
void ControlCenter::setFirstCommandTarget (juce::ApplicationCommandTarget* target)
{
    impl->commandManager.setFirstCommandTarget (target);
}

// The button keeps a pointer to the command manager and uses it again in its destructor, so it has
// to be destroyed, or given a null manager, before the centre goes.
void ControlCenter::setButtonCommand (juce::Button& button, juce::CommandID commandId, bool generateTooltip)
{
    button.setCommandToTrigger (&impl->commandManager, commandId, generateTooltip);
}

void ControlCenter::addCommandListener (juce::ApplicationCommandManagerListener* listener)
{
    impl->commandManager.addListener (listener);
}

void ControlCenter::removeCommandListener (juce::ApplicationCommandManagerListener* listener)
{
    impl->commandManager.removeListener (listener);
}

juce::StringArray ControlCenter::getCommandCategories() const
{
    return impl->commandManager.getCommandCategories();
}

juce::Array<juce::CommandID> ControlCenter::getCommandsInCategory (const juce::String& category) const
{
    return impl->commandManager.getCommandsInCategory (category);
}

juce::String ControlCenter::getCommandName (juce::CommandID commandId) const
{
    return impl->commandManager.getNameOfCommand (commandId);
}

bool ControlCenter::findCommandInfo (juce::CommandID commandId, juce::ApplicationCommandInfo& info) const
{
    return ApplicationCommandServices (impl->commandManager, impl->controllerMappings)
        .findCommandInfo (commandId, info);
}

std::vector<ControlAddress> ControlCenter::getCategoryAddresses (const juce::String& category) const
{
    return ApplicationCommandServices (impl->commandManager, impl->controllerMappings)
        .getCategoryAddresses (category);
}

//==============================================================================
bool ControlCenter::toggleMonkeyQuest()
{
    return MonkeyQuest::toggle (aliasTranslator, *this);
}

} // namespace control
