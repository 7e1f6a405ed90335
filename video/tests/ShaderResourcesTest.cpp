/*
 * Checks where the cache of compiled GPU programs lies on disk, when it is written and what it
 * must leave alone. runOnce() starts a real core, samples the shader services from a frame hook
 * and stops the core again, and the tests then look at the files. XDG_CACHE_HOME decides the
 * location, so a global environment points it at a temporary folder for the whole program.
 * CacheHome does so for one test and puts the earlier value back.
 */
#include "video/resources/ShaderResources.h"

#include "video/resources/BuiltInResources.h"
#include "video/core/Core.h"

#include "foundation/tests/support/TestSupport.h"

#include <OGRE/OgreGpuProgramManager.h>
#include <OGRE/OgreLogManager.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreResourceGroupManager.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

namespace
{

using testing_support::TempDirectory;
using testing_support::waitUntil;
using namespace std::chrono_literals;

/** What one run of a core without views saw of the shader services on the render thread. */
struct RunResult
{
    bool compiledBuffers = false;
    bool archiveServed = false;
};

// Needs a living CacheHome, which installs the halvorn_colors.glsl that the hook opens.
RunResult runOnce()
{
    RunResult result;
    // Set after both results are written, so once the wait has seen it they can be read without a
    // lock.
    std::atomic<bool> seen{false};
    video::Core core (64);
    core.getRenderTree().setFrameHook (
        [&] (video::SamplerCoreRenderTree&)
        {
            if (seen)
                return;
            result.compiledBuffers = Ogre::GpuProgramManager::canGetCompiledShaderBuffer();
            result.archiveServed = Ogre::ResourceGroupManager::getSingleton()
                                       .openResource ("halvorn_colors.glsl", "Popular")
                                       ->getAsString() == "colors";
            seen = true;
        });
    core.start();
    // A first frame alone is not enough: the core must also report that it is running before it is
    // stopped.
    EXPECT_TRUE (waitUntil ([&] { return core.isRunning() && seen.load(); }, 30s));
    core.stop();
    return result;
}

// Every run of a render core keeps its compiled-program cache: tests keep theirs out of the user's home.
struct PrivateCacheHome final : testing::Environment
{
    // Runs before the first test, so even a test without a CacheHome leaves the real cache folder
    // alone.
    void SetUp() override
    {
        folder = std::make_unique<TempDirectory>();
        ::setenv ("XDG_CACHE_HOME", folder->getFolder().getFullPathName().toRawUTF8(), 1);
    }
    void TearDown() override
    {
        // A test that points the cache elsewhere puts it back: a folder it has deleted would take every
        // later test's caches (compiled programs, the recorder's frame cache) and stay behind.
        EXPECT_EQ (juce::SystemStats::getEnvironmentVariable ("XDG_CACHE_HOME", {}),
                   folder->getFolder().getFullPathName())
            << "a test left XDG_CACHE_HOME pointing at a folder of its own";
        folder.reset();
    }
    std::unique_ptr<TempDirectory> folder;
};

// The initialiser runs before main, which registers the environment in time. GoogleTest takes
// ownership of the object, so nothing here deletes it.
[[maybe_unused]] testing::Environment* const privateCacheHome =
    testing::AddGlobalTestEnvironment (new PrivateCacheHome());

struct CacheHome
{
    // Members are initialised before the body runs, so the old value is saved before the variable
    // changes.
    CacheHome() : previous (juce::SystemStats::getEnvironmentVariable ("XDG_CACHE_HOME", {}))
    {
        ::setenv ("XDG_CACHE_HOME", folder.getFolder().getFullPathName().toRawUTF8(), 1);
        video::BuiltInResources::install ({{"halvorn_colors.glsl", "colors"}}, {});
    }
    // The variable is put back while folder still exists, since members are destroyed after the
    // body; it never names a deleted folder. The environment's TearDown() checks for this.
    ~CacheHome()
    {
        ::setenv ("XDG_CACHE_HOME", previous.toRawUTF8(), 1);
        video::BuiltInResources::install ({}, {});
    }
    juce::String previous;
    TempDirectory folder;
};

} // namespace

TEST (ShaderResources, TheCacheLivesInTheUsersCacheFolderNamedAfterTheProgram)
{
    CacheHome home;
    const auto file = video::ShaderResources::getCacheFile();
    // The layout is cache home, then a folder with the executable's name, then the file.
    EXPECT_EQ (file.getParentDirectory().getParentDirectory(), home.folder.getFolder());
    EXPECT_EQ (file.getParentDirectory().getFileName(),
               juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFileName());
    EXPECT_TRUE (file.getFileName().endsWith ("_shadercache_64_v25.cache"));
}

TEST (ShaderResources, ARunCompilingNothingLeavesTheCacheAsItWasInAPrivateFolder)
{
    CacheHome home;
    const auto file = video::ShaderResources::getCacheFile();
    const auto first = runOnce();
    EXPECT_TRUE (first.archiveServed);
    if (!first.compiledBuffers)
    {
        EXPECT_FALSE (file.exists()) << "without compiled buffers no file is made";
        return;
    }
    // The first run must have made the file, even with no shader of the test's own to compile.
    ASSERT_TRUE (file.existsAsFile());
    struct stat info
    {
    };
    ASSERT_EQ (::stat (file.getParentDirectory().getFullPathName().toRawUTF8(), &info), 0);
    // The mask keeps the permission bits; 0700 gives access to the owner and to nobody else.
    EXPECT_EQ (info.st_mode & 0777, 0700u);
    juce::MemoryBlock before;
    file.loadFileAsData (before);
    // Starts from the saved cache and adds no program, so the file must come out byte for byte the
    // same.
    runOnce();
    juce::MemoryBlock after;
    file.loadFileAsData (after);
    EXPECT_EQ (before, after);
}

// A core stopped straight after its start tears down before any render system was chosen.
TEST (ShaderResources, SavingWithoutARenderSystemWritesNothing)
{
    CacheHome home;
    Ogre::LogManager logs;
    // The last argument suppresses the log file. The log manager must exist before Root, which
    // otherwise makes one of its own, and it is declared first so that it outlives Root.
    logs.createLog ("", true, false, true);
    {
        // Root gets no plugin or configuration file and no render system is chosen, so saveCache()
        // has to notice that there is none to ask for compiled programs.
        Ogre::Root root ("", "", "");
        video::ShaderResources resources;
        resources.saveCache();
    }
    EXPECT_FALSE (video::ShaderResources::getCacheFile().exists());
}

TEST (ShaderResources, ALinkPlantedAsTheCacheIsNeverWrittenThrough)
{
    CacheHome home;
    const auto file = video::ShaderResources::getCacheFile();
    // No run has made the program's folder yet, and the link needs it.
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    const auto victim = home.folder.file ("victim");
    ASSERT_TRUE (victim.replaceWithText ("keep"));
    // Called on the target: file becomes a link that points to victim.
    ASSERT_TRUE (victim.createSymbolicLink (file, true));
    // The second run starts from whatever the first left at that path, and neither may change the
    // target.
    runOnce();
    runOnce();
    EXPECT_EQ (victim.loadFileAsString(), "keep");
}
