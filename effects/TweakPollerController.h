#pragma once

namespace fx
{

class AsyncTweakPoller;

/** Holds the effect's tweak poller for its inner parts (not owning). */
class TweakPollerController
{
public:
    virtual ~TweakPollerController() = default;

    AsyncTweakPoller* poller = nullptr;
};

} // namespace fx
