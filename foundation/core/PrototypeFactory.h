#pragma once

#include "foundation/core/Factory.h"
#include "foundation/core/ScopedPtr.h"

#include <juce_core/juce_core.h>

#include <map>
#include <type_traits>

namespace core
{

/** A factory that owns one prototype per key and creates products by cloning it. T is a
    core::Clonable<T>; keys are ordered by the key type's own ordering (for juce::String, case-sensitive).
    Registration from one thread before the factory is shared; creation from any thread afterwards. */
template <typename T, typename K> class PrototypeFactory : public Factory<T, K>
{
public:
    /** An empty factory. Any thread. */
    PrototypeFactory() = default;

    PrototypeFactory (const PrototypeFactory&) = delete;
    PrototypeFactory& operator= (const PrototypeFactory&) = delete;

    /** Deletes every prototype. */
    ~PrototypeFactory() override
    {
        for (auto& entry : prototypes)
            delete entry.second;
    }

    /** Registers a prototype under a key; the first registration of a key stays. A prototype offered under
        a taken key is deleted and false is answered. Registering thread. */
    bool addPrototype (const K& key, ScopedPtr<T> prototype)
    {
        if (!prototype || prototypes.find (key) != prototypes.end())
            return false;

        prototypes.emplace (key, prototype.release());
        return true;
    }

    /** A clone of the key's prototype, or an empty pointer when no prototype has the key. Any thread. */
    ScopedPtr<T> create (const K& key) const override
    {
        const auto found = prototypes.find (key);
        return found != prototypes.end() ? ScopedPtr<T> (found->second->clone()) : ScopedPtr<T>();
    }

    /** Resizes the caller's array to the number of prototypes and writes their keys in order. */
    void getKeys (juce::Array<K>& keys) const override
    {
        keys.resize (static_cast<int> (prototypes.size()));
        int index = 0;

        for (const auto& entry : prototypes)
            keys.setUnchecked (index++, entry.first);
    }

    /** Empties the caller's list and fills it with the keys in order; for text keys only. */
    void getKeys (juce::StringArray& keys) const
    {
        static_assert (std::is_same_v<K, juce::String>, "only text keys fill a juce::StringArray");
        keys.clearQuick();
        keys.ensureStorageAllocated (static_cast<int> (prototypes.size()));

        for (const auto& entry : prototypes)
            keys.add (entry.first);
    }

    /** Always true. Any thread. */
    bool isPrototypeBased() const override { return true; }

    /** The number of registered prototypes. Any thread. */
    int getNumPrototypes() const noexcept { return static_cast<int> (prototypes.size()); }

private:
    std::map<K, T*> prototypes;

    JUCE_LEAK_DETECTOR (PrototypeFactory)
};

} // namespace core
