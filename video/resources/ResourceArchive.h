#pragma once

#include <OGRE/OgreArchive.h>

#include <string>

namespace video
{

/** The built-in resources as one read-only Ogre archive of type "TANDEM": names with "/" are served from
    the "\"-separated tables, shader sources get their includes expanded and program scripts their routing
    templates unrolled. Render thread. */
class ResourceArchive : public Ogre::Archive
{
public:
    /** The archive's type name. */
    static constexpr const char* kType = "TANDEM";

    /** An archive of that name. Render thread. */
    explicit ResourceArchive (const Ogre::String& name);

    /** True. Render thread. */
    bool isCaseSensitive() const override { return true; }

    /** Nothing to load. Render thread. */
    void load() override {}

    /** Nothing to unload. Render thread. */
    void unload() override {}

    /** True. Render thread. */
    bool isReadOnly() const override { return true; }

    /** The resource's bytes, processed by its ending; empty when absent. Render thread. */
    Ogre::DataStreamPtr open (const Ogre::String& filename, bool readOnly = true) const override;

    /** Every resource name, text table first. Render thread. */
    Ogre::StringVectorPtr list (bool recursive = true, bool dirs = false) const override;

    /** Nothing. Render thread. */
    Ogre::FileInfoListPtr listFileInfo (bool recursive = true, bool dirs = false) const override;

    /** Every resource name, whatever the pattern. Render thread. */
    Ogre::StringVectorPtr find (const Ogre::String& pattern, bool recursive = true,
                                bool dirs = false) const override;

    /** Whether the resource has any bytes. Render thread. */
    bool exists (const Ogre::String& filename) const override;

    /** The current time. Render thread. */
    time_t getModifiedTime (const Ogre::String& filename) const override;

    /** One entry per resource matching the wildcard pattern, ignoring case. Render thread. */
    Ogre::FileInfoListPtr findFileInfo (const Ogre::String& pattern, bool recursive = true,
                                        bool dirs = false) const override;

    /** The resource's bytes as stored ("/" read as "\"), text table first. Any thread. */
    static std::string readResource (const std::string& filename);

    /** The text with every include directive replaced by the named text resource; the text's own name and
        names being expanded give nothing. Any thread. */
    static std::string expandIncludes (const std::string& text, const std::string& ownName = {});

    /** The routing template after "#pragma unrollRouting" written out for the 16 routings; other texts
        unchanged. Any thread. */
    static std::string unrollRouting (const std::string& text);
};

} // namespace video
