#pragma once

#include "mapping/circuit/Chip.h"
#include "mapping/circuit/ChipPin.h"

#include "mapping/circuit/CommandSink.h"

#include "control/ControlCommand.h"

#include "foundation/core/Ref.h"

#include <functional>
#include <vector>

namespace mapping_testing
{

/** Records every traversal it hears, and can run a step inside the notification. */
class RecordingListener : public mapping::ChipPinListener
{
public:
    std::vector<const mapping::ChipPin*> heard;
    std::function<void (const mapping::ChipPin*)> onTraversed;

    void pinTraversed (const mapping::ChipPin* pin) override
    {
        heard.push_back (pin);
        if (onTraversed)
            onTraversed (pin);
    }
};

/** A chip whose pins a test registers from outside; it records which inputs ran process, in order, and
    runs the test's step for each. */
class ProbeChip : public mapping::Chip
{
public:
    std::vector<mapping::ChipPin*> processed;
    std::function<void (mapping::ChipPin*)> onProcess;

    template <typename Pin> Pin* input (const juce::String& name, const juce::String& defaultText = {})
    {
        auto* pin = new Pin (this);
        addInputPin (name, pin, defaultText);
        return pin;
    }

    template <typename Pin> Pin* output (const juce::String& name)
    {
        auto* pin = new Pin (this);
        addOutputPin (name, pin);
        return pin;
    }

    void process (mapping::ChipPin* pin) override
    {
        processed.push_back (pin);
        if (onProcess)
            onProcess (pin);
    }
};

/** A command handler that keeps every command it is handed, with the user pointer it came with. */
struct CommandRecorder
{
    std::vector<control::ControlCommand> commands;
    std::vector<void*> userPointers;

    static void record (const control::ControlCommand& command, void* userPointer)
    {
        auto* recorder = static_cast<CommandRecorder*> (userPointer);
        recorder->commands.push_back (command);
        recorder->userPointers.push_back (userPointer);
    }

    /** Installs this recorder as the sink's handler. */
    void listenTo (control::CommandSink& sink) { sink.setCommandHandler (&CommandRecorder::record, this); }
};

/** A chip held the way circuits hold theirs. */
inline core::Ref<ProbeChip> makeProbe()
{
    return core::Ref<ProbeChip> (new ProbeChip());
}

} // namespace mapping_testing
