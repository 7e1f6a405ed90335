/*
 * Holds the one process-wide pointer to the installed sharing implementation.
 */
#include "librarywindows/RecordSharing.h"

#include <atomic>

namespace torvane_engine
{

namespace
{
    // Atomic because any thread may read it; the object's lifetime stays with whoever installed
    // it.
    std::atomic<RecordSharing*> installedRecordSharing{nullptr};
}

RecordSharing* RecordSharing::getInstance() noexcept
{
    return installedRecordSharing.load();
}

void RecordSharing::setInstance (RecordSharing* sharing) noexcept
{
    installedRecordSharing.store (sharing);
}

} // namespace torvane_engine
