#pragma once

#include "foundation/lube/ClonableObject.h"
#include "foundation/lube/Configurable.h"
#include "foundation/lube/Value.h"

#include <juce_core/juce_core.h>

#include <map>

namespace lube
{

/** The general-purpose property set: typed values under names, in case-sensitive character-code order
    ("B" before "a"). It has no text form and is never stored. The thread that owns the set. */
class Properties : public ClonableObject, public Configurable
{
public:
    /** An empty set. */
    Properties() = default;
    /** Copies of every name and value; no listeners. */
    Properties (const Properties& other);
    ~Properties() override;

    /** A new set holding copies of every name and value, owned by the caller. */
    [[nodiscard]] Properties* clone() const override;

    /** Appends every name, in order, without clearing names first. */
    void getPropertyNames (juce::StringArray& names) const override;
    /** Assigns the stored value (type included) when the name is stored; else false, value unchanged. */
    bool getProperty (const char* name, Value& value) const override;
    using Configurable::getProperty;
    /** Removes every name and value. */
    virtual void clear();
    /** Stores the value under the name, adding the name when new; always true. */
    bool putProperty (const char* name, const Value& value) override;

private:
    struct NameOrder
    {
        bool operator() (const juce::String& a, const juce::String& b) const { return a.compare (b) < 0; }
    };

    std::map<juce::String, Value, NameOrder> values;

    JUCE_LEAK_DETECTOR (Properties)
};

} // namespace lube
