#include "midi/MidiJogDocuments.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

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

    /** Writes the connections of a document, numbered in order from 100. */
    class ConnectionList
    {
    public:
        void add (int source, const char* sourceName, int destination, const char* destinationName)
        {
            text << "    <connection id=\"" << nextId++ << "\" source-object-id=\"" << source
                 << "\" source-name=\"" << sourceName << "\" destination-object-id=\"" << destination
                 << "\" destination-name=\"" << destinationName << "\"/>\n";
        }

        juce::String text;

    private:
        int nextId = 100;
    };

    juce::String jogDocument (const JogCircuit& circuit)
    {
        struct Object
        {
            int id;
            juce::String element;
        };
        std::vector<Object> objects{
            {stopTimerId, stopTimerElement},
            {eventToTriggerId, R"(name="Untitled-1" classname="MidiEventToTrigger"/>)"},
            {commandId, R"(name="command" classname="CommandSink"/>)"},
            {circuit.handlerId, handlerElement (circuit.handler)},
            {circuit.actionId, actionElement}};
        int eventIndex = 0;
        if (circuit.touchSensor)
        {
            objects.push_back (
                {touchOnId,
                 R"(name="Touch On" classname="LogicOn"><port name="input" value="off"/></object>)"});
            objects.push_back (
                {touchOffId,
                 R"(name="Touch Off" classname="LogicOff"><port name="input" value="off"/></object>)"});
            objects.push_back ({touchGateId,
                                R"(name="Touch On Timestamp Gate" classname="GateDoubleValue">)"
                                R"(<port name="clone" value=""/><port name="forward" value="off"/>)"
                                R"(<port name="forwardNoTraverse" value="off"/>)"
                                R"(<port name="incoming" value="0"/></object>)"});
            objects.push_back ({sensorDispatchId, juce::String (R"(name="Dispatch" )") + dispatchPorts});
            objects.push_back ({sensorEventId, eventElement (eventIndex++)});
        }
        else
        {
            objects.push_back ({movementDispatchId, juce::String (R"(name="Untitled-7" )") + dispatchPorts});
        }
        for (const auto& movement : circuit.movements)
            objects.push_back ({movement.event, eventElement (eventIndex++)});
        std::sort (objects.begin(), objects.end(),
                   [] (const Object& a, const Object& b) { return a.id < b.id; });

        const int jog = circuit.handlerId;
        const int action = circuit.actionId;
        ConnectionList connections;
        connections.add (eventToTriggerId, "output", stopTimerId, "Start");
        connections.add (stopTimerId, "Trigger", stopTimerId, "Stop");
        connections.add (stopTimerId, "Trigger", jog, "Stop");
        connections.add (jog, "Velocity", action, "speed");
        connections.add (jog, "Use Position", action, "usePosition");
        connections.add (jog, "Touch", action, "touch");
        connections.add (jog, "Move", action, "move");
        connections.add (jog, "Position", action, "position");
        connections.add (jog, "TimeStamp", action, "timeStamp");
        connections.add (jog, "Should PitchBend", action, "should Pitch Bend");
        connections.add (jog, "Commit", action, "input");
        connections.add (action, "output", commandId, "input");
        if (circuit.touchSensor)
        {
            connections.add (sensorEventId, "output", sensorDispatchId, "incoming");
            connections.add (sensorDispatchId, "timeStamp", touchGateId, "incoming");
            connections.add (sensorDispatchId, "logic", touchOnId, "input");
            connections.add (sensorDispatchId, "logic", touchOffId, "input");
            connections.add (touchOnId, "output", touchGateId, "clone");
            connections.add (touchGateId, "outgoing", jog, "Touch On TimeStamp");
            connections.add (touchOffId, "output", jog, "Touch Off");
            for (const auto& movement : circuit.movements)
            {
                connections.add (movement.event, "output", jog, movement.handlerInput);
                connections.add (movement.event, "output", eventToTriggerId, "input");
            }
        }
        else
        {
            for (const auto& movement : circuit.movements)
            {
                connections.add (movement.event, "output", eventToTriggerId, "input");
                connections.add (movement.event, "output", movementDispatchId, "incoming");
            }
            connections.add (movementDispatchId, "timeStamp", jog, "Touch On TimeStamp");
            connections.add (stopTimerId, "Trigger", jog, "Touch Off");
            for (const auto& movement : circuit.movements)
                connections.add (movement.event, "output", jog, movement.handlerInput);
        }

        juce::String text ("<graph plugin=\"mapped\" name=\"Untitled\">\n  <objects>\n");
        for (const auto& object : objects)
            text << "    <object id=\"" << object.id << "\" " << object.element << "\n";
        return text << "  </objects>\n  <flow-connections>\n"
                    << connections.text << "  </flow-connections>\n</graph>";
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
