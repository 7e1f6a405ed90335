#include "midi/MidiIncrementDocuments.h"

namespace midi
{

// A press moves the target by the step of the action that the fixed switches pick (AddPolar, SubNormal or
// AddNormal); the gate keeps the command, and the metronome's ticks resend it until the release.
const char* const MidiIncrementDocuments::normalPolarButton = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="3" name="event-0" classname="MidiEventSource"/>
    <object id="4" name="Untitled-3" classname="MidiEventDispatch"><port name="centerCCandPWvalueRange" value="64 64"/><port name="useCenteredCCandPW" value="off"/></object>
    <object id="6" name="sub-normal-action" classname="NormalActionTrigger"><port name="action" value="SubNormal"/><port name="input" value=""/><port name="normal" value="0"/></object>
    <object id="7" name="Untitled-6" classname="GateCommand"><port name="clone" value=""/><port name="forward" value="on"/></object>
    <object id="8" name="command" classname="CommandSink"/>
    <object id="9" name="metronom" classname="Metronom"><port name="Repeat Acceleration" value="1"/><port name="Repeat Time" value="50"/><port name="Start" value=""/><port name="Start Time" value="0"/><port name="Stop" value=""/></object>
    <object id="11" name="Untitled-10" classname="LogicOn"><port name="input" value="off"/></object>
    <object id="12" name="Untitled-11" classname="LogicOff"><port name="input" value="off"/></object>
    <object id="15" name="use-polar" classname="SwitchInvTrigger"><port name="input" value=""/><port name="on" value="off"/></object>
    <object id="16" name="polar-action" classname="PolarActionTrigger"><port name="action" value="AddPolar"/><port name="input" value=""/><port name="polar" value="0"/></object>
    <object id="17" name="action-0" classname="CommandSource"/>
    <object id="18" name="sub-normal" classname="SwitchInvTrigger"><port name="input" value=""/><port name="on" value="off"/></object>
    <object id="19" name="add-normal-action" classname="NormalActionTrigger"><port name="action" value="AddNormal"/><port name="input" value=""/><port name="normal" value="0"/></object>
  </objects>
  <flow-connections>
    <connection id="100" source-object-id="4" source-name="logic" destination-object-id="11" destination-name="input"/>
    <connection id="101" source-object-id="4" source-name="logic" destination-object-id="12" destination-name="input"/>
    <connection id="102" source-object-id="9" source-name="Trigger" destination-object-id="7" destination-name="clone"/>
    <connection id="103" source-object-id="6" source-name="output" destination-object-id="7" destination-name="incoming"/>
    <connection id="104" source-object-id="12" source-name="output" destination-object-id="9" destination-name="Stop"/>
    <connection id="105" source-object-id="11" source-name="output" destination-object-id="9" destination-name="Start"/>
    <connection id="106" source-object-id="3" source-name="output" destination-object-id="4" destination-name="incoming"/>
    <connection id="107" source-object-id="7" source-name="outgoing" destination-object-id="8" destination-name="input"/>
    <connection id="108" source-object-id="11" source-name="output" destination-object-id="15" destination-name="input"/>
    <connection id="109" source-object-id="17" source-name="output" destination-object-id="6" destination-name="prototype"/>
    <connection id="110" source-object-id="17" source-name="output" destination-object-id="16" destination-name="prototype"/>
    <connection id="111" source-object-id="15" source-name="outputOn" destination-object-id="16" destination-name="input"/>
    <connection id="112" source-object-id="16" source-name="output" destination-object-id="7" destination-name="incoming"/>
    <connection id="113" source-object-id="15" source-name="outputOff" destination-object-id="18" destination-name="input"/>
    <connection id="114" source-object-id="18" source-name="outputOn" destination-object-id="6" destination-name="input"/>
    <connection id="115" source-object-id="17" source-name="output" destination-object-id="19" destination-name="prototype"/>
    <connection id="116" source-object-id="18" source-name="outputOff" destination-object-id="19" destination-name="input"/>
    <connection id="117" source-object-id="19" source-name="output" destination-object-id="7" destination-name="incoming"/>
  </flow-connections>
</graph>)";

// A press adds VALUE to the Integer target; the metronome's ticks resend it until the release.
const char* const MidiIncrementDocuments::incDecButton = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="2" name="event-0" classname="MidiEventSource"/>
    <object id="4" name="dispatch" classname="MidiEventDispatch"><port name="centerCCandPWvalueRange" value="64 64"/><port name="useCenteredCCandPW" value="off"/></object>
    <object id="5" name="Untitled-4" classname="LogicOn"><port name="input" value="off"/></object>
    <object id="10" name="Untitled-9" classname="GateCommand"><port name="clone" value=""/><port name="forward" value="on"/></object>
    <object id="11" name="command" classname="CommandSink"/>
    <object id="13" name="metronom" classname="Metronom"><port name="Repeat Acceleration" value="0"/><port name="Repeat Time" value="12"/><port name="Start" value=""/><port name="Start Time" value="1000"/><port name="Stop" value=""/></object>
    <object id="17" name="Untitled-3" classname="LogicOff"><port name="input" value="off"/></object>
    <object id="18" name="action-0" classname="IntegerActionTrigger"><port name="action" value="AddInteger"/><port name="input" value=""/><port name="integer" value="0"/></object>
  </objects>
  <flow-connections>
    <connection id="100" source-object-id="2" source-name="output" destination-object-id="4" destination-name="incoming"/>
    <connection id="101" source-object-id="4" source-name="logic" destination-object-id="5" destination-name="input"/>
    <connection id="102" source-object-id="10" source-name="outgoing" destination-object-id="11" destination-name="input"/>
    <connection id="103" source-object-id="13" source-name="Trigger" destination-object-id="10" destination-name="clone"/>
    <connection id="104" source-object-id="5" source-name="output" destination-object-id="13" destination-name="Start"/>
    <connection id="105" source-object-id="17" source-name="output" destination-object-id="13" destination-name="Stop"/>
    <connection id="106" source-object-id="4" source-name="logic" destination-object-id="17" destination-name="input"/>
    <connection id="107" source-object-id="5" source-name="output" destination-object-id="18" destination-name="input"/>
    <connection id="108" source-object-id="18" source-name="output" destination-object-id="10" destination-name="incoming"/>
  </flow-connections>
</graph>)";

// A press sets the modifier to VALUE; the metronome's ticks resend it until the release.
const char* const MidiIncrementDocuments::incDecModifierButton = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="2" name="event-0" classname="MidiEventSource"/>
    <object id="4" name="dispatch" classname="MidiEventDispatch"><port name="centerCCandPWvalueRange" value="64 64"/><port name="interpretCCasNote" value="off"/><port name="useCenteredCCandPW" value="off"/></object>
    <object id="5" name="Untitled-4" classname="LogicOn"><port name="input" value="off"/></object>
    <object id="10" name="Untitled-9" classname="GateCommand"><port name="clone" value=""/><port name="forward" value="on"/><port name="forwardNoTraverse" value="off"/></object>
    <object id="11" name="command" classname="CommandSink"/>
    <object id="13" name="metronom" classname="Metronom"><port name="Repeat Acceleration" value="0"/><port name="Repeat Time" value="12"/><port name="Start" value=""/><port name="Start Time" value="1000"/><port name="Stop" value=""/></object>
    <object id="17" name="Untitled-3" classname="LogicOff"><port name="input" value="off"/></object>
    <object id="19" name="action-0" classname="ModifierActionTrigger"><port name="action" value="SetModifier"/><port name="input" value=""/><port name="modifier" value="0"/></object>
  </objects>
  <flow-connections>
    <connection id="100" source-object-id="2" source-name="output" destination-object-id="4" destination-name="incoming"/>
    <connection id="101" source-object-id="4" source-name="logic" destination-object-id="5" destination-name="input"/>
    <connection id="102" source-object-id="10" source-name="outgoing" destination-object-id="11" destination-name="input"/>
    <connection id="103" source-object-id="13" source-name="Trigger" destination-object-id="10" destination-name="clone"/>
    <connection id="104" source-object-id="5" source-name="output" destination-object-id="13" destination-name="Start"/>
    <connection id="105" source-object-id="17" source-name="output" destination-object-id="13" destination-name="Stop"/>
    <connection id="106" source-object-id="4" source-name="logic" destination-object-id="17" destination-name="input"/>
    <connection id="107" source-object-id="19" source-name="output" destination-object-id="10" destination-name="incoming"/>
    <connection id="108" source-object-id="5" source-name="output" destination-object-id="19" destination-name="input"/>
  </flow-connections>
</graph>)";

// Every note message sets the Integer target to VALUE.
const char* const MidiIncrementDocuments::directIntegerTrigger = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="1" name="event-0" classname="MidiEventSource"/>
    <object id="3" name="dispatch" classname="MidiEventDispatch"><port name="centerCCandPWvalueRange" value="64 64"/><port name="useCenteredCCandPW" value="off"/></object>
    <object id="7" name="command" classname="CommandSink"/>
    <object id="8" name="action-0" classname="IntegerActionTrigger"><port name="action" value="SetInteger"/><port name="input" value=""/><port name="integer" value="1"/></object>
    <object id="9" name="Untitled-2" classname="LogicToTrigger"><port name="input" value="off"/></object>
  </objects>
  <flow-connections>
    <connection id="100" source-object-id="1" source-name="output" destination-object-id="3" destination-name="incoming"/>
    <connection id="101" source-object-id="8" source-name="output" destination-object-id="7" destination-name="input"/>
    <connection id="102" source-object-id="3" source-name="logic" destination-object-id="9" destination-name="input"/>
    <connection id="103" source-object-id="9" source-name="output" destination-object-id="8" destination-name="input"/>
  </flow-connections>
</graph>)";

// Every note message adds VALUE to the Integer target.
const char* const MidiIncrementDocuments::incDecIntegerTrigger = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="2" name="event-0" classname="MidiEventSource"/>
    <object id="4" name="dispatch" classname="MidiEventDispatch"><port name="centerCCandPWvalueRange" value="64 64"/><port name="interpretCCasNote" value="off"/><port name="useCenteredCCandPW" value="off"/></object>
    <object id="10" name="Untitled-9" classname="GateCommand"><port name="clone" value=""/><port name="forward" value="on"/><port name="forwardNoTraverse" value="off"/></object>
    <object id="11" name="command" classname="CommandSink"/>
    <object id="18" name="action-0" classname="IntegerActionTrigger"><port name="action" value="AddInteger"/><port name="input" value=""/><port name="integer" value="0"/></object>
    <object id="20" name="Untitled-1" classname="LogicToTrigger"><port name="input" value="off"/></object>
  </objects>
  <flow-connections>
    <connection id="100" source-object-id="2" source-name="output" destination-object-id="4" destination-name="incoming"/>
    <connection id="101" source-object-id="10" source-name="outgoing" destination-object-id="11" destination-name="input"/>
    <connection id="102" source-object-id="18" source-name="output" destination-object-id="10" destination-name="incoming"/>
    <connection id="103" source-object-id="4" source-name="logic" destination-object-id="20" destination-name="input"/>
    <connection id="104" source-object-id="20" source-name="output" destination-object-id="18" destination-name="input"/>
  </flow-connections>
</graph>)";

// Every note message moves the target by the step of the action that the fixed switches pick.
const char* const MidiIncrementDocuments::normalPolarTrigger = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="3" name="event-0" classname="MidiEventSource"/>
    <object id="4" name="Untitled-3" classname="MidiEventDispatch"><port name="centerCCandPWvalueRange" value="64 64"/><port name="useCenteredCCandPW" value="off"/></object>
    <object id="6" name="sub-normal-action" classname="NormalActionTrigger"><port name="action" value="SubNormal"/><port name="input" value=""/><port name="normal" value="0"/></object>
    <object id="8" name="command" classname="CommandSink"/>
    <object id="15" name="use-polar" classname="SwitchInvTrigger"><port name="input" value=""/><port name="on" value="off"/></object>
    <object id="16" name="polar-action" classname="PolarActionTrigger"><port name="action" value="AddPolar"/><port name="input" value=""/><port name="polar" value="0"/></object>
    <object id="17" name="action-0" classname="CommandSource"/>
    <object id="18" name="sub-normal" classname="SwitchInvTrigger"><port name="input" value=""/><port name="on" value="off"/></object>
    <object id="19" name="add-normal-action" classname="NormalActionTrigger"><port name="action" value="AddNormal"/><port name="input" value=""/><port name="normal" value="0"/></object>
    <object id="20" name="Untitled-0" classname="LogicToTrigger"><port name="input" value="off"/></object>
  </objects>
  <flow-connections>
    <connection id="100" source-object-id="3" source-name="output" destination-object-id="4" destination-name="incoming"/>
    <connection id="101" source-object-id="17" source-name="output" destination-object-id="6" destination-name="prototype"/>
    <connection id="102" source-object-id="17" source-name="output" destination-object-id="16" destination-name="prototype"/>
    <connection id="103" source-object-id="15" source-name="outputOn" destination-object-id="16" destination-name="input"/>
    <connection id="104" source-object-id="15" source-name="outputOff" destination-object-id="18" destination-name="input"/>
    <connection id="105" source-object-id="18" source-name="outputOn" destination-object-id="6" destination-name="input"/>
    <connection id="106" source-object-id="17" source-name="output" destination-object-id="19" destination-name="prototype"/>
    <connection id="107" source-object-id="18" source-name="outputOff" destination-object-id="19" destination-name="input"/>
    <connection id="108" source-object-id="19" source-name="output" destination-object-id="8" destination-name="input"/>
    <connection id="109" source-object-id="6" source-name="output" destination-object-id="8" destination-name="input"/>
    <connection id="110" source-object-id="16" source-name="output" destination-object-id="8" destination-name="input"/>
    <connection id="111" source-object-id="20" source-name="output" destination-object-id="15" destination-name="input"/>
    <connection id="112" source-object-id="4" source-name="logic" destination-object-id="20" destination-name="input"/>
  </flow-connections>
</graph>)";

} // namespace midi
