/*
 * Keeps named values in an ordered map and reports changes to the set of names through
 * propertyNamesChanged. Names arrive as UTF-8 and are decoded the same way for reading and
 * writing, so both find the same entry.
 */
#include "foundation/lube/Properties.h"

namespace lube
{

Properties::Properties (const Properties& other)
    : Object(), ClonableObject(), Configurable(), values (other.values)
{
}

Properties::~Properties() = default;

Properties* Properties::clone() const
{
    return new Properties (*this);
}

void Properties::getPropertyNames (juce::StringArray& names) const
{
    for (auto& entry : values)
        names.add (entry.first);
}

bool Properties::getProperty (const char* name, Value& value) const
{
    auto it = values.find (juce::String (juce::CharPointer_UTF8 (name)));
    if (it == values.end())
        return false;

    value = it->second;
    return true;
}

void Properties::clear()
{
    values.clear();
    propertyNamesChanged();
}

bool Properties::putProperty (const char* name, const Value& value)
{
    // Inserts an empty value only when the name is missing; the next line assigns in both cases.
    // Replacing a stored value therefore sends no name notification.
    auto [it, added] = values.try_emplace (juce::String (juce::CharPointer_UTF8 (name)));
    it->second = value;

    if (added)
        propertyNamesChanged();
    return true;
}

} // namespace lube
