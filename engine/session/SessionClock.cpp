// What the Session does for the network tempo session and the clock: it takes the peer count on its message
// thread, keeps the live tempo detector quiet while peers lead the tempo, hands the clock's tempo changes to
// the network session and the clock's phase to the clock's controllable.

#include "engine/session/Session.h"

#include "engine/graph/LinkWrapper.h"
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

void Session::pushTempoToLink()
{
    // Straight to the wrapper's request (two atomic stores): this may run on the audio thread.
    if (audioProcessor == nullptr || beatController == nullptr || !audioProcessor->isLinkEnabled())
        return;
    if (auto* link = audioProcessor->getLinkWrapper())
        link->requestTempo (beatController->getBpm());
}

void Session::refreshClockPosition()
{
    if (beatController != nullptr)
        beatController->postProgress();
}

} // namespace torvane_engine
