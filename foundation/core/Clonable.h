#pragma once

#include <juce_core/juce_core.h>

namespace core
{

/** The prototype-cloning interface: clone makes a new product that the caller owns. */
template <typename T> class Clonable
{
public:
    /** Destroys the object. Any thread. */
    virtual ~Clonable() = default;

    /** A new copy owned by the caller. Any thread that may read the object. */
    [[nodiscard]] virtual T* clone() const = 0;

private:
    JUCE_LEAK_DETECTOR (Clonable)
};

} // namespace core
