#pragma once

namespace brx
{

class NoiseGenerator;
class NoiseGeneratorDesc;

/** The back-end record's noise facet (brx::Backend::noiseFactory): generators are created and destroyed only
    through it. It carries no data. The operations live with the generators (the effects library). */
class NoiseGeneratorFactory
{
public:
    /** A new generator without an implementation, or null when no back end was chosen. Any thread but the
        audio thread; allocates. */
    static NoiseGenerator* create (NoiseGeneratorFactory& facet);

    /** The generator's setDescriptor. Owner's thread; allocates when the implementation changes. */
    static void setDescriptor (NoiseGeneratorFactory& facet, NoiseGenerator& generator,
                               const NoiseGeneratorDesc& descriptor);

    /** Releases and deletes the generator and nulls the pointer; null does nothing. Owner's thread. */
    static void destroy (NoiseGeneratorFactory& facet, NoiseGenerator*& generator);
};

} // namespace brx
