#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <vector>

namespace video_output_sharing_interface
{

/** The inter-application frame sharing layer: the shared directory of servers other applications
    publish, and clients that receive their frames. This system ships none on Linux, where the directory
    lists no server; another layer (or a test's) can be installed in its place. */
class FrameShareDirectory
{
public:
    /** A published server as the directory lists it. */
    struct ServerDescription
    {
        juce::String name;
        juce::String applicationName;
    };

    /** One received frame, held until it is destroyed (the release). */
    class Image
    {
    public:
        virtual ~Image() = default;

        /** The GL texture holding the frame. Handler's thread. */
        virtual unsigned int getTextureName() const = 0;

        /** The texture's size in pixels. Handler's thread. */
        virtual int getTextureWidth() const = 0;
        virtual int getTextureHeight() const = 0;
    };

    /** A connection to one server. Destroying it stops it: once the destructor returned the new-frame
        handler is never called again (a call in progress is waited for). */
    class Client
    {
    public:
        virtual ~Client() = default;

        /** The newest frame as an image for that OpenGL context, or null. Handler's thread. */
        virtual std::unique_ptr<Image> newFrameImage (void* openGLContext) = 0;
    };

    /** Called on the layer's own thread whenever a new frame is available. */
    using NewFrameHandler = std::function<void()>;

    virtual ~FrameShareDirectory() = default;

    /** The servers published now, in the directory's order. Any thread. */
    virtual std::vector<ServerDescription> getServers() = 0;

    /** A client of that server, or null. Any thread. */
    virtual std::unique_ptr<Client> createClient (const ServerDescription& server,
                                                  NewFrameHandler handler) = 0;

    /** The layer in use: the system's (none here: no server listed) unless another was installed. Any
        thread. */
    static FrameShareDirectory& getCurrent();

    /** Installs another layer, or restores the system's with null; it must outlive its clients. Not while
        clients are being made. */
    static void setCurrent (FrameShareDirectory* directory) noexcept;
};

} // namespace video_output_sharing_interface
