#include "midi/MidiJogDocuments.h"

namespace midi
{

// Basic: one movement event starts the touch at its first message, moves the wheel, and the stop timer ends
// the gesture.
const char* const MidiJogDocuments::basic = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="28" name="stop timer" classname="Metronom"><port name="Repeat Acceleration" value="0"/><port name="Repeat Time" value="100"/><port name="Start" value=""/><port name="Start Time" value="0"/><port name="Stop" value=""/></object>
    <object id="29" name="Untitled-1" classname="MidiEventToTrigger"/>
    <object id="31" name="event-0" classname="MidiEventSource"/>
    <object id="32" name="command" classname="CommandSink"/>
    <object id="36" name="Untitled-7" classname="MidiEventDispatch"><port name="centerCCandPWvalueRange" value="64 64"/><port name="interpretCCasNote" value="off"/><port name="useCenteredCCandPW" value="off"/></object>
    <object id="37" name="jog" classname="JogHandlerTick"><port name="Backward Tick Increment Range" value="-64 -1"/><port name="Backward Value Range" value="0 63"/><port name="Built-in Period" value="10"/><port name="Forward Tick Increment Range" value="1 63"/><port name="Forward Value Range" value="65 127"/><port name="Has Null Value" value="off"/><port name="Move till Stop" value="off"/><port name="Ms Per Turn" value="1800"/><port name="Null Value" value="64"/><port name="Pitch Bend when No Touch" value="off"/><port name="Sensitivity" value="1"/><port name="Should Use Position" value="on"/><port name="Stop" value=""/><port name="Ticks Per Turn" value="128"/><port name="Touch Off" value=""/><port name="Touch On TimeStamp" value="0"/></object>
    <object id="42" name="action-0" classname="ScratchActionTrigger"><port name="action" value="SetScratch"/><port name="input" value=""/><port name="move" value="off"/><port name="position" value="0"/><port name="should Pitch Bend" value="off"/><port name="speed" value="0"/><port name="timeStamp" value="0"/><port name="touch" value="off"/><port name="usePosition" value="off"/></object>
  </objects>
  <flow-connections>
    <connection id="100" source-object-id="29" source-name="output" destination-object-id="28" destination-name="Start"/>
    <connection id="101" source-object-id="28" source-name="Trigger" destination-object-id="28" destination-name="Stop"/>
    <connection id="102" source-object-id="28" source-name="Trigger" destination-object-id="37" destination-name="Stop"/>
    <connection id="103" source-object-id="37" source-name="Velocity" destination-object-id="42" destination-name="speed"/>
    <connection id="104" source-object-id="37" source-name="Use Position" destination-object-id="42" destination-name="usePosition"/>
    <connection id="105" source-object-id="37" source-name="Touch" destination-object-id="42" destination-name="touch"/>
    <connection id="106" source-object-id="37" source-name="Move" destination-object-id="42" destination-name="move"/>
    <connection id="107" source-object-id="37" source-name="Position" destination-object-id="42" destination-name="position"/>
    <connection id="108" source-object-id="37" source-name="TimeStamp" destination-object-id="42" destination-name="timeStamp"/>
    <connection id="109" source-object-id="37" source-name="Should PitchBend" destination-object-id="42" destination-name="should Pitch Bend"/>
    <connection id="110" source-object-id="37" source-name="Commit" destination-object-id="42" destination-name="input"/>
    <connection id="111" source-object-id="42" source-name="output" destination-object-id="32" destination-name="input"/>
    <connection id="112" source-object-id="31" source-name="output" destination-object-id="29" destination-name="input"/>
    <connection id="113" source-object-id="31" source-name="output" destination-object-id="36" destination-name="incoming"/>
    <connection id="114" source-object-id="36" source-name="timeStamp" destination-object-id="37" destination-name="Touch On TimeStamp"/>
    <connection id="115" source-object-id="28" source-name="Trigger" destination-object-id="37" destination-name="Touch Off"/>
    <connection id="116" source-object-id="31" source-name="output" destination-object-id="37" destination-name="Midi"/>
  </flow-connections>
</graph>)";

// Bidirectional: as basic, with one event for each direction.
const char* const MidiJogDocuments::bidirectional = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="28" name="stop timer" classname="Metronom"><port name="Repeat Acceleration" value="0"/><port name="Repeat Time" value="100"/><port name="Start" value=""/><port name="Start Time" value="0"/><port name="Stop" value=""/></object>
    <object id="29" name="Untitled-1" classname="MidiEventToTrigger"/>
    <object id="31" name="event-0" classname="MidiEventSource"/>
    <object id="32" name="command" classname="CommandSink"/>
    <object id="36" name="Untitled-7" classname="MidiEventDispatch"><port name="centerCCandPWvalueRange" value="64 64"/><port name="interpretCCasNote" value="off"/><port name="useCenteredCCandPW" value="off"/></object>
    <object id="37" name="jog" classname="JogHandlerTick"><port name="Backward Tick Increment Range" value="-64 -1"/><port name="Backward Value Range" value="0 63"/><port name="Built-in Period" value="10"/><port name="Forward Tick Increment Range" value="1 63"/><port name="Forward Value Range" value="65 127"/><port name="Has Null Value" value="off"/><port name="Move till Stop" value="off"/><port name="Ms Per Turn" value="1800"/><port name="Null Value" value="64"/><port name="Pitch Bend when No Touch" value="off"/><port name="Sensitivity" value="1"/><port name="Should Use Position" value="on"/><port name="Stop" value=""/><port name="Ticks Per Turn" value="128"/><port name="Touch Off" value=""/><port name="Touch On TimeStamp" value="0"/></object>
    <object id="42" name="action-0" classname="ScratchActionTrigger"><port name="action" value="SetScratch"/><port name="input" value=""/><port name="move" value="off"/><port name="position" value="0"/><port name="should Pitch Bend" value="off"/><port name="speed" value="0"/><port name="timeStamp" value="0"/><port name="touch" value="off"/><port name="usePosition" value="off"/></object>
    <object id="43" name="event-1" classname="MidiEventSource"/>
  </objects>
  <flow-connections>
    <connection id="100" source-object-id="29" source-name="output" destination-object-id="28" destination-name="Start"/>
    <connection id="101" source-object-id="28" source-name="Trigger" destination-object-id="28" destination-name="Stop"/>
    <connection id="102" source-object-id="28" source-name="Trigger" destination-object-id="37" destination-name="Stop"/>
    <connection id="103" source-object-id="37" source-name="Velocity" destination-object-id="42" destination-name="speed"/>
    <connection id="104" source-object-id="37" source-name="Use Position" destination-object-id="42" destination-name="usePosition"/>
    <connection id="105" source-object-id="37" source-name="Touch" destination-object-id="42" destination-name="touch"/>
    <connection id="106" source-object-id="37" source-name="Move" destination-object-id="42" destination-name="move"/>
    <connection id="107" source-object-id="37" source-name="Position" destination-object-id="42" destination-name="position"/>
    <connection id="108" source-object-id="37" source-name="TimeStamp" destination-object-id="42" destination-name="timeStamp"/>
    <connection id="109" source-object-id="37" source-name="Should PitchBend" destination-object-id="42" destination-name="should Pitch Bend"/>
    <connection id="110" source-object-id="37" source-name="Commit" destination-object-id="42" destination-name="input"/>
    <connection id="111" source-object-id="42" source-name="output" destination-object-id="32" destination-name="input"/>
    <connection id="112" source-object-id="31" source-name="output" destination-object-id="29" destination-name="input"/>
    <connection id="113" source-object-id="31" source-name="output" destination-object-id="36" destination-name="incoming"/>
    <connection id="114" source-object-id="43" source-name="output" destination-object-id="29" destination-name="input"/>
    <connection id="115" source-object-id="43" source-name="output" destination-object-id="36" destination-name="incoming"/>
    <connection id="116" source-object-id="36" source-name="timeStamp" destination-object-id="37" destination-name="Touch On TimeStamp"/>
    <connection id="117" source-object-id="28" source-name="Trigger" destination-object-id="37" destination-name="Touch Off"/>
    <connection id="118" source-object-id="31" source-name="output" destination-object-id="37" destination-name="Midi Forward"/>
    <connection id="119" source-object-id="43" source-name="output" destination-object-id="37" destination-name="Midi Backward"/>
  </flow-connections>
</graph>)";

// Position: as basic, the event carrying the wheel's absolute position.
const char* const MidiJogDocuments::position = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="28" name="stop timer" classname="Metronom"><port name="Repeat Acceleration" value="0"/><port name="Repeat Time" value="100"/><port name="Start" value=""/><port name="Start Time" value="0"/><port name="Stop" value=""/></object>
    <object id="29" name="Untitled-1" classname="MidiEventToTrigger"/>
    <object id="31" name="event-0" classname="MidiEventSource"/>
    <object id="32" name="command" classname="CommandSink"/>
    <object id="36" name="Untitled-7" classname="MidiEventDispatch"><port name="centerCCandPWvalueRange" value="64 64"/><port name="interpretCCasNote" value="off"/><port name="useCenteredCCandPW" value="off"/></object>
    <object id="42" name="action-0" classname="ScratchActionTrigger"><port name="action" value="SetScratch"/><port name="input" value=""/><port name="move" value="off"/><port name="position" value="0"/><port name="should Pitch Bend" value="off"/><port name="speed" value="0"/><port name="timeStamp" value="0"/><port name="touch" value="off"/><port name="usePosition" value="off"/></object>
    <object id="43" name="jog" classname="JogHandlerPosition"><port name="Built-in Period" value="10"/><port name="Has Null Value" value="off"/><port name="Move till Stop" value="off"/><port name="Ms Per Tick" value="1"/><port name="Null Value" value="64"/><port name="Pitch Bend when No Touch" value="off"/><port name="Sensitivity" value="1"/><port name="Should Use Position" value="on"/><port name="Stop" value=""/><port name="Touch Off" value=""/><port name="Touch On TimeStamp" value="0"/></object>
  </objects>
  <flow-connections>
    <connection id="100" source-object-id="29" source-name="output" destination-object-id="28" destination-name="Start"/>
    <connection id="101" source-object-id="28" source-name="Trigger" destination-object-id="28" destination-name="Stop"/>
    <connection id="102" source-object-id="28" source-name="Trigger" destination-object-id="43" destination-name="Stop"/>
    <connection id="103" source-object-id="43" source-name="Velocity" destination-object-id="42" destination-name="speed"/>
    <connection id="104" source-object-id="43" source-name="Use Position" destination-object-id="42" destination-name="usePosition"/>
    <connection id="105" source-object-id="43" source-name="Touch" destination-object-id="42" destination-name="touch"/>
    <connection id="106" source-object-id="43" source-name="Move" destination-object-id="42" destination-name="move"/>
    <connection id="107" source-object-id="43" source-name="Position" destination-object-id="42" destination-name="position"/>
    <connection id="108" source-object-id="43" source-name="TimeStamp" destination-object-id="42" destination-name="timeStamp"/>
    <connection id="109" source-object-id="43" source-name="Should PitchBend" destination-object-id="42" destination-name="should Pitch Bend"/>
    <connection id="110" source-object-id="43" source-name="Commit" destination-object-id="42" destination-name="input"/>
    <connection id="111" source-object-id="42" source-name="output" destination-object-id="32" destination-name="input"/>
    <connection id="112" source-object-id="31" source-name="output" destination-object-id="29" destination-name="input"/>
    <connection id="113" source-object-id="31" source-name="output" destination-object-id="36" destination-name="incoming"/>
    <connection id="114" source-object-id="36" source-name="timeStamp" destination-object-id="43" destination-name="Touch On TimeStamp"/>
    <connection id="115" source-object-id="28" source-name="Trigger" destination-object-id="43" destination-name="Touch Off"/>
    <connection id="116" source-object-id="31" source-name="output" destination-object-id="43" destination-name="Midi"/>
  </flow-connections>
</graph>)";

// Touch: the touch sensor's note starts and ends the touch, the movement event turns the wheel.
const char* const MidiJogDocuments::touch = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="22" name="Touch On" classname="LogicOn"><port name="input" value="off"/></object>
    <object id="23" name="Touch Off" classname="LogicOff"><port name="input" value="off"/></object>
    <object id="25" name="Touch On Timestamp Gate" classname="GateDoubleValue"><port name="clone" value=""/><port name="forward" value="off"/><port name="forwardNoTraverse" value="off"/><port name="incoming" value="0"/></object>
    <object id="26" name="Dispatch" classname="MidiEventDispatch"><port name="centerCCandPWvalueRange" value="64 64"/><port name="interpretCCasNote" value="off"/><port name="useCenteredCCandPW" value="off"/></object>
    <object id="28" name="stop timer" classname="Metronom"><port name="Repeat Acceleration" value="0"/><port name="Repeat Time" value="100"/><port name="Start" value=""/><port name="Start Time" value="0"/><port name="Stop" value=""/></object>
    <object id="29" name="Untitled-1" classname="MidiEventToTrigger"/>
    <object id="30" name="event-0" classname="MidiEventSource"/>
    <object id="31" name="event-1" classname="MidiEventSource"/>
    <object id="32" name="command" classname="CommandSink"/>
    <object id="36" name="jog" classname="JogHandlerTick"><port name="Backward Tick Increment Range" value="-64 -1"/><port name="Backward Value Range" value="0 63"/><port name="Built-in Period" value="10"/><port name="Forward Tick Increment Range" value="1 63"/><port name="Forward Value Range" value="65 127"/><port name="Has Null Value" value="off"/><port name="Move till Stop" value="off"/><port name="Ms Per Turn" value="1800"/><port name="Null Value" value="64"/><port name="Pitch Bend when No Touch" value="off"/><port name="Sensitivity" value="1"/><port name="Should Use Position" value="on"/><port name="Stop" value=""/><port name="Ticks Per Turn" value="128"/><port name="Touch Off" value=""/><port name="Touch On TimeStamp" value="0"/></object>
    <object id="43" name="action-0" classname="ScratchActionTrigger"><port name="action" value="SetScratch"/><port name="input" value=""/><port name="move" value="off"/><port name="position" value="0"/><port name="should Pitch Bend" value="off"/><port name="speed" value="0"/><port name="timeStamp" value="0"/><port name="touch" value="off"/><port name="usePosition" value="off"/></object>
  </objects>
  <flow-connections>
    <connection id="100" source-object-id="29" source-name="output" destination-object-id="28" destination-name="Start"/>
    <connection id="101" source-object-id="28" source-name="Trigger" destination-object-id="28" destination-name="Stop"/>
    <connection id="102" source-object-id="28" source-name="Trigger" destination-object-id="36" destination-name="Stop"/>
    <connection id="103" source-object-id="36" source-name="Velocity" destination-object-id="43" destination-name="speed"/>
    <connection id="104" source-object-id="36" source-name="Use Position" destination-object-id="43" destination-name="usePosition"/>
    <connection id="105" source-object-id="36" source-name="Touch" destination-object-id="43" destination-name="touch"/>
    <connection id="106" source-object-id="36" source-name="Move" destination-object-id="43" destination-name="move"/>
    <connection id="107" source-object-id="36" source-name="Position" destination-object-id="43" destination-name="position"/>
    <connection id="108" source-object-id="36" source-name="TimeStamp" destination-object-id="43" destination-name="timeStamp"/>
    <connection id="109" source-object-id="36" source-name="Should PitchBend" destination-object-id="43" destination-name="should Pitch Bend"/>
    <connection id="110" source-object-id="36" source-name="Commit" destination-object-id="43" destination-name="input"/>
    <connection id="111" source-object-id="43" source-name="output" destination-object-id="32" destination-name="input"/>
    <connection id="112" source-object-id="30" source-name="output" destination-object-id="26" destination-name="incoming"/>
    <connection id="113" source-object-id="26" source-name="timeStamp" destination-object-id="25" destination-name="incoming"/>
    <connection id="114" source-object-id="26" source-name="logic" destination-object-id="22" destination-name="input"/>
    <connection id="115" source-object-id="26" source-name="logic" destination-object-id="23" destination-name="input"/>
    <connection id="116" source-object-id="22" source-name="output" destination-object-id="25" destination-name="clone"/>
    <connection id="117" source-object-id="25" source-name="outgoing" destination-object-id="36" destination-name="Touch On TimeStamp"/>
    <connection id="118" source-object-id="23" source-name="output" destination-object-id="36" destination-name="Touch Off"/>
    <connection id="119" source-object-id="31" source-name="output" destination-object-id="36" destination-name="Midi"/>
    <connection id="120" source-object-id="31" source-name="output" destination-object-id="29" destination-name="input"/>
  </flow-connections>
</graph>)";

// Bidirectional touch: as touch, with one movement event for each direction.
const char* const MidiJogDocuments::bidirectionalTouch = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="22" name="Touch On" classname="LogicOn"><port name="input" value="off"/></object>
    <object id="23" name="Touch Off" classname="LogicOff"><port name="input" value="off"/></object>
    <object id="25" name="Touch On Timestamp Gate" classname="GateDoubleValue"><port name="clone" value=""/><port name="forward" value="off"/><port name="forwardNoTraverse" value="off"/><port name="incoming" value="0"/></object>
    <object id="26" name="Dispatch" classname="MidiEventDispatch"><port name="centerCCandPWvalueRange" value="64 64"/><port name="interpretCCasNote" value="off"/><port name="useCenteredCCandPW" value="off"/></object>
    <object id="28" name="stop timer" classname="Metronom"><port name="Repeat Acceleration" value="0"/><port name="Repeat Time" value="100"/><port name="Start" value=""/><port name="Start Time" value="0"/><port name="Stop" value=""/></object>
    <object id="29" name="Untitled-1" classname="MidiEventToTrigger"/>
    <object id="30" name="event-0" classname="MidiEventSource"/>
    <object id="31" name="event-1" classname="MidiEventSource"/>
    <object id="32" name="command" classname="CommandSink"/>
    <object id="36" name="jog" classname="JogHandlerTick"><port name="Backward Tick Increment Range" value="-64 -1"/><port name="Backward Value Range" value="0 63"/><port name="Built-in Period" value="10"/><port name="Forward Tick Increment Range" value="1 63"/><port name="Forward Value Range" value="65 127"/><port name="Has Null Value" value="off"/><port name="Move till Stop" value="off"/><port name="Ms Per Turn" value="1800"/><port name="Null Value" value="64"/><port name="Pitch Bend when No Touch" value="off"/><port name="Sensitivity" value="1"/><port name="Should Use Position" value="on"/><port name="Stop" value=""/><port name="Ticks Per Turn" value="128"/><port name="Touch Off" value=""/><port name="Touch On TimeStamp" value="0"/></object>
    <object id="43" name="action-0" classname="ScratchActionTrigger"><port name="action" value="SetScratch"/><port name="input" value=""/><port name="move" value="off"/><port name="position" value="0"/><port name="should Pitch Bend" value="off"/><port name="speed" value="0"/><port name="timeStamp" value="0"/><port name="touch" value="off"/><port name="usePosition" value="off"/></object>
    <object id="44" name="event-2" classname="MidiEventSource"/>
  </objects>
  <flow-connections>
    <connection id="100" source-object-id="29" source-name="output" destination-object-id="28" destination-name="Start"/>
    <connection id="101" source-object-id="28" source-name="Trigger" destination-object-id="28" destination-name="Stop"/>
    <connection id="102" source-object-id="28" source-name="Trigger" destination-object-id="36" destination-name="Stop"/>
    <connection id="103" source-object-id="36" source-name="Velocity" destination-object-id="43" destination-name="speed"/>
    <connection id="104" source-object-id="36" source-name="Use Position" destination-object-id="43" destination-name="usePosition"/>
    <connection id="105" source-object-id="36" source-name="Touch" destination-object-id="43" destination-name="touch"/>
    <connection id="106" source-object-id="36" source-name="Move" destination-object-id="43" destination-name="move"/>
    <connection id="107" source-object-id="36" source-name="Position" destination-object-id="43" destination-name="position"/>
    <connection id="108" source-object-id="36" source-name="TimeStamp" destination-object-id="43" destination-name="timeStamp"/>
    <connection id="109" source-object-id="36" source-name="Should PitchBend" destination-object-id="43" destination-name="should Pitch Bend"/>
    <connection id="110" source-object-id="36" source-name="Commit" destination-object-id="43" destination-name="input"/>
    <connection id="111" source-object-id="43" source-name="output" destination-object-id="32" destination-name="input"/>
    <connection id="112" source-object-id="30" source-name="output" destination-object-id="26" destination-name="incoming"/>
    <connection id="113" source-object-id="26" source-name="timeStamp" destination-object-id="25" destination-name="incoming"/>
    <connection id="114" source-object-id="26" source-name="logic" destination-object-id="22" destination-name="input"/>
    <connection id="115" source-object-id="26" source-name="logic" destination-object-id="23" destination-name="input"/>
    <connection id="116" source-object-id="22" source-name="output" destination-object-id="25" destination-name="clone"/>
    <connection id="117" source-object-id="25" source-name="outgoing" destination-object-id="36" destination-name="Touch On TimeStamp"/>
    <connection id="118" source-object-id="23" source-name="output" destination-object-id="36" destination-name="Touch Off"/>
    <connection id="119" source-object-id="31" source-name="output" destination-object-id="36" destination-name="Midi Forward"/>
    <connection id="120" source-object-id="31" source-name="output" destination-object-id="29" destination-name="input"/>
    <connection id="121" source-object-id="44" source-name="output" destination-object-id="36" destination-name="Midi Backward"/>
    <connection id="122" source-object-id="44" source-name="output" destination-object-id="29" destination-name="input"/>
  </flow-connections>
</graph>)";

// Touch alt.: as touch, with a second movement event that acts like the first.
const char* const MidiJogDocuments::touchAlt = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="22" name="Touch On" classname="LogicOn"><port name="input" value="off"/></object>
    <object id="23" name="Touch Off" classname="LogicOff"><port name="input" value="off"/></object>
    <object id="25" name="Touch On Timestamp Gate" classname="GateDoubleValue"><port name="clone" value=""/><port name="forward" value="off"/><port name="forwardNoTraverse" value="off"/><port name="incoming" value="0"/></object>
    <object id="26" name="Dispatch" classname="MidiEventDispatch"><port name="centerCCandPWvalueRange" value="64 64"/><port name="interpretCCasNote" value="off"/><port name="useCenteredCCandPW" value="off"/></object>
    <object id="28" name="stop timer" classname="Metronom"><port name="Repeat Acceleration" value="0"/><port name="Repeat Time" value="100"/><port name="Start" value=""/><port name="Start Time" value="0"/><port name="Stop" value=""/></object>
    <object id="29" name="Untitled-1" classname="MidiEventToTrigger"/>
    <object id="30" name="event-0" classname="MidiEventSource"/>
    <object id="31" name="event-1" classname="MidiEventSource"/>
    <object id="32" name="command" classname="CommandSink"/>
    <object id="36" name="jog" classname="JogHandlerTick"><port name="Backward Tick Increment Range" value="-64 -1"/><port name="Backward Value Range" value="0 63"/><port name="Built-in Period" value="10"/><port name="Forward Tick Increment Range" value="1 63"/><port name="Forward Value Range" value="65 127"/><port name="Has Null Value" value="off"/><port name="Move till Stop" value="off"/><port name="Ms Per Turn" value="1800"/><port name="Null Value" value="64"/><port name="Pitch Bend when No Touch" value="off"/><port name="Sensitivity" value="1"/><port name="Should Use Position" value="on"/><port name="Stop" value=""/><port name="Ticks Per Turn" value="128"/><port name="Touch Off" value=""/><port name="Touch On TimeStamp" value="0"/></object>
    <object id="43" name="action-0" classname="ScratchActionTrigger"><port name="action" value="SetScratch"/><port name="input" value=""/><port name="move" value="off"/><port name="position" value="0"/><port name="should Pitch Bend" value="off"/><port name="speed" value="0"/><port name="timeStamp" value="0"/><port name="touch" value="off"/><port name="usePosition" value="off"/></object>
    <object id="44" name="event-2" classname="MidiEventSource"/>
  </objects>
  <flow-connections>
    <connection id="100" source-object-id="29" source-name="output" destination-object-id="28" destination-name="Start"/>
    <connection id="101" source-object-id="28" source-name="Trigger" destination-object-id="28" destination-name="Stop"/>
    <connection id="102" source-object-id="28" source-name="Trigger" destination-object-id="36" destination-name="Stop"/>
    <connection id="103" source-object-id="36" source-name="Velocity" destination-object-id="43" destination-name="speed"/>
    <connection id="104" source-object-id="36" source-name="Use Position" destination-object-id="43" destination-name="usePosition"/>
    <connection id="105" source-object-id="36" source-name="Touch" destination-object-id="43" destination-name="touch"/>
    <connection id="106" source-object-id="36" source-name="Move" destination-object-id="43" destination-name="move"/>
    <connection id="107" source-object-id="36" source-name="Position" destination-object-id="43" destination-name="position"/>
    <connection id="108" source-object-id="36" source-name="TimeStamp" destination-object-id="43" destination-name="timeStamp"/>
    <connection id="109" source-object-id="36" source-name="Should PitchBend" destination-object-id="43" destination-name="should Pitch Bend"/>
    <connection id="110" source-object-id="36" source-name="Commit" destination-object-id="43" destination-name="input"/>
    <connection id="111" source-object-id="43" source-name="output" destination-object-id="32" destination-name="input"/>
    <connection id="112" source-object-id="30" source-name="output" destination-object-id="26" destination-name="incoming"/>
    <connection id="113" source-object-id="26" source-name="timeStamp" destination-object-id="25" destination-name="incoming"/>
    <connection id="114" source-object-id="26" source-name="logic" destination-object-id="22" destination-name="input"/>
    <connection id="115" source-object-id="26" source-name="logic" destination-object-id="23" destination-name="input"/>
    <connection id="116" source-object-id="22" source-name="output" destination-object-id="25" destination-name="clone"/>
    <connection id="117" source-object-id="25" source-name="outgoing" destination-object-id="36" destination-name="Touch On TimeStamp"/>
    <connection id="118" source-object-id="23" source-name="output" destination-object-id="36" destination-name="Touch Off"/>
    <connection id="119" source-object-id="31" source-name="output" destination-object-id="36" destination-name="Midi"/>
    <connection id="120" source-object-id="31" source-name="output" destination-object-id="29" destination-name="input"/>
    <connection id="121" source-object-id="44" source-name="output" destination-object-id="36" destination-name="Midi"/>
    <connection id="122" source-object-id="44" source-name="output" destination-object-id="29" destination-name="input"/>
  </flow-connections>
</graph>)";

// Touch position: as touch, the movement event carrying the wheel's absolute position.
const char* const MidiJogDocuments::touchPosition = R"(<graph plugin="mapped" name="Untitled">
  <objects>
    <object id="22" name="Touch On" classname="LogicOn"><port name="input" value="off"/></object>
    <object id="23" name="Touch Off" classname="LogicOff"><port name="input" value="off"/></object>
    <object id="25" name="Touch On Timestamp Gate" classname="GateDoubleValue"><port name="clone" value=""/><port name="forward" value="off"/><port name="forwardNoTraverse" value="off"/><port name="incoming" value="0"/></object>
    <object id="26" name="Dispatch" classname="MidiEventDispatch"><port name="centerCCandPWvalueRange" value="64 64"/><port name="interpretCCasNote" value="off"/><port name="useCenteredCCandPW" value="off"/></object>
    <object id="28" name="stop timer" classname="Metronom"><port name="Repeat Acceleration" value="0"/><port name="Repeat Time" value="100"/><port name="Start" value=""/><port name="Start Time" value="0"/><port name="Stop" value=""/></object>
    <object id="29" name="Untitled-1" classname="MidiEventToTrigger"/>
    <object id="30" name="event-0" classname="MidiEventSource"/>
    <object id="31" name="event-1" classname="MidiEventSource"/>
    <object id="32" name="command" classname="CommandSink"/>
    <object id="43" name="action-0" classname="ScratchActionTrigger"><port name="action" value="SetScratch"/><port name="input" value=""/><port name="move" value="off"/><port name="position" value="0"/><port name="should Pitch Bend" value="off"/><port name="speed" value="0"/><port name="timeStamp" value="0"/><port name="touch" value="off"/><port name="usePosition" value="off"/></object>
    <object id="44" name="jog" classname="JogHandlerPosition"><port name="Built-in Period" value="10"/><port name="Has Null Value" value="off"/><port name="Move till Stop" value="off"/><port name="Ms Per Tick" value="1"/><port name="Null Value" value="64"/><port name="Pitch Bend when No Touch" value="off"/><port name="Sensitivity" value="1"/><port name="Should Use Position" value="on"/><port name="Stop" value=""/><port name="Touch Off" value=""/><port name="Touch On TimeStamp" value="0"/></object>
  </objects>
  <flow-connections>
    <connection id="100" source-object-id="29" source-name="output" destination-object-id="28" destination-name="Start"/>
    <connection id="101" source-object-id="28" source-name="Trigger" destination-object-id="28" destination-name="Stop"/>
    <connection id="102" source-object-id="28" source-name="Trigger" destination-object-id="44" destination-name="Stop"/>
    <connection id="103" source-object-id="44" source-name="Velocity" destination-object-id="43" destination-name="speed"/>
    <connection id="104" source-object-id="44" source-name="Use Position" destination-object-id="43" destination-name="usePosition"/>
    <connection id="105" source-object-id="44" source-name="Touch" destination-object-id="43" destination-name="touch"/>
    <connection id="106" source-object-id="44" source-name="Move" destination-object-id="43" destination-name="move"/>
    <connection id="107" source-object-id="44" source-name="Position" destination-object-id="43" destination-name="position"/>
    <connection id="108" source-object-id="44" source-name="TimeStamp" destination-object-id="43" destination-name="timeStamp"/>
    <connection id="109" source-object-id="44" source-name="Should PitchBend" destination-object-id="43" destination-name="should Pitch Bend"/>
    <connection id="110" source-object-id="44" source-name="Commit" destination-object-id="43" destination-name="input"/>
    <connection id="111" source-object-id="43" source-name="output" destination-object-id="32" destination-name="input"/>
    <connection id="112" source-object-id="30" source-name="output" destination-object-id="26" destination-name="incoming"/>
    <connection id="113" source-object-id="26" source-name="timeStamp" destination-object-id="25" destination-name="incoming"/>
    <connection id="114" source-object-id="26" source-name="logic" destination-object-id="22" destination-name="input"/>
    <connection id="115" source-object-id="26" source-name="logic" destination-object-id="23" destination-name="input"/>
    <connection id="116" source-object-id="22" source-name="output" destination-object-id="25" destination-name="clone"/>
    <connection id="117" source-object-id="25" source-name="outgoing" destination-object-id="44" destination-name="Touch On TimeStamp"/>
    <connection id="118" source-object-id="23" source-name="output" destination-object-id="44" destination-name="Touch Off"/>
    <connection id="119" source-object-id="31" source-name="output" destination-object-id="44" destination-name="Midi"/>
    <connection id="120" source-object-id="31" source-name="output" destination-object-id="29" destination-name="input"/>
  </flow-connections>
</graph>)";

} // namespace midi
