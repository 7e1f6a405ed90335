#pragma once

#include "foundation/lube/Id.h"
#include "foundation/lube/Index.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace lube
{

class Type;

/** The registry of the built-in value types: each registered type has a name and an identifier, and the
    registry finds a type by either (names are case-sensitive). Built complete by its constructor and
    read-only afterwards, so any thread may read it. */
class Types
{
public:
    /** A registry holding the 31 built-in types: identifier 0 "void", then 1 to 30. */
    Types();
    virtual ~Types();

    /** The process-wide registry, created on first use (thread-safe). Any thread. */
    static const Types& getInstance();

    /** Appends the type and maps it, its name and its identifier to one another; an entry already present
        under the same type, name or identifier is overwritten (the list keeps both). Constructor only. */
    void registerType (const Type* type, const juce::String& name, Id identifier);

    /** The number of registrations. Any thread. */
    Index getNumTypes() const;
    /** The i-th registered type, or null out of range. Any thread. */
    const Type* getType (Index i) const;
    /** The type of that exact name, or null. Any thread. */
    const Type* findType (const juce::String& name) const;
    /** The type of that identifier, or null. Any thread. */
    const Type* getTypeById (Id identifier) const;
    /** The type's identifier; the null identifier for a null or unregistered type (and for "void"). */
    Id getTypeId (const Type* type) const;
    /** The identifier of the named type; the null identifier for an unknown name. Any thread. */
    Id getTypeIdByName (const juce::String& name) const;
    /** The registered name, or the empty text for a null or unregistered type. Any thread. */
    const juce::String& getTypeName (const Type* type) const;
    /** The name of the identifier's type, or the empty text. Any thread. */
    const juce::String& getTypeNameById (Id identifier) const;

private:
    struct Record;
    std::unique_ptr<Record> record;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Types)
};

} // namespace lube
