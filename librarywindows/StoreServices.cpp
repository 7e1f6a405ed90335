#include "librarywindows/StoreServices.h"

#include "packs/Store.h"
#include "settings/ProductFeatures.h"

namespace torvane_engine
{

Store* StoreServices::getStore() const
{
    return store != nullptr ? store : Store::getInstance();
}

bool StoreServices::isVideoEdition() const
{
    return videoEdition ? videoEdition() : getProductFeatures().selkirt;
}

bool StoreServices::isApplicationActive() const
{
    return applicationActive ? applicationActive() : juce::Process::isForegroundProcess();
}

} // namespace torvane_engine
