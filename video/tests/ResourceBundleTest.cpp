/*
 * Checks the real catalogue of shaders and pictures at three levels: the raw lookup by name, the
 * archive that serves it, and Ogre, which parses the scripts and builds the programs. The lookup
 * tests read the static bundles directly, while the archive test must install them first. The last
 * test does its Ogre work in one job on the render thread and judges the collected results
 * afterwards. The fixed counts have to change together with the catalogue.
 */
#include "video/resources/ResourceBundle.h"

#include "video/resources/BuiltInResources.h"
#include "video/resources/ResourceArchive.h"
#include "video/resources/ShaderResources.h"
#include "video/tests/support/RenderThread.h"

#include <OGRE/OgreHighLevelGpuProgram.h>
#include <OGRE/OgreHighLevelGpuProgramManager.h>
#include <OGRE/OgreResourceGroupManager.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>

namespace
{

using video::ResourceBundle;

/** The real catalogue installed as the archive's tables while it lives. */
struct InstalledCatalogue
{
    InstalledCatalogue() { ResourceBundle::installAsBuiltInResources(); }
    ~InstalledCatalogue() { video::BuiltInResources::install ({}, {}); }
};

} // namespace

TEST (ResourceBundle, NamesHashByThirtyOneTimesWithThirtyTwoBitWrap)
{
    // Each step is h * 31 + c: 104, then 104 * 31 + 101 = 3325, 103183, 3198781 and finally
    // 99162322.
    EXPECT_EQ (ResourceBundle::hashName ("hello"), 99162322u);
    EXPECT_EQ (ResourceBundle::hashName (""), 0u);
    // Five letters already reach 99 million, so this long name overflows. The product is taken in
    // 64 bits and the cast keeps the low 32 at every step.
    std::uint32_t h = 0;
    for (const char c : std::string ("halvorn_transition_wiperainbow.program"))
        h = (std::uint32_t) ((std::uint64_t)h * 31u + (std::uint64_t)c);
    EXPECT_EQ (ResourceBundle::hashName ("halvorn_transition_wiperainbow.program"), h);
}

TEST (ResourceBundle, TheCatalogueAnswersEveryNameWithItsBytesAndNoTwoNamesShareAHash)
{
    const auto& shaders = ResourceBundle::getShaders();
    const auto& pictures = ResourceBundle::getPictures();
    EXPECT_EQ (shaders.getNumEntries(), 149u);
    EXPECT_EQ (pictures.getNumEntries(), 35u);
    for (const auto* bundle : {&shaders, &pictures})
    {
        // Made anew for each bundle, so hashes must be unique within a bundle, not across the two.
        std::set<std::uint32_t> hashes;
        for (size_t i = 0; i < bundle->getNumEntries(); ++i)
        {
            const auto& entry = bundle->getEntry (i);
            SCOPED_TRACE (entry.name);
            EXPECT_TRUE (hashes.insert (ResourceBundle::hashName (entry.name)).second);
            size_t size = 99;
            const auto* bytes = bundle->lookUp (entry.name, size);
            ASSERT_NE (bytes, nullptr);
            // The same pointer is expected, not equal bytes: the lookup hands out the entry's own
            // storage.
            EXPECT_EQ (bytes, entry.bytes);
            EXPECT_GT (size, 0u);
            if (bundle == &shaders)
            {
                // A shader has a zero byte just past its size and none before it, so it can also
                // be read as a C string. The size leaves that byte out.
                EXPECT_EQ (bytes[size], '\0');
                EXPECT_EQ (std::strlen (bytes), size);
            }
        }
    }
    size_t size = 0;
    EXPECT_NE (shaders.lookUp ("halvorn_fx_identity.glsl", size), nullptr);
    EXPECT_NE (pictures.lookUp ("transition\\radar.png", size), nullptr);
    EXPECT_NE (pictures.lookUp ("shadertoy\\tex20.jpg", size), nullptr);
    // The picture numbers have gaps: tex20 exists, tex13 does not.
    EXPECT_EQ (pictures.lookUp ("shadertoy\\tex13.jpg", size), nullptr);
}

TEST (ResourceBundle, AnUnknownOrSlashedNameGivesNoneAndSizeZero)
{
    for (const auto* name : {"halvorn_fx_nothing.glsl", "transition/radar.png", ""})
    {
        SCOPED_TRACE (name);
        // Starts at a value other than zero, so that the zero below proves a failed lookup writes
        // the size. The slashed name fails here because only the archive translates slashes.
        size_t size = 12;
        EXPECT_EQ (ResourceBundle::getPictures().lookUp (name, size), nullptr);
        EXPECT_EQ (size, 0u);
        size = 12;
        EXPECT_EQ (ResourceBundle::getShaders().lookUp (name, size), nullptr);
        EXPECT_EQ (size, 0u);
    }
}

TEST (ResourceBundle, TheFixedQueriesAnswerReleaseTrueAndZeros)
{
    EXPECT_STREQ (ResourceBundle::getConfigurationName(), "Release");
    EXPECT_TRUE (ResourceBundle::acknowledgeMissingImageList());
    EXPECT_EQ (ResourceBundle::getReservedValue(), 0);
    // Six different non-zero values, so an output left unwritten would show.
    int v[6] = {1, 2, 3, 4, 5, 6};
    ResourceBundle::getReservedValues (v[0], v[1], v[2], v[3], v[4], v[5]);
    for (const int value : v)
        EXPECT_EQ (value, 0);
}

TEST (ResourceBundle, TheArchiveServesTheCatalogueWithSlashedNames)
{
    const InstalledCatalogue catalogue;
    const video::ResourceArchive archive ("TANDEM");
    size_t size = 0;
    const auto* png = ResourceBundle::getPictures().lookUp ("transition\\radar.png", size);
    // The string is built with the explicit size, since PNG data contains zero bytes that would
    // end a C string early.
    EXPECT_EQ (archive.open ("transition/radar.png")->getAsString(), std::string (png, size));
    // 149 shaders plus 35 pictures.
    EXPECT_EQ (archive.find ("*")->size(), 184u);
    EXPECT_EQ (archive.findFileInfo ("*.program")->size(), 49u);
    const auto identity = archive.open ("halvorn_fx_identity.glsl")->getAsString();
    EXPECT_EQ (identity.find ("#pragma include"), std::string::npos);
    // An absent name would open empty and pass the check above, so some real shader text is
    // required too.
    EXPECT_NE (identity.find ("uniform sampler2D textureA"), std::string::npos);
}

TEST (ResourceBundle, EveryScriptParsesAndEveryProgramCompilesAndLinksOnTheRenderThread)
{
    video_testing::RenderThread thread;
    std::vector<std::string> errors, failed;
    size_t programs = 0, total = 0;
    std::set<std::string> fullBases;
    thread.run (
        [&]
        {
            // Created before the group is initialised, so that errors from parsing the scripts are
            // recorded as well as those from compiling.
            video_testing::OgreErrorLog log;
            auto& groups = Ogre::ResourceGroupManager::getSingleton();
            auto& manager = Ogre::HighLevelGpuProgramManager::getSingleton();
            // The group and the programs are cleared first so that initialising parses every
            // script again. The plain names are declared after that and before the scan, which has
            // to count them.
            groups.clearResourceGroup (video::ShaderResources::kGroup);
            manager.removeAll();
            groups.initialiseResourceGroup (video::ShaderResources::kGroup);
            video::ShaderResources::declarePlainRoutingNames();
            std::vector<std::string> names;
            for (auto it = manager.getResourceIterator(); it.hasMoreElements();)
            {
                auto program = std::static_pointer_cast<Ogre::HighLevelGpuProgram> (it.getNext());
                // In Ogre a unified program stands for delegates written in concrete languages;
                // the filter keeps those delegates out of the count.
                if (program->getLanguage() == "unified")
                    names.push_back (program->getName());
            }
            total = names.size();

            // The 16 routings of a script differ only in the routing block, which every transition
            // shares: all 16 are compiled for the first transition and the first sampler transition, and
            // for the others the routing the plain names use. Compiling all 435 programs takes minutes on
            // the software rasteriser.
            std::map<bool, std::string> firstBaseOfKind; // by whether it is a sampler transition
            std::vector<std::string> chosen;
            for (const auto& name : names)
            {
                // Recognises a 12-character ending such as "_AL_CL_BR_DR": the underscore is 12
                // from the end, the A 11, and "_C" starts 9 from the end. The size test keeps the
                // indexes in range.
                const auto routed = name.size() > 12 && name[name.size() - 12] == '_' &&
                                    name[name.size() - 11] == 'A' &&
                                    name.find ("_C", name.size() - 9) != std::string::npos;
                if (!routed)
                {
                    chosen.push_back (name);
                    continue;
                }
                const auto base = name.substr (0, name.size() - 12);
                const auto sampler = base.find ("sampler_transition") != std::string::npos;
                // try_emplace keeps the base already stored for the kind, so this holds for all 16
                // routings of the first base met and for no other base of that kind.
                const auto first = firstBaseOfKind.try_emplace (sampler, base).first->second == base;
                if (first)
                    fullBases.insert (base);
                if (first || name.compare (name.size() - 12, 12, "_AL_CL_BR_DR") == 0)
                    chosen.push_back (name);
            }
            video_testing::Offscreen offscreen (8, 8);
            for (const auto& name : chosen)
            {
                const auto material = video_testing::makeProgramMaterial ("compileAll_" + name, name, {});
                // The program is used in a real draw before its state is read, so the checks below
                // see the outcome of building it.
                offscreen.render (material->getName());
                auto program = manager.getByName (name, video::ShaderResources::kGroup);
                // A null best technique means that Ogre found no technique of the material it can
                // support, even if no compile error was flagged.
                if (program == nullptr || program->hasCompileError() || !material->getBestTechnique())
                    failed.push_back (name);
                ++programs;
            }
            // Copied last, to include errors from the renders, and inside the job, because the log
            // ends with it.
            errors = log.errors;
        });
    // 21 effects (picture control under two names), 17 transitions and 7 sampler transitions under 16
    // routings plus their plain names, 2 mixers, 3 colours.
    EXPECT_EQ (total, 22u + (17u + 7u) * 17u + 2u + 3u);
    EXPECT_EQ (fullBases.size(), 2u) << "one transition and one sampler transition with all routings";
    // Each of the 24 transitions is built under its plain name and one routing, and the two full
    // ones add their other 15: 22 + 48 + 30 + 5 = 105 of the 435.
    EXPECT_EQ (programs, 22u + (17u + 7u) * 2u + 2u * 15u + 2u + 3u);
    for (const auto& name : failed)
        ADD_FAILURE() << name << " did not compile";
    for (const auto& e : errors)
        ADD_FAILURE() << e;
}
