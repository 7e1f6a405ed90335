/*
 * Ties a library transaction to an object's lifetime: the destructor commits unless commit() or
 * rollBack() has cleared the pointer.
 */
#include "packs/LibraryTransaction.h"

#include "library/Collection.h"
#include "library/Database.h"

namespace torvane_engine
{

LibraryTransaction::LibraryTransaction()
{
    if (auto* library = samples::Collection::getInstance())
        database = library->getDatabase();

    if (database != nullptr)
        database->beginTransaction (true);
}

LibraryTransaction::~LibraryTransaction()
{
    if (database != nullptr)
        database->commitTransaction();
}

bool LibraryTransaction::commit()
{
    // Having no database counts as committed.
    const auto committed = database == nullptr || database->commitTransaction();
    // Cleared even after a failed commit, so the destructor does not commit a second time.
    database = nullptr;
    return committed;
}

bool LibraryTransaction::isBroken() const
{
    return database != nullptr && database->isTransactionBroken();
}

void LibraryTransaction::rollBack()
{
    if (database != nullptr)
        database->rollbackTransaction();
    database = nullptr;
}

} // namespace torvane_engine
