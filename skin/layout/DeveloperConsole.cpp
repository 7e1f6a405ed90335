/*
 * Shows log lines in a read-only text view, searches them and runs statements typed into a command
 * line. Every line ends in appendLine on the message thread: calls made there go straight to it,
 * while other threads post a record to the console or, when there is none yet, an asynchronous
 * call that makes one. appendLine also keeps a queue with the colour and length of each line,
 * which must match the text in the view because trimming relies on those lengths. Search editors
 * and the command line share the same listener methods and are told apart by address.
 */
#include "skin/layout/DeveloperConsole.h"

#include "skin/layout/LayoutManager.h"
#include "skin/tools/DeveloperWindow.h"
#include "skin/tree/GuiActionManager.h"

namespace maquillage
{

SingletonSlot<DeveloperConsole> DeveloperConsole::slot;

namespace
{
    // Asks for the message manager without creating it, since creating one here would make the
    // calling thread the message thread. With no manager the answer is false.
    bool onMessageThread()
    {
        auto* manager = juce::MessageManager::getInstanceWithoutCreating();
        return manager != nullptr && manager->isThisTheMessageThread();
    }
} // namespace

// May return null on another thread, where it only looks up an existing console.
DeveloperConsole* DeveloperConsole::getInstance()
{
    // The console is a component: only the message thread may build it.
    if (!onMessageThread())
        return slot.get();

    return slot.getOrMake ([] { return new DeveloperConsole(); });
}

void DeveloperConsole::deleteInstance()
{
    delete slot.release();
}

void DeveloperConsole::logLine (const juce::String& text, int level)
{
    if (onMessageThread())
    {
        if (auto* console = getInstance())
            console->appendLine (text, level);

        return;
    }

    {
        // Held while posting, so that the console cannot be deleted between the test and the post.
        const juce::ScopedLock sl (slot.getLock());

        if (auto* console = slot.get())
        {
            console->log (text, level);
            return;
        }
    }

    // The text is captured by value because the caller's string may be gone when the call runs. By
    // then logLine is on the message thread and takes its first branch.
    juce::MessageManager::callAsync ([text, level] { logLine (text, level); });
}

DeveloperConsole::DeveloperConsole()
{
    setComponentID ("DeveloperConsole");
    setName ("DeveloperConsole");

    // Made again while the program's layout manager runs (the developer window's end takes the console
    // with it), the console stays as quiet as the layout manager made the first one.
    autoShow = LayoutManager::getInstanceWithoutCreating() == nullptr;

    toolbarFactory = std::make_unique<DeveloperConsoleToolbarItemFactory> (*this);

    // No "Courier New" on Linux: JUCE falls back to its default typeface for the name.
    const juce::Font font ("Courier New", 14.0f, juce::Font::plain);
    // The toolbar asks the factory for its items here, so the factory must already exist.
    toolbar.addDefaultItems (*toolbarFactory);
    output.setMultiLine (true, true);
    output.setCaretVisible (false);
    output.setReadOnly (true);
    output.setFont (font);
    output.setWantsKeyboardFocus (true);
    output.setBroughtToFrontOnMouseClick (true);
    output.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff000000));
    output.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff000000));
    output.setColour (juce::TextEditor::textColourId, juce::Colour (kRunningColour));
    commandLine.setMultiLine (false, true);
    commandLine.addListener (this);
    commandLine.setFont (font);
    addAndMakeVisible (toolbar);
    addAndMakeVisible (output);
    addAndMakeVisible (commandLine);
    commandLine.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff555555));
    commandLine.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff000000));
    commandLine.setColour (juce::TextEditor::textColourId, juce::Colour (0xffffffff));
    commandLine.setColour (juce::CaretComponent::caretColourId, juce::Colour (0xffffffff));

    setOpaque (true);
    setBounds (50, 50, 500, 400);
}

DeveloperConsole::~DeveloperConsole()
{
    commandLine.removeListener (this);
    slot.forget (this);
}

// An unknown level gives no colour, and appendLine then falls back to the running colour.
std::optional<juce::Colour> DeveloperConsole::colourOfLevel (int level) noexcept
{
    switch (level)
    {
    case 0:
        return juce::Colour (0xffffffff);
    case 1:
        return juce::Colour (0xff90ee90);
    case 2:
        return juce::Colour (0xffadd8e6);
    case 3:
        return juce::Colour (0xffffa500);
    case 4:
        return juce::Colour (0xffff0000);
    default:
        return std::nullopt;
    }
}

// From another thread the line appears only when handleMessage receives the record, so lines that
// the message thread writes meanwhile come before it.
void DeveloperConsole::log (const juce::String& text, int level)
{
    if (onMessageThread())
    {
        appendLine (text, level);
        return;
    }

    auto* record = new LogRecord();
    record->text = text;
    record->level = level;
    postMessage (vice::MessageListener::MessagePtr (record));
}

void DeveloperConsole::appendLine (const juce::String& text, int level)
{
    const auto colour = colourOfLevel (level).value_or (getRunningColour());
    // A TextEditor gives this colour only to text inserted afterwards, so earlier lines keep
    // theirs. It is set back once the line is in.
    output.setColour (juce::TextEditor::textColourId, colour);
    output.moveCaretToEnd();
    // The length is measured in the view and includes the line break: "ready" counts as 6.
    const auto before = output.getTotalNumChars();
    output.insertTextAtCaret (text + "\n");
    output.setColour (juce::TextEditor::textColourId, juce::Colour (kRunningColour));
    lines.push_back ({colour, output.getTotalNumChars() - before});

    // The oldest lines go once an eighth more than the limit has gathered, so trimming stays rare.
    if (static_cast<int> (lines.size()) > kMaxLines + kMaxLines / 8)
    {
        int removed = 0;

        while (static_cast<int> (lines.size()) > kMaxLines)
        {
            removed += lines.front().length;
            lines.pop_front();
        }

        // Inserting an empty text over the selection deletes it, which removes the dropped lines
        // from the view.
        output.setHighlightedRegion ({0, removed});
        output.insertTextAtCaret ({});
        output.moveCaretToEnd();
        // The match moves with its text: after 20 characters are removed, 50 to 55 becomes 30 to
        // 35, while a match that began at 10 is forgotten.
        lastMatch = lastMatch.getStart() >= removed ? lastMatch - removed : juce::Range<int>();
    }

    if (autoShow && !isOnDesktop())
        DeveloperWindow::showToolOfInstance (true, this);

    // Only level 4 takes the keyboard focus; other levels leave the user's typing alone.
    if (autoShow && level == 4)
    {
        toFront (true);
        grabKeyboardFocus();
    }
}

// Counts from the oldest line still kept, so a line's number falls when older ones are trimmed.
// Outside the range the result is a default, transparent colour.
juce::Colour DeveloperConsole::getLineColour (int line) const
{
    return juce::isPositiveAndBelow (line, static_cast<int> (lines.size()))
               ? lines[static_cast<size_t> (line)].colour
               : juce::Colour();
}

void DeveloperConsole::clear()
{
    output.clear();
    lines.clear();
}

void DeveloperConsole::handleMessage (const Message& message)
{
    if (auto* record = dynamic_cast<const LogRecord*> (&message))
        appendLine (record->text, record->level);
}

void DeveloperConsole::resized()
{
    toolbar.setBounds (0, 0, getWidth(), 30);
    // At a height of 400 the output gets 340 between two strips of 30; below 60 the maximum stops
    // its height from going negative.
    output.setBounds (0, 30, getWidth(), juce::jmax (0, getHeight() - 60));
    commandLine.setBounds (0, getHeight() - 30, getWidth(), 30);
}

void DeveloperConsole::toggleVisibility()
{
    // Showing, not the own flag: the console stays visible inside its tab while the window is hidden.
    DeveloperWindow::showToolOfInstance (!isShowing(), this);
}

void DeveloperConsole::userTriedToCloseWindow()
{
    DeveloperWindow::showToolOfInstance (false, this);
}

void DeveloperConsole::highlight (juce::Range<int> match)
{
    lastMatch = match;
    output.setHighlightedRegion (match);
}

// Each edit of a search text starts again from the top: with "abc error" in the output, typing
// "err" highlights 4 to 7. Without a match the highlight collapses at the end.
void DeveloperConsole::textEditorTextChanged (juce::TextEditor& editor)
{
    if (&editor == &commandLine)
        return;

    lastSearch = editor.getText();
    const auto text = output.getText();
    const auto found = text.indexOf (lastSearch);
    highlight (found >= 0 ? juce::Range<int> (found, found + lastSearch.length())
                          : juce::Range<int> (text.length(), text.length()));
}

void DeveloperConsole::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    if (&editor == &commandLine)
    {
        runStatement (commandLine.getText());
        return;
    }

    lastSearch = editor.getText();
    const auto wanted = lastSearch.replace ("\n", "X");
    const auto text = output.getText();
    // The search goes on where the last match ended, and the minimum keeps the start inside an
    // output that has since become shorter.
    const auto start = juce::jmin (lastMatch.getEnd(), text.length());
    const auto found = text.substring (start).indexOf (wanted);

    if (found >= 0)
    {
        // The index found counts from start, so start is added back: a hit at 3 after a start of 7
        // begins at 10.
        highlight ({start + found, start + found + wanted.length()});
        return;
    }

    // Nothing more: the highlight collapses at the end, and the next Return starts from the beginning.
    output.setHighlightedRegion ({text.length(), text.length()});
    lastMatch = {};
}

void DeveloperConsole::runStatement (const juce::String& statement)
{
    // Echoed before the script runs, so that anything it logs from this thread appears below its
    // statement, and echoed even when there is no script manager.
    appendLine ("> " + statement, 0);

    auto* scripts = GuiActionManager::getInstance();
    if (scripts == nullptr)
        return;

    juce::String result;
    scripts->executeScript (statement, result, "console", 0, true);

    if (result.isNotEmpty())
        appendLine ("< " + result, 0);
}

// Buttons are recognised by name, so these texts must stay equal to the names the toolbar's
// buttons carry; any other name does nothing.
void DeveloperConsole::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;

    if (button->getName() == "Clear")
        clear();
    else if (button->getName() == "Reload Skin")
    {
        if (auto* layout = LayoutManager::getInstanceWithoutCreating())
            layout->reload (true, true, true, -1, true);
    }
    else if (button->getName() == "Attach Debugger")
    {
        // Passes on the button's toggle state, so the same button switches the debugger on and
        // off.
        if (auto* manager = GuiActionManager::getInstance())
            manager->enableDebugger (button->getToggleState());
    }
}

} // namespace maquillage
