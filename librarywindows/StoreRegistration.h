#pragma once

#include "librarywindows/StoreServices.h"

namespace torvane_engine
{

/** Gives the engine's store hooks their factories: the store window (a StoreDialogWindow over a new store
    panel of the services) for the Session's ShowStore, and the video pack list for the engine's video
    object. Message thread, at start-up. */
void registerStoreWindow (const StoreServices& services);

/** Deletes a shown store window and clears both factories. Message thread, at shut-down, before the
    message manager goes. */
void unregisterStoreWindow();

} // namespace torvane_engine
