/*
 * Forwards a mixer channel's calls to one Pad, reached through a raw pointer set in the
 * constructor and used the same way whether the wrapper owns the pad or borrows it.
 */
#include "engine/session/SessionChannelPad.h"

#include "engine/pads/Pad.h"

namespace torvane_engine
{

// Relies on the order of the members: owned is declared before pad, so it already holds the
// pointer when pad reads it.
SessionChannelPad::SessionChannelPad (std::unique_ptr<Pad> ownedPad)
    : owned (std::move (ownedPad)), pad (owned.get())
{
}

// Leaves owned empty, so destroying the wrapper does not delete a borrowed pad.
SessionChannelPad::SessionChannelPad (Pad& borrowedPad) noexcept : pad (&borrowedPad) {}

SessionChannelPad::~SessionChannelPad() = default;

int SessionChannelPad::getKind() const noexcept
{
    return pad->getGridKind();
}

void SessionChannelPad::setAudioProcessor (PadAudioProcessor* processor)
{
    pad->setAudioProcessor (processor);
}

bool SessionChannelPad::isPlaying() const noexcept
{
    return pad->isPlaying();
}

void SessionChannelPad::stopWithQuantize (int quantizeType)
{
    pad->requestStop (quantizeType);
}

void SessionChannelPad::updateColorOutputs()
{
    pad->refreshColorOutputs();
}

void SessionChannelPad::setOneShotRetrigger (bool on)
{
    pad->setOneShotRetrigger (on);
}

void SessionChannelPad::setMidiVelocityEnabled (bool on)
{
    pad->setVelocityEnabled (on);
}

void SessionChannelPad::setFocusOnPlay (bool on)
{
    pad->setFocusOnPlay (on);
}

void SessionChannelPad::updateAdsrSnap()
{
    pad->updateSnapStep();
}

void SessionChannelPad::setBeatBlink (bool lit)
{
    if (pad->isStartPending())
        pad->updateStateOutput (lit, true);
}

} // namespace torvane_engine
