/*
 * Checks how a frame share input picks a server from its path and how inputs share one client. An
 * input needs a render tree before it can load. The fake directory offers a chosen number of
 * servers and records the connection, so each load and unload can be judged from outside the
 * input.
 */
#include "video/sources/SourceFrameShare.h"

#include "video/core/Core.h"

#include "program/tests/support/FakeFrameShareDirectory.h"

#include <gtest/gtest.h>

namespace
{

using program_testing::FakeFrameShareDirectory;
using video::SourceFrameShare;

} // namespace

TEST (SourceFrameShare, TheTrailingNumberPicksTheServer)
{
    video::Core core (8);
    struct Case
    {
        const char* path;
        int servers;
        bool connects;
        const char* server;
    };
    // Servers count from zero: 2 is the last of three but lies past the end of two. A path without
    // a trailing number means server 0, and a number too large for an int is refused instead of
    // wrapping to some other server.
    const Case cases[] = {
        {"frameshare://2", 3, true, "Server 2"},    {"frameshare://2", 2, false, ""},
        {"frameshare://", 3, true, "Server 0"},     {"frameshare://Painter", 3, true, "Server 0"},
        {"frameshare://99999999999", 3, false, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.path) + " of " + juce::String (c.servers));
        FakeFrameShareDirectory directory (c.servers);
        SourceFrameShare input;
        input.setRenderTree (&core.getRenderTree());
        EXPECT_EQ (input.load (c.path), c.connects);
        EXPECT_EQ (directory.getConnectedServer(), c.server);
        EXPECT_TRUE (input.getTextureName().isEmpty());
        EXPECT_TRUE (input.update (false));
    }
}

TEST (SourceFrameShare, WithoutARenderTreeNothingConnects)
{
    FakeFrameShareDirectory directory (3);
    SourceFrameShare input;
    EXPECT_FALSE (input.load ("frameshare://1"));
    EXPECT_EQ (directory.liveClients.load(), 0);
    // The size does not depend on a connection: it has a default and can be set while nothing is
    // connected.
    EXPECT_EQ (input.getWidth(), 1280);
    EXPECT_EQ (input.getHeight(), 720);
    EXPECT_TRUE (input.setSize (640, 360));
    EXPECT_EQ (input.getHeight(), 360);
}

TEST (SourceFrameShare, UnloadingEitherOfTwoInputsDisconnectsTheOneClient)
{
    video::Core core (8);
    FakeFrameShareDirectory directory (3);
    SourceFrameShare first, second;
    first.setRenderTree (&core.getRenderTree());
    second.setRenderTree (&core.getRenderTree());
    ASSERT_TRUE (first.load ("frameshare://0"));
    // Loading the second input moves the one client from server 0 to server 1 instead of adding
    // another.
    ASSERT_TRUE (second.load ("frameshare://1"));
    EXPECT_EQ (directory.liveClients.load(), 1) << "one input client in the process";
    EXPECT_EQ (directory.getConnectedServer(), "Server 1");

    // The client goes even though the other input was the last to connect it.
    EXPECT_TRUE (first.unload());
    EXPECT_EQ (directory.liveClients.load(), 0);
    EXPECT_TRUE (first.getTextureName().isEmpty());
    EXPECT_TRUE (first.update (true));

    // Connected again so that the destructor below has something to disconnect; `third` itself
    // never loads anything.
    ASSERT_TRUE (second.load ("frameshare://1"));
    {
        SourceFrameShare third;
    }
    EXPECT_EQ (directory.liveClients.load(), 0) << "destruction disconnects too";
}
