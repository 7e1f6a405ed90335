#pragma once

#include "settings/CustomPropertyValue.h"

#include <typeinfo>

namespace settings
{

/** The base of every concrete custom payload: supplies the type queries from the concrete class, which
    declares its fixed name as `static constexpr const char* typeName`. */
template <typename Concrete> class MonomorphicPropertyValue : public CustomPropertyValue
{
public:
    /** The concrete class's fixed type name, a process-wide text built on first use. Any thread. */
    juce::String getTypeName() const override { return fixedTypeName(); }

    /** True when the text equals the type name exactly. Any thread. */
    bool isOfType (const juce::String& typeName) const override { return typeName == fixedTypeName(); }

    /** True when both payloads are of the same dynamic class. Any thread. */
    bool isSameTypeAs (const CustomPropertyValue& other) const override
    {
        return typeid (*this) == typeid (other);
    }

private:
    static const juce::String& fixedTypeName()
    {
        static const juce::String name (Concrete::typeName);
        return name;
    }
};

} // namespace settings
