#pragma once

#include "foundation/lube/ObjectInterface.h"

#include "foundation/lube/Configurator.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace lube
{

class Value;

/** An object with named properties. The base has none and refuses every change. Names pass as
    zero-terminated UTF-8 texts. Access by index refers to the current list of names. No operation throws;
    failures answer false. The thread that owns the object. */
class Configurable : public Configurator
{
public:
    /** No properties; the list for access by index is made on first need. */
    Configurable() = default;
    /** A copy starts without the list for access by index. */
    Configurable (const Configurable& other);
    /** Keeps this object's list for access by index (it is rebuilt when the names change). */
    Configurable& operator= (const Configurable& other);
    ~Configurable() override;

    /** Copies every property into the target, telling the target's listeners once per property; stops
        with false at the first property that cannot be read or that the target refuses. */
    bool configure (Configurable& target) override;

    /** Fills names with the property names; the base clears it. */
    virtual void getPropertyNames (juce::StringArray& names) const;
    /** The name at the index of the current names; false when out of range. */
    virtual bool getPropertyName (int index, juce::String& name) const;
    /** Resets one property; the base answers false and changes nothing. */
    virtual bool resetProperty (const char* name);
    /** Reads one property into value; the base answers false. */
    virtual bool getProperty (const char* name, Value& value) const;
    /** Reads the property at the index of the current names. */
    virtual bool getProperty (int index, Value& value) const;
    /** Stores one property without telling the listeners; the base answers false. */
    virtual bool putProperty (const char* name, const Value& value);

    /** putProperty, then on success tells the object's listeners once. */
    bool setProperty (const char* name, const Value& value);
    /** resetProperty for every name, in order; the results are ignored. */
    void resetAllProperties();

protected:
    /** Makes access by index rebuild its list: subclasses call it when a name appears or disappears. */
    void propertyNamesChanged() noexcept;

private:
    mutable std::unique_ptr<juce::StringArray> indexedNames;

    JUCE_LEAK_DETECTOR (Configurable)
};

} // namespace lube
