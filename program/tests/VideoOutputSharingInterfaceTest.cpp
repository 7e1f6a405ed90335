/*
 * Drives the process's single frame-sharing object through connecting, receiving, serving and
 * shutting down. Two tests run against whatever the system directory offers; the connection tests
 * first put a fake directory on the stack, which becomes the current one and counts live clients
 * and released images. Because the sharing object outlives each test, a test that depends on its
 * state sets that state first, and clients are dropped before their fake directory goes.
 */
#include "program/VideoOutputSharingInterface.h"

#include "program/tests/support/FakeFrameShareDirectory.h"

#include <gtest/gtest.h>

namespace
{

using program_testing::FakeFrameShareDirectory;

// The downcast is unchecked, so the current implementation must be this class; it is needed for
// members the base interface lacks, such as hasInputClient and getLastFrame.
video_output_sharing_interface::VideoOutputSharingInterface& theSharing()
{
    return *static_cast<video_output_sharing_interface::VideoOutputSharingInterface*> (
        video::VideoOutputSharingInterface::getCurrent());
}

} // namespace

TEST (VideoOutputSharingInterface, TheSystemDirectoryListsNoServer)
{
    EXPECT_TRUE (video_output_sharing_interface::FrameShareDirectory::getCurrent().getServers().empty());
    EXPECT_FALSE (theSharing().connectClient (0, nullptr));
    // The failed connection still created the sharing state, without a call to initialise.
    EXPECT_TRUE (theSharing().isInitialised()) << "a connection always starts afresh";
    EXPECT_FALSE (theSharing().hasInputClient());
    theSharing().disconnectClient();
    EXPECT_TRUE (theSharing().isInitialised()) << "disconnecting ends the input, not the sharing";
    theSharing().shutdown();
    EXPECT_FALSE (theSharing().isInitialised());
}

TEST (VideoOutputSharingInterface, ConnectsOnlyToAListedServer)
{
    FakeFrameShareDirectory directory (3);
    auto& sharing = theSharing();
    // Three servers have indexes 0 to 2: 3 is the first past the end, -1 lies below the range.
    for (const int index : {3, -1, 7})
    {
        SCOPED_TRACE (index);
        EXPECT_FALSE (sharing.connectClient (index, nullptr));
        EXPECT_EQ (directory.liveClients.load(), 0);
    }
    // Only the address matters: it must reach the fake unchanged.
    int context = 0;
    ASSERT_TRUE (sharing.connectClient (2, &context));
    EXPECT_EQ (directory.getConnectedServer(), "Server 2");

    // Each new frame is fetched for the render context, read and released.
    ASSERT_TRUE (directory.deliverFrame (17, 640, 360));
    EXPECT_EQ (sharing.getFramesReceived(), 1);
    EXPECT_EQ (sharing.getLastFrame().textureName, 17u);
    EXPECT_EQ (sharing.getLastFrame().width, 640);
    EXPECT_EQ (sharing.getLastFrame().height, 360);
    EXPECT_EQ (directory.imagesReleased.load(), 1);
    ASSERT_EQ (directory.contextsAsked.size(), 1u);
    EXPECT_EQ (directory.contextsAsked[0], &context);

    ASSERT_TRUE (sharing.connectClient (0, &context));
    EXPECT_EQ (directory.liveClients.load(), 1) << "the previous client was dropped";
    sharing.disconnectClient();
    EXPECT_EQ (directory.liveClients.load(), 0);
    EXPECT_FALSE (directory.deliverFrame (1, 1, 1));
}

TEST (VideoOutputSharingInterface, NoServerCanBePublishedHere)
{
    auto& sharing = theSharing();
    sharing.initialise();
    EXPECT_FALSE (sharing.hasServer());
    EXPECT_EQ (sharing.createServer (nullptr), nullptr);
    EXPECT_TRUE (sharing.serverFailed());
    EXPECT_FALSE (sharing.hasClients());
    // Without a server, publishing and stopping must simply return; stopping also clears the
    // failure flag.
    sharing.publishFrame (1, 2, 0, 0, 10, 10);
    sharing.stopServer();
    EXPECT_FALSE (sharing.serverFailed());
    EXPECT_TRUE (sharing.getServerDescription().isEmpty() && sharing.getClientDescription().isEmpty());
    sharing.shutdown();
    EXPECT_FALSE (sharing.isInitialised());
}

TEST (VideoOutputSharingInterface, AskedForItsServerBeforeStartItHasNone)
{
    auto& sharing = theSharing();
    // Removes any state an earlier test left, so the queries run with none.
    sharing.shutdown();
    EXPECT_FALSE (sharing.hasServer());
    EXPECT_FALSE (sharing.hasClients());
    EXPECT_FALSE (sharing.serverFailed());
}

TEST (VideoOutputSharingInterface, ReceivingASourceLeavesTheOutputsSharingAlone)
{
    FakeFrameShareDirectory directory (2);
    auto& sharing = theSharing();
    sharing.initialise();
    EXPECT_FALSE (sharing.hasServer());
    EXPECT_EQ (sharing.createServer (nullptr), nullptr);
    // The failure flag now serves as the marker that connecting and disconnecting must leave set.
    ASSERT_TRUE (sharing.serverFailed());

    EXPECT_FALSE (sharing.connectClient (2, nullptr));
    EXPECT_TRUE (sharing.serverFailed()) << "a connection that found no server kept the output's state";
    ASSERT_TRUE (sharing.connectClient (1, nullptr));
    EXPECT_EQ (directory.getConnectedServer(), "Server 1");
    EXPECT_TRUE (sharing.serverFailed()) << "connecting touched the output's state";

    sharing.disconnectClient();
    EXPECT_FALSE (sharing.hasInputClient());
    EXPECT_EQ (directory.liveClients.load(), 0);
    EXPECT_TRUE (sharing.isInitialised());
    EXPECT_TRUE (sharing.serverFailed()) << "disconnecting touched the output's state";
    sharing.shutdown();
}
