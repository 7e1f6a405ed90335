#pragma once

#include <OGRE/OgreArchiveFactory.h>

namespace video
{

/** Makes the built-in resource archives of type "TANDEM" for Ogre's archive manager. Render thread. */
class ResourceArchiveFactory : public Ogre::ArchiveFactory
{
public:
    /** "TANDEM". Render thread. */
    const Ogre::String& getType() const override;

    /** A new archive of that name. Render thread. */
    Ogre::Archive* createInstance (const Ogre::String& name, bool readOnly) override;

    /** Deletes an archive this factory made. Render thread. */
    void destroyInstance (Ogre::Archive* archive) override;
};

} // namespace video
