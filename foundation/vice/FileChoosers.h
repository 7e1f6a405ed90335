#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vice
{

/** A file chooser of the toolkit's own, never the desktop's. On Linux the toolkit looks for the desktop's
    chooser (zenity, kdialog) and runs it by forking the whole program, and a fork of a program this size
    holds the audio thread up: the fork copies the page tables under the lock a page fault needs, and leaves
    every page the audio thread writes to fault once more, so the audio misses its period, heard as a
    drop-out, the first time a chooser opens and every time where the desktop has one. The toolkit's own
    chooser starts no process. Message thread. */
inline std::unique_ptr<juce::FileChooser> makeFileChooser (const juce::String& title, const juce::File& start,
                                                           const juce::String& patterns)
{
    return std::make_unique<juce::FileChooser> (title, start, patterns, false);
}

} // namespace vice
