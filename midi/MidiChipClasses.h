#pragma once

#include "mapping/mapped/Plugin.h"

namespace midi
{

/** Registers the MIDI event chips under their class names ("MidiEventSource", "MidiEventDispatch",
    "MidiEventFilter", "MidiEventValueRetriever", "MidiEventGenerator", "MidiEventToTrigger",
    "MidiEventQueue", "JogHandlerTick", "JogHandlerPosition"); a chip-class
    provider of the mapped plugin (mapped::Plugin::addChipClassProvider). The thread that builds the
    plugin. */
void registerMidiChipClasses (mapped::ChipFactory& factory);

} // namespace midi
