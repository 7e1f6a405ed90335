/*
 * Builds 0·x² + 0·x + 1, highest power first, then samples it.
 */
#include "audio/ParabolicGlide.h"

namespace brio
{

ParabolicGlide::ParabolicGlide()
{
    addCoefficient (0.0);
    addCoefficient (0.0);
    addCoefficient (1.0);
    sample (1, 0.0, 1.0);
}

} // namespace brio
