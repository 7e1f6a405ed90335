#include "midi/MidiJogDocuments.h"

#include "mapping/graph/GraphDocumentWriter.h"

#include <initializer_list>

namespace midi
{

namespace
{

    // The objects every jog circuit holds, and where they stand: the ids stay those the documents have
    // always had, since the order of the ids is the order in which an event source serves its targets.
    constexpr int stopTimerId = 28;
    constexpr int eventToTriggerId = 29;
    constexpr int commandId = 32;
    constexpr int movementDispatchId = 36;
    constexpr int sensorEventId = 30;
    constexpr int sensorDispatchId = 26;
    constexpr int touchOnId = 22;
    constexpr int touchOffId = 23;
    constexpr int touchGateId = 25;

    constexpr const char* stopTimerElement =
        R"(name="stop timer" classname="Metronom"><port name="Repeat Acceleration" value="0"/>)"
        R"(<port name="Repeat Time" value="100"/><port name="Start" value=""/>)"
        R"(<port name="Start Time" value="0"/>)"
        R"(<port name="Stop" value=""/></object>)";

    constexpr const char* dispatchPorts =
        R"(classname="MidiEventDispatch"><port name="centerCCandPWvalueRange" value="64 64"/>)"
        R"(<port name="interpretCCasNote" value="off"/>)"
        R"(<port name="useCenteredCCandPW" value="off"/></object>)";

    // The ports both handlers share, after their own leading ones.
    constexpr const char* handlerCommonPorts =
        R"(<port name="Has Null Value" value="off"/><port name="Move till Stop" value="off"/>)";

    constexpr const char* handlerTrailingPorts =
        R"(<port name="Null Value" value="64"/><port name="Pitch Bend when No Touch" value="off"/>)"
        R"(<port name="Sensitivity" value="1"/><port name="Should Use Position" value="on"/>)"
        R"(<port name="Stop" value=""/>)";

    constexpr const char* handlerTouchPorts =
        R"(<port name="Touch Off" value=""/><port name="Touch On TimeStamp" value="0"/></object>)";

    constexpr const char* actionElement =
        R"(name="action-0" classname="ScratchActionTrigger"><port name="action" value="SetScratch"/>)"
        R"(<port name="input" value=""/><port name="move" value="off"/><port name="position" value="0"/>)"
        R"(<port name="should Pitch Bend" value="off"/><port name="speed" value="0"/>)"
        R"(<port name="timeStamp" value="0"/>)"
        R"(<port name="touch" value="off"/><port name="usePosition" value="off"/></object>)";

    /** Which handler turns the wheel's messages into motion. */
    enum class Handler
    {
        tick,
        position
    };

    /** A movement event: its source object and the handler input it feeds. */
    struct Movement
    {
        int event;
        const char* handlerInput;
    };

    /** What sets one jog circuit apart from the others. */
    struct JogCircuit
    {
        Handler handler;
        int handlerId;
        int actionId;
        bool touchSensor; // a touch note of its own, rather than the first movement of a gesture
        std::initializer_list<Movement> movements;
    };

    juce::String handlerElement (Handler handler)
    {
        juce::String element;
        if (handler == Handler::tick)
            element << R"(name="jog" classname="JogHandlerTick">)"
                    << R"(<port name="Backward Tick Increment Range" value="-64 -1"/>)"
                    << R"(<port name="Backward Value Range" value="0 63"/>)"
                    << R"(<port name="Built-in Period" value="10"/>)"
                    << R"(<port name="Forward Tick Increment Range" value="1 63"/>)"
                    << R"(<port name="Forward Value Range" value="65 127"/>)" << handlerCommonPorts
                    << R"(<port name="Ms Per Turn" value="1800"/>)" << handlerTrailingPorts
                    << R"(<port name="Ticks Per Turn" value="128"/>)";
        else
            element
                << R"(name="jog" classname="JogHandlerPosition"><port name="Built-in Period" value="10"/>)"
                << handlerCommonPorts << R"(<port name="Ms Per Tick" value="1"/>)" << handlerTrailingPorts;
        return element << handlerTouchPorts;
    }

    juce::String eventElement (int index)
    {
        return "name=\"event-" + juce::String (index) + "\" classname=\"MidiEventSource\"/>";
    }

    juce::String jogDocument (const JogCircuit& circuit)
    {
        graph::GraphDocumentWriter document;
        document.addObject (stopTimerId, stopTimerElement);
        document.addObject (eventToTriggerId, R"(name="Untitled-1" classname="MidiEventToTrigger"/>)");
        document.addObject (commandId, R"(name="command" classname="CommandSink"/>)");
        document.addObject (circuit.handlerId, handlerElement (circuit.handler));
        document.addObject (circuit.actionId, actionElement);
        int eventIndex = 0;
        if (circuit.touchSensor)
        {
            document.addObject (
                touchOnId,
                R"(name="Touch On" classname="LogicOn"><port name="input" value="off"/></object>)");
            document.addObject (
                touchOffId,
                R"(name="Touch Off" classname="LogicOff"><port name="input" value="off"/></object>)");
            document.addObject (touchGateId,
                                R"(name="Touch On Timestamp Gate" classname="GateDoubleValue">)"
                                R"(<port name="clone" value=""/><port name="forward" value="off"/>)"
                                R"(<port name="forwardNoTraverse" value="off"/>)"
                                R"(<port name="incoming" value="0"/></object>)");
            document.addObject (sensorDispatchId, juce::String (R"(name="Dispatch" )") + dispatchPorts);
            document.addObject (sensorEventId, eventElement (eventIndex++));
        }
        else
        {
            document.addObject (movementDispatchId, juce::String (R"(name="Untitled-7" )") + dispatchPorts);
        }
        for (const auto& movement : circuit.movements)
            document.addObject (movement.event, eventElement (eventIndex++));

        const int jog = circuit.handlerId;
        const int action = circuit.actionId;
        document.connect (eventToTriggerId, "output", stopTimerId, "Start");
        document.connect (stopTimerId, "Trigger", stopTimerId, "Stop");
        document.connect (stopTimerId, "Trigger", jog, "Stop");
        document.connect (jog, "Velocity", action, "speed");
        document.connect (jog, "Use Position", action, "usePosition");
        document.connect (jog, "Touch", action, "touch");
        document.connect (jog, "Move", action, "move");
        document.connect (jog, "Position", action, "position");
        document.connect (jog, "TimeStamp", action, "timeStamp");
        document.connect (jog, "Should PitchBend", action, "should Pitch Bend");
        document.connect (jog, "Commit", action, "input");
        document.connect (action, "output", commandId, "input");
        if (circuit.touchSensor)
        {
            document.connect (sensorEventId, "output", sensorDispatchId, "incoming");
            document.connect (sensorDispatchId, "timeStamp", touchGateId, "incoming");
            document.connect (sensorDispatchId, "logic", touchOnId, "input");
            document.connect (sensorDispatchId, "logic", touchOffId, "input");
            document.connect (touchOnId, "output", touchGateId, "clone");
            document.connect (touchGateId, "outgoing", jog, "Touch On TimeStamp");
            document.connect (touchOffId, "output", jog, "Touch Off");
            for (const auto& movement : circuit.movements)
            {
                document.connect (movement.event, "output", jog, movement.handlerInput);
                document.connect (movement.event, "output", eventToTriggerId, "input");
            }
        }
        else
        {
            for (const auto& movement : circuit.movements)
            {
                document.connect (movement.event, "output", eventToTriggerId, "input");
                document.connect (movement.event, "output", movementDispatchId, "incoming");
            }
            document.connect (movementDispatchId, "timeStamp", jog, "Touch On TimeStamp");
            document.connect (stopTimerId, "Trigger", jog, "Touch Off");
            for (const auto& movement : circuit.movements)
                document.connect (movement.event, "output", jog, movement.handlerInput);
        }

        return document.toText();
    }

} // namespace

// Basic: one movement event starts the touch at its first message, moves the wheel, and the stop timer ends
// the gesture.
const juce::String& MidiJogDocuments::basic()
{
    static const juce::String document = jogDocument ({Handler::tick, 37, 42, false, {{31, "Midi"}}});
    return document;
}

// Bidirectional: as basic, with one event for each direction.
const juce::String& MidiJogDocuments::bidirectional()
{
    static const juce::String document =
        jogDocument ({Handler::tick, 37, 42, false, {{31, "Midi Forward"}, {43, "Midi Backward"}}});
    return document;
}

// Position: as basic, the event carrying the wheel's absolute position.
const juce::String& MidiJogDocuments::position()
{
    static const juce::String document = jogDocument ({Handler::position, 43, 42, false, {{31, "Midi"}}});
    return document;
}

// Touch: the touch sensor's note starts and ends the touch, the movement event turns the wheel.
const juce::String& MidiJogDocuments::touch()
{
    static const juce::String document = jogDocument ({Handler::tick, 36, 43, true, {{31, "Midi"}}});
    return document;
}

// Bidirectional touch: as touch, with one movement event for each direction.
const juce::String& MidiJogDocuments::bidirectionalTouch()
{
    static const juce::String document =
        jogDocument ({Handler::tick, 36, 43, true, {{31, "Midi Forward"}, {44, "Midi Backward"}}});
    return document;
}

// Touch alt.: as touch, with a second movement event that acts like the first.
const juce::String& MidiJogDocuments::touchAlt()
{
    static const juce::String document =
        jogDocument ({Handler::tick, 36, 43, true, {{31, "Midi"}, {44, "Midi"}}});
    return document;
}

// Touch position: as touch, the movement event carrying the wheel's absolute position.
const juce::String& MidiJogDocuments::touchPosition()
{
    static const juce::String document = jogDocument ({Handler::position, 44, 43, true, {{31, "Midi"}}});
    return document;
}

} // namespace midi
