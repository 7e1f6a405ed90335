#pragma once

#include "program/FrameShareDirectory.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace program_testing
{

/** A sharing directory listing the servers it is given; its clients deliver a frame whenever the test
    asks. Installs itself as the current directory while it lives. */
class FakeFrameShareDirectory : public video_output_sharing_interface::FrameShareDirectory
{
public:
    explicit FakeFrameShareDirectory (int serverCount)
    {
        for (int i = 0; i < serverCount; ++i)
            servers.push_back ({"Server " + juce::String (i), "Painter"});
        setCurrent (this);
    }

    ~FakeFrameShareDirectory() override { setCurrent (nullptr); }

    std::vector<ServerDescription> getServers() override { return servers; }

    std::unique_ptr<Client> createClient (const ServerDescription& server, NewFrameHandler handler) override
    {
        auto client = std::make_unique<FakeClient> (*this, server.name, std::move (handler));
        const std::lock_guard<std::mutex> hold (mutex);
        latest = client.get();
        return client;
    }

    /** Has the newest client deliver one frame of that texture and size; false without a live client. */
    bool deliverFrame (unsigned int texture, int width, int height)
    {
        const std::lock_guard<std::mutex> hold (mutex);
        if (latest == nullptr)
            return false;
        latest->frameTexture = texture;
        latest->frameSize = {width, height};
        latest->handler();
        return true;
    }

    /** The server name the newest live client was made for, empty when none lives. */
    juce::String getConnectedServer()
    {
        const std::lock_guard<std::mutex> hold (mutex);
        return latest != nullptr ? latest->serverName : juce::String();
    }

    std::atomic<int> liveClients{0};
    std::atomic<int> imagesReleased{0};
    std::vector<void*> contextsAsked;

private:
    struct FakeImage final : Image
    {
        FakeImage (FakeFrameShareDirectory& o, unsigned int t, std::pair<int, int> s)
            : owner (o), texture (t), size (s)
        {
        }
        ~FakeImage() override { ++owner.imagesReleased; }
        unsigned int getTextureName() const override { return texture; }
        int getTextureWidth() const override { return size.first; }
        int getTextureHeight() const override { return size.second; }
        FakeFrameShareDirectory& owner;
        unsigned int texture;
        std::pair<int, int> size;
    };

    struct FakeClient final : Client
    {
        FakeClient (FakeFrameShareDirectory& o, juce::String name, NewFrameHandler h)
            : owner (o), serverName (std::move (name)), handler (std::move (h))
        {
            ++owner.liveClients;
        }

        ~FakeClient() override
        {
            // Waits for a delivery in progress, as the layer promises.
            const std::lock_guard<std::mutex> hold (owner.mutex);
            if (owner.latest == this)
                owner.latest = nullptr;
            --owner.liveClients;
        }

        std::unique_ptr<Image> newFrameImage (void* context) override
        {
            owner.contextsAsked.push_back (context);
            return std::make_unique<FakeImage> (owner, frameTexture, frameSize);
        }

        FakeFrameShareDirectory& owner;
        juce::String serverName;
        NewFrameHandler handler;
        unsigned int frameTexture = 0;
        std::pair<int, int> frameSize;
    };

    std::mutex mutex;
    std::vector<ServerDescription> servers;
    FakeClient* latest = nullptr;
};

} // namespace program_testing
