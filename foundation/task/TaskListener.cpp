/*
 * Gives the optional callbacks empty bodies, so that a concrete listener has to implement only
 * taskCancelled and taskTerminated, which are pure virtual.
 */
#include "foundation/task/TaskListener.h"

namespace task
{

void TaskListener::taskStarted (const Task*) {}

void TaskListener::taskTitleChanged (const Task*) {}

void TaskListener::taskDescriptionChanged (const Task*) {}

void TaskListener::taskProgressChanged (const Task*, float) {}

void TaskListener::taskReportDataChanged (const Task*, const lube::Id&) {}

void TaskListener::taskAboutToBeDeleted (const Task*) {}

void TaskListener::watchTask (Task*) {}

} // namespace task
