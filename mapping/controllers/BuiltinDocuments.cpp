#include "mapping/controllers/BuiltinDocuments.h"

#include <cstring>

namespace control
{

namespace documents
{
    // Defined in the source made from the resources folder at build time.
    extern const BuiltinDocument kEntries[];
    extern const size_t kEntryCount;
} // namespace documents

const BuiltinDocument* getBuiltinDocuments (size_t& count) noexcept
{
    count = documents::kEntryCount;
    return documents::kEntries;
}

const BuiltinDocument* findBuiltinDocument (const char* name) noexcept
{
    for (size_t i = 0; i < documents::kEntryCount; ++i)
        if (std::strcmp (documents::kEntries[i].name, name) == 0)
            return &documents::kEntries[i];

    return nullptr;
}

} // namespace control
