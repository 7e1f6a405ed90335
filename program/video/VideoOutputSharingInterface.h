#pragma once

#include <juce_core/juce_core.h>

namespace video
{

/** What the video engine asks of inter-application frame sharing: a server publishing the output and one
    input client receiving another application's frames. The process has one implementation. */
class VideoOutputSharingInterface
{
public:
    virtual ~VideoOutputSharingInterface() = default;

    /** Creates the sharing state unless it exists. Render thread. */
    virtual void initialise() = 0;

    /** Deletes the sharing state (server and client with it). Render thread. */
    virtual void shutdown() = 0;

    /** Whether a sharing state exists. Any thread. */
    virtual bool isInitialised() const = 0;

    /** Whether the state holds a server; needs initialise. Render thread. */
    virtual bool hasServer() const = 0;

    /** Whether a server exists and reports connected clients. Render thread. */
    virtual bool hasClients() const = 0;

    /** Whether the last server creation gave no server. Render thread. */
    virtual bool serverFailed() const = 0;

    /** Creates a server on the OpenGL context; null (and serverFailed) when none could be made. Render
        thread. */
    virtual void* createServer (void* openGLContext) = 0;

    /** Hands one output frame (a GL texture and its region) to the server. Render thread. */
    virtual void publishFrame (unsigned int textureName, unsigned int textureTarget, double x, double y,
                               double width, double height) = 0;

    /** Stops and forgets the server. Render thread. */
    virtual void stopServer() = 0;

    /** Starts afresh and connects the input client to the published server at index; false when there
        is none there. Render thread. */
    virtual bool connectClient (int index, void* openGLContext) = 0;

    /** Deletes the sharing state, disconnecting the input client. Render thread. */
    virtual void disconnectClient() = 0;

    /** Two descriptions of the sharing, empty. Any thread. */
    virtual juce::String getServerDescription() const = 0;
    virtual juce::String getClientDescription() const = 0;

    /** The process's implementation (made at static initialisation). Any thread. */
    static VideoOutputSharingInterface* getCurrent() noexcept;
};

} // namespace video
