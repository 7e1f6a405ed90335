#pragma once

#include "dsp/IIRFilterFactory.h"
#include "dsp/NoiseGeneratorFactory.h"

#include <cstdint>

namespace brx
{

/** The process-wide record of the DSP back end: which implementation the vector entries, the filters and the
    noise generators use (0 plain, 1 accelerated, −1 before a choice), and the two factory facets through
   which filters and generators are made. Created at start-up on the message thread before any other thread
   uses an entry; read without a lock afterwards. */
class Backend
{
public:
    /** The record, created on first call with kind −1. Message thread at start-up, then any thread. */
    static Backend& instance();

    /** Destroys the record when one exists (running the accelerated release step for kind 1). Message thread
        at shut-down. */
    static void destroyInstance();

    /** −1 until a back end was chosen, 0 plain, 1 accelerated. Any thread. */
    int32_t kind() const noexcept { return kindValue; }

    /** The filter facet. Any thread. */
    IIRFilterFactory& factory() noexcept { return filterFacet; }

    /** The noise-generator facet. Any thread. */
    NoiseGeneratorFactory& noiseFactory() noexcept { return noiseFacet; }

    /** The current kind without creating the record: −1 when there is none. Any thread. */
    static int32_t currentKind() noexcept;

private:
    Backend() = default;

    friend bool selectBackend (Backend& record, int32_t kind);

    int32_t kindValue = -1;
    IIRFilterFactory filterFacet;
    NoiseGeneratorFactory noiseFacet;
};

/** Fills the entry table with the back end of `kind` (0 plain, 1 accelerated) and stores the kind; false,
   with nothing changed, for a kind that is unknown or cannot start here. Message thread at start-up. */
bool selectBackend (Backend& record, int32_t kind);

/** Starts the accelerated library. There is none on this platform: always false. Message thread. */
bool initialiseIpp();

/** Chooses the accelerated back end, or the plain one when it cannot start, and turns on flush-to-zero and
    denormals-are-zero for the calling thread (each audio callback sets them for its own). Message thread,
   once, before the engine exists. */
void initialiseBackend();

/** Forgets the back-end record; a second call does nothing. The entry table stays filled. Message thread,
   once, after the engine is gone. */
void shutdownBackend();

} // namespace brx
