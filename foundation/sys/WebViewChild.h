#pragma once

#include <optional>

namespace sys
{

/** For a program's main, first thing: when the command line is that of JUCE's web view child
    ("--juce-gtkwebkitfork-child" and its two channels), runs the child (WebKitGTK in a GTK plug) through
    `juce::JUCEApplicationBase::main` and gives its exit code. The child needs only the run-time packages of
    GTK 3 and WebKitGTK 4.0: where the unversioned library names JUCE opens are not installed (only their
    development packages make them), it starts itself once more so that the loader finds them (the process
    is replaced; its arguments and descriptors stay). Otherwise it notes that this program takes
    such command lines, so that its web views may start their child by running the program again, and
    gives nothing. From then on a forked copy of the process that calls exit (a child whose exec failed)
    ends at once, without running the exit handlers of the process it copies. Main thread, before anything
    else of the program runs. */
std::optional<int> runWebViewChildIfAsked (int argc, const char* const* argv);

/** Whether the process's main took its command line through runWebViewChildIfAsked. Any thread. */
bool webViewChildRunsThisProgram() noexcept;

} // namespace sys
