#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace testing_support
{

/** A file stream that refuses whatever would end past `limit` bytes, as a full volume does, while bytes
    already written may be written again. A refusal sets `refused`, when given. */
class FullVolumeStream : public juce::FileOutputStream
{
public:
    FullVolumeStream (const juce::File& target, juce::int64 limitBytes,
                      std::atomic<bool>* refusedMark = nullptr)
        : juce::FileOutputStream (target), limit (limitBytes), refused (refusedMark)
    {
    }

    bool write (const void* data, size_t n) override
    {
        if (getPosition() + static_cast<juce::int64> (n) > limit)
        {
            if (refused != nullptr)
                refused->store (true);
            return false;
        }
        return juce::FileOutputStream::write (data, n);
    }

private:
    juce::int64 limit;
    std::atomic<bool>* refused;
};

} // namespace testing_support
