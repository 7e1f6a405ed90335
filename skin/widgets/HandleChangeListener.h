#pragma once

namespace maquillage
{

/** Told when a widget's native view was made again, with the new view. Not deleted through this interface.
    Message thread. */
class HandleChangeListener
{
public:
    /** The widget's native view is now the one given (null when it has none). */
    virtual void nativeHandleChanged (void* nativeView) = 0;

protected:
    ~HandleChangeListener() = default;
};

} // namespace maquillage
