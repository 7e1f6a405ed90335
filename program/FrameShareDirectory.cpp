#include "program/FrameShareDirectory.h"

#include <atomic>

namespace video_output_sharing_interface
{

namespace
{

    // No frame sharing framework exists on Linux: its directory is always empty.
    class SystemFrameShareDirectory final : public FrameShareDirectory
    {
    public:
        std::vector<ServerDescription> getServers() override { return {}; }

        std::unique_ptr<Client> createClient (const ServerDescription&, NewFrameHandler) override
        {
            return nullptr;
        }
    };

    std::atomic<FrameShareDirectory*> installed{nullptr};

} // namespace

FrameShareDirectory& FrameShareDirectory::getCurrent()
{
    static SystemFrameShareDirectory system;
    auto* other = installed.load();
    return other != nullptr ? *other : system;
}

void FrameShareDirectory::setCurrent (FrameShareDirectory* directory) noexcept
{
    installed.store (directory);
}

} // namespace video_output_sharing_interface
