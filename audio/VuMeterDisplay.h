#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brio
{

/** A component that shows a VU meter's values. The meter calls it on the audio thread, only while the
    component is visible, so the implementation only stores the values (and repaints asynchronously). */
class VuMeterDisplay : public juce::Component
{
public:
    /** One meter's values: clip flag, level, held peak and the peak hold still to run as a fraction of the
        whole hold. Audio thread: no locks or allocation. */
    virtual void vuMeterValues (int meter, bool clip, float level, float peak,
                                float peakHoldFraction) noexcept = 0;
};

} // namespace brio
