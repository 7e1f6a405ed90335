/*
 * Couples V8's inspector to a message link: text from the link is dispatched to an inspector
 * session, and answers return through this object as the session's channel. Before each dispatch
 * the link's session number is compared with the one last seen, so a new client gets a fresh
 * session. A paused script is held in a nested loop on the same thread, which goes on dispatching
 * messages.
 */
#include "skin/script/V8ScriptInspector.h"

namespace maquillage
{

namespace
{
    constexpr int kPauseWaitMs = 50;
    const juce::String kContextName ("skin");
} // namespace

V8ScriptInspector::V8ScriptInspector (v8::Isolate* isolateToUse, ScriptDebuggerLink& linkToUse)
    : isolate (isolateToUse), link (linkToUse), inspector (v8_inspector::V8Inspector::create (isolate, this))
{
}

V8ScriptInspector::~V8ScriptInspector()
{
    if (session != nullptr && paused)
        session->resume();

    // The session was made by the inspector and must not outlive it, so it goes first.
    session.reset();
    inspector.reset();
    context.Reset();
}

juce::String V8ScriptInspector::toText (const v8_inspector::StringView& view)
{
    if (view.is8Bit())
    {
        // One byte a character, in Latin-1.
        juce::String text;
        text.preallocateBytes (view.length() + 1);

        for (size_t i = 0; i < view.length(); ++i)
            text += static_cast<juce::juce_wchar> (view.characters8()[i]);

        return text;
    }

    const auto* units = reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (view.characters16());
    return juce::String (juce::CharPointer_UTF16 (units), juce::CharPointer_UTF16 (units + view.length()));
}

void V8ScriptInspector::contextCreated (v8::Local<v8::Context> made)
{
    context.Reset (isolate, made);
    // The byte size includes the terminating zero, so one unit is taken off below: "skin" takes 10
    // bytes, which is 5 units, and gives length 4.
    const auto name = kContextName.toUTF16();
    inspector->contextCreated (v8_inspector::V8ContextInfo (
        made, kContextGroup,
        v8_inspector::StringView (reinterpret_cast<const uint16_t*> (name.getAddress()),
                                  name.sizeInBytes() / sizeof (uint16_t) - 1)));
}

void V8ScriptInspector::contextDestroyed (v8::Local<v8::Context> gone)
{
    inspector->contextDestroyed (gone);
    context.Reset();
}

v8::Local<v8::Context> V8ScriptInspector::ensureDefaultContextInGroup (int)
{
    return context.IsEmpty() ? v8::Local<v8::Context>() : context.Get (isolate);
}

void V8ScriptInspector::followSession()
{
    const auto current = link.getSessionNumber();

    if (current == sessionNumber)
        return;

    // The old session ends before a new one is connected. Number 0 connects none, and dispatch
    // then drops its message.
    session.reset();
    sessionNumber = current;

    if (current != 0)
        session = inspector->connect (kContextGroup, this, {});
}

void V8ScriptInspector::dispatch (const juce::String& message)
{
    followSession();

    if (session == nullptr)
        return;

    const auto utf16 = message.toUTF16();
    const v8::HandleScope handles (isolate);
    session->dispatchProtocolMessage (v8_inspector::StringView (
        reinterpret_cast<const uint16_t*> (utf16.getAddress()), utf16.sizeInBytes() / sizeof (uint16_t) - 1));
}

void V8ScriptInspector::processMessages()
{
    followSession();
    juce::String message;

    while (link.receive (message, 0))
        dispatch (message);
}

void V8ScriptInspector::runMessageLoopOnPause (int)
{
    // A nested call returns at once and leaves the outer loop in charge.
    if (paused)
        return;

    paused = true;
    quitPause = false;
    link.setPaused (true);
    // Kept so that the loop notices a change of client. Receiving with a time limit lets it check
    // the conditions for leaving again even when no message comes.
    const auto pausedSession = sessionNumber;

    while (!quitPause)
    {
        // A client that left, or a debugger being switched off, lets the script go on.
        if (link.shouldLeavePause() || link.getSessionNumber() != pausedSession)
        {
            if (session != nullptr)
                session->resume();
            break;
        }

        juce::String message;

        if (link.receive (message, kPauseWaitMs))
            dispatch (message);
    }

    paused = false;
    quitPause = false;
    link.setPaused (false);
}

void V8ScriptInspector::quitMessageLoopOnPause()
{
    // V8 calls this while the loop dispatches a command that lets the script go on, so the loop
    // sees the flag on its next check and ends.
    quitPause = true;
}

double V8ScriptInspector::currentTimeMS()
{
    return juce::Time::getMillisecondCounterHiRes();
}

void V8ScriptInspector::sendResponse (int, std::unique_ptr<v8_inspector::StringBuffer> message)
{
    link.send (toText (message->string()));
}

void V8ScriptInspector::sendNotification (std::unique_ptr<v8_inspector::StringBuffer> message)
{
    link.send (toText (message->string()));
}

} // namespace maquillage
