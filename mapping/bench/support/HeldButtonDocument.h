#pragma once

namespace mapping_bench
{

/** A 12-object held-button circuit: a press starts the auto-repeat metronome "repeat" and sends a command,
    every repeat re-sends it, the release stops it and sends another. */
inline constexpr const char* heldButton = R"(<graph plugin="mapped" name="held-button">
  <objects>
    <object id="1" name="event-0" classname="LogicFilter"/>
    <object id="2" name="press" classname="LogicOn"/>
    <object id="3" name="release" classname="LogicOff"/>
    <object id="4" name="repeat" classname="Metronom">
      <port name="Start Time" value="500"/><port name="Repeat Time" value="100"/><port name="Repeat Acceleration" value="0"/>
    </object>
    <object id="5" name="action-0" classname="ActionTrigger"><port name="action" value="Trigger"/></object>
    <object id="6" name="gate" classname="GateCommand"><port name="forward" value="on"/></object>
    <object id="7" name="held" classname="LogicInvert"><port name="on" value="off"/></object>
    <object id="8" name="action-1" classname="ActionTrigger"><port name="action" value="Reset"/></object>
    <object id="9" name="switch" classname="SwitchCommand"/>
    <object id="10" name="release-gate" classname="GateCommand"><port name="forward" value="on"/></object>
    <object id="11" name="command" classname="CommandSink"/>
    <object id="12" name="source" classname="CommandSource"/>
  </objects>
  <flow-connections>
    <connection id="20" source-object-id="1" source-name="output" destination-object-id="2" destination-name="input"/>
    <connection id="21" source-object-id="1" source-name="output" destination-object-id="3" destination-name="input"/>
    <connection id="22" source-object-id="1" source-name="output" destination-object-id="7" destination-name="input"/>
    <connection id="23" source-object-id="2" source-name="output" destination-object-id="4" destination-name="Start"/>
    <connection id="24" source-object-id="2" source-name="output" destination-object-id="5" destination-name="input"/>
    <connection id="25" source-object-id="3" source-name="output" destination-object-id="4" destination-name="Stop"/>
    <connection id="26" source-object-id="3" source-name="output" destination-object-id="8" destination-name="input"/>
    <connection id="27" source-object-id="4" source-name="Trigger" destination-object-id="6" destination-name="clone"/>
    <connection id="28" source-object-id="5" source-name="output" destination-object-id="6" destination-name="incoming"/>
    <connection id="29" source-object-id="6" source-name="outgoing" destination-object-id="9" destination-name="inputOn"/>
    <connection id="30" source-object-id="7" source-name="output" destination-object-id="9" destination-name="on"/>
    <connection id="31" source-object-id="8" source-name="output" destination-object-id="10" destination-name="incoming"/>
    <connection id="32" source-object-id="10" source-name="outgoing" destination-object-id="9" destination-name="inputOff"/>
    <connection id="33" source-object-id="9" source-name="output" destination-object-id="11" destination-name="input"/>
    <connection id="34" source-object-id="12" source-name="output" destination-object-id="11" destination-name="input"/>
  </flow-connections>
</graph>)";

} // namespace mapping_bench
