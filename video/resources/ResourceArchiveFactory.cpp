/*
 * Lets Ogre make and delete the built-in archives: instances come from new and go back through
 * destroyInstance, whose delete matches it.
 */
#include "video/resources/ResourceArchiveFactory.h"

#include "video/resources/ResourceArchive.h"

namespace video
{

const Ogre::String& ResourceArchiveFactory::getType() const
{
    static const Ogre::String type (ResourceArchive::kType);
    return type;
}

Ogre::Archive* ResourceArchiveFactory::createInstance (const Ogre::String& name, bool)
{
    return new ResourceArchive (name);
}

void ResourceArchiveFactory::destroyInstance (Ogre::Archive* archive)
{
    delete archive;
}

} // namespace video
