#include "skin/layout/SkinManager.h"

#include "skin/layout/LayoutManager.h"
#include "skin/layout/SkinSource.h"

namespace maquillage
{

SingletonSlot<SkinManager> SkinManager::slot;

SkinManager* SkinManager::getInstance()
{
    return slot.getOrMake ([] { return new SkinManager(); });
}

void SkinManager::deleteInstance()
{
    delete slot.release();
}

SkinManager::~SkinManager()
{
    releaseCurrentSkin();
}

void SkinManager::setDefaultSkinSource (std::unique_ptr<SkinSource> source)
{
    if (currentSource == defaultSource.get())
        currentSource = nullptr;

    defaultSource = std::move (source);
}

void SkinManager::useDefaultSkin()
{
    setCurrentSkinSource (defaultSource.get(), -1);
}

void SkinManager::setCurrentSkinSource (SkinSource* source, int index)
{
    if (source == currentSource && index == currentIndex)
        return;

    if (currentSource != nullptr && currentSource != source && currentSource != defaultSource.get())
        delete currentSource;

    currentSource = source;
    currentIndex = index;

    if (source != nullptr)
        source->selectSkin (index);
}

bool SkinManager::loadCurrentSkin()
{
    if (currentSource == nullptr)
        return false;

    auto* layout = LayoutManager::getInstance();
    return layout != nullptr &&
           layout->loadSkin (currentSource, currentIndex, true, true, true, nullptr) == LayoutManager::loaded;
}

void SkinManager::releaseCurrentSkin()
{
    if (currentSource != defaultSource.get())
        delete currentSource;

    currentSource = nullptr;
    currentIndex = -1;
}

bool SkinManager::isBuiltInSkin() const
{
    return currentSource == nullptr || currentSource->isBuiltIn() || currentSource == defaultSource.get();
}

} // namespace maquillage
