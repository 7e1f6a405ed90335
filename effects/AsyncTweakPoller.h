#pragma once

#include "effects/Unit.h"

#include "foundation/task/MessageThreadFlag.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace fx
{

class Fx;

/** Counts audio time for each polled read-only tweak of an effect and, each time a tweak's period has
    passed, has the effect's listeners told on the message thread that its tweaks changed. Run by the
    effect after each block; the audio thread only raises a flag that the message thread reads, and
    several periods before it reads the flag give one notification. */
class AsyncTweakPoller final : public audio::Unit
{
public:
    /** A poller of `owner`'s tweaks (not owned). Main thread. */
    explicit AsyncTweakPoller (Fx* owner);

    /** Drops a pending notification. Any thread without polls, else the message thread. */
    ~AsyncTweakPoller() override;

    /** Polls a tweak every periodMs of audio. Main thread, before prepare. */
    void addPoll (int tweakIndex, double periodMs);

    /** Declares nothing. Main thread. */
    void declarePorts (audio::PortsDescription&) override {}

    /** Starts counting at the setup's rate from each entry's start. Audio thread or stopped. */
    void prepare (const audio::ProcessSetup& setup) override;

    /** Counts the block's duration and raises the notification flag when a period has passed. Audio
        thread: no locks, allocation or I/O. */
    int process (juce::AudioBuffer<float>& block) noexcept override;

    /** Stops counting. Audio thread or stopped. */
    void release() override;

    /** Whether a notification is waiting for the message thread. Any thread. */
    bool isNotificationPending() const noexcept { return due != nullptr && due->isRaised(); }

private:
    struct Entry
    {
        int32_t tweakIndex = 0;
        double sampleRate = 0.0;
        double periodMs = 0.0;
        double startMs = 0.0;
        double positionMs = 0.0;
    };

    Fx* owner;
    std::vector<Entry> entries;
    std::unique_ptr<task::MessageThreadFlag> due; // made by the first poll: a poller without any has none
};

} // namespace fx
