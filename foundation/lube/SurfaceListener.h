#pragma once

#include "foundation/lube/Orientation.h"

#include <juce_core/juce_core.h>

namespace lube
{

class Style;
class Surface;

/** Hears that a surface's style or orientation changed. Called synchronously on the message thread. */
class SurfaceListener
{
public:
    /** Destroys the listener; it must have left every surface it listens to. */
    virtual ~SurfaceListener() = default;

    /** The surface's effective style is now the given one. Message thread only. */
    virtual void surfaceStyleChanged (Surface* surface, const Style& style) = 0;

    /** The surface turned to the given orientation. Message thread only. */
    virtual void surfaceOrientationChanged (Surface* surface, Orientation orientation) = 0;

private:
    JUCE_LEAK_DETECTOR (SurfaceListener)
};

} // namespace lube
