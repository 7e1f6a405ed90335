#pragma once

namespace torvane_program
{

/** Fills the process-wide colour registry from the framework's, the typed-value widgets' and the general
    toolkit's providers, in that order; an entry already there is overwritten, so a second call changes
    nothing. Program start-up, message thread. */
void registerColourIdProviders();

/** Deletes the process-wide colour registry under its creation lock. Program shut-down, after the
    look-and-feel catalogue is gone; message thread. */
void deleteColourIdMap();

} // namespace torvane_program
