#include "program/VideoOutputSharingInterface.h"

namespace video_output_sharing_interface
{

namespace
{

    VideoOutputSharingInterface sharing;

} // namespace

VideoOutputSharingInterface::~VideoOutputSharingInterface() = default;

void VideoOutputSharingInterface::initialise()
{
    if (state == nullptr)
        state = std::make_unique<State>();
}

void VideoOutputSharingInterface::shutdown()
{
    dropClient();
    state.reset();
}

bool VideoOutputSharingInterface::hasServer() const
{
    // Asked before initialise there is no server to have.
    return state != nullptr && state->server != nullptr;
}

bool VideoOutputSharingInterface::serverFailed() const
{
    return state != nullptr && state->serverFailed;
}

void* VideoOutputSharingInterface::createServer (void*)
{
    initialise();
    state->server = nullptr;
    state->serverFailed = true;
    return nullptr;
}

void VideoOutputSharingInterface::publishFrame (unsigned int, unsigned int, double, double, double, double) {}

void VideoOutputSharingInterface::stopServer()
{
    if (state == nullptr)
        return;
    state->server = nullptr;
    state->serverFailed = false;
}

void VideoOutputSharingInterface::dropClient()
{
    // The client goes before the record it reads: its destruction waits for a frame handler in progress.
    if (state == nullptr)
        return;
    state->connected.store (nullptr);
    state->client.reset();
}

bool VideoOutputSharingInterface::connectClient (int index, void* openGLContext)
{
    // Only the input side starts afresh: the server the output shares through lives in the same record.
    initialise();
    dropClient();
    framesReceived = 0;

    auto& directory = FrameShareDirectory::getCurrent();
    const auto servers = directory.getServers();
    if (index < 0 || static_cast<size_t> (index) >= servers.size())
        return false;

    auto* record = state.get();
    state->client =
        directory.createClient (servers[static_cast<size_t> (index)],
                                [this, record, openGLContext] { fetchFrame (*record, openGLContext); });
    state->connected.store (state->client.get());
    return state->client != nullptr;
}

void VideoOutputSharingInterface::fetchFrame (State& record, void* openGLContext)
{
    // The render thread keeps its OpenGL context current for itself (a context is current on one thread
    // at a time), so the frame is asked for that context without making it current here.
    auto* client = record.connected.load();
    if (client == nullptr)
        return;
    if (auto image = client->newFrameImage (openGLContext))
    {
        lastTexture.store (image->getTextureName());
        lastSize.store ((static_cast<std::int64_t> (image->getTextureWidth()) << 32) |
                        static_cast<std::uint32_t> (image->getTextureHeight()));
        framesReceived.fetch_add (1);
    }
}

void VideoOutputSharingInterface::disconnectClient()
{
    dropClient();
}

VideoOutputSharingInterface::ReceivedFrame VideoOutputSharingInterface::getLastFrame() const noexcept
{
    const auto size = lastSize.load();
    return {lastTexture.load(), static_cast<int> (size >> 32), static_cast<int> (size & 0xffffffff)};
}

} // namespace video_output_sharing_interface

video::VideoOutputSharingInterface* video::VideoOutputSharingInterface::getCurrent() noexcept
{
    return &video_output_sharing_interface::sharing;
}
