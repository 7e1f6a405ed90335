/*
 * Stands in for whichever effect slot has the focus, so that one fixed control address can drive
 * different slots. setFocus picks the slot and stores its address; commands and value reads for
 * the forwarded controls are then readdressed to that slot, while the rest go to the Fx base. In
 * parallel, the names source and the slot's effect follow each other: a focus change selects the
 * slot's effect in the source, and a selection in the source changes the slot's effect. The
 * forwarders hold focusLock while they use the target and its address.
 */
#include "engine/mixer/FocusedFx.h"

#include "engine/core/DeviceMapper.h"
#include "engine/core/EngineServices.h"

#include "control/ControlCenter.h"
#include "control/ControlCommand.h"
#include "control/ControlInfo.h"
#include "control/MethodValueControl.h"
#include "datasources/DataSource.h"
#include "datasources/DataSourceRegistry.h"

namespace torvane_engine
{

FocusedFx::FocusedFx (DeviceMapper& mapper, SessionServices* services, maquillage::DataSourceRegistry* names)
    : Fx (mapper, -1, services), registry (names)
{
    family = kFocusedFamily;
    device = kFocusedDevice;
    // Needs the family and device assigned just above, since it registers the controls under them.
    FocusedFx::registerControls();
    setFocus (0);

    if (registry != nullptr)
    {
        namesSource = registry->getDataSource (kNamesUri);
        if (namesSource != nullptr)
            namesSource->addListener (this);
    }
}

FocusedFx::~FocusedFx()
{
    if (namesSource != nullptr)
        namesSource->removeListener (this);
}

void FocusedFx::registerControls()
{
    using Self = FocusedFx;

    setAddress (family, device, "FocusedFx");
    addEffectControls();
    addControl (new control::IntegerMethodValueControl<Self> (this, &Self::getFocus, &Self::setFocus),
                kFocusId, "Focus", "Focused Fx", control::ControlInfo::Direction::inOut);

    if (auto* centre = deviceMapper.getServices().getControlCenter())
        centre->registerControllable (*this);

    deviceMapper.registerControlled (*this, family, device);
}

void FocusedFx::setFocus (int slotIndex)
{
    if (slotIndex < 0 || slotIndex >= kMaxSlots)
        return;

    // Recursive because posting the states below reads values back through getValue, which locks
    // again on the same thread.
    const std::lock_guard<std::recursive_mutex> lock (focusLock);
    auto* slot = session != nullptr ? session->getFx (slotIndex) : nullptr;
    if (slot != nullptr)
    {
        uint32_t slotFamily = 0, slotDevice = 0;
        juce::String name;
        slot->getAddress (slotFamily, slotDevice, name);
        // The address is stored before target, so a new target is not published ahead of the
        // address that goes with it.
        targetFamily.store (slotFamily, std::memory_order_release);
        targetDevice.store (slotDevice, std::memory_order_release);
    }
    // An empty slot still becomes the focus index, but with a null target: isFocused answers false
    // and the forwarded calls fail until an existing slot is focused.
    focusIndex.store (slotIndex, std::memory_order_release);
    target.store (slot, std::memory_order_release);

    if (slot == nullptr)
        return;

    // The values of controls 1 to 13 are read through the target, so this posts its states here.
    sendAllStates();
    if (namesSource != nullptr)
        syncNamesSelection();
}

bool FocusedFx::isFocused (int slotIndex) const noexcept
{
    return getTarget() != nullptr && slotIndex == getFocus();
}

void FocusedFx::clearFocus() noexcept
{
    target.store (nullptr, std::memory_order_release);
    focusIndex.store (-1, std::memory_order_release);
}

void FocusedFx::syncNamesSelection()
{
    auto* slot = getTarget();
    if (namesSource != nullptr && slot != nullptr)
        namesSource->select (slot->getSelectedEffect(), true, true);
}

//==============================================================================
bool FocusedFx::isForwarded (const control::ControlAddress& address) const noexcept
{
    return address.getControlId() <= Ids::toggleRollTwo;
}

control::ControlCommand FocusedFx::toTarget (const control::ControlCommand& command) const
{
    // Only family and device change, so the control id and the rest of the command reach the slot
    // as sent.
    auto copy = command;
    auto address = command.getAddress();
    address.setFamily (targetFamily.load (std::memory_order_acquire));
    address.setDevice (targetDevice.load (std::memory_order_acquire));
    copy.setAddress (address);
    return copy;
}

bool FocusedFx::performCommand (const control::ControlCommand& command, const control::Modifiers& modifiers)
{
    if (!isForwarded (command.getAddress()))
        return Fx::performCommand (command, modifiers);

    // Held until the slot has finished, so a setFocus on another thread cannot swap target and
    // address between the two reads.
    const std::lock_guard<std::recursive_mutex> lock (focusLock);
    auto* slot = getTarget();
    return slot != nullptr && slot->performCommand (toTarget (command), modifiers);
}

bool FocusedFx::applyCommand (const control::ControlCommand& command, const control::Modifiers& modifiers)
{
    if (!isForwarded (command.getAddress()))
        return Fx::applyCommand (command, modifiers);

    const std::lock_guard<std::recursive_mutex> lock (focusLock);
    auto* slot = getTarget();
    return slot != nullptr && slot->applyCommand (toTarget (command), modifiers);
}

bool FocusedFx::getValue (const control::ControlAddress& address, control::ControlValue& value) const
{
    if (!isForwarded (address))
        return Fx::getValue (address, value);

    const std::lock_guard<std::recursive_mutex> lock (focusLock);
    auto* slot = getTarget();
    if (slot == nullptr)
        return false;
    auto forwarded = address;
    forwarded.setFamily (targetFamily.load (std::memory_order_acquire));
    forwarded.setDevice (targetDevice.load (std::memory_order_acquire));
    return slot->getValue (forwarded, value);
}

//==============================================================================
void FocusedFx::followNamesSelection (const maquillage::DataSourceBase* source)
{
    auto* slot = getTarget();
    if (source == nullptr || source != namesSource || slot == nullptr)
        return;
    const int selected = namesSource->getFirstSelected();
    // A negative index means nothing is selected. The comparison stops the echo of
    // syncNamesSelection, whose own selection already equals the slot's effect and must not
    // trigger selectFx again.
    if (selected >= 0 && selected != slot->getSelectedEffect())
        slot->selectFx (selected);
}

void FocusedFx::dataSourceChanged (const maquillage::DataSourceBase* source)
{
    followNamesSelection (source);
}

void FocusedFx::selectionChanged (const maquillage::DataSourceBase* source)
{
    followNamesSelection (source);
}

void FocusedFx::dataSourceReplaced (const maquillage::DataSourceBase* oldSource,
                                    const maquillage::DataSourceBase* newSource)
{
    // The callback gives const pointers, but select is called through namesSource, hence the cast.
    // A null replacement ends the syncing, as the users of namesSource test it first.
    if (oldSource != nullptr && oldSource == namesSource)
        namesSource = const_cast<maquillage::DataSourceBase*> (newSource);
}

void FocusedFx::dataSourceIsBeingDeleted (const maquillage::DataSourceBase* source)
{
    // Without this the destructor would call removeListener on a deleted source.
    if (source != nullptr && source == namesSource)
        namesSource = nullptr;
}

} // namespace torvane_engine
