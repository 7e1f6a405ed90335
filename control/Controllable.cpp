/*
 * Bridges JUCE's application commands to the control chain. Listing and describing commands reads
 * the object's application-space controls, and performing one turns its identifier into a trigger
 * command for performCommand, which may travel on to other controllables. Since such a command can
 * lead back into perform, a per-thread list of stack frames records which objects are already
 * performing, and a repeated entry is refused.
 */
#include "control/Controllable.h"

#include "control/ControlCommand.h"
#include "control/ControlInfo.h"
#include "control/Modifiers.h"

namespace control
{

// A plain tally that publishes no other data, so relaxed ordering is enough for its updates.
std::atomic<int> Controllable::instanceCount{0};

namespace
{
    // The objects whose perform runs on this thread, innermost first. An application command whose control
    // lives on the object that performs it invokes the object's perform again; with the inherited perform
    // that would come back to the same control without end.
    struct ControllablePerformFrame;
    // Being per thread, the list needs no lock, and the same object may perform on two threads at
    // once.
    thread_local ControllablePerformFrame* controllablePerformFrames = nullptr;

    struct ControllablePerformFrame
    {
        explicit ControllablePerformFrame (const Controllable* performing) noexcept
            : object (performing), outer (controllablePerformFrames)
        {
            controllablePerformFrames = this;
        }

        // Frames live on the stack and end in reverse order, so restoring the outer one always
        // unlinks the innermost, also when perform is left early.
        ~ControllablePerformFrame() { controllablePerformFrames = outer; }

        ControllablePerformFrame (const ControllablePerformFrame&) = delete;
        ControllablePerformFrame& operator= (const ControllablePerformFrame&) = delete;

        const Controllable* object;
        ControllablePerformFrame* outer;
    };

    bool controllableIsPerforming (const Controllable* object) noexcept
    {
        // The whole list is searched, not just its head: if A performs, then B, then A again, the
        // head is B but A is still refused.
        for (auto* frame = controllablePerformFrames; frame != nullptr; frame = frame->outer)
            if (frame->object == object)
                return true;
        return false;
    }
} // namespace

Controllable::Controllable() noexcept
{
    instanceCount.fetch_add (1, std::memory_order_relaxed);
}

Controllable::~Controllable()
{
    instanceCount.fetch_sub (1, std::memory_order_relaxed);
}

juce::ApplicationCommandTarget* Controllable::getNextCommandTarget()
{
    return getNextControllable();
}

void Controllable::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    for (int index = 0; index < getNumControls(); ++index)
    {
        ControlInfo info;
        if (!getControlInfo (index, info))
            continue;

        auto& address = info.address;
        if (address.getSpace() == ControlAddress::Spaces::application && address.getCommandId() != 0)
            commands.add ((juce::CommandID)address.getCommandId());
    }
}

void Controllable::getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    // Start from what the caller passed in, because setInfo overwrites all four fields; without a
    // matching control they go back unchanged.
    auto shortName = result.shortName;
    auto description = result.description;
    auto category = result.categoryName;
    auto flags = result.flags;

    ControlInfo info;
    if (getControlInfo (ControlAddress (ControlAddress::applicationTag, (uint32_t)commandID), info))
    {
        shortName = info.name;
        description = info.label;
        category = info.owner;
        info.getCommandFlags (flags);
    }

    result.setInfo (shortName, description, category, flags);
    adjustCommandInfo (commandID, result);
}

bool Controllable::perform (const InvocationInfo& info)
{
    // This test must come before the frame is made, or the object would find itself and refuse
    // every command.
    if (!isControllableEnabled() || controllableIsPerforming (this))
        return false;

    ControllablePerformFrame frame (this);
    ControlCommand command (ControlAddress (ControlAddress::applicationTag, (uint32_t)info.commandID),
                            ControlAction::trigger);
    Modifiers modifiers;
    return performCommand (command, modifiers);
}

void Controllable::adjustCommandInfo (juce::CommandID, juce::ApplicationCommandInfo&) {}

bool Controllable::isEnabled (const ControlAddress&) const
{
    return isControllableEnabled();
}

} // namespace control
