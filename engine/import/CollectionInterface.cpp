/*
 * Holds the one process-wide factory behind a mutex and makes Collections from it. setFactory
 * swaps the stored function and create copies it out, so an empty factory yields null.
 */
#include "engine/import/CollectionInterface.h"

#include "library/LibraryEnvironment.h"

#include <mutex>

namespace torvane_engine
{

namespace
{
    std::mutex& collectionFactoryLock()
    {
        static std::mutex lock;
        return lock;
    }

    CollectionInterface::Factory& registeredCollectionFactory()
    {
        static CollectionInterface::Factory factory;
        return factory;
    }
} // namespace

void CollectionInterface::setFactory (Factory factory)
{
    const std::lock_guard<std::mutex> lock (collectionFactoryLock());
    registeredCollectionFactory() = std::move (factory);
}

std::unique_ptr<CollectionInterface> CollectionInterface::create (DeviceMapper& mapper)
{
    Factory factory;
    {
        const std::lock_guard<std::mutex> lock (collectionFactoryLock());
        // Copied under the lock and called after it is released: a factory that itself reached
        // setFactory or create would otherwise deadlock on the non-recursive mutex.
        factory = registeredCollectionFactory();
    }
    return factory ? factory (mapper) : nullptr;
}

double CollectionInterface::editionMaximumSampleLength()
{
    return samples::LibraryEnvironment::isVideoEdition() ? -1.0 : 100000.0;
}

} // namespace torvane_engine
