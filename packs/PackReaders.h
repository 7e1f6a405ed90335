#pragma once

#include "packs/ImportReaders.h"

namespace torvane_engine
{

/** Fills the reader table's document, track, media and artwork entries with the pack folder readers;
    the archive entries are left as they are. */
struct PackReaders
{
    /** The table with the pack folder readers in place of its document, track, media and artwork entries. */
    static ImportReaders addTo (ImportReaders readers);

    /** Installs the installed table with the pack folder readers added. Start-up, message thread. */
    static void install();
};

} // namespace torvane_engine
