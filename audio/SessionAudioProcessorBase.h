#pragma once

namespace brio
{

/** The first base of the session audio processor: it records the process-wide session processor. */
class SessionAudioProcessorBase
{
public:
    /** Records this object as the session processor. Message thread. */
    SessionAudioProcessorBase() noexcept;
    virtual ~SessionAudioProcessorBase();

    /** The current session processor, or null. Any thread. */
    static SessionAudioProcessorBase* getSessionProcessor() noexcept;

    /** Replaces the current session processor. Message thread. */
    static void setSessionProcessor (SessionAudioProcessorBase* processor) noexcept;
};

} // namespace brio
