// What the Session does for the network tempo session: it takes the peer count on its message thread, and
// keeps the live tempo detector quiet while peers lead the tempo.

#include "engine/session/Session.h"

#include "engine/graph/SessionAudioProcessor.h"

#include <algorithm>
#include <cstdint>

namespace torvane_engine
{

void Session::linkPeersChanged (std::size_t peers)
{
    postToSelf (kLinkPeersMessage, (int)std::min<std::size_t> (peers, (std::size_t)INT32_MAX));
}

bool Session::isLiveBpmActive() noexcept
{
    if (audioProcessor->isLinkEnabled() && abletonLinkPeers.load (std::memory_order_relaxed) >= 1)
        return false;
    return beatController != nullptr && beatController->isAudioInputBpm();
}

} // namespace torvane_engine
