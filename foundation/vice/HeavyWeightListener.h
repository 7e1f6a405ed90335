#pragma once

namespace vice
{

/** Hears where a heavy-weight component's native view lies and whether it shows. Message thread only. */
class HeavyWeightListener
{
public:
    /** Stops listening. Message thread only. */
    virtual ~HeavyWeightListener() = default;

    /** The component's bounds in its window peer's coordinates (top-left origin). Message thread only. */
    virtual void heavyWeightBoundsChanged (void* nativeView, int x, int y, int width, int height) = 0;

    /** The component (and with it the native view) was shown or hidden. Message thread only. */
    virtual void heavyWeightVisibilityChanged (void* nativeView, bool visible) = 0;
};

} // namespace vice
