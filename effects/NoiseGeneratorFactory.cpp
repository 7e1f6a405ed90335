// The operations of the back-end record's noise facet (declared with the record in dsp/).

#include "dsp/NoiseGeneratorFactory.h"

#include "effects/NoiseGeneratorIpp.h"
#include "dsp/Backend.h"

namespace brx
{

NoiseGenerator* NoiseGeneratorFactory::create (NoiseGeneratorFactory&)
{
    // Both kinds get the generator here: the plain back end runs it on random states of its own.
    if (Backend::currentKind() < 0)
        return nullptr;

    return new NoiseGeneratorIpp();
}

void NoiseGeneratorFactory::setDescriptor (NoiseGeneratorFactory&, NoiseGenerator& generator,
                                           const NoiseGeneratorDesc& descriptor)
{
    generator.setDescriptor (descriptor);
}

void NoiseGeneratorFactory::destroy (NoiseGeneratorFactory&, NoiseGenerator*& generator)
{
    if (generator == nullptr)
        return;

    generator->release();
    delete generator;
    generator = nullptr;
}

} // namespace brx
