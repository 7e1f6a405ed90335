/*
 * Keeps one process-wide list behind one mutex: both are function-local statics, built on first
 * use, so no start-up order matters, and a reader gets a copy made under the lock that later
 * changes cannot touch.
 */
#include "skin/script/ScriptFunctionTable.h"

#include <mutex>

namespace maquillage
{
namespace
{
    std::mutex& tableLock()
    {
        static std::mutex lock;
        return lock;
    }

    std::vector<ScriptFunctionInfo>& table()
    {
        static std::vector<ScriptFunctionInfo> rows;
        return rows;
    }
} // namespace

void ScriptFunctionTable::clear()
{
    const std::lock_guard lock (tableLock());
    table().clear();
}

void ScriptFunctionTable::add (ScriptFunctionInfo info)
{
    const std::lock_guard lock (tableLock());
    table().push_back (std::move (info));
}

std::vector<ScriptFunctionInfo> ScriptFunctionTable::get()
{
    const std::lock_guard lock (tableLock());
    return table();
}

} // namespace maquillage
