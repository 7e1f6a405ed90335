/*
 * Keeps one process-wide atomic pointer to the session processor: constructing a processor or
 * calling the setter replaces it, and any thread can load it.
 */
#include "audio/SessionAudioProcessorBase.h"

#include <atomic>

namespace brio
{
namespace
{

    std::atomic<SessionAudioProcessorBase*> sessionProcessor{nullptr};

} // namespace

SessionAudioProcessorBase::SessionAudioProcessorBase() noexcept
{
    sessionProcessor.store (this);
}

SessionAudioProcessorBase::~SessionAudioProcessorBase()
{
    // A processor that goes away leaves no dangling pointer behind.
    SessionAudioProcessorBase* self = this;
    // Clears the pointer only if it still names this object, so a replacement stays recorded.
    sessionProcessor.compare_exchange_strong (self, nullptr);
}

SessionAudioProcessorBase* SessionAudioProcessorBase::getSessionProcessor() noexcept
{
    return sessionProcessor.load();
}

void SessionAudioProcessorBase::setSessionProcessor (SessionAudioProcessorBase* processor) noexcept
{
    sessionProcessor.store (processor);
}

} // namespace brio
