/*
 * Keeps an object's controls in a catalogue and routes commands to them. The add methods fill the
 * catalogue under the address set beforehand; performCommand then walks the chain, asking each
 * controllable for its description of the address before letting it apply the command.
 * applyCommand works on a copy of the entry's value: it reads the current value, lets the action
 * change it and writes it back through the adapter, or leaves this to the installed host for
 * normal value controls. Only the next pointer is atomic, so the rest of the record must be
 * complete before other threads use the object.
 */
#include "control/Controlled.h"

#include "control/ApplicationTriggerInputControl.h"
#include "control/ControlCommand.h"
#include "control/ControlState.h"
#include "control/ControllableHost.h"
#include "control/FeedbackRecorder.h"
#include "control/NormalValueControl.h"
#include "control/OldControlRegistry.h"

namespace control
{

// Separate from the base class's counter: a live Controlled object is counted in both.
std::atomic<int> Controlled::instanceCount{0};

namespace
{
    // Bounds the walk when the chain loops without returning to its start: in A, B, C, B, C and so
    // on, the check for A never matches.
    constexpr int maxChainLength = 101;

    ControlValue controlledDefaultValue (int32_t kind)
    {
        // A kind that isn't valid yields a default-constructed value instead of reaching the
        // constructor that takes a kind.
        return ControlValue::isValidKind (kind) ? ControlValue (kind) : ControlValue();
    }

    bool controlledIsRecordedForFeedback (const ControlCommand& command) noexcept
    {
        auto type = command.getAction().getType();
        // A command with a non-zero flag is left out even when its action is one of these three.
        return command.getFlag() == 0 &&
               (type == ControlAction::Types::setNormal || type == ControlAction::Types::setNormalTakeOver ||
                type == ControlAction::Types::setPolar);
    }
} // namespace

struct Controlled::Record
{
    explicit Record (Controllable* nextControllable) : next (nextControllable) {}

    OldControlRegistry catalogue;
    std::atomic<Controllable*> next;
    uint8_t family = 0;
    uint8_t device = 0;
    juce::String name;
};

Controlled::Controlled (Controllable* next) : record (std::make_unique<Record> (next))
{
    instanceCount.fetch_add (1, std::memory_order_relaxed);
}

Controlled::~Controlled()
{
    instanceCount.fetch_sub (1, std::memory_order_relaxed);
}

void Controlled::setAddress (uint32_t family, uint32_t device, const juce::String& name)
{
    // Only the low eight bits are kept: a family of 256 is stored as 0, and getAddress returns the
    // stored number.
    record->family = (uint8_t)family;
    record->device = (uint8_t)device;
    record->name = name;
}

void Controlled::getAddress (uint32_t& family, uint32_t& device, juce::String& name) const
{
    family = record->family;
    device = record->device;
    name = record->name;
}

void Controlled::setNextControllable (Controllable* next) noexcept
{
    // Pairs with the acquire load in getNextControllable, so a command walking the chain on
    // another thread sees the new object's earlier writes.
    record->next.store (next, std::memory_order_release);
}

const OldControlRegistry& Controlled::getCatalogue() const noexcept
{
    return record->catalogue;
}

ControlAddress Controlled::addControl (const core::Ref<Control>& adapter, uint32_t controlId,
                                       const juce::String& name, const juce::String& label, int32_t direction,
                                       bool hidden)
{
    // The address is fixed from the record as it is now; a later setAddress doesn't move controls
    // already added.
    ControlAddress address (ControlAddress::controlTag, record->family, record->device, 0, controlId);

    ControlEntry entry;
    entry.info.address = address;
    entry.info.name = name;
    entry.info.label = label;
    entry.info.direction = direction;
    entry.info.hidden = hidden;
    entry.info.owner = record->name;
    // A control may be added without an adapter; its kind is then none.
    entry.info.kind = adapter != nullptr ? adapter->getKind() : ControlValue::Kind::none;
    entry.control = adapter;
    entry.value = controlledDefaultValue (entry.info.kind);

    record->catalogue.add (entry);
    return address;
}

ControlAddress Controlled::addOutputTrigger (uint32_t controlId, const juce::String& name,
                                             const juce::String& label, bool hidden)
{
    ControlAddress address (ControlAddress::controlTag, record->family, record->device, 0, controlId);

    ControlEntry entry;
    entry.info.address = address;
    entry.info.name = name;
    entry.info.label = label;
    entry.info.direction = ControlInfo::Direction::out;
    entry.info.hidden = hidden;
    entry.info.owner = record->name;
    entry.info.kind = ControlValue::Kind::trigger;
    // With no adapter to ask, getValue recognises this control by its trigger kind and reports a
    // trigger.
    entry.value = ControlValue::trigger;

    record->catalogue.add (entry);
    return address;
}

void Controlled::addApplicationCommand (const juce::ApplicationCommandInfo& command)
{
    ControlEntry entry;
    entry.info.kind = ControlValue::Kind::trigger;
    entry.info.name = command.shortName;
    entry.info.label = command.description;
    entry.info.address = ControlAddress (ControlAddress::applicationTag, (uint32_t)command.commandID);
    entry.info.owner = command.categoryName == "Video" ? "Video" : "Application";
    entry.info.direction = ControlInfo::Direction::in;
    entry.info.setCommandFlags (command.flags);
    entry.control = new ApplicationTriggerInputControl (this, command.commandID);
    entry.value = ControlValue::trigger;

    record->catalogue.add (entry);
}

void Controlled::sendAllStates()
{
    for (int index = 0; index < getNumControls(); ++index)
    {
        ControlInfo info;
        // Input-only controls have no state to report, so they are skipped before their value is
        // read.
        if (!getControlInfo (index, info) || !info.isOutput())
            continue;

        ControlValue value;
        // An output control with neither an output adapter nor the trigger kind has no value, and
        // nothing is posted for it.
        if (!getValue (info.address, value))
            continue;

        if (auto* host = ControllableHost::getCurrent())
            host->postState (ControlState (info.address, value));
    }
}

int Controlled::getNumControls() const
{
    return record->catalogue.getNumEntries();
}

bool Controlled::getControlInfo (int index, ControlInfo& info) const
{
    if (index < 0 || index >= record->catalogue.getNumEntries())
        return false;

    copyControlInfo (info, record->catalogue.getEntry (index));
    return true;
}

bool Controlled::performCommand (const ControlCommand& command, const Modifiers& modifiers)
{
    Controllable* current = this;
    for (int tried = 0; current != nullptr && tried < maxChainLength; ++tried)
    {
        ControlInfo info;
        // getControlInfo leaves info untouched when the address is unknown, so this preset makes
        // such an object fail the enabled test below and the walk move on.
        info.enabled = false;
        current->getControlInfo (command.getAddress(), info);

        // A refusal by applyCommand doesn't end the walk; the next controllable still gets its
        // chance.
        if (current->isControllableEnabled() && info.enabled && current->applyCommand (command, modifiers))
            return true;

        current = current->getNextControllable();
        if (current == this)
            break;
    }
    return false;
}

bool Controlled::applyCommand (const ControlCommand& command, const Modifiers&)
{
    if (!isControllableEnabled())
        return false;

    auto* entry = record->catalogue.findByAddress (command.getAddress());
    if (entry == nullptr)
        return false;

    if (entry->info.singleDeviceOutput && command.getAddress().getControlId() != 1)
        return false;

    // Recording comes before the value is changed, and only once the entry is known to exist here,
    // so objects the command merely passes by don't record it.
    if (controlledIsRecordedForFeedback (command))
        if (auto* recorder = FeedbackRecorder::getCurrent())
            recorder->record (command);

    // Catalogue entries are shared with every thread that reads them and never change once added: the
    // value is worked on in a copy.
    ControlValue value (entry->value);

    // This case comes before the general one because the host needs the adapter itself to compare
    // and write; without a host the value is read, changed and written directly.
    if (auto* normal = dynamic_cast<NormalValueControl*> (entry->control.get()))
    {
        if (auto* host = ControllableHost::getCurrent())
        {
            host->applyNormal (*normal, command, value);
        }
        else
        {
            normal->getValue (value);
            command.getAction().apply (value);
            normal->setValue (value);
        }
        return true;
    }

    // An input-only control can't tell its current value, so the action starts from the default.
    if (!getValue (entry->info.address, value))
        value.setDefault();

    command.getAction().apply (value);

    // Without an input adapter nothing is written, yet the command counts as applied and goes no
    // further along the chain.
    if (auto* input = dynamic_cast<InputControl*> (entry->control.get()))
        input->setValue (value);

    return true;
}

Controllable* Controlled::getNextControllable() const
{
    return record->next.load (std::memory_order_acquire);
}

bool Controlled::getControlInfo (const ControlAddress& address, ControlInfo& info) const
{
    auto* entry = record->catalogue.findByAddress (address);
    if (entry == nullptr)
        return false;

    copyControlInfo (info, *entry);
    // The object's flag can only lower the enabled state: a control disabled in its own entry
    // stays disabled in an enabled object.
    if (!isControllableEnabled())
        info.enabled = false;
    return true;
}

bool Controlled::getValue (const ControlAddress& address, ControlValue& value) const
{
    auto* entry = record->catalogue.findByAddress (address);
    if (entry == nullptr)
        return false;

    // The output adapter is asked first, so a trigger control that has one reports the adapter's
    // value and not the fixed trigger.
    if (auto* output = dynamic_cast<const OutputControl*> (entry->control.get()))
    {
        output->getValue (value);
        return true;
    }

    if (entry->info.kind == ControlValue::Kind::trigger)
    {
        value = ControlValue::trigger;
        return true;
    }

    return false;
}

void Controlled::copyControlInfo (ControlInfo& out, const ControlEntry& entry) const
{
    out = entry.info;
}

} // namespace control
