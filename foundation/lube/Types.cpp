/*
 * Builds and serves a fixed table of value types that can be looked up by position, name or
 * identifier. The constructor sends each built-in type through registerType, which fills one list
 * and four maps held in a private record; after that the const lookups only read them. Searches by
 * name or identifier lead to a type pointer, and the two combined lookups chain a pair of the
 * simpler ones. A miss comes back as null, the null identifier or the empty text, and each of
 * these can be passed on to the next lookup.
 */
#include "foundation/lube/Types.h"

#include "foundation/lube/AtomicStringType.h"
#include "foundation/lube/BoolType.h"
#include "foundation/lube/BytesType.h"
#include "foundation/lube/CaseInsensitiveStringType.h"
#include "foundation/lube/DateType.h"
#include "foundation/lube/DoubleType.h"
#include "foundation/lube/FileType.h"
#include "foundation/lube/FloatType.h"
#include "foundation/lube/IdType.h"
#include "foundation/lube/IndexType.h"
#include "foundation/lube/InputStreamType.h"
#include "foundation/lube/Int16Type.h"
#include "foundation/lube/Int32Type.h"
#include "foundation/lube/Int64Type.h"
#include "foundation/lube/Int8Type.h"
#include "foundation/lube/LimitedInsensitiveStringType.h"
#include "foundation/lube/LimitedTextType.h"
#include "foundation/lube/PrettyBoolType.h"
#include "foundation/lube/RelativeTimeMsecType.h"
#include "foundation/lube/RelativeTimeType.h"
#include "foundation/lube/SampleRateType.h"
#include "foundation/lube/StringType.h"
#include "foundation/lube/TextType.h"
#include "foundation/lube/TimeSecsType.h"
#include "foundation/lube/TimeType.h"
#include "foundation/lube/Uint16Type.h"
#include "foundation/lube/Uint32Type.h"
#include "foundation/lube/Uint64Type.h"
#include "foundation/lube/Uint8Type.h"
#include "foundation/lube/UndefinedType.h"
#include "foundation/lube/WhitespaceInsensitiveStringType.h"

#include <map>
#include <vector>

namespace lube
{

// The list keeps the order of registration and the maps serve one direction of lookup each. The
// type pointers are not owned: nothing here deletes them, so a registered type must outlive the
// registry.
struct Types::Record
{
    struct NameOrder
    {
        // Gives the map the strict ordering it needs; compare is case-sensitive, so "Index" and
        // "index" are different keys.
        bool operator() (const juce::String& a, const juce::String& b) const { return a.compare (b) < 0; }
    };

    std::vector<const Type*> types;
    std::map<const Type*, juce::String> namesByType;
    std::map<juce::String, const Type*, NameOrder> typesByName;
    std::map<const Type*, Id> idsByType;
    std::map<uint64_t, const Type*> typesById;
};

Types::Types() : record (std::make_unique<Record>())
{
    // The identifiers run from 0 to 30 in the order of the calls, so a type's position in the list
    // equals its identifier. A call inserted in the middle would shift the later positions, while
    // explicit identifiers stay as written.
    registerType (&UndefinedType::getInstance(), "void", Id (0));
    registerType (&BoolType::getInstance(), "bool", Id (1));
    registerType (&Uint8Type::getInstance(), "uint8", Id (2));
    registerType (&Uint16Type::getInstance(), "uint16", Id (3));
    registerType (&Uint32Type::getInstance(), "uint32", Id (4));
    registerType (&Uint64Type::getInstance(), "uint64", Id (5));
    registerType (&Int8Type::getInstance(), "int8", Id (6));
    registerType (&Int16Type::getInstance(), "int16", Id (7));
    registerType (&Int32Type::getInstance(), "int32", Id (8));
    registerType (&Int64Type::getInstance(), "int64", Id (9));
    registerType (&FloatType::getInstance(), "float", Id (10));
    registerType (&DoubleType::getInstance(), "double", Id (11));
    registerType (&IndexType::getInstance(), "Index", Id (12));
    registerType (&IdType::getInstance(), "Id", Id (13));
    registerType (&StringType::getInstance(), "String", Id (14));
    registerType (&FileType::getInstance(), "File", Id (15));
    registerType (&InputStreamType::getInstance(), "InputStream", Id (16));
    registerType (&RelativeTimeType::getInstance(), "RelativeTime", Id (17));
    registerType (&RelativeTimeMsecType::getInstance(), "RelativeTimeMsec", Id (18));
    registerType (&DateType::getInstance(), "Date", Id (19));
    registerType (&TimeType::getInstance(), "Time", Id (20));
    registerType (&TimeSecsType::getInstance(), "TimeSecs", Id (21));
    registerType (&SampleRateType::getInstance(), "SampleRate", Id (22));
    registerType (&BytesType::getInstance(), "Bytes", Id (23));
    registerType (&PrettyBoolType::getInstance(), "PrettyBool", Id (24));
    registerType (&CaseInsensitiveStringType::getInstance(), "CaseInsensitiveString", Id (25));
    registerType (&LimitedInsensitiveStringType::getInstance(), "LimitedInsensitiveString", Id (26));
    // The registered name has a capital S in "WhiteSpace", unlike the class name; findType needs
    // exactly this spelling.
    registerType (&WhitespaceInsensitiveStringType::getInstance(), "WhiteSpaceInsensitiveString", Id (27));
    registerType (&AtomicStringType::getInstance(), "AtomicString", Id (28));
    registerType (&TextType::getInstance(), "Text", Id (29));
    registerType (&LimitedTextType::getInstance(), "LimitedText", Id (30));
}

// Defined here because the unique_ptr can only delete a Record whose full definition is visible.
Types::~Types() = default;

const Types& Types::getInstance()
{
    static const Types instance;
    return instance;
}

// Registering a type again under a second name leaves the first name in typesByName: both names
// then find the type, but getTypeName returns the second.
void Types::registerType (const Type* type, const juce::String& name, Id identifier)
{
    record->types.push_back (type);
    record->namesByType[type] = name;
    record->typesByName[name] = type;
    record->idsByType[type] = identifier;
    record->typesById[identifier.getValue()] = type;
}

Index Types::getNumTypes() const
{
    return Index (static_cast<int64_t> (record->types.size()));
}

const Type* Types::getType (Index i) const
{
    const auto n = i.getValue();
    // The signed comparison comes before the cast, as -1 turned into size_t would be a huge
    // position. With the 31 built-in types, 30 gives "LimitedText" while 31 and -1 give null.
    return n >= 0 && n < static_cast<int64_t> (record->types.size()) ? record->types[static_cast<size_t> (n)]
                                                                     : nullptr;
}

const Type* Types::findType (const juce::String& name) const
{
    auto it = record->typesByName.find (name);
    return it != record->typesByName.end() ? it->second : nullptr;
}

const Type* Types::getTypeById (Id identifier) const
{
    auto it = record->typesById.find (identifier.getValue());
    return it != record->typesById.end() ? it->second : nullptr;
}

Id Types::getTypeId (const Type* type) const
{
    auto it = record->idsByType.find (type);
    return it != record->idsByType.end() ? it->second : Id();
}

Id Types::getTypeIdByName (const juce::String& name) const
{
    // An unknown name makes findType return null, which is no key in idsByType, so the result is
    // the null identifier.
    return getTypeId (findType (name));
}

const juce::String& Types::getTypeName (const Type* type) const
{
    // Static, so that the reference returned for a miss stays valid after the call.
    static const juce::String noName;
    auto it = record->namesByType.find (type);
    return it != record->namesByType.end() ? it->second : noName;
}

const juce::String& Types::getTypeNameById (Id identifier) const
{
    return getTypeName (getTypeById (identifier));
}

} // namespace lube
