/*
 * Builds property access on a few virtual methods: putProperty stores silently, while setProperty
 * and configure add the notification. Access by index turns the index into a name through a list
 * made on first use, then reads by name. That list stays until propertyNamesChanged drops it.
 */
#include "foundation/lube/Configurable.h"

#include "foundation/lube/Value.h"

namespace lube
{

Configurable::Configurable (const Configurable& other) : Object (other), Configurator (other) {}

Configurable& Configurable::operator= (const Configurable& other)
{
    Configurator::operator= (other);
    // The next access by index asks getPropertyNames again.
    propertyNamesChanged();
    return *this;
}

Configurable::~Configurable() = default;

bool Configurable::configure (Configurable& target)
{
    juce::StringArray names;
    getPropertyNames (names);

    for (int i = 0; i < names.size(); ++i)
    {
        Value value;
        // The value is found through the cached names but stored under the fresh ones, so both
        // lists must agree; a subclass whose names change has to call propertyNamesChanged first.
        if (!getProperty (i, value))
            return false;

        if (!target.putProperty (names[i].toRawUTF8(), value))
            return false;

        // Listeners hear of each property once it is stored, and those already stored remain if a
        // later one fails.
        target.notifyObjectChanged();
    }

    return true;
}

void Configurable::getPropertyNames (juce::StringArray& names) const
{
    names.clear();
}

bool Configurable::getPropertyName (int index, juce::String& name) const
{
    if (indexedNames == nullptr)
    {
        indexedNames = std::make_unique<juce::StringArray>();
        getPropertyNames (*indexedNames);
    }

    if (index < 0 || index >= indexedNames->size())
        return false;

    name = (*indexedNames)[index];
    return true;
}

bool Configurable::resetProperty (const char*)
{
    return false;
}

bool Configurable::getProperty (const char*, Value&) const
{
    return false;
}

bool Configurable::getProperty (int index, Value& value) const
{
    juce::String name;
    return getPropertyName (index, name) && getProperty (name.toRawUTF8(), value);
}

bool Configurable::putProperty (const char*, const Value&)
{
    return false;
}

bool Configurable::setProperty (const char* name, const Value& value)
{
    if (!putProperty (name, value))
        return false;

    notifyObjectChanged();
    return true;
}

void Configurable::resetAllProperties()
{
    juce::StringArray names;
    getPropertyNames (names);

    // Works on its own copy of the names, so a reset that changes the object's names does not
    // disturb the loop.
    for (auto& name : names)
        resetProperty (name.toRawUTF8());
}

void Configurable::propertyNamesChanged() noexcept
{
    indexedNames.reset();
}

} // namespace lube
