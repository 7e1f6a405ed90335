#pragma once

#include "engine/mixer/ChannelPad.h"

#include <memory>

namespace torvane_engine
{

/** A grid pad as its mixer channel drives it. A loop pad's wrapper owns its pad; a routed drum pad's
    wrapper only refers to it (the drum grid owns its pads). Message thread unless said otherwise. */
class SessionChannelPad : public ChannelPad
{
public:
    /** Wraps a pad that the wrapper owns from now on. */
    explicit SessionChannelPad (std::unique_ptr<Pad> ownedPad);

    /** Wraps a pad owned elsewhere, which must outlive the wrapper. */
    explicit SessionChannelPad (Pad& borrowedPad) noexcept;

    /** Deletes the pad when the wrapper owns it. */
    ~SessionChannelPad() override;

    Pad* getPad() noexcept override { return pad; }
    int getKind() const noexcept override;
    void setAudioProcessor (PadAudioProcessor* processor) override;
    bool isPlaying() const noexcept override;
    void stopWithQuantize (int quantizeType) override;
    void updateColorOutputs() override;
    void setOneShotRetrigger (bool on) override;
    void setMidiVelocityEnabled (bool on) override;
    void setFocusOnPlay (bool on) override;
    void updateAdsrSnap() override;

    /** Lights a pad whose quantised start waits with the beat; other pads keep their State. */
    void setBeatBlink (bool lit) override;

private:
    std::unique_ptr<Pad> owned;
    Pad* pad = nullptr;
};

} // namespace torvane_engine
