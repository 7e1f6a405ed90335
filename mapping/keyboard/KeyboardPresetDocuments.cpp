// The circuit documents of the keyboard presets.

#include "mapping/keyboard/KeyboardPresetDocuments.h"

#include "mapping/graph/GraphDocumentWriter.h"

namespace control::keyboard_documents
{

namespace
{
    // Picks up where named() stops: the class name, the one port written as off, and the closing
    // tag. A caller must append nothing after it.
    constexpr const char* pressElement = R"(classname="LogicOn"><port name="input" value="off"/></object>)";
    constexpr const char* releaseElement =
        R"(classname="LogicOff"><port name="input" value="off"/></object>)";
    // Unlike the press and release elements this one already carries its name, so it goes to
    // addObject without named(). KeyboardPresetCircuit finds its objects by the names "event",
    // "action" and "command", so a renamed element would leave the circuit without that end.
    constexpr const char* eventElement = R"(name="event" classname="KeyboardEventSource"/>)";
    constexpr const char* commandElement = R"(name="command" classname="CommandSink"/>)";

    // Puts the name attribute in front of an element's remaining text: named ("Untitled-4",
    // pressElement) starts with name="Untitled-4" classname="LogicOn">. The name goes in
    // unescaped, so it must hold no quotes or other XML special characters. The object id is not
    // part of the text; addObject takes it separately.
    juce::String named (const char* name, const char* element)
    {
        return "name=\"" + juce::String (name) + "\" " + element;
    }

    /** An object the circuit names "Untitled-n", as the editor that first drew it did. */
    struct Untitled
    {
        // Connections refer to objects by this number, not by the name, so it must be unique
        // within one document.
        int id;
        const char* name;
    };

    /** What sets one auto-repeating button apart: the press fires the action and starts the metronome,
        the release stops it, and every beat of the metronome fires the action again through the gate. */
    struct RepeatingButton
    {
        // The ids here, in metronome, action, command and event share one number space and must
        // all differ.
        Untitled press, release, gate;
        int metronome;
        // The ports and also the closing object tag, because the metronome's start tag is left
        // open for them.
        const char* metronomePorts;
        int action;
        // The whole element from the name attribute to its end. It must be named "action" and
        // offer the ports "input" and "output" that the wiring uses.
        juce::String actionElement;
        int command;
        int event;
    };

    // Builds the graph shared by the trigger, inc./dec., inc. and dec. presets; they differ only
    // in ids, names, metronome ports and action element. All objects are added first, then wired
    // by id.
    juce::String repeatingButtonDocument (const RepeatingButton& button)
    {
        graph::GraphDocumentWriter document;
        document.addObject (button.press.id, named (button.press.name, pressElement));
        document.addObject (button.release.id, named (button.release.name, releaseElement));
        document.addObject (button.gate.id,
                            named (button.gate.name, R"(classname="GateCommand">)"
                                                     R"(<port name="forward" value="on"/></object>)"));
        // The juce::String is needed for the + to join text, since two plain character pointers
        // cannot be added.
        document.addObject (button.metronome, juce::String (R"(name="metronom" classname="Metronom">)") +
                                                  button.metronomePorts);
        document.addObject (button.action, button.actionElement);
        document.addObject (button.command, commandElement);
        document.addObject (button.event, eventElement);

        // Each key event goes to both detectors, and these decide whether it counts as a press or
        // a release.
        document.connect (button.event, "output", button.press.id, "input");
        document.connect (button.event, "output", button.release.id, "input");
        // The press takes two ways: straight to the action for the first command, and to the
        // metronome for the later ones.
        document.connect (button.press.id, "output", button.action, "input");
        document.connect (button.press.id, "output", button.metronome, "Start");
        document.connect (button.release.id, "output", button.metronome, "Stop");
        // The action has no direct connection to the command sink. Its output enters the gate, a
        // beat arrives at the gate's "clone" input, and only the gate's "outgoing" feeds the sink,
        // so first and repeated commands leave by the same path.
        document.connect (button.action, "output", button.gate.id, "incoming");
        document.connect (button.metronome, "Trigger", button.gate.id, "clone");
        document.connect (button.gate.id, "outgoing", button.command, "input");
        return document.toText();
    }

    // The repeat of the value buttons: after a second, every 12 ms.
    constexpr const char* valueRepeatPorts =
        R"(<port name="Repeat Acceleration" value="0"/><port name="Repeat Time" value="12"/>)"
        R"(<port name="Start Time" value="1000"/></object>)";

    /** The inc. and dec. buttons: the press and every repeat change the Normal target by the action
        ("AddNormal" or "SubNormal"). */
    juce::String normalStepButtonDocument (const char* releaseName, const char* action)
    {
        // The values follow the field order of RepeatingButton: press 5, release 15, gate 10,
        // metronome 13 with its ports, action 8 with its element, command 11, event 14. Several
        // are plain integers, so two swapped ones would still compile and wire the wrong objects.
        return repeatingButtonDocument (
            {{5, "Untitled-4"},
             {15, releaseName},
             {10, "Untitled-9"},
             13,
             valueRepeatPorts,
             8,
             R"(name="action" classname="NormalActionTrigger"><port name="action" value=")" +
                 juce::String (action) + R"("/><port name="normal" value="0"/></object>)",
             11,
             14});
    }

    /** The press sets the target through "action" (its element given); nothing else happens. */
    juce::String directButtonDocument (const char* actionElement)
    {
        // The chain is event 8, press 4, action 5, command 7. There is no LogicOff object, gate or
        // metronome, so a release has no path to the sink and a held key gets no beats.
        graph::GraphDocumentWriter document;
        document.addObject (4, named ("Untitled-8", pressElement));
        document.addObject (5, actionElement);
        document.addObject (7, commandElement);
        document.addObject (8, eventElement);
        document.connect (8, "output", 4, "input");
        document.connect (4, "output", 5, "input");
        document.connect (5, "output", 7, "input");
        return document.toText();
    }
} // namespace

// The text is built by the first call, kept in a function-local static whose initialisation the
// language makes thread-safe, and returned by reference, so later calls cost nothing. The other
// documents below work alike.
const juce::String& triggerButton()
{
    // Compared with the value buttons the start time is the same 1000, but the repeat time is 10
    // instead of 12 and the acceleration 1 instead of 0.
    static const juce::String document = repeatingButtonDocument (
        {{3, "Untitled-0"},
         {13, "Untitled-1"},
         {15, "Untitled-2"},
         14,
         R"(<port name="Repeat Acceleration" value="1"/><port name="Repeat Time" value="10"/>)"
         R"(<port name="Start Time" value="1000"/></object>)",
         4,
         R"(name="action" classname="ActionTrigger"><port name="action" value="Trigger"/></object>)",
         16,
         18});
    return document;
}

// Sends a logic value rather than a trigger. The event reaches the switch twice, directly at
// "inputOff" and through the inverter at "inputOn", and the switch's output goes to the action's
// "logic" port instead of an "input".
const juce::String& holderButton()
{
    // Written out by hand because its wiring does not fit the builders above. The object ids in
    // the connections must match those in the object list; 8 is the event, 5 the action and 3 the
    // command.
    static const juce::String document (R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="1" name="inverter" classname="LogicInvert"><port name="input" value="off"/><port name="on" value="on"/></object>
    <object id="3" name="command" classname="CommandSink"/>
    <object id="5" name="action" classname="LogicActionTrigger"><port name="action" value="SetLogic"/><port name="logic" value="off"/></object>
    <object id="6" name="invert" classname="SwitchLogic"><port name="inputOff" value="off"/><port name="inputOn" value="off"/><port name="on" value="off"/></object>
    <object id="8" name="event" classname="KeyboardEventSource"/>
  </objects>
  <flow-connections>
    <connection id="100" source-object-id="8" source-name="output" destination-object-id="1" destination-name="input"/>
    <connection id="101" source-object-id="8" source-name="output" destination-object-id="6" destination-name="inputOff"/>
    <connection id="102" source-object-id="1" source-name="output" destination-object-id="6" destination-name="inputOn"/>
    <connection id="103" source-object-id="6" source-name="output" destination-object-id="5" destination-name="logic"/>
    <connection id="104" source-object-id="5" source-name="output" destination-object-id="3" destination-name="input"/>
  </flow-connections>
</graph>)");
    return document;
}

// Press (3) and release (13) each feed an input of their own on the trigger switch (17),
// "inputOff" and "inputOn", and its single output fires the ToggleLogic action. The switch's "on"
// port is stored as off.
const juce::String& togglerButton()
{
    static const juce::String document (R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="3" name="Untitled-0" classname="LogicOn"><port name="input" value="off"/></object>
    <object id="4" name="action" classname="ActionTrigger"><port name="action" value="ToggleLogic"/></object>
    <object id="13" name="Untitled-1" classname="LogicOff"><port name="input" value="off"/></object>
    <object id="16" name="command" classname="CommandSink"/>
    <object id="17" name="invert" classname="SwitchTrigger"><port name="on" value="off"/></object>
    <object id="19" name="event" classname="KeyboardEventSource"/>
  </objects>
  <flow-connections>
    <connection id="100" source-object-id="19" source-name="output" destination-object-id="3" destination-name="input"/>
    <connection id="101" source-object-id="19" source-name="output" destination-object-id="13" destination-name="input"/>
    <connection id="102" source-object-id="3" source-name="output" destination-object-id="17" destination-name="inputOff"/>
    <connection id="103" source-object-id="13" source-name="output" destination-object-id="17" destination-name="inputOn"/>
    <connection id="104" source-object-id="17" source-name="output" destination-object-id="4" destination-name="input"/>
    <connection id="105" source-object-id="4" source-name="output" destination-object-id="16" destination-name="input"/>
  </flow-connections>
</graph>)");
    return document;
}

// The repeating button for integer targets, with the same repeat as the inc. and dec. buttons. The
// stored integer 0 is the document's own value; the mapping's command is put into the "action"
// object by KeyboardPresetCircuit::setCommand.
const juce::String& incDecButton()
{
    static const juce::String document = repeatingButtonDocument (
        {{5, "Untitled-4"},
         {19, "Untitled-1"},
         {10, "Untitled-9"},
         13,
         valueRepeatPorts,
         18,
         R"(name="action" classname="IntegerActionTrigger"><port name="action" value="AddInteger"/>)"
         R"(<port name="integer" value="0"/></object>)",
         11,
         17});
    return document;
}

// Differs from decButton only in the action and in the name of the release object.
const juce::String& incButton()
{
    static const juce::String document = normalStepButtonDocument ("Untitled-3", "AddNormal");
    return document;
}

const juce::String& decButton()
{
    static const juce::String document = normalStepButtonDocument ("Untitled-2", "SubNormal");
    return document;
}

// The only values it adds to the plain press chain are SetNormal and a normal of 1.
const juce::String& directButton()
{
    static const juce::String document = directButtonDocument (
        R"(name="action" classname="NormalActionTrigger"><port name="action" value="SetNormal"/>)"
        R"(<port name="normal" value="1"/></object>)");
    return document;
}

// The integer counterpart of directButton, setting the integer 1.
const juce::String& directIntegerButton()
{
    static const juce::String document = directButtonDocument (
        R"(name="action" classname="IntegerActionTrigger"><port name="action" value="SetInteger"/>)"
        R"(<port name="integer" value="1"/></object>)");
    return document;
}

} // namespace control::keyboard_documents
