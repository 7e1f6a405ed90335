#pragma once

#include "skin/layout/SingletonSlot.h"

#include "skin/tools/DeveloperConsoleToolbarItemFactory.h"
#include "skin/tools/TextEditorWithHistory.h"

#include "foundation/vice/MessageListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <deque>

namespace maquillage
{

/** The skin engine's log: one read-only text area in which every diagnostic line of the skin engine (the
    layout manager, the skin sources, the style model, the scripts) is shown in the colour of its level, 0 the
    echo of console statements, 1 script output, 2 debugger status, 3 warnings, 4 errors. There is one console
    per process, created on first use on the message thread. Lines may be logged from any thread. Above the
    log a toolbar clears it, reloads the skin and searches it; below it a command line runs script statements
    and echoes them and their results. */
class DeveloperConsole : public juce::Component,
                         public juce::TextEditor::Listener,
                         public juce::Button::Listener,
                         public vice::MessageListener
{
public:
    /** The most lines the log keeps: older ones go, a batch at a time, with their colours. */
    static constexpr int kMaxLines = 3000;

    /** The colour a line is shown in after every line: light grey. */
    static constexpr juce::uint32 kRunningColour = 0xffd3d3d3;

    /** The one console, created on first use. Off the message thread it is never created: null until the
        message thread has made it. Null while the console is being constructed. Any thread. */
    static DeveloperConsole* getInstance();

    /** The one console, or null; never makes one. Any thread. */
    static DeveloperConsole* getInstanceWithoutCreating() noexcept { return slot.get(); }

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

    /** Shows the developer window on the console's tab while the console is hidden, else hides the
        window. The message thread. */
    void toggleVisibility();

    /** Reached only when the console itself is on the desktop: hides the developer window. The message
        thread. */
    void userTriedToCloseWindow() override;

    /** Whether lines ask for the console to be shown. The message thread. */
    bool isAutoShown() const noexcept { return autoShow; }

    /** The whole log text. The message thread. */
    juce::String getText() const { return output.getText(); }

    /** The colour the given line (from 0, the oldest kept) was written in, or transparent black for no
        such line. The message thread. */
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

    /** Places the toolbar, the log and the command line. The message thread. */
    void resized() override;

    /** The search field's text changed: highlights its first occurrence in the log. The message thread. */
    void textEditorTextChanged (juce::TextEditor& editor) override;

    /** Return: the command line runs its statement, the search field finds the next match. The message
        thread. */
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;

    /** Does nothing. The message thread. */
    void textEditorEscapeKeyPressed (juce::TextEditor&) override {}

    /** "Clear" empties the log, "Reload Skin" reloads the whole skin. The message thread. */
    void buttonClicked (juce::Button* button) override;

    /** Runs a statement as the command line does: echoes it, runs it under "console" and echoes a
        non-empty result. The message thread. */
    void runStatement (const juce::String& statement);

    /** The toolbar. The message thread. */
    juce::Toolbar& getToolbar() noexcept { return toolbar; }

    /** The log's editor. The message thread. */
    juce::TextEditor& getOutput() noexcept { return output; }

    /** The command line. The message thread. */
    TextEditorWithHistory& getCommandLine() noexcept { return commandLine; }

    /** The last highlighted match. The message thread. */
    juce::Range<int> getLastMatch() const noexcept { return lastMatch; }

    /** Paints nothing: the log covers the console. The message thread. */
    void paint (juce::Graphics&) override {}

    ~DeveloperConsole() override;

private:
    DeveloperConsole();

    /** A line logged from another thread; the message owns its text, so a withdrawn one frees it. */
    struct LogRecord : vice::MessageListener::Message
    {
        juce::String text;
        int level = 0;
    };

    void appendLine (const juce::String& text, int level);
    void highlight (juce::Range<int> match);

    std::unique_ptr<DeveloperConsoleToolbarItemFactory> toolbarFactory;
    juce::Toolbar toolbar;
    juce::TextEditor output;
    TextEditorWithHistory commandLine{50};
    juce::String lastSearch;
    juce::Range<int> lastMatch;
    struct LoggedLine
    {
        juce::Colour colour;
        int length = 0; // characters in the log, its line end included
    };

    std::deque<LoggedLine> lines;
    bool autoShow = true;

    static SingletonSlot<DeveloperConsole> slot;

    JUCE_DECLARE_NON_COPYABLE (DeveloperConsole)
};

} // namespace maquillage
