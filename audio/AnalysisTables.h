#pragma once

namespace brio
{

/** The program's start-up step for the tempo-analysis tables: takes a use of the square-root table, building
   it when it is absent. Called right after the DSP back end is chosen. Message thread. */
void initialiseAnalysisTables();

/** The program's shut-down step: gives that use back, freeing the table when nothing else holds it; without a
    use it does nothing. Called right before the DSP back end is released. Message thread. */
void releaseAnalysisTables();

} // namespace brio
