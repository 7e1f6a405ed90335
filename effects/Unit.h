#pragma once

#include "effects/PortsDescription.h"
#include "effects/ProcessSetup.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace audio
{

/** The processing half of an effect: declares its ports, is prepared for a rate and block size,
    processes blocks in place and frees its memory again. Built and declared on the main thread;
    prepare, process and release run on the audio thread or while it is stopped. */
class Unit
{
public:
    /** Any thread, never while processing. */
    virtual ~Unit() = default;

    /** Fills a fresh description with the unit's ports and tail. Main thread. */
    virtual void declarePorts (PortsDescription& ports) = 0;

    /** Allocates what process needs for this rate and largest block. Audio thread or stopped. */
    virtual void prepare (const ProcessSetup& setup) = 0;

    /** Processes the block's first channels in place; a unit that writes a channel clears the block's
        is-clear flag. Answers a status: 0 for the units, the activation state for an effect.
        Audio thread: no locks, allocation or I/O. */
    virtual int process (juce::AudioBuffer<float>& block) = 0;

    /** Frees what prepare allocated. Audio thread or stopped. */
    virtual void release() = 0;
};

} // namespace audio
