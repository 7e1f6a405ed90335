#pragma once

// The log's lines kept for a test to read.

#include <juce_core/juce_core.h>

#include <algorithm>
#include <mutex>

namespace testing_support
{

/** Keeps the lines written to the log while it lives (the log it replaced gets them too). */
class LogLines : public juce::Logger
{
public:
    LogLines() : previous (juce::Logger::getCurrentLogger()) { juce::Logger::setCurrentLogger (this); }
    ~LogLines() override { juce::Logger::setCurrentLogger (previous); }

    /** Whether a line so far names the text. Any thread. */
    bool anyNames (const juce::String& text)
    {
        const std::lock_guard<std::mutex> hold (mutex);
        return std::any_of (lines.begin(), lines.end(),
                            [&] (const juce::String& line) { return line.contains (text); });
    }

    /** The lines so far, in the order they were written. Any thread. */
    juce::StringArray getLines()
    {
        const std::lock_guard<std::mutex> hold (mutex);
        return lines;
    }

private:
    void logMessage (const juce::String& message) override
    {
        {
            const std::lock_guard<std::mutex> hold (mutex);
            lines.add (message);
        }
        if (previous != nullptr)
            forward (*previous, message);
    }

    // Logger::writeToLog is static: it would hand the line to the current log, this one, again.
    static void forward (juce::Logger& log, const juce::String& message)
    {
        struct Access : juce::Logger
        {
            using juce::Logger::logMessage;
        };
        (log.*&Access::logMessage) (message);
    }

    juce::Logger* previous;
    std::mutex mutex;
    juce::StringArray lines;
};

} // namespace testing_support
