#pragma once

namespace control
{

/** The kind of a controller document: the computer keyboard ("keyboard"), a MIDI controller ("midi"), or
    not known yet. Stored as an int. */
enum ControllerKind : int
{
    unknownController = -1,
    keyboardController = 0,
    midiController = 1
};

} // namespace control
