#pragma once

namespace torvane_engine
{

/** Installs what controller learning sees of the MIDI set-up, then the MIDI chip classes in the circuits'
   chip registry and the MIDI device selector as the content of the circuits' selector windows, makes the
   plug-in of the executable's folder the circuits' plug-in, then creates the mapping presets with one id
   counter: the MIDI presets in their registry and, after id 25, the eight keyboard presets in theirs (ids 26
   to 33). An id whose preset this build lacks is skipped, so every preset keeps its id. Program start-up,
   main thread. */
void registerMappingPresets();

/** Empties the control centre's table of controller mappings (when there is a centre), deletes the MIDI
    and then the keyboard preset registry, removes controller learning's view of the MIDI set-up, deletes the
    MIDI set-up, the MIDI input list, and the plug-in holder with its plug-in,
    each under its own creation lock, and removes the MIDI chip classes from the chip registry and the
   selector windows' content. Program shut-down, main thread. */
void deleteMappingSingletons();

} // namespace torvane_engine
