#pragma once

#include <OGRE/OgreException.h>
#include <OGRE/OgreResourceGroupManager.h>
#include <OGRE/OgreTextureManager.h>

#include <juce_core/juce_core.h>

#include <atomic>

namespace video_testing
{

/** Counts the textures Ogre makes whose names start with the prefix (every texture for an empty one) while
    it is added to the resource groups. Made and added on the render thread; the count is read anywhere. */
class TexturesMade final : public Ogre::ResourceGroupListener
{
public:
    explicit TexturesMade (const juce::String& namePrefix = {}) : prefix (namePrefix) {}

    void resourceCreated (const Ogre::ResourcePtr& resource) override
    {
        if (resource->getCreator() == Ogre::TextureManager::getSingletonPtr() &&
            juce::String (resource->getName()).startsWith (prefix))
            ++count;
    }

    std::atomic<int> count{0};

private:
    const juce::String prefix;
};

/** While added to the resource groups, has Ogre refuse the first textures made for the file (the texture
    manager throws, as when it cannot make one). Render thread, but for refused. */
class RefuseTextures final : public Ogre::ResourceGroupListener
{
public:
    RefuseTextures (const juce::File& file, int count) : path (file.getFullPathName()), toRefuse (count) {}

    void resourceCreated (const Ogre::ResourcePtr& resource) override
    {
        if (refused >= toRefuse || resource->getCreator() != Ogre::TextureManager::getSingletonPtr() ||
            !juce::String (resource->getName()).startsWith (path))
            return;
        ++refused;
        OGRE_EXCEPT (Ogre::Exception::ERR_RENDERINGAPI_ERROR, "refused by the test", "RefuseTextures");
    }

    std::atomic<int> refused{0};

private:
    const juce::String path;
    const int toRefuse;
};

} // namespace video_testing
