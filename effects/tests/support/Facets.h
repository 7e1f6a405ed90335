#pragma once

#include "dsp/Backend.h"

namespace testing_support
{

/** The back-end record's filter facet. */
inline brx::IIRFilterFactory& filterFacet()
{
    return brx::Backend::instance().factory();
}

/** The back-end record's noise facet. */
inline brx::NoiseGeneratorFactory& noiseFacet()
{
    return brx::Backend::instance().noiseFactory();
}

} // namespace testing_support
