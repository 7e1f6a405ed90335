#pragma once

// Whether the X display the windows would go to can be reached. JUCE's window system takes a display that
// cannot be opened as a null connection and crashes in its first call through it.

namespace program
{

/** True when the display named by DISPLAY opens. Any thread; opens and closes a connection of its own. */
bool canOpenDisplay();

} // namespace program
