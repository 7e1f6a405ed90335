/*
 * Ties one pause to a scope; pauses are counted, so nested scopes resume only when the last ends.
 */
#include "foundation/task/TaskManagerScopedPause.h"

namespace task
{

TaskManagerScopedPause::TaskManagerScopedPause (TaskManager& managerToPause) : manager (managerToPause)
{
    manager.pause (-1);
}

TaskManagerScopedPause::~TaskManagerScopedPause()
{
    manager.resume();
}

} // namespace task
