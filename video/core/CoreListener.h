#pragma once

#include <juce_core/juce_core.h>

namespace video
{

/** Hears that the render core's output views are placed and shown, and of the output sharing's problems;
    every operation does nothing by default. */
class CoreListener
{
public:
    /** Nothing to free here. */
    virtual ~CoreListener() = default;

    /** The output is ready. Message thread. */
    virtual void coreOutputReady() {}

    /** Sharing the output with other programs failed; the text says why. Message thread. */
    virtual void coreOutputSharingFailed (const juce::String& /*text*/) {}

    /** Sharing the output works with a problem the text describes. Message thread. */
    virtual void coreOutputSharingWarning (const juce::String& /*text*/) {}
};

} // namespace video
