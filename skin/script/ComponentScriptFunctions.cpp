/*
 * Turns script calls that name components by id into work for the GUI action manager or the layout
 * manager. Each callback converts its arguments to plain texts, numbers and flags first, because
 * V8 values belong to the script's isolate and must not be touched by work posted elsewhere. The
 * callback then calls the manager directly, posts a closure through onMessageThread, or asks
 * through answer and waits for the result. Work that needs a manager is dropped without one, while
 * the modal state and modifier key functions also run without a manager.
 */
#include "skin/script/ComponentScriptFunctions.h"

#include "skin/script/V8ScriptEngine.h"

#include "skin/layout/LayoutManager.h"
#include "skin/tree/GuiActionManager.h"

#include "control/ControlValue.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace maquillage::component_functions
{
namespace
{
    /** The argument as text ("undefined" when missing). */
    juce::String text (const Call& call, int index)
    {
        return V8ScriptEngine::toText (call.GetIsolate(), call[index]);
    }

    /** An optional text argument: the empty text when missing. */
    juce::String optionalText (const Call& call, int index)
    {
        // Only undefined counts as missing. A null argument is converted like other values and
        // arrives as the text "null".
        return call[index]->IsUndefined() ? juce::String() : text (call, index);
    }

    // V8 yields undefined for an index past the last argument, so the callers need no length check
    // before they convert.
    int int32 (const Call& call, int index)
    {
        return V8ScriptEngine::toInt32 (call.GetIsolate(), call[index]);
    }

    // JavaScript truthiness: undefined, null, 0, NaN and the empty text give false, while any
    // other text gives true, even "false".
    bool flag (const Call& call, int index)
    {
        return call[index]->BooleanValue (call.GetIsolate());
    }

    /** The ids of an id list: an array's elements in index order, or the one value, as texts. */
    juce::StringArray idList (const Call& call, int index)
    {
        auto* isolate = call.GetIsolate();
        auto value = call[index];

        // A single value becomes a list of one, so a script may pass "a" or ["a", "b"] to the same
        // function.
        if (!value->IsArray())
            return juce::StringArray (V8ScriptEngine::toText (isolate, value));

        auto context = isolate->GetCurrentContext();
        auto array = value.As<v8::Array>();
        juce::StringArray ids;

        // An element whose getter throws gives an empty handle and is left out, so the list can be
        // shorter than the array. The length is read again on each round because a getter may
        // change the array.
        for (uint32_t i = 0; i < array->Length(); ++i)
            if (v8::Local<v8::Value> element; array->Get (context, i).ToLocal (&element))
                ids.add (V8ScriptEngine::toText (isolate, element));

        return ids;
    }

    /** The relayout and animate flags of the class functions, from the arguments at first and first + 1:
        relayout without animation when the first is missing, no animation when the second is. */
    std::pair<bool, bool> classFlags (const Call& call, int first)
    {
        // With first = 2, addClass(id, name) gives {true, false}, addClass(id, name, false) gives
        // {false, false} and addClass(id, name, true, true) gives {true, true}.
        if (call[first]->IsUndefined())
            return {true, false};

        return {flag (call, first), call[first + 1]->IsUndefined() ? false : flag (call, first + 1)};
    }

    // Null in gives null out, so callers can pass the result of managerOf straight in and test
    // once.
    LayoutManager* layoutOf (GuiActionManager* manager)
    {
        return manager != nullptr ? manager->getLayoutManager() : nullptr;
    }

    /** Runs the work with the layout manager on the message thread (posted from here); nothing without
        one. */
    void onMessageThread (GuiActionManager* manager, std::function<void (LayoutManager&)> work)
    {
        // The closure owns the work and the arguments captured in it, but holds the layout manager
        // by plain pointer, so the layout manager must still exist when the closure runs. As
        // std::function holds the work, its captures must be copyable.
        if (auto* layout = layoutOf (manager))
            layout->runOnMessageThread ([layout, work = std::move (work)] { work (*layout); });
    }

    /** The query answered on the message thread: through the layout manager's rule when there is one,
        else with the same bounded wait (at once while the message thread waits for the script). */
    template <typename Result>
    Result answer (const Call& call, std::function<Result()> query, Result fallback)
    {
        auto* manager = V8ScriptEngine::managerOf (call);

        if (auto* layout = layoutOf (manager))
            return layout->answerOnMessageThread<Result> (std::move (query), std::move (fallback));

        auto* messages = juce::MessageManager::getInstanceWithoutCreating();

        // These are the cases where a post could not be answered in time: there is no message
        // manager, this is the message thread itself, or the message thread is blocked until the
        // script ends. The query then runs right here on the calling thread.
        if (messages == nullptr || messages->isThisTheMessageThread() ||
            (manager != nullptr && manager->isMessageThreadWaiting()))
            return query();

        // Shared between this thread and the posted closure, so that a query answered after the
        // wait ran out still has a live place to write to.
        struct Pending
        {
            juce::WaitableEvent answered;
            std::optional<Result> result;
        };

        auto pending = std::make_shared<Pending>();
        juce::MessageManager::callAsync (
            [pending, query = std::move (query)]
            {
                // The result is stored before the signal, so the waiting thread reads it only once
                // it is complete.
                pending->result = query();
                pending->answered.signal();
            });

        // When the time runs out the posted query is not withdrawn: it still runs later, and its
        // result goes away with the last owner of the pending state.
        if (pending->answered.wait (LayoutManager::kMessageThreadWaitMs) && pending->result.has_value())
            return *pending->result;

        return fallback;
    }
} // namespace

//==================================================================================================
// Style classes.

void hasClass (const Call& call)
{
    if (auto* manager = V8ScriptEngine::managerOf (call))
        call.GetReturnValue().Set (manager->hasClass (text (call, 0), text (call, 1)));
}

void addClass (const Call& call)
{
    const auto [relayout, animate] = classFlags (call, 2);

    if (auto* manager = V8ScriptEngine::managerOf (call))
        manager->addClass (text (call, 0), text (call, 1), relayout, animate);
}

void removeClass (const Call& call)
{
    const auto [relayout, animate] = classFlags (call, 2);

    if (auto* manager = V8ScriptEngine::managerOf (call))
        manager->removeClass (text (call, 0), text (call, 1), relayout, animate);
}

void modifyClasses (const Call& call)
{
    // Three texts come before the flags here, so they start at index 3 and not at 2 as in addClass
    // and removeClass.
    const auto [relayout, animate] = classFlags (call, 3);

    if (auto* manager = V8ScriptEngine::managerOf (call))
        manager->modifyClasses (text (call, 0), text (call, 1), text (call, 2), relayout, animate);
}

void editStyleClass (const Call& call)
{
    if (auto* manager = V8ScriptEngine::managerOf (call))
        manager->editStyleClass (text (call, 0), text (call, 1), text (call, 2));
}

//==================================================================================================
// The tree.

void appendChild (const Call& call)
{
    if (auto* manager = V8ScriptEngine::managerOf (call))
        manager->appendChild (text (call, 0), text (call, 1));
}

void removeChild (const Call& call)
{
    if (auto* manager = V8ScriptEngine::managerOf (call))
        manager->removeChild (text (call, 0), int32 (call, 1));
}

void removeAllChildren (const Call& call)
{
    if (auto* manager = V8ScriptEngine::managerOf (call))
        manager->removeAllChildren (text (call, 0), int32 (call, 1));
}

// The last two texts are optional: left out, they reach the manager as empty texts and not as the
// word "undefined".
void moveComponent (const Call& call)
{
    if (auto* manager = V8ScriptEngine::managerOf (call))
        manager->moveComponent (text (call, 0), text (call, 1), optionalText (call, 2),
                                optionalText (call, 3));
}

void scrollComponentTo (const Call& call)
{
    onMessageThread (V8ScriptEngine::managerOf (call),
                     [id = text (call, 0), x = int32 (call, 1), y = int32 (call, 2),
                      duration = int32 (call, 3), endScript = optionalText (call, 4)] (LayoutManager& layout)
                     {
                         // The look-up waits until the work runs on the message thread, as the
                         // component may have gone between the script's call and this moment.
                         auto* node = layout.getComponent (id, false);

                         if (node == nullptr)
                             return;

                         // One end script for the whole scroll: the vertical axis runs it when it moves.
                         const auto verticalMoves = node->hasViewport() && y != node->getViewportY();
                         // With the viewport at y = 100, a scroll to (50, 300) gives the
                         // horizontal axis an empty script and leaves the end script to the
                         // vertical one. A scroll to (50, 100) moves nothing vertically, so the
                         // horizontal axis gets the end script. The test above has to come before
                         // setViewportY, which changes the position it compares with.
                         node->setViewportX (x, duration, verticalMoves ? juce::String() : endScript);
                         node->setViewportY (y, duration, endScript);
                     });
}

void switchCase (const Call& call)
{
    if (auto* manager = V8ScriptEngine::managerOf (call))
        manager->switchCase (text (call, 0), text (call, 1));
}

//==================================================================================================
// The layout solver.

void updateLayout (const Call& call)
{
    // The id is the second argument and the animate flag the first. A missing id is already empty
    // here; the test below also catches a script that passes the word "undefined" as text.
    auto id = optionalText (call, 1);

    if (id == "undefined")
        id = {};

    // The look-up happens on the message thread: an id without a component lays the body out.
    onMessageThread (V8ScriptEngine::managerOf (call),
                     [id, animate = flag (call, 0)] (LayoutManager& layout)
                     {
                         // The manager is asked for when the work runs, so the closure needs to
                         // hold nothing but the id and the flag.
                         if (auto* manager = layout.getGuiActionManager())
                             manager->updateLayoutById (id, animate);
                     });
}

void updateWholeLayout (const Call& call)
{
    // Unlike updateLayout, this calls the layout manager directly from the calling thread and
    // reads no arguments.
    if (auto* layout = layoutOf (V8ScriptEngine::managerOf (call)))
        layout->updateLayout (0, false);
}

void preventLayoutUpdate (const Call& call)
{
    // Called without an argument this passes false, as flag reads undefined as false.
    if (auto* manager = V8ScriptEngine::managerOf (call))
        manager->preventLayoutUpdate (flag (call, 0));
}

void preventComponentMotion (const Call& call)
{
    if (auto* manager = V8ScriptEngine::managerOf (call))
        manager->preventComponentMotion (flag (call, 0));
}

//==================================================================================================
// Modal state, mouse and keys.

void isModalComponentPresent (const Call& call)
{
    // Modal components belong to the message thread, so the count is asked for there. The script
    // hears false when the answer does not come in time.
    call.GetReturnValue().Set (answer<bool> (
        call, [] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }, false));
}

void exitModalState (const Call& call)
{
    // The closure captures nothing, so it can be posted with or without a layout manager. The
    // modal component's callbacks receive -1 as their result, which a callback that tests for 1
    // takes as a refusal.
    const auto leave = []
    {
        // Index 0 is the topmost, the most recently shown.
        if (auto* modal = juce::ModalComponentManager::getInstance()->getModalComponent (0))
            modal->exitModalState (-1);
    };

    if (auto* layout = layoutOf (V8ScriptEngine::managerOf (call)))
        layout->runOnMessageThread (leave);
    else
        juce::MessageManager::callAsync (leave);
}

void isMouseOver (const Call& call)
{
    auto* manager = V8ScriptEngine::managerOf (call);
    // Without a manager the test stops at the null check and the script gets false.
    call.GetReturnValue().Set (manager != nullptr && manager->isMouseOver (text (call, 0)));
}

void isCopyModifierKeyDown (const Call& call)
{
    // Ctrl, as Linux desktops copy on Ctrl-drags: most X11 window managers take Alt-drags for themselves.
    call.GetReturnValue().Set (answer<bool> (
        call, [] { return juce::ModifierKeys::currentModifiers.isCtrlDown(); }, false));
}

//==================================================================================================
// Widgets, template arguments, visibility and values.

void invokeMethod (const Call& call)
{
    // The final false means that the script does not wait for the method to run; invokeMethodSync
    // passes true there when waiting can work.
    if (auto* manager = V8ScriptEngine::managerOf (call))
        manager->invokeMethod (text (call, 0), text (call, 1), optionalText (call, 2), false);
}

void invokeMethodSync (const Call& call)
{
    // A message thread that waits for this very script could not run the method before the time ran
    // out: then the call does not wait either.
    if (auto* manager = V8ScriptEngine::managerOf (call))
        manager->invokeMethod (text (call, 0), text (call, 1), optionalText (call, 2),
                               !manager->isMessageThreadWaiting());
}

void setTemplateArgument (const Call& call)
{
    onMessageThread (
        V8ScriptEngine::managerOf (call),
        [ids = idList (call, 0), key = text (call, 1), value = text (call, 2)] (LayoutManager& layout)
        {
            // The same key and value go to each id: setTemplateArgument(["a", "b"], "k", "v") sets
            // "k" on both.
            for (auto& id : ids)
                layout.setTemplateArgument (id, key, value);
        });
}

void setComponentsVisibility (const Call& call)
{
    onMessageThread (V8ScriptEngine::managerOf (call),
                     [ids = idList (call, 0), visible = flag (call, 1)] (LayoutManager& layout)
                     {
                         auto* manager = layout.getGuiActionManager();

                         // An id without a component is passed over and the rest of the list still
                         // takes effect.
                         for (auto& id : ids)
                             if (auto* node = layout.getComponent (id, false);
                                 node != nullptr && manager != nullptr)
                                 manager->setComponentVisible (node, visible, false);
                     });
}

void setComponentsActive (const Call& call)
{
    onMessageThread (V8ScriptEngine::managerOf (call),
                     [ids = idList (call, 0), active = flag (call, 1)] (LayoutManager& layout)
                     {
                         // One logic value is built from the flag and given to each component
                         // found; unknown ids are passed over.
                         const control::ControlValue value (control::ControlValue::logicTag, active);

                         for (auto& id : ids)
                             if (auto* node = layout.getComponent (id, false))
                                 node->setControlValue ({}, value);
                     });
}

//==================================================================================================
// Touch Bar.

void setActiveTouchbar (const Call& call)
{
    if (auto* layout = layoutOf (V8ScriptEngine::managerOf (call)))
        layout->setActiveTouchbar (text (call, 0));
}

void getActiveTouchbar (const Call& call)
{
    // The script gets undefined both without a layout manager and when the name cannot be made
    // into a V8 string.
    auto* layout = layoutOf (V8ScriptEngine::managerOf (call));
    v8::Local<v8::String> name;

    if (layout != nullptr &&
        V8ScriptEngine::toV8 (call.GetIsolate(), layout->getActiveTouchbar()).ToLocal (&name))
        call.GetReturnValue().Set (name);
}

} // namespace maquillage::component_functions
