#include "midi/MidiFaderKnobDocuments.h"

namespace midi
{

// Every position sets the Normal target (1 - position with INVERT), with soft take-over or directly.
const char* const MidiFaderKnobDocuments::direct = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="2" name="event-0" classname="MidiEventSource"/>
    <object id="3" name="dispatch" classname="MidiEventDispatch"/>
    <object id="4" name="map" classname="NormalMap"><port name="input" value="0"/></object>
    <object id="5" name="invert" classname="NormalInvert"><port name="input" value="0"/></object>
    <object id="6" name="action-0" classname="NormalActionTrigger"><port name="action" value="SetNormalTakeOver"/><port name="input" value=""/><port name="normal" value="0"/></object>
    <object id="7" name="command" classname="CommandSink"/>
  </objects>
  <flow-connections>
    <connection id="100" source-object-id="2" source-name="output" destination-object-id="3" destination-name="incoming"/>
    <connection id="101" source-object-id="3" source-name="normal" destination-object-id="4" destination-name="input"/>
    <connection id="102" source-object-id="4" source-name="output" destination-object-id="5" destination-name="input"/>
    <connection id="103" source-object-id="5" source-name="output" destination-object-id="6" destination-name="normal"/>
    <connection id="104" source-object-id="6" source-name="output" destination-object-id="7" destination-name="input"/>
  </flow-connections>
</graph>)";

// Every position sets the Logic target to whether it lies in the range (outside it with INVERT), through a
// switch.
const char* const MidiFaderKnobDocuments::holder = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="2" name="event-0" classname="MidiEventSource"/>
    <object id="3" name="dispatch" classname="MidiEventDispatch"/>
    <object id="4" name="range" classname="NormalInRange"><port name="input" value="0"/><port name="range begin" value="0"/><port name="range end" value="0.5"/></object>
    <object id="5" name="action-0" classname="LogicActionTrigger"><port name="action" value="SetLogic"/><port name="input" value=""/><port name="logic" value="on"/></object>
    <object id="6" name="command" classname="CommandSink"/>
    <object id="8" name="inverter" classname="LogicInvert"><port name="input" value="on"/><port name="on" value="on"/></object>
    <object id="9" name="invert" classname="SwitchLogic"><port name="inputOff" value="on"/><port name="inputOn" value="off"/><port name="on" value="on"/></object>
  </objects>
  <flow-connections>
    <connection id="100" source-object-id="2" source-name="output" destination-object-id="3" destination-name="incoming"/>
    <connection id="101" source-object-id="3" source-name="normal" destination-object-id="4" destination-name="input"/>
    <connection id="102" source-object-id="5" source-name="output" destination-object-id="6" destination-name="input"/>
    <connection id="103" source-object-id="4" source-name="output" destination-object-id="8" destination-name="input"/>
    <connection id="104" source-object-id="8" source-name="output" destination-object-id="9" destination-name="inputOn"/>
    <connection id="105" source-object-id="4" source-name="output" destination-object-id="9" destination-name="inputOff"/>
    <connection id="106" source-object-id="9" source-name="output" destination-object-id="5" destination-name="logic"/>
  </flow-connections>
</graph>)";

// Every position sets the Logic target to whether it lies in the range, exclusive-or INVERT.
const char* const MidiFaderKnobDocuments::logic = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="2" name="event-0" classname="MidiEventSource"/>
    <object id="3" name="dispatch" classname="MidiEventDispatch"/>
    <object id="4" name="range" classname="NormalInRange"><port name="input" value="0.9921875"/><port name="range begin" value="0"/><port name="range end" value="0.5"/></object>
    <object id="5" name="action-0" classname="LogicActionTrigger"><port name="action" value="SetLogic"/><port name="input" value=""/><port name="logic" value="on"/></object>
    <object id="6" name="command" classname="CommandSink"/>
    <object id="8" name="invert" classname="LogicInvert"><port name="input" value="off"/><port name="on" value="on"/></object>
  </objects>
  <flow-connections>
    <connection id="100" source-object-id="2" source-name="output" destination-object-id="3" destination-name="incoming"/>
    <connection id="101" source-object-id="3" source-name="normal" destination-object-id="4" destination-name="input"/>
    <connection id="102" source-object-id="5" source-name="output" destination-object-id="6" destination-name="input"/>
    <connection id="103" source-object-id="4" source-name="output" destination-object-id="8" destination-name="input"/>
    <connection id="104" source-object-id="8" source-name="output" destination-object-id="5" destination-name="logic"/>
  </flow-connections>
</graph>)";

// Every position sets the Integer target to the nearest integer of the output range at that position.
const char* const MidiFaderKnobDocuments::integerMap = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="3" name="event-0" classname="MidiEventSource"/>
    <object id="4" name="dispatch" classname="MidiEventDispatch"><port name="centerCCandPWvalueRange" value="64 64"/><port name="interpretCCasNote" value="off"/><port name="useCenteredCCandPW" value="off"/></object>
    <object id="8" name="command" classname="CommandSink"/>
    <object id="23" name="map" classname="NormalMapToInteger"><port name="backwardIntegerRange" value="0 0"/><port name="backwardNormalRange" value="0 0"/><port name="forwardIntegerRange" value="0 127"/><port name="forwardNormalRange" value="0 1"/><port name="input" value="0.503937006"/></object>
    <object id="24" name="action-0" classname="IntegerActionTrigger"><port name="action" value="SetInteger"/><port name="input" value=""/><port name="integer" value="0"/></object>
  </objects>
  <flow-connections>
    <connection id="100" source-object-id="3" source-name="output" destination-object-id="4" destination-name="incoming"/>
    <connection id="101" source-object-id="4" source-name="normal" destination-object-id="23" destination-name="input"/>
    <connection id="102" source-object-id="24" source-name="output" destination-object-id="8" destination-name="input"/>
    <connection id="103" source-object-id="23" source-name="output" destination-object-id="24" destination-name="integer"/>
  </flow-connections>
</graph>)";

// A relative value becomes a signed count of steps, added to the Integer target STEP times.
const char* const MidiFaderKnobDocuments::incDecInteger = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="3" name="event-0" classname="MidiEventSource"/>
    <object id="4" name="Untitled-3" classname="MidiEventDispatch"><port name="centerCCandPWvalueRange" value="64 64"/><port name="useCenteredCCandPW" value="off"/></object>
    <object id="8" name="command" classname="CommandSink"/>
    <object id="23" name="map" classname="NormalMapToInteger"><port name="backwardIntegerRange" value="-64 -1"/><port name="backwardNormalRange" value="0.5 1"/><port name="forwardIntegerRange" value="0 63"/><port name="forwardNormalRange" value="0 0.5"/><port name="input" value="0"/></object>
    <object id="24" name="action-0" classname="IntegerActionTrigger"><port name="action" value="AddInteger"/><port name="input" value=""/><port name="integer" value="0"/></object>
    <object id="25" name="step" classname="IntegerFactor"><port name="factor" value="1"/><port name="input" value="0"/></object>
  </objects>
  <flow-connections>
    <connection id="100" source-object-id="3" source-name="output" destination-object-id="4" destination-name="incoming"/>
    <connection id="101" source-object-id="4" source-name="normal" destination-object-id="23" destination-name="input"/>
    <connection id="102" source-object-id="24" source-name="output" destination-object-id="8" destination-name="input"/>
    <connection id="103" source-object-id="23" source-name="output" destination-object-id="25" destination-name="input"/>
    <connection id="104" source-object-id="25" source-name="output" destination-object-id="24" destination-name="integer"/>
  </flow-connections>
</graph>)";

// A relative value becomes a signed count of steps: its size times STEP is added to or subtracted from
// the Normal target by its sign. The objects stay in id order, so that the size reaches both action
// triggers before the sign reaches the synchronised switch.
const char* const MidiFaderKnobDocuments::incDecNormal = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="3" name="event-0" classname="MidiEventSource"/>
    <object id="4" name="Untitled-3" classname="MidiEventDispatch"><port name="centerCCandPWvalueRange" value="64 64"/><port name="useCenteredCCandPW" value="off"/></object>
    <object id="8" name="command" classname="CommandSink"/>
    <object id="23" name="map" classname="NormalMapToInteger"><port name="backwardIntegerRange" value="-64 -1"/><port name="backwardNormalRange" value="0.5 1"/><port name="forwardIntegerRange" value="0 63"/><port name="forwardNormalRange" value="0 0.5"/><port name="input" value="1"/></object>
    <object id="25" name="Untitled-0" classname="IntegerAbs"><port name="input" value="-1"/></object>
    <object id="26" name="Untitled-1" classname="IntegerSign"><port name="input" value="-1"/></object>
    <object id="28" name="step" classname="IntegerNormalFactor"><port name="factor" value="0.1"/><port name="input" value="1"/></object>
    <object id="31" name="add-action" classname="NormalActionTrigger"><port name="action" value="AddNormal"/><port name="input" value=""/><port name="normal" value="0.100000001"/></object>
    <object id="32" name="sub-action" classname="NormalActionTrigger"><port name="action" value="SubNormal"/><port name="input" value=""/><port name="normal" value="0.100000001"/></object>
    <object id="34" name="action-0" classname="CommandSource"/>
    <object id="37" name="invert" classname="LogicInvert"><port name="input" value="off"/><port name="on" value="on"/></object>
    <object id="38" name="Untitled-4" classname="SyncedInputsSwitchCommand"><port name="on" value="on"/></object>
  </objects>
  <flow-connections>
    <connection id="100" source-object-id="3" source-name="output" destination-object-id="4" destination-name="incoming"/>
    <connection id="101" source-object-id="4" source-name="normal" destination-object-id="23" destination-name="input"/>
    <connection id="102" source-object-id="25" source-name="output" destination-object-id="28" destination-name="input"/>
    <connection id="103" source-object-id="23" source-name="output" destination-object-id="25" destination-name="input"/>
    <connection id="104" source-object-id="23" source-name="output" destination-object-id="26" destination-name="input"/>
    <connection id="105" source-object-id="28" source-name="output" destination-object-id="31" destination-name="normal"/>
    <connection id="106" source-object-id="28" source-name="output" destination-object-id="32" destination-name="normal"/>
    <connection id="107" source-object-id="34" source-name="output" destination-object-id="31" destination-name="prototype"/>
    <connection id="108" source-object-id="34" source-name="output" destination-object-id="32" destination-name="prototype"/>
    <connection id="109" source-object-id="26" source-name="output" destination-object-id="37" destination-name="input"/>
    <connection id="110" source-object-id="32" source-name="output" destination-object-id="38" destination-name="inputOff"/>
    <connection id="111" source-object-id="31" source-name="output" destination-object-id="38" destination-name="inputOn"/>
    <connection id="112" source-object-id="37" source-name="output" destination-object-id="38" destination-name="on"/>
    <connection id="113" source-object-id="38" source-name="output" destination-object-id="8" destination-name="input"/>
  </flow-connections>
</graph>)";

// The wheel's position, mapped onto -1 to 1 and scaled, sets the Polar target; every message restarts
// the time-out, which sets the target back to 0.
const char* const MidiFaderKnobDocuments::pitchWheel = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="3" name="event-0" classname="MidiEventSource"/>
    <object id="4" name="dispatch" classname="MidiEventDispatch"><port name="centerCCandPWvalueRange" value="64 64"/><port name="useCenteredCCandPW" value="off"/></object>
    <object id="8" name="command" classname="CommandSink"/>
    <object id="23" name="Untitled-2" classname="PolarActionTrigger"><port name="action" value="SetPolar"/><port name="input" value=""/><port name="polar" value="-1"/></object>
    <object id="24" name="map" classname="NormalMapToPolar"><port name="input" value="0"/><port name="negativeNormalRange" value="0 0.5"/><port name="positiveNormalRange" value="0.5 1"/></object>
    <object id="25" name="timeout" classname="Metronom"><port name="Repeat Acceleration" value="1"/><port name="Repeat Time" value="100"/><port name="Start" value=""/><port name="Start Time" value="0"/><port name="Stop" value=""/></object>
    <object id="26" name="Untitled-3" classname="PolarActionTrigger"><port name="action" value="SetPolar"/><port name="input" value=""/><port name="polar" value="0"/></object>
    <object id="27" name="action-0" classname="CommandSource"/>
    <object id="28" name="Untitled-0" classname="NormalToTrigger"><port name="input" value="0"/></object>
    <object id="29" name="factor" classname="PolarFactor"><port name="factor" value="1"/><port name="input" value="0"/></object>
  </objects>
  <flow-connections>
    <connection id="100" source-object-id="3" source-name="output" destination-object-id="4" destination-name="incoming"/>
    <connection id="101" source-object-id="23" source-name="output" destination-object-id="8" destination-name="input"/>
    <connection id="102" source-object-id="25" source-name="Trigger" destination-object-id="25" destination-name="Stop"/>
    <connection id="103" source-object-id="25" source-name="Trigger" destination-object-id="26" destination-name="input"/>
    <connection id="104" source-object-id="27" source-name="output" destination-object-id="23" destination-name="prototype"/>
    <connection id="105" source-object-id="27" source-name="output" destination-object-id="26" destination-name="prototype"/>
    <connection id="106" source-object-id="26" source-name="output" destination-object-id="8" destination-name="input"/>
    <connection id="107" source-object-id="4" source-name="normal" destination-object-id="28" destination-name="input"/>
    <connection id="108" source-object-id="28" source-name="output" destination-object-id="25" destination-name="Start"/>
    <connection id="109" source-object-id="29" source-name="output" destination-object-id="23" destination-name="polar"/>
    <connection id="110" source-object-id="24" source-name="output" destination-object-id="29" destination-name="input"/>
    <connection id="111" source-object-id="4" source-name="normal" destination-object-id="24" destination-name="input"/>
  </flow-connections>
</graph>)";

// The wheel's position, mapped onto -1 to 1, is added to the Polar target.
const char* const MidiFaderKnobDocuments::polarWheel = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="3" name="event-0" classname="MidiEventSource"/>
    <object id="4" name="dispatch" classname="MidiEventDispatch"><port name="centerCCandPWvalueRange" value="64 64"/><port name="useCenteredCCandPW" value="off"/></object>
    <object id="8" name="command" classname="CommandSink"/>
    <object id="23" name="Untitled-2" classname="PolarActionTrigger"><port name="action" value="AddPolar"/><port name="input" value=""/><port name="polar" value="0"/></object>
    <object id="24" name="map" classname="NormalMapToPolar"><port name="input" value="0"/><port name="negativeNormalRange" value="0 0.5"/><port name="positiveNormalRange" value="0.5 1"/></object>
    <object id="27" name="action-0" classname="CommandSource"/>
  </objects>
  <flow-connections>
    <connection id="100" source-object-id="3" source-name="output" destination-object-id="4" destination-name="incoming"/>
    <connection id="101" source-object-id="4" source-name="normal" destination-object-id="24" destination-name="input"/>
    <connection id="102" source-object-id="24" source-name="output" destination-object-id="23" destination-name="polar"/>
    <connection id="103" source-object-id="23" source-name="output" destination-object-id="8" destination-name="input"/>
    <connection id="104" source-object-id="27" source-name="output" destination-object-id="23" destination-name="prototype"/>
  </flow-connections>
</graph>)";

} // namespace midi
