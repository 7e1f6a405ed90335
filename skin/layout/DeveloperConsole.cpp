#include "skin/layout/DeveloperConsole.h"

namespace maquillage
{

SingletonSlot<DeveloperConsole> DeveloperConsole::slot;

namespace
{
    bool onMessageThread()
    {
        auto* manager = juce::MessageManager::getInstanceWithoutCreating();
        return manager != nullptr && manager->isThisTheMessageThread();
    }
} // namespace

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

    juce::MessageManager::callAsync ([text, level] { logLine (text, level); });
}

DeveloperConsole::DeveloperConsole()
{
    setComponentID ("DeveloperConsole");
    setName ("DeveloperConsole");

    const juce::Font font ("Courier New", 14.0f, juce::Font::plain);
    output.setMultiLine (true, true);
    output.setCaretVisible (false);
    output.setReadOnly (true);
    output.setFont (font);
    output.setWantsKeyboardFocus (true);
    output.setBroughtToFrontOnMouseClick (true);
    output.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff000000));
    output.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff000000));
    output.setColour (juce::TextEditor::textColourId, juce::Colour (kRunningColour));
    addAndMakeVisible (output);

    setOpaque (true);
    setBounds (50, 50, 500, 400);
}

DeveloperConsole::~DeveloperConsole()
{
    slot.forget (this);
}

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

void DeveloperConsole::log (const juce::String& text, int level)
{
    if (onMessageThread())
    {
        appendLine (text, level);
        return;
    }

    vice::MessageListener::MessagePtr message (new Message());
    message->type = 0;
    message->payload = new LogRecord{text, level};
    postMessage (message);
}

void DeveloperConsole::appendLine (const juce::String& text, int level)
{
    const auto colour = colourOfLevel (level).value_or (getRunningColour());
    output.setColour (juce::TextEditor::textColourId, colour);
    output.moveCaretToEnd();
    output.insertTextAtCaret (text + "\n");
    output.setColour (juce::TextEditor::textColourId, juce::Colour (kRunningColour));
    lineColours.add (colour);

    // The developer window that autoShow brings up is not part of this console; until it exists, a line
    // only lands in the log.
}

juce::Colour DeveloperConsole::getLineColour (int line) const
{
    return juce::isPositiveAndBelow (line, lineColours.size()) ? lineColours[line] : juce::Colour();
}

void DeveloperConsole::clear()
{
    output.clear();
    lineColours.clear();
}

void DeveloperConsole::handleMessage (const Message& message)
{
    if (message.type != 0)
        return;

    std::unique_ptr<LogRecord> record (static_cast<LogRecord*> (message.payload));

    if (record != nullptr)
        appendLine (record->text, record->level);
}

void DeveloperConsole::resized()
{
    output.setBounds (0, 30, getWidth(), juce::jmax (0, getHeight() - 60));
}

} // namespace maquillage
