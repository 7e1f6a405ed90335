/*
 * Runs script text in a V8 isolate and turns what happens into a result string or a filled
 * ScriptError. createContext must succeed before execute can run anything; on a live isolate it
 * replaces just the template and the context, while disposeContext takes down all that rests on
 * the isolate before the isolate itself. Stops may come from another thread, so changes of the
 * isolate pointer, the running flag and the pending stop are made under runningLock, which is not
 * held while the script itself runs.
 */
#include "skin/script/V8ScriptEngine.h"

#include "skin/script/GlobalScriptFunctions.h"
#include "skin/script/ScriptFunctionTable.h"

#include <libplatform/libplatform.h>

#include <limits>
#include <utility>

namespace maquillage
{

V8ScriptEngine::V8ScriptEngine (GuiActionManager& manager) : owner (manager) {}

V8ScriptEngine::~V8ScriptEngine()
{
    disposeContext();
}

void V8ScriptEngine::initialisePlatform()
{
    // Made once and kept: V8 cannot be initialised again after a disposal.
    static const auto* platform = []
    {
        auto* made = v8::platform::NewDefaultPlatform().release();
        v8::V8::InitializePlatform (made);
        v8::V8::Initialize();
        return made;
    }();
    juce::ignoreUnused (platform);
}

v8::MaybeLocal<v8::String> V8ScriptEngine::toV8 (v8::Isolate* isolate, const juce::String& text)
{
    const auto bytes = text.getNumBytesAsUTF8();

    // V8 takes the length as an int, so longer text is refused with an empty handle instead of
    // having its length cut by the cast below.
    if (bytes > static_cast<size_t> (std::numeric_limits<int>::max()))
        return {};

    return v8::String::NewFromUtf8 (isolate, text.toRawUTF8(), v8::NewStringType::kNormal,
                                    static_cast<int> (bytes));
}

juce::String V8ScriptEngine::toText (v8::Isolate* isolate, v8::Local<v8::Value> value)
{
    if (value.IsEmpty())
        return {};

    // A value whose conversion throws gives "": the exception stays inside.
    v8::TryCatch quiet (isolate);
    const v8::String::Utf8Value utf8 (isolate, value);
    return *utf8 != nullptr ? juce::String::fromUTF8 (*utf8, utf8.length()) : juce::String();
}

int V8ScriptEngine::toInt32 (v8::Isolate* isolate, v8::Local<v8::Value> value)
{
    if (value.IsEmpty())
        return 0;

    const v8::TryCatch quiet (isolate);
    return value->Int32Value (isolate->GetCurrentContext()).FromMaybe (0);
}

GuiActionManager* V8ScriptEngine::managerOf (const v8::FunctionCallbackInfo<v8::Value>& call)
{
    // The data is the External that createContext gives to each function it registers; data of
    // another kind yields null instead of a wrong cast.
    auto data = call.Data();
    return data.IsEmpty() || !data->IsExternal()
               ? nullptr
               : static_cast<GuiActionManager*> (data.As<v8::External>()->Value());
}

bool V8ScriptEngine::createContext()
{
    // A live isolate is reused: a second call rebuilds the template, the function table and the
    // context, and keeps the heap limit callback and the entered scope.
    if (isolate == nullptr)
    {
        initialisePlatform();
        allocator.reset (v8::ArrayBuffer::Allocator::NewDefaultAllocator());
        v8::Isolate::CreateParams params;
        // V8 gets a bare pointer here, so the engine owns the allocator and disposeContext frees
        // it after the isolate.
        params.array_buffer_allocator = allocator.get();
        params.constraints.set_max_old_generation_size_in_bytes (kOldSpaceLimitBytes);
        auto* made = v8::Isolate::New (params);

        // Without the callback V8 ends the whole process when a script reaches the limit.
        made->AddNearHeapLimitCallback (&V8ScriptEngine::nearHeapLimit, this);
        {
            // The terminate methods read this pointer from other threads, so it is published under
            // the lock, once the heap callback is in place.
            const std::lock_guard lock (runningLock);
            isolate = made;
        }
        // The isolate stays entered between calls, which ties the engine to this thread until
        // disposeContext leaves the scope.
        isolateScope = std::make_unique<v8::Isolate::Scope> (isolate);
        componentObjects.attachTo (isolate);
    }

    const v8::HandleScope handles (isolate);
    auto global = v8::ObjectTemplate::New (isolate);
    auto data = v8::External::New (isolate, &owner);
    ScriptFunctionTable::clear();

    for (auto& function : globalScriptFunctions())
    {
        auto name = v8::String::NewFromUtf8 (isolate, function.name).ToLocalChecked();
        global->Set (name, v8::FunctionTemplate::New (isolate, function.callback, data));
        ScriptFunctionTable::add ({function.name, function.signature, function.help});
    }

    auto made = v8::Context::New (isolate, nullptr, global);

    // On failure the previous context and template, if there were any, stay in place, though the
    // function table has already been refilled.
    if (made.IsEmpty())
        return false;

    globalTemplate.Reset (isolate, global);
    context.Reset (isolate, made);

    if (inspector != nullptr)
        inspector->contextCreated (made);

    return true;
}

size_t V8ScriptEngine::nearHeapLimit (void* data, size_t currentLimit, size_t initialLimit)
{
    juce::ignoreUnused (initialLimit);

    // The script is ended at its next check; the headroom lets V8 get there, and the isolate is made
    // again before anything else runs in it.
    auto* engine = static_cast<V8ScriptEngine*> (data);
    engine->heapExhausted = true;
    engine->isolate->TerminateExecution();
    // A limit of 256 MiB, for instance, rises to 288 MiB (256 + 32). Returning the current limit
    // unchanged would make V8 give up at once, before the termination takes effect.
    return currentLimit + kHeapHeadroomBytes;
}

void V8ScriptEngine::attachDebugger (ScriptDebuggerLink* link)
{
    if (inspector != nullptr && !context.IsEmpty())
    {
        const v8::HandleScope handles (isolate);
        inspector->contextDestroyed (context.Get (isolate));
    }

    inspector.reset();

    // Connecting needs a live isolate: with none, the link is not kept, and the call has to be
    // made again after createContext. A context made later is reported by createContext itself.
    if (link == nullptr || isolate == nullptr)
        return;

    inspector = std::make_unique<V8ScriptInspector> (isolate, *link);

    if (!context.IsEmpty())
    {
        const v8::HandleScope handles (isolate);
        inspector->contextCreated (context.Get (isolate));
    }
}

void V8ScriptEngine::processDebuggerMessages()
{
    if (inspector == nullptr || context.IsEmpty())
        return;

    // A client's message can evaluate expressions, which needs a handle scope and an entered
    // context.
    const v8::HandleScope handles (isolate);
    const v8::Context::Scope entered (context.Get (isolate));
    inspector->processMessages();
}

void V8ScriptEngine::fillError (v8::Local<v8::Context> where, const v8::TryCatch& tryCatch,
                                ScriptError& error) const
{
    error.terminated = tryCatch.HasTerminated();
    error.exception = toText (isolate, tryCatch.Exception());
    auto message = tryCatch.Message();

    // Without a message there is no position to read, so the file name, line and source line stay
    // as the caller passed them.
    if (message.IsEmpty())
        return;

    error.fileName = toText (isolate, message->GetScriptResourceName());
    error.line = message->GetLineNumber (where).FromMaybe (0);
    v8::Local<v8::String> line;

    if (message->GetSourceLine (where).ToLocal (&line))
        error.sourceLine = toText (isolate, line);
}

bool V8ScriptEngine::execute (const juce::String& script, const juce::String& sourceName,
                              juce::String& result, ScriptError& error)
{
    if (isolate == nullptr || context.IsEmpty())
    {
        error.exception = "no script context";
        return false;
    }

    const v8::HandleScope handles (isolate);
    auto here = context.Get (isolate);
    const v8::Context::Scope entered (here);
    v8::TryCatch tryCatch (isolate);

    v8::Local<v8::String> source, name;

    if (!toV8 (isolate, script).ToLocal (&source) || !toV8 (isolate, sourceName).ToLocal (&name))
    {
        error.exception = "the script text is too long for the engine";
        error.fileName = sourceName;
        return false;
    }

    {
        // A stop asked for just before the run began ends it before it starts.
        const std::lock_guard lock (runningLock);

        // Taking the flag back as it is read makes one stop end one run: the next execute starts
        // normally.
        if (std::exchange (stopRequested, false))
        {
            error.terminated = true;
            error.fileName = sourceName;
            return false;
        }

        running = true;
        heapExhausted = false;
    }

    v8::ScriptOrigin origin (isolate, name);
    v8::Local<v8::Script> compiled;
    v8::Local<v8::Value> value;
    v8::Local<v8::String> text;
    auto ok = false;

    // Each step hands back an empty handle when it threw or was terminated, and the TryCatch above
    // holds the reason. An undefined value counts as success and leaves the result untouched.
    // Other values go through ToString, which may run the script's own toString and so can fail
    // like the run itself.
    if (!v8::Script::Compile (here, source, &origin).ToLocal (&compiled))
    {
        error.compileError = true;
        fillError (here, tryCatch, error);
    }
    else if (!compiled->Run (here).ToLocal (&value))
    {
        fillError (here, tryCatch, error);
    }
    else if (value->IsUndefined())
    {
        ok = true;
    }
    else if (!value->ToString (here).ToLocal (&text))
    {
        fillError (here, tryCatch, error);
    }
    else
    {
        result = toText (isolate, text);
        ok = true;
    }

    // Held to the end of the function. A stop from another thread either came earlier and is
    // cancelled below, or waits and then finds running false, in which case terminateExecution
    // leaves it pending for the next run.
    const std::lock_guard lock (runningLock);
    running = false;
    stopRequested = false;
    error.outOfMemory = std::exchange (heapExhausted, false);

    if (error.outOfMemory)
        ok = false; // finished or not, the isolate is past its limit and must go

    // A termination asked for just as the script ended must not reach the next one.
    isolate->CancelTerminateExecution();
    return ok;
}

void V8ScriptEngine::disposeContext()
{
    // Whatever holds handles into the isolate goes first: inspector, context, template and
    // component objects. Then the scope is left, since V8 does not allow an entered isolate to be
    // disposed of, and the allocator goes last because array buffers are still freed during
    // Dispose.
    attachDebugger (nullptr);
    context.Reset();
    globalTemplate.Reset();
    componentObjects.clear();

    if (isolate == nullptr)
        return;

    isolateScope.reset();
    {
        // Under the lock no other thread can call TerminateExecution on an isolate that is being
        // freed.
        const std::lock_guard lock (runningLock);
        isolate->Dispose();
        isolate = nullptr;
    }
    allocator.reset();
}

void V8ScriptEngine::terminateExecution()
{
    const std::lock_guard lock (runningLock);

    if (isolate == nullptr)
        return;

    // Set during a run as well, but execute clears it when that run ends, so it carries over just
    // when nothing was running.
    stopRequested = true;

    if (running)
        isolate->TerminateExecution();
}

void V8ScriptEngine::terminateRunningScript()
{
    // Under the lock the end of a run cancels what was asked of it, so the request cannot outlive it.
    const std::lock_guard lock (runningLock);

    if (isolate != nullptr && running)
        isolate->TerminateExecution();
}

} // namespace maquillage
