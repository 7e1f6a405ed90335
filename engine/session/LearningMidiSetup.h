#pragma once

#include "control/ControlAddress.h"
#include "foundation/core/Ref.h"
#include "foundation/core/RefCounted.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>

namespace torvane_engine
{

/** A controller document as controller learning sees it. */
class LearnableController : public core::RefCounted
{
public:
    /** True for a controller made from a built-in document, false for a custom one. Message thread. */
    virtual bool isBuiltin() const = 0;

    /** The controller's name. Message thread. */
    virtual juce::String getName() const = 0;
};

/** One MIDI controller mapping of the set-up: its input device, whether that device is present, its
    controller document and the live mapper that learns a control from the next event. */
class LearnableControllerMapping : public core::RefCounted
{
public:
    /** The name of the MIDI input device ("KEZ" for the tablet link). Any thread. */
    virtual juce::String getMidiInputName() const = 0;

    /** Whether the input device is present (the event queue's plug state). Any thread. */
    virtual bool isPlugged() const = 0;

    /** The controller bound to the mapping, or null. Message thread. */
    virtual core::Ref<LearnableController> getController() const = 0;

    /** A learn under way: deleting it ends the learn at once, and its ended never comes. Message thread. */
    class Learn
    {
    public:
        virtual ~Learn() = default;
    };

    /** Puts the modal component in its modal state (no loop of its own: a plug-in's host may delete the
        program meanwhile) until the controller's next event is mapped to the address in the controller's
        document, or the state is ended otherwise; ended comes then, on the message thread. Null when no
        learn was started (ended never comes). Message thread. */
    virtual std::unique_ptr<Learn> learn (const control::ControlAddress& address, juce::Component& modal,
                                          const juce::String& hint, std::function<void()> ended) = 0;
};

/** The MIDI set-up and its controller list as controller learning sees them. The MIDI layer fills the
    hook at start-up; without one no controller is ever plugged. */
class LearningMidiSetup
{
public:
    /** Reached by the set-up's change trigger on the thread that fires it. */
    class ChangeReceiver
    {
    public:
        virtual ~ChangeReceiver() = default;

        /** The set-up changed (a device came or went). The firing thread. */
        virtual void process() = 0;
    };

    virtual ~LearningMidiSetup() = default;

    /** The number of controller mappings. Any thread. */
    virtual int getNumControllerMappings() const = 0;

    /** The controller mapping at that index, null out of range. Any thread. */
    virtual core::Ref<LearnableControllerMapping> getControllerMapping (int index) const = 0;

    /** Connects the set-up's "changeTrigger" to the receiver; false when it was connected already. Message
        thread. */
    virtual bool connectChangeTrigger (ChangeReceiver& receiver) = 0;

    /** Disconnects the receiver from the change trigger. Message thread. */
    virtual void disconnectChangeTrigger (ChangeReceiver& receiver) = 0;

    /** A custom copy of the current controller's document under a free name (makeCopyName), added to the
        MIDI controller list and bound to the mapping. Message thread. */
    virtual core::Ref<LearnableController> duplicateController (LearnableController& current,
                                                                LearnableControllerMapping& mapping) = 0;

    /** A new custom controller with an empty document, added to the list and bound to the mapping.
        Message thread. */
    virtual core::Ref<LearnableController> createCustomController (LearnableControllerMapping& mapping) = 0;

    /** The name of a copy, as the controller toolbar's Duplicate names it (control::makeCopyName). Any
        thread. */
    static juce::String makeCopyName (const juce::String& name,
                                      const std::function<bool (const juce::String&)>& isTaken);

    /** The installed set-up, or null. Any thread. */
    static LearningMidiSetup* getInstance() noexcept { return instance().load (std::memory_order_acquire); }

    /** Installs the set-up (null removes it). Start-up and shut-down, message thread. */
    static void setInstance (LearningMidiSetup* setup) noexcept
    {
        instance().store (setup, std::memory_order_release);
    }

private:
    static std::atomic<LearningMidiSetup*>& instance() noexcept
    {
        static std::atomic<LearningMidiSetup*> installed{nullptr};
        return installed;
    }
};

} // namespace torvane_engine
