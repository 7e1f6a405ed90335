#pragma once

#include "program/FrameShareDirectory.h"
#include "program/video/VideoOutputSharingInterface.h"

#include <atomic>
#include <memory>

namespace video_output_sharing_interface
{

/** The process's frame sharing, on the frame share directory: one input client at a time; no server can
    be published, since the layer offers none. */
class VideoOutputSharingInterface : public video::VideoOutputSharingInterface
{
public:
    /** The last frame the input client fetched. */
    struct ReceivedFrame
    {
        unsigned int textureName = 0;
        int width = 0;
        int height = 0;
    };

    VideoOutputSharingInterface() = default;
    ~VideoOutputSharingInterface() override;

    void initialise() override;
    void shutdown() override;
    bool isInitialised() const override { return state != nullptr; }
    bool hasServer() const override;
    bool hasClients() const override { return false; }
    bool serverFailed() const override;

    /** The layer publishes nothing: no server, serverFailed set. Render thread. */
    void* createServer (void* openGLContext) override;

    /** Nothing without a server. Render thread. */
    void publishFrame (unsigned int textureName, unsigned int textureTarget, double x, double y, double width,
                       double height) override;

    void stopServer() override;

    /** Drops the previous input client (the output's server stays), then connects to the directory's server
       at index with a handler that fetches and releases each frame; false (no client) outside the list.
       Render thread. */
    bool connectClient (int index, void* openGLContext) override;

    void disconnectClient() override;

    juce::String getServerDescription() const override { return {}; }
    juce::String getClientDescription() const override { return {}; }

    /** Whether an input client is connected. Render thread. */
    bool hasInputClient() const noexcept { return state != nullptr && state->client != nullptr; }

    /** The last frame fetched by the input client (zeros before one). Any thread. */
    ReceivedFrame getLastFrame() const noexcept;

    /** Frames the input client fetched since it connected. Any thread. */
    int getFramesReceived() const noexcept { return framesReceived.load(); }

private:
    struct State
    {
        std::unique_ptr<FrameShareDirectory::Client> client;
        std::atomic<FrameShareDirectory::Client*> connected{nullptr};
        void* server = nullptr;
        bool serverFailed = false;
    };

    void fetchFrame (State& record, void* openGLContext);
    void dropClient();

    std::unique_ptr<State> state;
    std::atomic<unsigned int> lastTexture{0};
    std::atomic<std::int64_t> lastSize{0};
    std::atomic<int> framesReceived{0};
};

} // namespace video_output_sharing_interface
