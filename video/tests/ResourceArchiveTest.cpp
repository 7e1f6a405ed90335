/*
 * Checks how the archive serves the built-in resource tables: by name, with shader includes
 * inlined, and with routing templates unrolled. Each test first installs the small catalogue, then
 * reads it through an archive that is given only a type name, because the tables are shared by the
 * process rather than owned by the archive. Most checks compare the whole served text, so a stray
 * line ending or bracket shows up.
 */
#include "video/resources/ResourceArchive.h"

#include "video/resources/BuiltInResources.h"

#include <gtest/gtest.h>

#include <OGRE/OgreDataStream.h>

namespace
{

using video::BuiltInResources;
using video::ResourceArchive;

/** Installs a small catalogue for one test and empties it afterwards. */
struct Catalogue
{
    Catalogue()
    {
        // Text entries come first, pictures second. The brackets in the bodies mark where an
        // include stood, so the expanded text shows what took its place.
        BuiltInResources::install (
            {
                {"halvorn_colors.glsl", "colors\r\n#pragma include(\"halvorn_include_fx.glsl\");\r\nend"},
                {"halvorn_include_fx.glsl",
                 "fx[#pragma include( 'halvorn_include_pixel_functions.glsl' );\r\n]"},
                {"halvorn_include_pixel_functions.glsl", "pixels"},
                {"bare_line_feed.glsl", "a#pragma include(\"halvorn_include_fx.glsl\");\nb"},
                {"self.glsl", "s(#pragma include(\"self.glsl\");\r\n)"},
                {"loop_a.glsl", "a(#pragma include(\"loop_b.glsl\");\r\n)"},
                {"loop_b.glsl", "b(#pragma include(\"loop_a.glsl\");\r\n)"},
                {"halvorn_fx_array.program", "fragment_program x glsl {}"},
                {"halvorn_sampler_mixer_blended.program",
                 "dropped#pragma unrollRouting\nmaterial m%ROUTINGNAME% { %ROUTINGDESCRIPTION% }"},
            },
            {{"transition\\radar.png", "PNGDATA"}, {"shadertoy\\tex00.jpg", "JPG"}});
    }
    // Without this, the eleven names would still be installed when the next test runs.
    ~Catalogue() { BuiltInResources::install ({}, {}); }
};

std::string opened (const ResourceArchive& archive, const std::string& name)
{
    // Dereferences the stream unchecked, so it needs open() to return one even for an absent name.
    return archive.open (name)->getAsString();
}

} // namespace

TEST (ResourceArchive, NamesWithSlashesServeTheBackslashTablesAndAbsentNamesOpenEmpty)
{
    Catalogue catalogue;
    const ResourceArchive archive ("TANDEM");
    EXPECT_EQ (opened (archive, "transition/radar.png"), "PNGDATA");
    EXPECT_TRUE (archive.exists ("transition/radar.png"));
    EXPECT_FALSE (archive.exists ("transition/none.png"));
    // An absent name reads just like an empty resource; exists() is what tells them apart.
    EXPECT_EQ (opened (archive, "transition/none.png"), "");
    EXPECT_EQ (archive.getType(), "TANDEM");
    EXPECT_TRUE (archive.isReadOnly());
}

TEST (ResourceArchive, IncludesAreInlinedNestedAndNeverLoop)
{
    Catalogue catalogue;
    const ResourceArchive archive ("TANDEM");
    // The directive goes together with its ";\r\n", so "end" follows the bracket directly. The
    // inner include uses single quotes and inner spaces and is still found: fx[ + pixels + ].
    EXPECT_EQ (opened (archive, "halvorn_colors.glsl"), "colors\r\nfx[pixels]end");
    // This directive ends in ";" and a lone line feed, without the carriage return, so the text is
    // served unchanged.
    EXPECT_EQ (opened (archive, "bare_line_feed.glsl"), "a#pragma include(\"halvorn_include_fx.glsl\");\nb")
        << "an unterminated directive ends the expansion";
    EXPECT_EQ (opened (archive, "self.glsl"), "s()") << "an include of itself becomes nothing";
    // loop_a opens loop_b, whose include of loop_a is dropped because loop_a is still being
    // expanded: a( + b( + nothing + ) + ).
    EXPECT_EQ (opened (archive, "loop_a.glsl"), "a(b())") << "a name reached again inside its expansion";
}

TEST (ResourceArchive, ProgramScriptsUnrollTheirRoutingTemplateIntoSixteenBlocks)
{
    Catalogue catalogue;
    const ResourceArchive archive ("TANDEM");
    EXPECT_EQ (opened (archive, "halvorn_fx_array.program"), "fragment_program x glsl {}");
    const auto text = opened (archive, "halvorn_sampler_mixer_blended.program");
    EXPECT_EQ (text.find ("dropped"), std::string::npos);
    size_t blocks = 0;
    for (auto at = text.find ("material m"); at != std::string::npos; at = text.find ("material m", at + 1))
        ++blocks;
    // Four inputs with two routes each give 2 x 2 x 2 x 2 = 16 blocks: A and C take L (0) or T
    // (1), B and D take R (2) or T (1).
    EXPECT_EQ (blocks, 16u);
    const std::string first = "\n//*****************************************************\n//_AL_CL_BR_DR\n//"
                              "routeA=0,routeC=0,routeB=2,routeD=2\nmaterial m_AL_CL_BR_DR { "
                              "routeA=0,routeC=0,routeB=2,routeD=2 }";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ (text.rfind (first, 0), 0u);
    const std::string last = "material m_AT_CT_BT_DT { routeA=1,routeC=1,routeB=1,routeD=1 }";
    EXPECT_EQ (text.substr (text.size() - last.size()), last);
}

TEST (ResourceArchive, FindListsEveryNameAndFileInformationMatchesIgnoringCase)
{
    Catalogue catalogue;
    const ResourceArchive archive ("TANDEM");
    // find() ignores its pattern: one that matches nothing still lists all 9 texts and 2 pictures,
    // in table order and with their stored backslashes. findFileInfo() below does filter.
    const auto all = archive.find ("*.nothing");
    ASSERT_EQ (all->size(), 11u);
    EXPECT_EQ (all->front(), "halvorn_colors.glsl");
    EXPECT_EQ (all->back(), "shadertoy\\tex00.jpg");
    const auto programs = archive.findFileInfo ("*.PROGRAM");
    ASSERT_EQ (programs->size(), 2u);
    EXPECT_EQ ((*programs)[0].filename, "halvorn_fx_array.program");
    EXPECT_EQ ((*programs)[0].uncompressedSize, std::string ("fragment_program x glsl {}").size());
    EXPECT_EQ ((*programs)[0].archive, &archive);
    // The listing is empty even with a full catalogue, but it is not null.
    EXPECT_TRUE (archive.listFileInfo()->empty());
}
