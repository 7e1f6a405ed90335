#pragma once

#include "effects/Unit.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <vector>

namespace fx
{

class Fx;

/** Counts audio time for each polled read-only tweak of an effect and, each time a tweak's period has
    passed, has the effect's listeners told on the message thread that its tweaks changed. Run by the
    effect after each block; several triggers before the message thread runs give one notification. */
class AsyncTweakPoller final : public audio::Unit, private juce::AsyncUpdater
{
public:
    /** A poller of `owner`'s tweaks (not owned). Main thread. */
    explicit AsyncTweakPoller (Fx* owner);

    /** Cancels a pending notification. Message thread. */
    ~AsyncTweakPoller() override;

    /** Polls a tweak every periodMs of audio. Main thread, before prepare. */
    void addPoll (int tweakIndex, double periodMs);

    /** Declares nothing. Main thread. */
    void declarePorts (audio::PortsDescription&) override {}

    /** Starts counting at the setup's rate from each entry's start. Audio thread or stopped. */
    void prepare (const audio::ProcessSetup& setup) override;

    /** Counts the block's duration and triggers the notification when a period has passed. Audio
        thread. */
    int process (juce::AudioBuffer<float>& block) override;

    /** Stops counting. Audio thread or stopped. */
    void release() override;

    /** Whether a notification is waiting for the message thread. Any thread. */
    bool isNotificationPending() const noexcept { return isUpdatePending(); }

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

    void handleAsyncUpdate() override;
};

} // namespace fx
