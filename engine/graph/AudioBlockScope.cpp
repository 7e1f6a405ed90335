/*
 * Counts nested block scopes separately for each thread, so a scope open on one thread leaves
 * isActive false elsewhere.
 */
#include "engine/graph/AudioBlockScope.h"

namespace torvane_engine
{

namespace
{
    thread_local int audioBlockDepth = 0;
} // namespace

AudioBlockScope::AudioBlockScope() noexcept
{
    ++audioBlockDepth;
}

AudioBlockScope::~AudioBlockScope()
{
    --audioBlockDepth;
}

bool AudioBlockScope::isActive() noexcept
{
    return audioBlockDepth > 0;
}

} // namespace torvane_engine
