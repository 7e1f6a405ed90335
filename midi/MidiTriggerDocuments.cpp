#include "midi/MidiTriggerDocuments.h"

namespace midi
{

// Every program change triggers the target.
const char* const MidiTriggerDocuments::trigger = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="2" name="dispatch" classname="MidiEventDispatch"/>
    <object id="4" name="action-0" classname="ActionTrigger"><port name="action" value="Trigger"/><port name="input" value=""/></object>
    <object id="16" name="command" classname="CommandSink"/>
    <object id="17" name="event-0" classname="MidiEventSource"/>
  </objects>
  <flow-connections>
    <connection id="100" source-object-id="2" source-name="trigger" destination-object-id="4" destination-name="input"/>
    <connection id="101" source-object-id="4" source-name="output" destination-object-id="16" destination-name="input"/>
    <connection id="102" source-object-id="17" source-name="output" destination-object-id="2" destination-name="incoming"/>
  </flow-connections>
</graph>)";

// Every note message, on and off alike, triggers the target.
const char* const MidiTriggerDocuments::triggerNote = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="2" name="dispatch" classname="MidiEventDispatch"/>
    <object id="4" name="action-0" classname="ActionTrigger"><port name="action" value="Trigger"/><port name="input" value=""/></object>
    <object id="15" name="Untitled-2" classname="GateCommand"><port name="clone" value=""/><port name="forward" value="on"/></object>
    <object id="16" name="command" classname="CommandSink"/>
    <object id="17" name="event-0" classname="MidiEventSource"/>
    <object id="18" name="Untitled-0" classname="LogicToTrigger"><port name="input" value="off"/></object>
  </objects>
  <flow-connections>
    <connection id="100" source-object-id="4" source-name="output" destination-object-id="15" destination-name="incoming"/>
    <connection id="101" source-object-id="15" source-name="outgoing" destination-object-id="16" destination-name="input"/>
    <connection id="102" source-object-id="17" source-name="output" destination-object-id="2" destination-name="incoming"/>
    <connection id="103" source-object-id="2" source-name="logic" destination-object-id="18" destination-name="input"/>
    <connection id="104" source-object-id="18" source-name="output" destination-object-id="4" destination-name="input"/>
  </flow-connections>
</graph>)";

// A press triggers the target and starts the metronome, whose ticks resend the trigger until the release.
const char* const MidiTriggerDocuments::triggerButton = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="2" name="dispatch" classname="MidiEventDispatch"/>
    <object id="3" name="Untitled-0" classname="LogicOn"><port name="input" value="off"/></object>
    <object id="4" name="action-0" classname="ActionTrigger"><port name="action" value="Trigger"/><port name="input" value=""/></object>
    <object id="13" name="Untitled-1" classname="LogicOff"><port name="input" value="off"/></object>
    <object id="14" name="metronom" classname="Metronom"><port name="Repeat Acceleration" value="1"/><port name="Repeat Time" value="10"/><port name="Start" value=""/><port name="Start Time" value="1000"/><port name="Stop" value=""/></object>
    <object id="15" name="Untitled-2" classname="GateCommand"><port name="clone" value=""/><port name="forward" value="on"/></object>
    <object id="16" name="command" classname="CommandSink"/>
    <object id="17" name="event-0" classname="MidiEventSource"/>
  </objects>
  <flow-connections>
    <connection id="100" source-object-id="14" source-name="Trigger" destination-object-id="15" destination-name="clone"/>
    <connection id="101" source-object-id="2" source-name="logic" destination-object-id="3" destination-name="input"/>
    <connection id="102" source-object-id="2" source-name="logic" destination-object-id="13" destination-name="input"/>
    <connection id="103" source-object-id="13" source-name="output" destination-object-id="14" destination-name="Stop"/>
    <connection id="104" source-object-id="3" source-name="output" destination-object-id="14" destination-name="Start"/>
    <connection id="105" source-object-id="3" source-name="output" destination-object-id="4" destination-name="input"/>
    <connection id="106" source-object-id="4" source-name="output" destination-object-id="15" destination-name="incoming"/>
    <connection id="107" source-object-id="15" source-name="outgoing" destination-object-id="16" destination-name="input"/>
    <connection id="108" source-object-id="17" source-name="output" destination-object-id="2" destination-name="incoming"/>
  </flow-connections>
</graph>)";

// A position in the range (outside it with INVERT) triggers the target; ON-THE-EDGE only when it comes from
// the other side.
const char* const MidiTriggerDocuments::triggerFaderKnob = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="2" name="event-0" classname="MidiEventSource"/>
    <object id="3" name="dispatch" classname="MidiEventDispatch"/>
    <object id="4" name="range" classname="NormalInRange"><port name="input" value="0.9921875"/><port name="range begin" value="0"/><port name="range end" value="0.5"/></object>
    <object id="6" name="command" classname="CommandSink"/>
    <object id="8" name="invert" classname="LogicInvert"><port name="input" value="off"/><port name="on" value="off"/></object>
    <object id="10" name="action-0" classname="ActionTrigger"><port name="action" value="Trigger"/><port name="input" value=""/></object>
    <object id="14" name="Untitled-0" classname="LogicFilter"><port name="input" value="off"/><port name="on" value="on"/></object>
    <object id="15" name="Untitled-1" classname="LogicToTrigger"><port name="input" value="off"/></object>
    <object id="16" name="Untitled-2" classname="LogicOn"><port name="input" value="off"/></object>
    <object id="18" name="on-the-edge" classname="SwitchTrigger"><port name="inputOff" value=""/><port name="inputOn" value=""/><port name="on" value="off"/></object>
  </objects>
  <flow-connections>
    <connection id="100" source-object-id="2" source-name="output" destination-object-id="3" destination-name="incoming"/>
    <connection id="101" source-object-id="3" source-name="normal" destination-object-id="4" destination-name="input"/>
    <connection id="102" source-object-id="4" source-name="output" destination-object-id="8" destination-name="input"/>
    <connection id="103" source-object-id="10" source-name="output" destination-object-id="6" destination-name="input"/>
    <connection id="104" source-object-id="8" source-name="output" destination-object-id="14" destination-name="input"/>
    <connection id="105" source-object-id="14" source-name="output" destination-object-id="15" destination-name="input"/>
    <connection id="106" source-object-id="8" source-name="output" destination-object-id="16" destination-name="input"/>
    <connection id="107" source-object-id="15" source-name="output" destination-object-id="18" destination-name="inputOff"/>
    <connection id="108" source-object-id="16" source-name="output" destination-object-id="18" destination-name="inputOn"/>
    <connection id="109" source-object-id="18" source-name="output" destination-object-id="10" destination-name="input"/>
  </flow-connections>
</graph>)";

// A press (a release with INVERT) toggles the Logic target.
const char* const MidiTriggerDocuments::togglerButton = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="2" name="dispatch" classname="MidiEventDispatch"/>
    <object id="3" name="Untitled-0" classname="LogicOn"><port name="input" value="off"/></object>
    <object id="13" name="Untitled-1" classname="LogicOff"><port name="input" value="off"/></object>
    <object id="16" name="command" classname="CommandSink"/>
    <object id="17" name="invert" classname="SwitchTrigger"><port name="inputOff" value=""/><port name="inputOn" value=""/><port name="on" value="off"/></object>
    <object id="18" name="event-0" classname="MidiEventSource"/>
    <object id="20" name="action-0" classname="ActionTrigger"><port name="action" value="ToggleLogic"/><port name="input" value=""/></object>
  </objects>
  <flow-connections>
    <connection id="100" source-object-id="2" source-name="logic" destination-object-id="3" destination-name="input"/>
    <connection id="101" source-object-id="2" source-name="logic" destination-object-id="13" destination-name="input"/>
    <connection id="102" source-object-id="18" source-name="output" destination-object-id="2" destination-name="incoming"/>
    <connection id="103" source-object-id="17" source-name="output" destination-object-id="20" destination-name="input"/>
    <connection id="104" source-object-id="20" source-name="output" destination-object-id="16" destination-name="input"/>
    <connection id="105" source-object-id="3" source-name="output" destination-object-id="17" destination-name="inputOff"/>
    <connection id="106" source-object-id="13" source-name="output" destination-object-id="17" destination-name="inputOn"/>
  </flow-connections>
</graph>)";

// Entering the range (leaving it with INVERT) toggles the Logic target.
const char* const MidiTriggerDocuments::togglerFaderKnob = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="2" name="event-0" classname="MidiEventSource"/>
    <object id="3" name="dispatch" classname="MidiEventDispatch"/>
    <object id="4" name="range" classname="NormalInRange"><port name="input" value="0"/><port name="range begin" value="0"/><port name="range end" value="0.5"/></object>
    <object id="6" name="command" classname="CommandSink"/>
    <object id="9" name="action-0" classname="ActionTrigger"><port name="action" value="ToggleLogic"/><port name="input" value=""/></object>
    <object id="10" name="invert" classname="SwitchTrigger"><port name="inputOff" value=""/><port name="inputOn" value=""/><port name="on" value="off"/></object>
    <object id="11" name="Untitled-2" classname="LogicOn"><port name="input" value="on"/></object>
    <object id="12" name="Untitled-3" classname="LogicOff"><port name="input" value="on"/></object>
  </objects>
  <flow-connections>
    <connection id="100" source-object-id="2" source-name="output" destination-object-id="3" destination-name="incoming"/>
    <connection id="101" source-object-id="3" source-name="normal" destination-object-id="4" destination-name="input"/>
    <connection id="102" source-object-id="4" source-name="output" destination-object-id="11" destination-name="input"/>
    <connection id="103" source-object-id="4" source-name="output" destination-object-id="12" destination-name="input"/>
    <connection id="104" source-object-id="11" source-name="output" destination-object-id="10" destination-name="inputOff"/>
    <connection id="105" source-object-id="12" source-name="output" destination-object-id="10" destination-name="inputOn"/>
    <connection id="106" source-object-id="10" source-name="output" destination-object-id="9" destination-name="input"/>
    <connection id="107" source-object-id="9" source-name="output" destination-object-id="6" destination-name="input"/>
  </flow-connections>
</graph>)";

// Successive values of an endless knob become steps; every gateValue of them add one flushValue step
// (negated with INVERT) to the Integer target.
const char* const MidiTriggerDocuments::relativeInteger = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="3" name="event-0" classname="MidiEventSource"/>
    <object id="8" name="command" classname="CommandSink"/>
    <object id="24" name="action-0" classname="IntegerActionTrigger"><port name="action" value="AddInteger"/><port name="input" value=""/><port name="integer" value="0"/></object>
    <object id="26" name="Untitled-0" classname="MidiEventValueRetriever"/>
    <object id="27" name="Untitled-1" classname="MidiValueWrappingDifferenciation"><port name="input" value="0"/></object>
    <object id="28" name="Untitled-2" classname="HiResMidiValueWrappingDifferenciation"><port name="input" value="0"/></object>
    <object id="29" name="inverter" classname="IntegerFactor"><port name="factor" value="-1"/><port name="input" value="0"/></object>
    <object id="30" name="invert" classname="SwitchInteger"><port name="inputOff" value="0"/><port name="inputOn" value="0"/><port name="on" value="on"/></object>
    <object id="34" name="sensitivity-gate" classname="IntegerAccumulatorGate"><port name="flushValue" value="1"/><port name="gateValue" value="1"/><port name="incoming" value="0"/></object>
  </objects>
  <flow-connections>
    <connection id="100" source-object-id="24" source-name="output" destination-object-id="8" destination-name="input"/>
    <connection id="101" source-object-id="3" source-name="output" destination-object-id="26" destination-name="incoming"/>
    <connection id="102" source-object-id="26" source-name="hiResMidiValue" destination-object-id="28" destination-name="input"/>
    <connection id="103" source-object-id="26" source-name="midiValue" destination-object-id="27" destination-name="input"/>
    <connection id="104" source-object-id="30" source-name="output" destination-object-id="24" destination-name="integer"/>
    <connection id="105" source-object-id="29" source-name="output" destination-object-id="30" destination-name="inputOn"/>
    <connection id="106" source-object-id="28" source-name="output" destination-object-id="34" destination-name="incoming"/>
    <connection id="107" source-object-id="27" source-name="output" destination-object-id="34" destination-name="incoming"/>
    <connection id="108" source-object-id="34" source-name="outgoing" destination-object-id="29" destination-name="input"/>
    <connection id="109" source-object-id="34" source-name="outgoing" destination-object-id="30" destination-name="inputOff"/>
  </flow-connections>
</graph>)";

} // namespace midi
