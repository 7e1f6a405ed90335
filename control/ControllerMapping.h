#pragma once

#include "control/Controller.h"
#include "control/ControllerMappingListener.h"
#include "control/EventMappingSet.h"
#include "control/OutputMappingSet.h"
#include "foundation/core/Notification.h"
#include "foundation/core/Notifier.h"
#include "foundation/core/Ref.h"
#include "foundation/core/RefCounted.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace juce
{
class Component;
class KeyListener;
} // namespace juce

namespace control
{

class AliasTranslator;
class ControlState;
class XmlControllerDocument;

/** A controller's live binding to the control centre: the computer keyboard's or a MIDI controller's. It
    owns the input mapping set that turns the device's events into commands and, when the device has one,
    the output set that sends feedback. Binding a controller loads the mappings of its document into the
    sets; every later change of the input mappings is written back into that document. Shared through
    core::Ref; the control centre's table holds the active ones by kind. Message thread, but for the sets'
    event handling. */
class ControllerMapping
    : public core::RefCounted,
      public core::Notifier<ControllerMapping, ControllerMappingListener,
                            core::Notification<ControllerMapping, ControllerMappingListener>>,
      public EventMappingSetListener,
      public juce::AsyncUpdater
{
public:
    /** The kind numbers. */
    struct Kinds
    {
        static constexpr int32_t keyboard = 0;
        static constexpr int32_t midi = 1;
    };

    /** Takes ownership of the input set (never null) and of the output set (null for the computer
        keyboard) and listens to the input set; the translator (not owned, may be null) resolves control
        aliases of the mappings. Message thread. */
    ControllerMapping (EventMappingSet* inputSet, OutputMappingSet* outputSet, AliasTranslator* translator);

    /** Deletes the input set, then the output set, releases the controller and cancels a pending
        write-back; sends no device event. Message thread. */
    ~ControllerMapping() override;

    /** Opens a live mapper's window for one control, styled after the source's look-and-feel, in its
        modal state without a loop of its own (a plug-in's host may delete the program meanwhile): returns
        at once, and the learn ends when the window ends its modal state, the source is deleted, another
        learn starts or this mapping goes. Position -1 learns a new mapping. Message thread. */
    virtual void learnMapping (const ControlAddress& control, int position,
                               juce::Component* lookAndFeelSource) = 0;

    /** Whether a learn window opened by learnMapping is still open. Message thread. */
    bool isLearnWindowOpen() const noexcept { return learnWindow != nullptr; }

    /** The mapping's kind, one of Kinds; a controller document is loaded only when its kind equals it.
        Any thread. */
    virtual int32_t getKind() const = 0;

    /** Called after a controller was bound or unbound and its mappings loaded, before the listeners hear
        of it; does nothing here. Message thread. */
    virtual void controllerBound() {}

    /** Hands a control state to the output side; does nothing here. Message thread. */
    virtual void sendControlState (const ControlState& state);

    /** The key listener that turns a window's key presses into the mapping's commands; null here (only
        the computer keyboard's mapping has one). It lives as long as the mapping. Message thread. */
    virtual juce::KeyListener* getKeyListener() { return nullptr; }

    /** Binds the controller, or none: loads its mappings when its document is a controller document of
        the mapping's kind, clears the sets otherwise, then tells the listeners. Rebinding the bound
        controller does nothing. A write-back still pending goes first into the controller left. Message
        thread. */
    void setController (const core::Ref<Controller>& newController);

    /** The bound controller, or null. Message thread. */
    core::Ref<Controller> getController() const { return controller; }

    /** Has both sets try the mappings set aside for unresolved control aliases again, without a
        write-back; nothing when no controller is bound. Message thread. */
    void retryUnresolvedMappings (int stamp);

    /** Whether the user picked the bound controller in a controller editor. Message thread. */
    void setChosenByUser (bool chosen) noexcept { chosenByUser = chosen; }
    bool isChosenByUser() const noexcept { return chosenByUser; }

    /** Schedules one write-back of the mappings; several changes before it runs give one. Any thread. */
    void mappingChanged (const EventMappingSet* set) override;

    /** The input set. Message thread. */
    EventMappingSet& getInputMappings() noexcept { return *inputMappings; }
    const EventMappingSet& getInputMappings() const noexcept { return *inputMappings; }

    /** The output set, or null. Message thread. */
    OutputMappingSet* getOutputMappings() const noexcept { return outputMappings.get(); }

    /** The translator given at construction. Message thread. */
    AliasTranslator* getAliasTranslator() const noexcept { return aliasTranslator; }

protected:
    /** Writes the input mappings (and the output mappings) back into a loadable bound controller's
        document, which saves itself 1000 ms later. Message thread. */
    void handleAsyncUpdate() override;

    /** Puts the learn window in its modal state and returns; finished (which undoes the learn's wiring
        and closes the window) runs once the window's state ends, or at once when the source is deleted,
        another learn window starts or endLearnWindow is called. Ends a learn window still open first.
        Message thread. */
    void runLearnWindow (juce::Component& window, juce::Component* source, std::function<void()> finished);

    /** Ends the open learn window, if any, running its finished; a derived mapping calls it first in its
        destructor, while what finished undoes is still there. Message thread. */
    void endLearnWindow();

private:
    class LearnWindow;
    std::unique_ptr<LearnWindow> learnWindow;

    core::Ref<Controller> controller;
    std::unique_ptr<EventMappingSet> inputMappings;
    std::unique_ptr<OutputMappingSet> outputMappings;
    AliasTranslator* aliasTranslator;
    bool chosenByUser = false;

    XmlControllerDocument* loadableDocument() const;
    AliasTranslator& translator() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControllerMapping)
};

} // namespace control
