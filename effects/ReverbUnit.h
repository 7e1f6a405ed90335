#pragma once

#include "effects/BusUnit.h"
#include "effects/Reverberator.h"

namespace audio
{

/** The reverb behind the reverb effect: a stereo (or mono) reverberator over the block, declaring a
    100 ms tail. Setters store from any thread; a value within 2.2e-16 of the stored one changes nothing.
    The stored values start at the reverberator's own, so a first setting of any value is heard. */
class ReverbUnit final : public BusUnit
{
public:
    /** Dry and wet 0.5, duration 0.75, damping 0.25, spread 1, room size 0.5, unfiltered input. Main
        thread; allocates. */
    explicit ReverbUnit (int32_t channels);

    void setDryLevel (double value) noexcept;
    double getDryLevel() const noexcept { return dryLevel; }
    void setWetLevel (double value) noexcept;
    double getWetLevel() const noexcept { return wetLevel; }
    void setDuration (double value) noexcept;
    double getDuration() const noexcept { return duration; }
    void setDamping (double value) noexcept;
    double getDamping() const noexcept { return damping; }
    void setStereoSpread (double value) noexcept;
    double getStereoSpread() const noexcept { return stereoSpread; }
    void setFreeze (double value) noexcept;
    double getFreeze() const noexcept { return freezeAmount; }
    void setRoomSize (double value) noexcept;
    double getRoomSize() const noexcept { return roomSize; }
    void setLowPassCutoff (double value) noexcept;
    double getLowPassCutoff() const noexcept { return lowPassCutoff; }
    void setHighPassCutoff (double value) noexcept;
    double getHighPassCutoff() const noexcept { return highPassCutoff; }

    /** Leaves freeze at once (when the effect leaves bypass). Any thread. */
    void unfreeze() noexcept;

    /** Hooks for the effect's start and stop: nothing to do. */
    void activated() noexcept {}
    void deactivated() noexcept {}

    /** "Input"/"Output" per channel and a 100 ms tail. Main thread. */
    void declarePorts (PortsDescription& ports) override;
    void prepare (const ProcessSetup& setup) override;
    /** Stereo over two channels, mono over one, nothing for other counts; in pieces of the prepared
        block size. Audio thread: no locks, allocation or I/O. */
    int process (juce::AudioBuffer<float>& block) override;
    void release() override {}

    /** The engine. */
    const Reverberator& getReverberator() const noexcept { return reverberator; }

private:
    Reverberator reverberator;
    double dryLevel = 0.5;
    double wetLevel = 0.5;
    double duration = 0.75;
    double damping = 0.25;
    double stereoSpread = 1.0;
    double freezeAmount = 0.0;
    double roomSize = 0.5;
    double lowPassCutoff = 1.0;
    double highPassCutoff = 0.0;

    static bool changes (double& stored, double value) noexcept;
};

} // namespace audio
