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

void LibraryTransaction::rollBack()
{
    if (database != nullptr)
        database->rollbackTransaction();
    database = nullptr;
}

} // namespace torvane_engine
