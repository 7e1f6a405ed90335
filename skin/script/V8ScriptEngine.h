#pragma once

#include "skin/script/ScriptComponentObject.h"
#include "skin/script/V8ScriptInspector.h"
#include "skin/tree/ScriptEngine.h"

#include <v8.h>

#include <memory>
#include <mutex>

namespace maquillage
{

class GuiActionManager;

/** The skin's script engine on V8: one isolate, entered on the script thread that made it, with one
    context whose global object carries the global script functions. The V8 platform is made once per
    process and never disposed (V8 cannot start again in a process). Script thread, unless stated. */
class V8ScriptEngine : public ScriptEngine
{
public:
    /** An engine whose functions act through the manager; nothing is made before createContext. Any
        thread. */
    explicit V8ScriptEngine (GuiActionManager& manager);

    /** Disposes of the isolate when it is still alive. Script thread. */
    ~V8ScriptEngine() override;

    /** Starts the isolate when none is alive, then builds the global template (every global script
        function registered, the function table refilled) and the context. */
    bool createContext() override;

    /** Compiles and runs the script under the source name in the context, under a try-catch. */
    bool execute (const juce::String& script, const juce::String& sourceName, juce::String& result,
                  ScriptError& error) override;

    /** Resets the context and template, leaves and disposes of the isolate; harmless when none. */
    void disposeContext() override;

    /** Ends the script running now (V8's TerminateExecution), or the next one before it starts when
        none runs. Any thread. */
    void terminateExecution() override;

    /** Ends the script running now (V8's TerminateExecution); nothing when none runs. Any thread. */
    void terminateRunningScript() override;

    /** Connects V8's inspector to the link (null: disconnects it, a paused script going on first); the
        context is reported to it, now and when it is made. */
    void attachDebugger (ScriptDebuggerLink* link) override;

    /** Hands the link's waiting messages to the inspector's session. */
    void processDebuggerMessages() override;

    /** The manager whose engine runs the callback's script (stored in the function's data). */
    static GuiActionManager* managerOf (const v8::FunctionCallbackInfo<v8::Value>& call);

    /** The largest old space a skin's isolate may use; past it the running script is ended. */
    static constexpr size_t kOldSpaceLimitBytes = size_t (256) << 20;

    /** What the isolate is granted beyond its limit while the script that reached it is being ended. */
    static constexpr size_t kHeapHeadroomBytes = size_t (32) << 20;

    /** The isolate alive now, or null (tests read its heap through it). Script thread. */
    v8::Isolate* getIsolate() const noexcept { return isolate; }

    /** Makes the process's V8 platform and initialises V8, once. Any thread. */
    static void initialisePlatform();

    /** The V8 string of the text (UTF-8 with its byte length); empty when V8 cannot hold it. */
    static v8::MaybeLocal<v8::String> toV8 (v8::Isolate* isolate, const juce::String& text);

    /** The text of the value by the standard conversion; "" when it cannot be converted. */
    static juce::String toText (v8::Isolate* isolate, v8::Local<v8::Value> value);

    /** The value by ECMAScript's ToInt32 (fractions cut, wrapped modulo 2^32, NaN 0); 0 when the
        conversion throws. */
    static int toInt32 (v8::Isolate* isolate, v8::Local<v8::Value> value);

    /** The bindings of the component objects the scripts hold. */
    const ComponentObjectBindings& getComponentObjects() const noexcept { return componentObjects; }

private:
    void fillError (v8::Local<v8::Context> context, const v8::TryCatch& tryCatch, ScriptError& error) const;
    static size_t nearHeapLimit (void* data, size_t currentLimit, size_t initialLimit);

    GuiActionManager& owner;
    std::unique_ptr<v8::ArrayBuffer::Allocator> allocator;
    v8::Isolate* isolate = nullptr;
    std::unique_ptr<v8::Isolate::Scope> isolateScope;
    v8::Global<v8::ObjectTemplate> globalTemplate;
    v8::Global<v8::Context> context;
    ComponentObjectBindings componentObjects;
    std::unique_ptr<V8ScriptInspector> inspector;

    std::mutex runningLock; // keeps terminateExecution and the end of a run apart
    bool running = false;
    bool stopRequested = false;
    bool heapExhausted = false; // set by the near-limit callback during a run
};

} // namespace maquillage
