#pragma once

#include "foundation/core/ScopedPtr.h"

#include <juce_core/juce_core.h>

namespace core
{

/** Creates products of type T by key. */
template <typename T, typename K> class Factory
{
public:
    /** Destroys the factory. Any thread. */
    virtual ~Factory() = default;

    /** A new product for the key, or an empty pointer when the key is unknown. Any thread. */
    virtual ScopedPtr<T> create (const K& key) const = 0;

    /** Resizes the caller's array to the number of known keys and fills it in ascending key order. */
    virtual void getKeys (juce::Array<K>& keys) const = 0;

    /** True for a factory that creates by cloning prototypes. Any thread. */
    virtual bool isPrototypeBased() const = 0;

private:
    JUCE_LEAK_DETECTOR (Factory)
};

} // namespace core
