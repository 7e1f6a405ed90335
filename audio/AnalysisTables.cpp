/*
 * Forwards start-up and shut-down to the shared square-root table, keeping no state itself.
 */
#include "audio/AnalysisTables.h"

#include "audio/SqrtTable.h"

namespace brio
{

void initialiseAnalysisTables()
{
    bpm_analysis::acquireSqrtTable();
}

void releaseAnalysisTables()
{
    bpm_analysis::releaseSqrtTable();
}

} // namespace brio
