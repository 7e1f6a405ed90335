// The circuit documents of the keyboard presets.

#include "mapping/keyboard/KeyboardPresetDocuments.h"

namespace control::keyboard_documents
{

const char* const triggerButton = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="3" name="Untitled-0" classname="LogicOn"><port name="input" value="off"/></object>
    <object id="4" name="action" classname="ActionTrigger"><port name="action" value="Trigger"/></object>
    <object id="13" name="Untitled-1" classname="LogicOff"><port name="input" value="off"/></object>
    <object id="14" name="metronom" classname="Metronom"><port name="Repeat Acceleration" value="1"/><port name="Repeat Time" value="10"/><port name="Start Time" value="1000"/></object>
    <object id="15" name="Untitled-2" classname="GateCommand"><port name="forward" value="on"/></object>
    <object id="16" name="command" classname="CommandSink"/>
    <object id="18" name="event" classname="KeyboardEventSource"/>
  </objects>
  <flow-connections>
    <connection id="100" source-object-id="18" source-name="output" destination-object-id="3" destination-name="input"/>
    <connection id="101" source-object-id="18" source-name="output" destination-object-id="13" destination-name="input"/>
    <connection id="102" source-object-id="3" source-name="output" destination-object-id="4" destination-name="input"/>
    <connection id="103" source-object-id="3" source-name="output" destination-object-id="14" destination-name="Start"/>
    <connection id="104" source-object-id="13" source-name="output" destination-object-id="14" destination-name="Stop"/>
    <connection id="105" source-object-id="4" source-name="output" destination-object-id="15" destination-name="incoming"/>
    <connection id="106" source-object-id="14" source-name="Trigger" destination-object-id="15" destination-name="clone"/>
    <connection id="107" source-object-id="15" source-name="outgoing" destination-object-id="16" destination-name="input"/>
  </flow-connections>
</graph>)";

const char* const holderButton = R"(<graph plugin="mapped" name="Untitled">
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
</graph>)";

const char* const togglerButton = R"(<graph plugin="mapped" name="Untitled">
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
</graph>)";

const char* const incDecButton = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="5" name="Untitled-4" classname="LogicOn"><port name="input" value="off"/></object>
    <object id="10" name="Untitled-9" classname="GateCommand"><port name="forward" value="on"/></object>
    <object id="11" name="command" classname="CommandSink"/>
    <object id="13" name="metronom" classname="Metronom"><port name="Repeat Acceleration" value="0"/><port name="Repeat Time" value="12"/><port name="Start Time" value="1000"/></object>
    <object id="17" name="event" classname="KeyboardEventSource"/>
    <object id="18" name="action" classname="IntegerActionTrigger"><port name="action" value="AddInteger"/><port name="integer" value="0"/></object>
    <object id="19" name="Untitled-1" classname="LogicOff"><port name="input" value="off"/></object>
  </objects>
  <flow-connections>
    <connection id="100" source-object-id="17" source-name="output" destination-object-id="5" destination-name="input"/>
    <connection id="101" source-object-id="17" source-name="output" destination-object-id="19" destination-name="input"/>
    <connection id="102" source-object-id="5" source-name="output" destination-object-id="18" destination-name="input"/>
    <connection id="103" source-object-id="5" source-name="output" destination-object-id="13" destination-name="Start"/>
    <connection id="104" source-object-id="19" source-name="output" destination-object-id="13" destination-name="Stop"/>
    <connection id="105" source-object-id="18" source-name="output" destination-object-id="10" destination-name="incoming"/>
    <connection id="106" source-object-id="13" source-name="Trigger" destination-object-id="10" destination-name="clone"/>
    <connection id="107" source-object-id="10" source-name="outgoing" destination-object-id="11" destination-name="input"/>
  </flow-connections>
</graph>)";

const char* const incButton = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="5" name="Untitled-4" classname="LogicOn"><port name="input" value="off"/></object>
    <object id="8" name="action" classname="NormalActionTrigger"><port name="action" value="AddNormal"/><port name="normal" value="0"/></object>
    <object id="10" name="Untitled-9" classname="GateCommand"><port name="forward" value="on"/></object>
    <object id="11" name="command" classname="CommandSink"/>
    <object id="13" name="metronom" classname="Metronom"><port name="Repeat Acceleration" value="0"/><port name="Repeat Time" value="12"/><port name="Start Time" value="1000"/></object>
    <object id="14" name="event" classname="KeyboardEventSource"/>
    <object id="15" name="Untitled-3" classname="LogicOff"><port name="input" value="off"/></object>
  </objects>
  <flow-connections>
    <connection id="100" source-object-id="14" source-name="output" destination-object-id="5" destination-name="input"/>
    <connection id="101" source-object-id="14" source-name="output" destination-object-id="15" destination-name="input"/>
    <connection id="102" source-object-id="5" source-name="output" destination-object-id="8" destination-name="input"/>
    <connection id="103" source-object-id="5" source-name="output" destination-object-id="13" destination-name="Start"/>
    <connection id="104" source-object-id="15" source-name="output" destination-object-id="13" destination-name="Stop"/>
    <connection id="105" source-object-id="8" source-name="output" destination-object-id="10" destination-name="incoming"/>
    <connection id="106" source-object-id="13" source-name="Trigger" destination-object-id="10" destination-name="clone"/>
    <connection id="107" source-object-id="10" source-name="outgoing" destination-object-id="11" destination-name="input"/>
  </flow-connections>
</graph>)";

const char* const decButton = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="5" name="Untitled-4" classname="LogicOn"><port name="input" value="off"/></object>
    <object id="8" name="action" classname="NormalActionTrigger"><port name="action" value="SubNormal"/><port name="normal" value="0"/></object>
    <object id="10" name="Untitled-9" classname="GateCommand"><port name="forward" value="on"/></object>
    <object id="11" name="command" classname="CommandSink"/>
    <object id="13" name="metronom" classname="Metronom"><port name="Repeat Acceleration" value="0"/><port name="Repeat Time" value="12"/><port name="Start Time" value="1000"/></object>
    <object id="14" name="event" classname="KeyboardEventSource"/>
    <object id="15" name="Untitled-2" classname="LogicOff"><port name="input" value="off"/></object>
  </objects>
  <flow-connections>
    <connection id="100" source-object-id="14" source-name="output" destination-object-id="5" destination-name="input"/>
    <connection id="101" source-object-id="14" source-name="output" destination-object-id="15" destination-name="input"/>
    <connection id="102" source-object-id="5" source-name="output" destination-object-id="8" destination-name="input"/>
    <connection id="103" source-object-id="5" source-name="output" destination-object-id="13" destination-name="Start"/>
    <connection id="104" source-object-id="15" source-name="output" destination-object-id="13" destination-name="Stop"/>
    <connection id="105" source-object-id="8" source-name="output" destination-object-id="10" destination-name="incoming"/>
    <connection id="106" source-object-id="13" source-name="Trigger" destination-object-id="10" destination-name="clone"/>
    <connection id="107" source-object-id="10" source-name="outgoing" destination-object-id="11" destination-name="input"/>
  </flow-connections>
</graph>)";

const char* const directButton = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="4" name="Untitled-8" classname="LogicOn"><port name="input" value="off"/></object>
    <object id="5" name="action" classname="NormalActionTrigger"><port name="action" value="SetNormal"/><port name="normal" value="1"/></object>
    <object id="7" name="command" classname="CommandSink"/>
    <object id="8" name="event" classname="KeyboardEventSource"/>
  </objects>
  <flow-connections>
    <connection id="100" source-object-id="8" source-name="output" destination-object-id="4" destination-name="input"/>
    <connection id="101" source-object-id="4" source-name="output" destination-object-id="5" destination-name="input"/>
    <connection id="102" source-object-id="5" source-name="output" destination-object-id="7" destination-name="input"/>
  </flow-connections>
</graph>)";

const char* const directIntegerButton = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="4" name="Untitled-8" classname="LogicOn"><port name="input" value="off"/></object>
    <object id="5" name="action" classname="IntegerActionTrigger"><port name="action" value="SetInteger"/><port name="integer" value="1"/></object>
    <object id="7" name="command" classname="CommandSink"/>
    <object id="8" name="event" classname="KeyboardEventSource"/>
  </objects>
  <flow-connections>
    <connection id="100" source-object-id="8" source-name="output" destination-object-id="4" destination-name="input"/>
    <connection id="101" source-object-id="4" source-name="output" destination-object-id="5" destination-name="input"/>
    <connection id="102" source-object-id="5" source-name="output" destination-object-id="7" destination-name="input"/>
  </flow-connections>
</graph>)";

} // namespace control::keyboard_documents
