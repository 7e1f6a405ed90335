/*
 * Serves the compiled-in resource tables to Ogre and carries its compiled GPU programs from one
 * run to the next in a per-user file. loadCache switches Ogre's keeping of microcode on and feeds
 * it the file, so it has to come before initialise, which registers the archive, has the scripts
 * parsed and then adds the alias programs. shutdown empties the managers before it takes the
 * archive away, and saveCache writes back what Ogre holds. rewriteCache links load and save: an
 * unreadable file sets it, and the save then runs even if Ogre compiled nothing new.
 */
#include "video/resources/ShaderResources.h"

#include "video/resources/BuiltInResources.h"
#include "video/resources/ResourceArchive.h"
#include "video/resources/ResourceBundle.h"

#include "program/ProgramAccessors.h"

#include <OGRE/OgreArchiveManager.h>
#include <OGRE/OgreGpuProgramManager.h>
#include <OGRE/OgreHighLevelGpuProgram.h>
#include <OGRE/OgreHighLevelGpuProgramManager.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgreRenderSystem.h>
#include <OGRE/OgreRenderSystemCapabilities.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreMeshManager.h>
#include <OGRE/OgreResourceGroupManager.h>
#include <OGRE/OgreTextureManager.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace video
{

namespace
{

    // The cache lives in a folder of the user's own; a link planted in its place is never followed.
    bool prepareFolder (const juce::File& folder)
    {
        // Succeeds for a folder that already exists too, so this can run before each load and
        // save.
        if (!folder.createDirectory())
            return false;
        // Applied on each call, so a folder created earlier with wider permissions is narrowed to
        // its owner as well.
        return ::chmod (folder.getFullPathName().toRawUTF8(), 0700) == 0;
    }

    // Appends the whole file to bytes. On false, bytes may already hold the part read before the
    // error, so the caller must not use it. O_NOFOLLOW makes the open fail when the file itself is
    // a symbolic link.
    bool readNoFollow (const juce::File& file, juce::MemoryBlock& bytes)
    {
        const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return false;
        char buffer[65536];
        for (;;)
        {
            // A read gives 0 at the end of the file and a negative number on an error; only the
            // first counts as success.
            const auto n = ::read (fd, buffer, sizeof (buffer));
            if (n <= 0)
            {
                ::close (fd);
                return n == 0;
            }
            bytes.append (buffer, static_cast<size_t> (n));
        }
    }

    // Written beside the target and renamed over it, so that a failed save leaves the old cache whole.
    bool writeReplacing (const juce::File& file, const void* data, size_t size)
    {
        // A sibling lies on the same file system as the target, which rename needs to replace it
        // in one step.
        const auto temporary = file.getSiblingFile (file.getFileName() + ".part");
        const auto path = temporary.getFullPathName();
        ::unlink (path.toRawUTF8());
        // O_EXCL refuses a name that exists, so the leftover of an interrupted save has to be
        // unlinked first.
        const int fd = ::open (path.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        auto* bytes = static_cast<const char*> (data);
        bool ok = true;
        // One write may take fewer bytes than asked, so the loop goes on from where it stopped.
        // With size 0 it never runs and data may be null: the result is an empty file.
        for (size_t written = 0; ok && written < size;)
        {
            const auto n = ::write (fd, bytes + written, size - written);
            ok = n > 0;
            written += ok ? static_cast<size_t> (n) : 0;
        }
        // close stands first in the expression so that the descriptor is released after a failed
        // write too; an error it reports also cancels the rename.
        ok = ::close (fd) == 0 && ok;
        ok = ok && ::rename (path.toRawUTF8(), file.getFullPathName().toRawUTF8()) == 0;
        if (!ok)
            ::unlink (path.toRawUTF8());
        return ok;
    }

    // The routing every unrolled script is also reachable under without its suffix: the render tree's
    // mixer plane asks for the plain names.
    constexpr const char* kPlainRouting = "_AL_CL_BR_DR";

} // namespace

// Works in two passes, because createProgram adds to the very collection the iterator walks. A
// program "Mix_AL_CL_BR_DR" has 15 characters, 12 of them the suffix, so its alias is called
// "Mix".
void ShaderResources::declarePlainRoutingNames()
{
    auto& programs = Ogre::HighLevelGpuProgramManager::getSingleton();
    std::vector<std::string> suffixed;
    for (auto it = programs.getResourceIterator(); it.hasMoreElements();)
    {
        const auto name = it.getNext()->getName();
        const auto n = std::char_traits<char>::length (kPlainRouting);
        // Strictly longer than the suffix: a name that is nothing but the suffix would give an
        // empty alias.
        if (name.size() > n && name.compare (name.size() - n, n, kPlainRouting) == 0)
            suffixed.push_back (name);
    }
    for (const auto& name : suffixed)
    {
        const auto plain = name.substr (0, name.size() - std::char_traits<char>::length (kPlainRouting));
        // Ogre throws when a name is declared twice in a group; skipping also lets this run again
        // after the aliases exist.
        if (programs.resourceExists (plain, ShaderResources::kGroup))
            continue;
        // A unified program has no source of its own: Ogre uses one of its delegates that the
        // render system supports.
        auto alias =
            programs.createProgram (plain, ShaderResources::kGroup, "unified", Ogre::GPT_FRAGMENT_PROGRAM);
        // For "Mix" the candidates are "Mix_AL_CL_BR_DR_hlsl" and "Mix_AL_CL_BR_DR_glsl"; one that
        // was not declared is left out.
        for (const auto* language : {"_hlsl", "_glsl"})
            if (programs.resourceExists (name + language, ShaderResources::kGroup))
                alias->setParameter ("delegate", name + language);
    }
}

namespace
{

    /** Collects what Ogre writes, however much it is. */
    class GrowingStream final : public Ogre::DataStream
    {
    public:
        GrowingStream() : Ogre::DataStream (Ogre::DataStream::WRITE) {}
        size_t read (void*, size_t) override { return 0; }
        size_t write (const void* buf, size_t count) override
        {
            bytes.append (buf, count);
            return count;
        }
        void skip (long) override {}
        void seek (size_t) override {}
        // Writes only append and seeking does nothing, so the position is the number of bytes
        // collected.
        size_t tell() const override { return bytes.getSize(); }
        bool eof() const override { return true; }
        // Closing keeps the bytes, which saveCache takes from the member afterwards.
        void close() override {}
        juce::MemoryBlock bytes;
    };

} // namespace

ShaderResources::ShaderResources() = default;

ShaderResources::~ShaderResources() = default;

juce::File ShaderResources::getCacheFile()
{
    // An unset, empty or relative value falls back to ~/.cache. With "/tmp/c" and an executable
    // called "player" the cache folder is "/tmp/c/player".
    const auto xdg = juce::SystemStats::getEnvironmentVariable ("XDG_CACHE_HOME", {});
    const auto base =
        juce::File::isAbsolutePath (xdg) ? juce::File (xdg) : juce::File ("~").getChildFile (".cache");
    const auto executable = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFileName();
    return base.getChildFile (executable)
        .getChildFile (torvane_program::getApplicationId() + "_shadercache_64_v25.cache");
}

void ShaderResources::loadCache()
{
    // Reset ahead of the early returns, so that the result of an earlier load cannot force a save.
    rewriteCache = false;
    if (!Ogre::GpuProgramManager::canGetCompiledShaderBuffer())
        return;
    auto& programs = Ogre::GpuProgramManager::getSingleton();
    // Ogre keeps microcode only for programs compiled while this is on. It stays on if the file
    // turns out unusable, so a later save still has something to write.
    programs.setSaveMicrocodesToCache (true);
    const auto file = getCacheFile();
    if (!prepareFolder (file.getParentDirectory()))
    {
        juce::Logger::writeToLog ("Shader cache folder unusable: " +
                                  file.getParentDirectory().getFullPathName());
        return;
    }
    if (!file.existsAsFile())
    {
        writeReplacing (file, nullptr, 0);
        return;
    }
    juce::MemoryBlock bytes;
    if (!readNoFollow (file, bytes))
    {
        juce::Logger::writeToLog ("Shader cache unreadable, rewritten at the next save: " +
                                  file.getFullPathName());
        rewriteCache = true;
        return;
    }
    // The empty file left by a first run is not damage: there is nothing to load and no rewrite is
    // asked for.
    if (bytes.getSize() == 0)
        return;
    try
    {
        // The stream reads bytes in place and does not free them; bytes is declared outside the
        // try block and so outlives it.
        auto stream =
            std::make_shared<Ogre::MemoryDataStream> (bytes.getData(), bytes.getSize(), false, true);
        programs.loadMicrocodeCache (stream);
    }
    catch (const Ogre::Exception& e)
    {
        juce::Logger::writeToLog ("Shader cache unreadable (" + juce::String (e.getDescription()) +
                                  "), rewritten at the next save");
        rewriteCache = true;
    }
}

void ShaderResources::saveCache()
{
    // A core asked to stop before its render system was chosen has compiled nothing, and Ogre's own
    // question would read the missing render system's capabilities.
    auto* ogre = Ogre::Root::getSingletonPtr();
    auto* renderSystem = ogre != nullptr ? ogre->getRenderSystem() : nullptr;
    if (renderSystem == nullptr || renderSystem->getCapabilities() == nullptr ||
        !Ogre::GpuProgramManager::canGetCompiledShaderBuffer())
        return;
    auto& programs = Ogre::GpuProgramManager::getSingleton();
    if (!programs.isCacheDirty() && !rewriteCache)
        return;
    // Ogre writes into memory first, so the disk is touched only once the whole cache has been
    // produced.
    auto stream = std::make_shared<GrowingStream>();
    programs.saveMicrocodeCache (stream);
    const auto file = getCacheFile();
    // The flag is cleared only after a complete write; after a failure the next save tries again.
    if (prepareFolder (file.getParentDirectory()) &&
        writeReplacing (file, stream->bytes.getData(), stream->bytes.getSize()))
        rewriteCache = false;
    else
        juce::Logger::writeToLog ("Shader cache could not be written: " + file.getFullPathName());
}

bool ShaderResources::initialise()
{
    // Tables are installed only while both lists are empty, so resources put in place earlier are
    // kept.
    if (BuiltInResources::getTextNames().empty() && BuiltInResources::getImageNames().empty())
        ResourceBundle::installAsBuiltInResources();
    factory = std::make_unique<ResourceArchiveFactory>();
    // Ogre stores the bare pointer and does not own the factory. This must precede
    // addResourceLocation, which looks the factory up by its type.
    Ogre::ArchiveManager::getSingleton().addArchiveFactory (factory.get());
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.addResourceLocation (ResourceArchive::kType, ResourceArchive::kType, ShaderResources::kGroup,
                                false, true);
    // Parsing the scripts declares the programs, and the aliases can only be made from programs
    // that exist by then.
    groups.initialiseAllResourceGroups();
    declarePlainRoutingNames();
    Ogre::TextureManager::getSingleton().setVerbose (false);
    return true;
}

// The managers are reached through pointers because they may not exist. They are emptied even if
// initialise never ran; the archive part below is left out in that case and on a second call.
void ShaderResources::shutdown()
{
    if (auto* meshes = Ogre::MeshManager::getSingletonPtr())
        meshes->removeAll();
    if (auto* materials = Ogre::MaterialManager::getSingletonPtr())
        materials->removeAll();
    if (auto* textures = Ogre::TextureManager::getSingletonPtr())
        textures->removeAll();
    if (factory == nullptr)
        return;
    // The group refers to the archive, so its location has to go before the archive is unloaded.
    if (auto* groups = Ogre::ResourceGroupManager::getSingletonPtr())
        if (groups->resourceGroupExists (ShaderResources::kGroup))
            groups->removeResourceLocation (ResourceArchive::kType, ShaderResources::kGroup);
    // Unloading hands the archive back to its factory for destruction, so the factory may only be
    // freed afterwards.
    Ogre::ArchiveManager::getSingleton().unload (ResourceArchive::kType);
    factory.reset();
}

} // namespace video
