#include "skin/script/GlobalScriptFunctions.h"

#include "skin/script/ScriptFunctionTable.h"
#include "skin/script/V8ScriptEngine.h"

#include "skin/layout/DeveloperConsole.h"
#include "skin/tree/GuiActionManager.h"

namespace maquillage
{
namespace
{
    using Call = v8::FunctionCallbackInfo<v8::Value>;

    /** The argument at the index as text by the standard conversion ("undefined" when missing). */
    juce::String textArgument (const Call& call, int index)
    {
        return V8ScriptEngine::toText (call.GetIsolate(), call[index]);
    }

    /** The argument at the index as a number; 0 when it does not convert. */
    double numberArgument (const Call& call, int index)
    {
        auto context = call.GetIsolate()->GetCurrentContext();
        const auto number = call[index]->NumberValue (context).FromMaybe (0.0);
        return std::isfinite (number) ? number : 0.0;
    }

    int intArgument (const Call& call, int index)
    {
        return static_cast<int> (juce::jlimit (-2147483648.0, 2147483647.0, numberArgument (call, index)));
    }

    void returnText (const Call& call, const juce::String& text)
    {
        v8::Local<v8::String> value;

        if (V8ScriptEngine::toV8 (call.GetIsolate(), text).ToLocal (&value))
            call.GetReturnValue().Set (value);
    }

    /** A stand-in for a function whose body comes with the script access to components: undefined. */
    void standIn (const Call&) {}

    void help (const Call& call)
    {
        const auto table = ScriptFunctionTable::get();

        if (call.Length() == 0 || call[0]->IsUndefined())
        {
            DeveloperConsole::logLine ("Availlable functions:", 1);

            for (auto& row : table)
                DeveloperConsole::logLine (" " + row.name, 1);

            return;
        }

        const auto name = textArgument (call, 0);
        DeveloperConsole::logLine (name + " help :", 1);

        for (auto& row : table)
            if (row.name == name)
            {
                DeveloperConsole::logLine (" " + row.name + ", " + row.signature + "\n   " + row.help, 1);
                return;
            }
    }

    void log (const Call& call)
    {
        juce::StringArray parts;

        for (int i = 0; i < call.Length(); ++i)
            parts.add (textArgument (call, i));

        DeveloperConsole::logLine (parts.joinIntoString (" "), 1);
    }

    void dbg (const Call&) {}

    void getMonitorCount (const Call& call)
    {
        auto* manager = V8ScriptEngine::managerOf (call);
        call.GetReturnValue().Set (manager != nullptr ? manager->getMonitorCount() : 1);
    }

    void setTimeout (const Call& call)
    {
        if (auto* manager = V8ScriptEngine::managerOf (call))
        {
            // Negative or non-finite delays count as 0: the text runs as soon as the script thread is free.
            juce::String ignored;
            call.GetReturnValue().Set (manager->executeScript (textArgument (call, 0), ignored, {},
                                                               std::max (0, intArgument (call, 1)), false));
        }
    }

    void clearTimeout (const Call& call)
    {
        if (auto* manager = V8ScriptEngine::managerOf (call))
            manager->clearTimeout (intArgument (call, 0));
    }

    /** The functions that take two texts and answer whether a manager took them. */
    template <void (GuiActionManager::*operation) (const juce::String&, const juce::String&)>
    void handlerFunction (const Call& call)
    {
        auto* manager = V8ScriptEngine::managerOf (call);

        if (manager != nullptr)
            (manager->*operation) (textArgument (call, 0), textArgument (call, 1));

        call.GetReturnValue().Set (manager != nullptr);
    }

    void dispatchStringControl (const Call& call)
    {
        if (auto* manager = V8ScriptEngine::managerOf (call))
            manager->dispatchStringControl (textArgument (call, 0), textArgument (call, 1));
    }

    void dispatchNormalControl (const Call& call)
    {
        if (auto* manager = V8ScriptEngine::managerOf (call))
            manager->dispatchNormalControl (textArgument (call, 0), numberArgument (call, 1));
    }

    void dispatchIntegerControl (const Call& call)
    {
        if (auto* manager = V8ScriptEngine::managerOf (call))
            manager->dispatchIntegerControl (textArgument (call, 0), intArgument (call, 1));
    }

    void dispatchRealControl (const Call& call)
    {
        if (auto* manager = V8ScriptEngine::managerOf (call))
            manager->dispatchRealControl (textArgument (call, 0), numberArgument (call, 1));
    }

    void dispatchLogicControl (const Call& call)
    {
        if (auto* manager = V8ScriptEngine::managerOf (call))
            manager->dispatchLogicControl (textArgument (call, 0), call[1]->BooleanValue (call.GetIsolate()));
    }

    template <void (GuiActionManager::*operation) (const juce::String&)>
    void addressFunction (const Call& call)
    {
        if (auto* manager = V8ScriptEngine::managerOf (call))
            (manager->*operation) (textArgument (call, 0));
    }

    void broadcastState (const Call& call)
    {
        if (auto* manager = V8ScriptEngine::managerOf (call))
            manager->broadcastState();
    }

    void getStringControlState (const Call& call)
    {
        if (auto* manager = V8ScriptEngine::managerOf (call))
            returnText (call, manager->getStringControlState (textArgument (call, 0)));
    }

    void getNormalControlState (const Call& call)
    {
        if (auto* manager = V8ScriptEngine::managerOf (call))
            call.GetReturnValue().Set (manager->getNormalControlState (textArgument (call, 0)));
    }

    void getIntegerControlState (const Call& call)
    {
        if (auto* manager = V8ScriptEngine::managerOf (call))
            call.GetReturnValue().Set (manager->getIntegerControlState (textArgument (call, 0)));
    }

    void getLogicControlState (const Call& call)
    {
        if (auto* manager = V8ScriptEngine::managerOf (call))
            call.GetReturnValue().Set (manager->getLogicControlState (textArgument (call, 0)));
    }

    void getAnswerFromRequest (const Call& call)
    {
        if (auto* manager = V8ScriptEngine::managerOf (call))
            call.GetReturnValue().Set (
                manager->getAnswerFromRequest (textArgument (call, 0), textArgument (call, 1)));
    }

    using M = GuiActionManager;
} // namespace

const std::vector<GlobalScriptFunction>& globalScriptFunctions()
{
    static const std::vector<GlobalScriptFunction> rows{
        {"help", "void help()", "Print this page.", help},
        {"alert", "void alert(msg)", "Display an alert box containing a message.", standIn},
        {"yesNoAlert", "void yesNoAlert(title,msg,icon)", "Display an alert box containing a message.",
         standIn},
        {"prompt", "String prompt(title, message, defaultText)", "", standIn},
        {"log", "void log(msg)", "Print message in console.", log},
        {"dbg", "void dbg(msg)", "Print message in debugger.", dbg},
        {"getTempFilePath", "String getTempFilePath(fileName)", "", standIn},
        {"hasFeature", "void hasFeature(feature)", "hasFeature", standIn},
        {"assert", "void assert(test)", "Assertion test.", standIn},
        {"logStack", "void logStack()", "Print current call stack.", standIn},
        {"getMonitorCount", "int getMonitorCount()", "Get current monitor count.", getMonitorCount},
        {"giveAwayFocus", "void giveAwayFocus()", "Give away focus.", standIn},
        {"fileChooser", "String fileChooser(initialDirectory)", "Opens a file chooser.", standIn},
        {"setTimeout", "int setTimeout(triggerDelay, triggerFunction)",
         "Calls a function or evaluates an expression after a specified number of milliseconds.", setTimeout},
        {"clearTimeout", "int setTimeout(timeoutID)", "Clears a timer set with the setTimeout() method.",
         clearTimeout},
        {"setSettingValue", "void setSettingValue(key, value)", "", standIn},
        {"getSettingValue", "string getSettingValue(value, defautValue)", "", standIn},
        {"setProgramSettingValue", "void setProgramSettingValue(key, value)", "", standIn},
        {"getProgramSettingValue", "string getProgramSettingValue(value)", "", standIn},
        {"getComponent", "component getComponent(componentID)", "", standIn},
        {"getComponents", "componentArray getComponents(componentID)", "", standIn},
        {"createDatasource", "", "", standIn},
        {"getFirstSelectedIndexFromDataSource", "", "", standIn},
        {"setDataSourceSelectedIndex", "setDataSourceSelectedIndex(dataURI, index, shouldSelect=true)", "",
         standIn},
        {"getDataSourceStringAt", "", "", standIn},
        {"setDataSourceStringAt", "", "", standIn},
        {"registerDatasourceSelectionHandler", "", "",
         handlerFunction<&M::registerDatasourceSelectionHandler>},
        {"unregisterDatasourceSelectionHandler", "", "",
         handlerFunction<&M::unregisterDatasourceSelectionHandler>},
        {"dispatchStringControl", "", "", dispatchStringControl},
        {"dispatchNormalControl", "", "", dispatchNormalControl},
        {"dispatchIntegerControl", "", "", dispatchIntegerControl},
        {"dispatchRealControl", "", "", dispatchRealControl},
        {"dispatchLogicControl", "", "", dispatchLogicControl},
        {"toggleLogicControl", "", "", addressFunction<&M::toggleLogicControl>},
        {"dispatchTriggerControl", "", "", addressFunction<&M::dispatchTriggerControl>},
        {"dispatchAppControl", "", "", addressFunction<&M::dispatchAppControl>},
        {"broadcastState", "", "", broadcastState},
        {"getStringControlState", "", "", getStringControlState},
        {"getNormalControlState", "", "", getNormalControlState},
        {"getIntegerControlState", "", "", getIntegerControlState},
        {"getLogicControlState", "", "", getLogicControlState},
        {"getAnswerFromRequest", "", "", getAnswerFromRequest},
        {"hasClass", "", "", standIn},
        {"addClass", "", "", standIn},
        {"removeClass", "", "", standIn},
        {"modifyClasses", "", "", standIn},
        {"editStyleClass", "", "", standIn},
        {"appendChild", "", "", standIn},
        {"removeChild", "", "", standIn},
        {"removeAllChildren", "", "", standIn},
        {"moveComponent", "", "", standIn},
        {"scrollComponentTo", "", "", standIn},
        {"switchCase", "", "", standIn},
        {"updateLayout", "", "", standIn},
        {"updateWholeLayout", "", "", standIn},
        {"preventLayoutUpdate", "", "", standIn},
        {"preventComponentMotion", "", "", standIn},
        {"isModalComponentPresent", "", "", standIn},
        {"exitModalState", "", "", standIn},
        {"isMouseOver", "", "", standIn},
        {"isCopyModifierKeyDown", "", "", standIn},
        {"registerKeyPressHandler", "", "", handlerFunction<&M::registerKeyPressHandler>},
        {"unregisterKeyPressHandler", "", "", handlerFunction<&M::unregisterKeyPressHandler>},
        {"registerCommandHandler", "", "", handlerFunction<&M::registerCommandHandler>},
        {"unregisterCommandHandler", "", "", handlerFunction<&M::unregisterCommandHandler>},
        {"registerSettingHandler", "", "", handlerFunction<&M::registerSettingHandler>},
        {"unregisterSettingHandler", "", "", handlerFunction<&M::unregisterSettingHandler>},
        {"invokeMethod", "", "", standIn},
        {"invokeMethodSync", "", "", standIn},
        {"setTemplateArgument", "", "", standIn},
        {"setActiveTouchbar", "", "", standIn},
        {"getActiveTouchbar", "", "", standIn},
        {"setComponentsVisibility", "", "", standIn},
        {"setComponentsActive", "", "", standIn},
    };
    return rows;
}

} // namespace maquillage
