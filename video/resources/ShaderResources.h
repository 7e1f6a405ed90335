#pragma once

#include "video/resources/ResourceArchiveFactory.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace video
{

/** The render thread's shader services of one run: the built-in resource archive registered with Ogre as
    the location "TANDEM" of the group "Popular", and the cache of compiled GPU programs kept between runs. */
class ShaderResources
{
public:
    /** Nothing registered yet. Message thread. */
    ShaderResources();

    /** Shuts down if still set up. Message thread (after the render thread ended). */
    ~ShaderResources();

    /** Registers the archive, adds its location and initialises every resource group (always true).
        Render thread, after the scene managers exist. */
    bool initialise();

    /** Removes the managers' resources and the archive. Render thread, at the tear-down. */
    void shutdown();

    /** Lets Ogre keep compiled programs and loads the cache file into it, when the render system can give
        compiled buffers. Render thread, before initialise. */
    void loadCache();

    /** Writes the cache file when Ogre compiled something new (or the file was unreadable). Render thread,
        after shutdown, while the root exists. */
    void saveCache();

    /** Declares each program of the default routing (suffix "_AL_CL_BR_DR") under its name without the
        suffix as well, unless that name exists. Render thread, after the groups are initialised. */
    static void declarePlainRoutingNames();

    /** The cache file: $XDG_CACHE_HOME (else ~/.cache) / executable name / application id +
        "_shadercache_64_v25.cache". Any thread. */
    static juce::File getCacheFile();

    /** The resource group that serves the archive and holds the programs and caching materials. */
    static constexpr const char* kGroup = "Popular";

private:
    std::unique_ptr<ResourceArchiveFactory> factory;
    bool rewriteCache = false;
};

} // namespace video
