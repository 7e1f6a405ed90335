/*
 * Keeps one process-wide table of readers behind a mutex; callers get copies, so a later install
 * leaves theirs unchanged.
 */
#include "packs/ImportReaders.h"

#include <mutex>

namespace torvane_engine
{

namespace
{
    // Function-local statics are built on first call, so static initialisation order does not
    // matter.
    std::mutex& installedReadersLock()
    {
        static std::mutex lock;
        return lock;
    }

    ImportReaders& installedReaders()
    {
        static ImportReaders readers;
        return readers;
    }
} // namespace

void ImportReaders::install (ImportReaders readers)
{
    const std::lock_guard<std::mutex> lock (installedReadersLock());
    installedReaders() = std::move (readers);
}

ImportReaders ImportReaders::installed()
{
    const std::lock_guard<std::mutex> lock (installedReadersLock());
    return installedReaders();
}

} // namespace torvane_engine
