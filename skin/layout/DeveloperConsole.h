#pragma once

#include "skin/layout/SingletonSlot.h"

#include "foundation/vice/MessageListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace maquillage
{

/** The skin engine's log: one read-only text area in which every diagnostic line of the skin engine (the
    layout manager, the skin sources, the style model, the scripts) is shown in the colour of its level, 0 the
    echo of console statements, 1 script output, 2 debugger status, 3 warnings, 4 errors. There is one console
    per process, created on first use on the message thread. Lines may be logged from any thread. */
class DeveloperConsole : public juce::Component, public vice::MessageListener
{
public:
    /** The colour a line is shown in after every line: light grey. */
    static constexpr juce::uint32 kRunningColour = 0xffd3d3d3;

    /** The one console, created on first use. Off the message thread it is never created: null until the
        message thread has made it. Null while the console is being constructed. Any thread. */
    static DeveloperConsole* getInstance();

    /** Deletes the console and clears the instance. The message thread. */
    static void deleteInstance();

    /** Logs a line from anywhere: on the message thread at once (creating the console), on another thread
        through a posted message, also before the console exists. Any thread. */
    static void logLine (const juce::String& text, int level);

    /** Appends the text and a line end in the level's colour; levels outside 0 to 4 use the running colour.
        Off the message thread the line is posted and appears after a turn of the message loop. Any thread. */
    void log (const juce::String& text, int level);

    /** Whether each line asks the developer window to show the console; off once the layout manager runs.
        The message thread. */
    void setAutoShow (bool shouldShow) noexcept { autoShow = shouldShow; }

    /** Whether lines ask for the console to be shown. The message thread. */
    bool isAutoShown() const noexcept { return autoShow; }

    /** The whole log text. The message thread. */
    juce::String getText() const { return output.getText(); }

    /** The colour the given line (from 0) was written in, or transparent black for no such line. The
        message thread. */
    juce::Colour getLineColour (int line) const;

    /** The colour new text would be written in now. The message thread. */
    juce::Colour getRunningColour() const { return output.findColour (juce::TextEditor::textColourId); }

    /** Empties the log. The message thread. */
    void clear();

    /** The colour of a level: white, light green, light blue, orange, red; none outside 0 to 4. Any
        thread. */
    static std::optional<juce::Colour> colourOfLevel (int level) noexcept;

    /** Delivers a line posted from another thread. The message thread. */
    void handleMessage (const Message& message) override;

    /** Places the log. The message thread. */
    void resized() override;

    /** Paints nothing: the log covers the console. The message thread. */
    void paint (juce::Graphics&) override {}

    ~DeveloperConsole() override;

private:
    DeveloperConsole();

    struct LogRecord
    {
        juce::String text;
        int level = 0;
    };

    void appendLine (const juce::String& text, int level);

    juce::TextEditor output;
    juce::Array<juce::Colour> lineColours;
    bool autoShow = true;

    static SingletonSlot<DeveloperConsole> slot;

    JUCE_DECLARE_NON_COPYABLE (DeveloperConsole)
};

} // namespace maquillage
