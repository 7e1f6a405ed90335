#pragma once

#include "skin/tree/ScriptEngine.h"

#include <v8-inspector.h>
#include <v8.h>

#include <memory>

namespace maquillage
{

/** The debugger of one V8 engine, on V8's inspector: our inspector client with one context group (the
    skin's context), and one inspector session for each client session of the link. Protocol messages from
    the link go to the session (dispatchProtocolMessage); answers and events go back through the session's
    channel to the link. While a script is paused the pause loop serves the link on the script thread until
    the inspector lets the script go on, the client leaves or the debugger is switched off. Script thread
    only. */
class V8ScriptInspector : public v8_inspector::V8InspectorClient, private v8_inspector::V8Inspector::Channel
{
public:
    /** The context group of the skin's context. */
    static constexpr int kContextGroup = 1;

    /** An inspector on the isolate, talking through the link (not owned; it outlives the inspector). */
    V8ScriptInspector (v8::Isolate* isolate, ScriptDebuggerLink& link);

    /** Lets a paused script go on and ends the session. */
    ~V8ScriptInspector() override;

    /** Reports the context to the inspector (a new skin context). */
    void contextCreated (v8::Local<v8::Context> context);

    /** Tells the inspector the context goes. */
    void contextDestroyed (v8::Local<v8::Context> context);

    /** Hands every waiting message of the link to the session. */
    void processMessages();

    /** Serves the link until the script may go on. */
    void runMessageLoopOnPause (int contextGroupId) override;

    /** Ends the pause loop. */
    void quitMessageLoopOnPause() override;

    /** The skin's context, where expressions without a context are evaluated. */
    v8::Local<v8::Context> ensureDefaultContextInGroup (int contextGroupId) override;

    /** Milliseconds for the inspector's time stamps. */
    double currentTimeMS() override;

    /** The UTF-8 text of an inspector string. */
    static juce::String toText (const v8_inspector::StringView& view);

private:
    void sendResponse (int callId, std::unique_ptr<v8_inspector::StringBuffer> message) override;
    void sendNotification (std::unique_ptr<v8_inspector::StringBuffer> message) override;
    void flushProtocolNotifications() override {}

    /** Connects a session for the link's current client, ending the one of a client that left. */
    void followSession();
    void dispatch (const juce::String& message);

    v8::Isolate* isolate;
    ScriptDebuggerLink& link;
    std::unique_ptr<v8_inspector::V8Inspector> inspector;
    std::unique_ptr<v8_inspector::V8InspectorSession> session;
    v8::Global<v8::Context> context;
    int sessionNumber = 0;
    bool paused = false;
    bool quitPause = false;
};

} // namespace maquillage
