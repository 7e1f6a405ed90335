#pragma once

#include "midi/MidiSetup.h"

#include "control/ControllerInfo.h"
#include "engine/session/LearningMidiSetup.h"
#include "mapping/circuit/Chip.h"
#include "mapping/circuit/TriggerPin.h"

#include <functional>
#include <map>

namespace midi
{

/** A MIDI controller document as controller learning sees it: built-in when read-only. Message thread. */
class MidiLearnableController : public torvane_engine::LearnableController
{
public:
    explicit MidiLearnableController (core::Ref<control::Controller> bound) : controller (std::move (bound))
    {
    }

    bool isBuiltin() const override { return controller->isReadOnly(); }
    /** The document's model name. */
    juce::String getName() const override
    {
        return controller->getDocument()->getInfo().getPropertyValue (control::ControllerInfo::model);
    }

    /** The controller it stands for. */
    const core::Ref<control::Controller>& getControllerRef() const noexcept { return controller; }

private:
    core::Ref<control::Controller> controller;
};

/** A MIDI controller mapping as controller learning sees it. */
class MidiLearnableControllerMapping : public torvane_engine::LearnableControllerMapping
{
public:
    explicit MidiLearnableControllerMapping (core::Ref<MidiControllerMapping> held)
        : mapping (std::move (held))
    {
    }

    juce::String getMidiInputName() const override { return mapping->getMidiInputPin().value(); }
    bool isPlugged() const override { return mapping->isPlugged(); }
    core::Ref<torvane_engine::LearnableController> getController() const override;

    /** Learns over the modal component's modal state, the hint naming the preset to select. Message
        thread. */
    std::unique_ptr<Learn> learn (const control::ControlAddress& address, juce::Component& modal,
                                  const juce::String& hint, std::function<void()> ended) override;

    /** The mapping it stands for. */
    const core::Ref<MidiControllerMapping>& getMapping() const noexcept { return mapping; }

private:
    core::Ref<MidiControllerMapping> mapping;
};

/** The process's MIDI set-up as controller learning sees it. It never makes the set-up to answer a query:
    without one there is no mapping. Duplicating and adding controllers are the controller list's: their
    hooks are installed by whoever offers them, and answer null until then. */
class MidiLearningSetup : public torvane_engine::LearningMidiSetup
{
public:
    /** Duplicates the mapping's controller under a free name, adds it to the list and binds it. */
    using Duplicate = std::function<core::Ref<control::Controller> (control::Controller& current,
                                                                    MidiControllerMapping& mapping)>;

    /** Makes a custom controller with an empty document, adds it to the list and binds it. */
    using Create = std::function<core::Ref<control::Controller> (MidiControllerMapping& mapping)>;

    MidiLearningSetup() = default;
    ~MidiLearningSetup() override;

    int getNumControllerMappings() const override;
    core::Ref<torvane_engine::LearnableControllerMapping> getControllerMapping (int index) const override;
    bool connectChangeTrigger (ChangeReceiver& receiver) override;
    void disconnectChangeTrigger (ChangeReceiver& receiver) override;
    core::Ref<torvane_engine::LearnableController>
    duplicateController (torvane_engine::LearnableController& current,
                         torvane_engine::LearnableControllerMapping& mapping) override;
    core::Ref<torvane_engine::LearnableController>
    createCustomController (torvane_engine::LearnableControllerMapping& mapping) override;

    /** Installs the controller list's Duplicate and Add (empty: none). Message thread. */
    void setDuplicate (Duplicate hook) { duplicate = std::move (hook); }
    void setCreate (Create hook) { create = std::move (hook); }

private:
    /** The chip whose trigger input hands "changeTrigger" on to a receiver. */
    class ChangeChip : public mapping::Chip
    {
    public:
        explicit ChangeChip (ChangeReceiver& target);
        void process (mapping::ChipPin*) override { receiver.process(); }
        mapping::TriggerPin* getInput() const noexcept { return input; }

    private:
        ChangeReceiver& receiver;
        mapping::TriggerPin* const input;
    };

    std::map<ChangeReceiver*, core::Ref<ChangeChip>> receivers;
    Duplicate duplicate;
    Create create;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiLearningSetup)
};

} // namespace midi
