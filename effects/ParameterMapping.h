#pragma once

namespace brio
{

/** Turns a knob position (0..1) into a parameter value and back. */
template <typename T> class ParameterMapping
{
public:
    /** The value at a knob position. Any thread. */
    virtual T toValue (T normalised) const noexcept = 0;

    /** The knob position of a value. Any thread. */
    virtual T toNormalised (const T& value) const noexcept = 0;

protected:
    ~ParameterMapping() = default;
};

} // namespace brio
