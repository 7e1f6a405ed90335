#include "midi/MidiButtonDocuments.h"

namespace midi
{

// A press (or, read as a note, any value but 0) fires "action-0", which sets the target to VALUE / 100.
const char* const MidiButtonDocuments::directNormal = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="1" name="event-0" classname="MidiEventSource"/>
    <object id="3" name="dispatch" classname="MidiEventDispatch"/>
    <object id="4" name="Untitled-8" classname="LogicOn"><port name="input" value="off"/></object>
    <object id="5" name="action-0" classname="NormalActionTrigger">
      <port name="action" value="SetNormal"/><port name="input" value=""/><port name="normal" value="1"/>
    </object>
    <object id="7" name="command" classname="CommandSink"/>
  </objects>
  <flow-connections>
    <connection id="20" source-object-id="1" source-name="output" destination-object-id="3" destination-name="incoming"/>
    <connection id="21" source-object-id="3" source-name="logic" destination-object-id="4" destination-name="input"/>
    <connection id="22" source-object-id="4" source-name="output" destination-object-id="5" destination-name="input"/>
    <connection id="23" source-object-id="5" source-name="output" destination-object-id="7" destination-name="input"/>
  </flow-connections>
</graph>)";

// A press sets the Integer target to VALUE.
const char* const MidiButtonDocuments::directInteger = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="1" name="event-0" classname="MidiEventSource"/>
    <object id="3" name="dispatch" classname="MidiEventDispatch">
      <port name="centerCCandPWvalueRange" value="64 64"/><port name="useCenteredCCandPW" value="off"/>
    </object>
    <object id="4" name="Untitled-8" classname="LogicOn"><port name="input" value="off"/></object>
    <object id="7" name="command" classname="CommandSink"/>
    <object id="8" name="action-0" classname="IntegerActionTrigger">
      <port name="action" value="SetInteger"/><port name="input" value=""/><port name="integer" value="1"/>
    </object>
  </objects>
  <flow-connections>
    <connection id="20" source-object-id="1" source-name="output" destination-object-id="3" destination-name="incoming"/>
    <connection id="21" source-object-id="3" source-name="logic" destination-object-id="4" destination-name="input"/>
    <connection id="22" source-object-id="4" source-name="output" destination-object-id="8" destination-name="input"/>
    <connection id="23" source-object-id="8" source-name="output" destination-object-id="7" destination-name="input"/>
  </flow-connections>
</graph>)";

// A press sets the modifier to VALUE (0 clears it).
const char* const MidiButtonDocuments::directModifier = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="1" name="event-0" classname="MidiEventSource"/>
    <object id="3" name="dispatch" classname="MidiEventDispatch">
      <port name="centerCCandPWvalueRange" value="64 64"/><port name="interpretCCasNote" value="off"/>
      <port name="useCenteredCCandPW" value="off"/>
    </object>
    <object id="4" name="Untitled-8" classname="LogicOn"><port name="input" value="off"/></object>
    <object id="7" name="command" classname="CommandSink"/>
    <object id="9" name="action-0" classname="ModifierActionTrigger">
      <port name="action" value="SetModifier"/><port name="input" value=""/><port name="modifier" value="1"/>
    </object>
  </objects>
  <flow-connections>
    <connection id="20" source-object-id="1" source-name="output" destination-object-id="3" destination-name="incoming"/>
    <connection id="21" source-object-id="3" source-name="logic" destination-object-id="4" destination-name="input"/>
    <connection id="22" source-object-id="9" source-name="output" destination-object-id="7" destination-name="input"/>
    <connection id="23" source-object-id="4" source-name="output" destination-object-id="9" destination-name="input"/>
  </flow-connections>
</graph>)";

// The press (or, inverted, the release) toggles the modifier between VALUE and 0.
const char* const MidiButtonDocuments::modifierToggler = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="2" name="dispatch" classname="MidiEventDispatch">
      <port name="centerCCandPWvalueRange" value="64 64"/><port name="interpretCCasNote" value="off"/>
      <port name="useCenteredCCandPW" value="off"/>
    </object>
    <object id="3" name="Untitled-0" classname="LogicOn"><port name="input" value="off"/></object>
    <object id="13" name="Untitled-1" classname="LogicOff"><port name="input" value="off"/></object>
    <object id="16" name="command" classname="CommandSink"/>
    <object id="17" name="invert" classname="SwitchTrigger">
      <port name="inputOff" value=""/><port name="inputOn" value=""/><port name="on" value="off"/>
    </object>
    <object id="18" name="event-0" classname="MidiEventSource"/>
    <object id="21" name="action-0" classname="ModifierActionTrigger">
      <port name="action" value="ToggleModifier"/><port name="input" value=""/><port name="modifier" value="0"/>
    </object>
  </objects>
  <flow-connections>
    <connection id="30" source-object-id="2" source-name="logic" destination-object-id="3" destination-name="input"/>
    <connection id="31" source-object-id="2" source-name="logic" destination-object-id="13" destination-name="input"/>
    <connection id="32" source-object-id="18" source-name="output" destination-object-id="2" destination-name="incoming"/>
    <connection id="33" source-object-id="3" source-name="output" destination-object-id="17" destination-name="inputOff"/>
    <connection id="34" source-object-id="13" source-name="output" destination-object-id="17" destination-name="inputOn"/>
    <connection id="35" source-object-id="17" source-name="output" destination-object-id="21" destination-name="input"/>
    <connection id="36" source-object-id="21" source-name="output" destination-object-id="16" destination-name="input"/>
  </flow-connections>
</graph>)";

// While held (or, inverted, while up) the modifier is VALUE, otherwise 0.
const char* const MidiButtonDocuments::modifierHolder = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="1" name="inverter" classname="LogicInvert"><port name="input" value="off"/><port name="on" value="on"/></object>
    <object id="2" name="dispatch" classname="MidiEventDispatch">
      <port name="centerCCandPWvalueRange" value="64 64"/><port name="interpretCCasNote" value="off"/>
      <port name="useCenteredCCandPW" value="off"/>
    </object>
    <object id="3" name="command" classname="CommandSink"/>
    <object id="6" name="invert" classname="SwitchLogic">
      <port name="inputOff" value="off"/><port name="inputOn" value="on"/><port name="on" value="off"/>
    </object>
    <object id="7" name="event-0" classname="MidiEventSource"/>
    <object id="8" name="action-0" classname="ModifierActionTrigger">
      <port name="action" value="SetModifier"/><port name="input" value=""/><port name="modifier" value="0"/>
    </object>
    <object id="12" name="Untitled-2" classname="GateIntegerValue">
      <port name="clone" value=""/><port name="forward" value="off"/><port name="forwardNoTraverse" value="off"/>
      <port name="incoming" value="0"/>
    </object>
    <object id="13" name="modifier-value" classname="GateIntegerValue">
      <port name="clone" value=""/><port name="forward" value="off"/><port name="forwardNoTraverse" value="off"/>
      <port name="incoming" value="2"/>
    </object>
    <object id="14" name="Untitled-4" classname="LogicOn"><port name="input" value="off"/></object>
    <object id="15" name="Untitled-5" classname="LogicOff"><port name="input" value="off"/></object>
  </objects>
  <flow-connections>
    <connection id="30" source-object-id="2" source-name="logic" destination-object-id="1" destination-name="input"/>
    <connection id="31" source-object-id="7" source-name="output" destination-object-id="2" destination-name="incoming"/>
    <connection id="32" source-object-id="2" source-name="logic" destination-object-id="6" destination-name="inputOff"/>
    <connection id="33" source-object-id="1" source-name="output" destination-object-id="6" destination-name="inputOn"/>
    <connection id="34" source-object-id="8" source-name="output" destination-object-id="3" destination-name="input"/>
    <connection id="35" source-object-id="12" source-name="outgoing" destination-object-id="8" destination-name="modifier"/>
    <connection id="36" source-object-id="13" source-name="outgoing" destination-object-id="8" destination-name="modifier"/>
    <connection id="37" source-object-id="14" source-name="output" destination-object-id="13" destination-name="clone"/>
    <connection id="38" source-object-id="6" source-name="output" destination-object-id="14" destination-name="input"/>
    <connection id="39" source-object-id="6" source-name="output" destination-object-id="15" destination-name="input"/>
    <connection id="40" source-object-id="15" source-name="output" destination-object-id="12" destination-name="clone"/>
  </flow-connections>
</graph>)";

// Every event sets the Logic target to the button's state (inverted: to its opposite).
const char* const MidiButtonDocuments::holder = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="1" name="inverter" classname="LogicInvert"><port name="input" value="off"/><port name="on" value="on"/></object>
    <object id="2" name="dispatch" classname="MidiEventDispatch"/>
    <object id="3" name="command" classname="CommandSink"/>
    <object id="5" name="action-0" classname="LogicActionTrigger">
      <port name="action" value="SetLogic"/><port name="input" value=""/><port name="logic" value="off"/>
    </object>
    <object id="6" name="invert" classname="SwitchLogic">
      <port name="inputOff" value="off"/><port name="inputOn" value="off"/><port name="on" value="off"/>
    </object>
    <object id="7" name="event-0" classname="MidiEventSource"/>
  </objects>
  <flow-connections>
    <connection id="30" source-object-id="2" source-name="logic" destination-object-id="1" destination-name="input"/>
    <connection id="31" source-object-id="5" source-name="output" destination-object-id="3" destination-name="input"/>
    <connection id="32" source-object-id="6" source-name="output" destination-object-id="5" destination-name="logic"/>
    <connection id="33" source-object-id="7" source-name="output" destination-object-id="2" destination-name="incoming"/>
    <connection id="34" source-object-id="2" source-name="logic" destination-object-id="6" destination-name="inputOff"/>
    <connection id="35" source-object-id="1" source-name="output" destination-object-id="6" destination-name="inputOn"/>
  </flow-connections>
</graph>)";

} // namespace midi
