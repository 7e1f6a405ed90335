/*
 * Supplies the functions that a skin's scripts call as globals, as a table that joins a script
 * name, a signature and a help text to a native callback. The callbacks convert their V8 arguments
 * to plain values, find their manager through V8ScriptEngine::managerOf and pass the call on; the
 * component functions come from component_functions. Dialogs go through askOnMessageThread, which
 * posts the box to the message thread and blocks the script until an answer is given. Data source
 * functions work on one shared registry, and the program's settings are reached only after a check
 * of the setting's name.
 */
#include "skin/script/GlobalScriptFunctions.h"

#include "skin/script/ComponentScriptFunctions.h"
#include "skin/script/ScriptComponentObject.h"
#include "skin/script/ScriptFunctionTable.h"
#include "skin/script/V8ScriptEngine.h"

#include "skin/layout/DeveloperConsole.h"
#include "skin/layout/LayoutManager.h"
#include "skin/tree/GuiActionManager.h"

#include "settings/ProductFeatures.h"
#include "settings/SettingsManager.h"
#include "datasources/DataSource.h"
#include "datasources/DataSourceRegistry.h"
#include "foundation/vice/FileChoosers.h"

#include <atomic>

#include <sys/stat.h>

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
        // The conversion can run script code, such as an object's valueOf, and fails when that
        // throws or the value is a symbol; a failure counts as 0.
        const auto number = call[index]->NumberValue (context).FromMaybe (0.0);
        // A text such as "abc" converts without failing but gives NaN, so NaN and the infinities
        // are turned into 0 as well.
        return std::isfinite (number) ? number : 0.0;
    }

    // Limits the number to the int range before the cast, as casting a double outside that range
    // is undefined behaviour in C++. The cast cuts towards zero: 2.9 gives 2, -2.9 gives -2,
    // 3000000000 gives 2147483647 and "abc" gives 0.
    int intArgument (const Call& call, int index)
    {
        return static_cast<int> (juce::jlimit (-2147483648.0, 2147483647.0, numberArgument (call, index)));
    }

    // Sets the text as the call's result. When V8 cannot make the string, for instance because it
    // is too long, no result is set and the script sees undefined.
    void returnText (const Call& call, const juce::String& text)
    {
        v8::Local<v8::String> value;

        if (V8ScriptEngine::toV8 (call.GetIsolate(), text).ToLocal (&value))
            call.GetReturnValue().Set (value);
    }

    void help (const Call& call)
    {
        const auto table = ScriptFunctionTable::get();

        // help() and help(undefined) both list the names alone; a name as argument leads to the
        // detailed entry below.
        if (call.Length() == 0 || call[0]->IsUndefined())
        {
            DeveloperConsole::logLine ("Availlable functions:", 1);

            for (auto& row : table)
                DeveloperConsole::logLine (" " + row.name, 1);

            return;
        }

        // The name must match a row exactly, including case. For an unknown name the heading is
        // logged and nothing follows it.
        const auto name = textArgument (call, 0);
        DeveloperConsole::logLine (name + " help :", 1);

        for (auto& row : table)
            if (row.name == name)
            {
                DeveloperConsole::logLine (" " + row.name + ", " + row.signature + "\n   " + row.help, 1);
                return;
            }
    }

    /** Shows a dialog on the message thread and waits for its answer. The show function gets the function
        that takes the answer; the cancel answer comes back at once, noted at level 3, when the message
        thread waits for this very script and so could never show the dialog. Script thread. */
    template <typename Answer>
    Answer askOnMessageThread (const Call& call, const char* function, Answer cancel,
                               std::function<void (std::function<void (Answer)>)> show)
    {
        if (auto* manager = V8ScriptEngine::managerOf (call);
            manager != nullptr && manager->isMessageThreadWaiting())
        {
            DeveloperConsole::logLine (juce::String ("A script may not open a dialog while the program waits "
                                                     "for it: ") +
                                           function + " answered as cancelled",
                                       3);
            return cancel;
        }

        // The answer is given once: by the dialog, or with the cancel answer when the manager closes its
        // scripts' dialogs for a reset or its destruction (which would otherwise wait for this script).
        struct Pending
        {
            // The answer starts out as the cancel answer, so it holds a valid value from the
            // beginning.
            explicit Pending (Answer initial) : answer (std::move (initial)) {}

            void give (Answer given)
            {
                // The exchange lets just the first giver through. If the user has pressed OK and a
                // reset follows, the second call returns here and leaves alone the answer that the
                // script thread may already be reading.
                if (answered.exchange (true))
                    return;

                // The answer is written before the signal, because the script thread reads it as
                // soon as it wakes.
                answer = std::move (given);
                closed.signal();
            }

            // Atomic because the dialog's callback and the manager's cancel function may try to
            // answer from different threads.
            std::atomic<bool> answered{false};
            // A signal sent before the script thread starts to wait is kept by the event, so an
            // early answer is not lost.
            juce::WaitableEvent closed;
            Answer answer;
            bool cancelled = false;                            // message thread
            bool byReset = false;                              // before the answer is given
            juce::Component::SafePointer<juce::Component> box; // message thread
        };

        auto* manager = V8ScriptEngine::managerOf (call);
        // The posted closure, the dialog's callback and the cancel function each share ownership.
        // A callback that comes after the script has gone on therefore still finds live state.
        auto pending = std::make_shared<Pending> (cancel);
        // The cancel function is handed to the manager before the dialog is posted, so a reset
        // that falls between the two steps can already find it. The number returned names the
        // entry for forgetScriptDialog, and a negative one means that the manager takes no more
        // dialogs. Without a manager it stays 0.
        const auto kept = manager == nullptr ? 0
                                             : manager->keepScriptDialog (
                                                   [pending, cancel]
                                                   {
                                                       // Set first, for the case where the posted closure
                                                       // has not run yet: it then sees the flag and does
                                                       // not show the box at all.
                                                       pending->cancelled = true;

                                                       // The safe pointer is null when no box was noted or
                                                       // the box has been deleted. The box is closed with
                                                       // 0, which the callbacks of yesNoAlert and prompt
                                                       // turn into the same value as the cancel answer.
                                                       // Components may be touched on the message thread
                                                       // alone, hence the thread test.
                                                       if (auto* box = pending->box.getComponent();
                                                           box != nullptr &&
                                                           juce::MessageManager::existsAndIsCurrentThread())
                                                           box->exitModalState (0);

                                                       // Set before give, because give wakes the script
                                                       // thread, which then reads this flag to decide
                                                       // whether to log the closing.
                                                       pending->byReset = true;
                                                       pending->give (cancel);
                                                   });

        if (kept < 0)
        {
            DeveloperConsole::logLine (
                juce::String ("A script may not open a dialog while the skin's scripts "
                              "end: ") +
                    function + " answered as cancelled",
                3);
            return cancel;
        }

        juce::MessageManager::callAsync (
            [pending, show = std::move (show)]
            {
                // Nothing needs to be answered here: the function that set the flag goes on to
                // give the cancel answer itself.
                if (pending->cancelled)
                    return;

                auto& modal = *juce::ModalComponentManager::getInstance();
                // The topmost modal component is noted before and compared after the show function
                // runs. If it is unchanged, as with a native dialog that adds no modal component,
                // no box is recorded and a cancel just gives its answer.
                auto* before = modal.getModalComponent (0);
                show ([pending] (Answer answer) { pending->give (std::move (answer)); });

                // The box the show function put up, so that a cancel can close it.
                if (auto* shown = modal.getModalComponent (0); shown != before)
                    pending->box = shown;
            });
        // There is no time limit on this wait. A show function must therefore make sure that its
        // answer function gets called however the dialog ends, or the script thread stays blocked
        // until the manager cancels.
        pending->closed.wait();

        // The dialog is answered, so the manager must stop holding its cancel function. The check
        // is needed because the dialog may have been shown without a manager.
        if (manager != nullptr)
            manager->forgetScriptDialog (kept);

        if (pending->byReset)
            DeveloperConsole::logLine (
                juce::String ("A script's dialog was closed with the skin's scripts: ") + function +
                    " answered as cancelled",
                3);

        return pending->answer;
    }

    void alert (const Call& call)
    {
        const auto message = textArgument (call, 0);
        // The bool that comes back is dropped: it is there to make the script wait until the box
        // is closed. The callback ignores which button ended the box, so closing it in any way
        // lets the script continue, and alert itself returns undefined.
        askOnMessageThread<bool> (call, "alert", false,
                                  [message] (auto answer)
                                  {
                                      juce::AlertWindow::showAsync (
                                          juce::MessageBoxOptions()
                                              .withIconType (juce::MessageBoxIconType::InfoIcon)
                                              .withTitle ("Alert")
                                              .withMessage (message)
                                              .withButton ("OK"),
                                          [answer] (int) { answer (true); });
                                  });
    }

    /** The icon a yesNoAlert's icon text names, compared case-sensitively: no icon for any other text. */
    juce::MessageBoxIconType iconNamed (const juce::String& name)
    {
        if (name == "QuestionIcon")
            return juce::MessageBoxIconType::QuestionIcon;

        if (name == "WarningIcon")
            return juce::MessageBoxIconType::WarningIcon;

        if (name == "InfoIcon")
            return juce::MessageBoxIconType::InfoIcon;

        return juce::MessageBoxIconType::NoIcon;
    }

    // Returns true to the script only for the OK button. The result 0 from Cancel, -1 from the
    // script function exitModalState and the cancel answer of a reset all become false.
    void yesNoAlert (const Call& call)
    {
        const auto title = textArgument (call, 0);
        const auto message = textArgument (call, 1);
        // A missing icon is caught before the conversion to text. Names are matched whole, so
        // "InfoIcon" shows the info icon and "infoicon" shows none.
        const auto icon =
            call[2]->IsUndefined() ? juce::MessageBoxIconType::NoIcon : iconNamed (textArgument (call, 2));
        call.GetReturnValue().Set (askOnMessageThread<bool> (
            call, "yesNoAlert", false,
            [title, message, icon] (auto answer)
            {
                // The first button answers 1, the second 0.
                juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                                  .withIconType (icon)
                                                  .withTitle (title)
                                                  .withMessage (message)
                                                  .withButton ("OK")
                                                  .withButton ("Cancel"),
                                              [answer] (int result) { answer (result == 1); });
            }));
    }

    // Returns the text typed by the user. Cancel gives an empty text, so a script cannot tell it
    // from an OK with an empty field.
    void prompt (const Call& call)
    {
        const auto title = textArgument (call, 0);
        const auto message = textArgument (call, 1);
        const auto defaultText = textArgument (call, 2);
        returnText (call,
                    askOnMessageThread<juce::String> (
                        call, "prompt", {},
                        [title, message, defaultText] (auto answer)
                        {
                            // Created with a plain new because the modal state takes over the
                            // deletion: the last argument of enterModalState asks for it. This
                            // also keeps the pointer captured by the callback valid while the
                            // callback reads the editor.
                            auto* window =
                                new juce::AlertWindow (title, message, juce::MessageBoxIconType::NoIcon);
                            // The editor's name is the key by which the callback reads the text
                            // back, so the two uses of "NameEditor" have to stay the same.
                            window->addTextEditor ("NameEditor", defaultText, {}, false);
                            // The number is the result the callback receives: the Return key
                            // answers 1 like OK, and the Escape key below answers 0 like Cancel.
                            window->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey));
                            window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
                            // The window is deleted once its callback has run.
                            window->enterModalState (
                                true,
                                juce::ModalCallbackFunction::create (
                                    [window, answer] (int result) {
                                        answer (result == 1 ? window->getTextEditorContents ("NameEditor")
                                                            : juce::String());
                                    }),
                                true);
                        }));
    }

    // Lets the user choose one existing file and returns its full path. The arguments are the
    // title, a path to start from and the file patterns, where missing patterns allow every file.
    void fileChooser (const Call& call)
    {
        const auto title = textArgument (call, 0);
        const auto initial = textArgument (call, 1);
        const auto patterns = call[2]->IsUndefined() ? juce::String ("*") : textArgument (call, 2);
        // A juce::FileChooser has to stay alive while its asynchronous dialog is open, so it
        // cannot be a local of the posted closure. The shared holder is created empty here, filled
        // on the message thread and kept by this function until the answer has come.
        auto chooser = std::make_shared<std::unique_ptr<juce::FileChooser>>();

        // The script hears only the path of the file the user chose, nothing else of the folders shown.
        const auto chosen = askOnMessageThread<juce::String> (
            call, "fileChooser", {},
            [chooser, title, initial, patterns] (auto answer)
            {
                const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
                // Only the folder part of the start path counts: "/music/a.wav" opens in "/music"
                // if that is a folder. A relative path, or one whose folder does not exist, opens
                // in the home folder. The absolute test comes first because juce::File expects an
                // absolute path.
                const auto parent = juce::File::isAbsolutePath (initial)
                                        ? juce::File (initial).getParentDirectory()
                                        : juce::File();
                *chooser = vice::makeFileChooser (juce::translate (title),
                                                  parent.isDirectory() ? parent : home, patterns);
                (*chooser)->launchAsync (
                    juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                    [answer] (const juce::FileChooser& closed)
                    {
                        // A dialog closed without a choice gives an empty juce::File, which is
                        // answered as an empty text.
                        const auto file = closed.getResult();
                        answer (file == juce::File() ? juce::String() : file.getFullPathName());
                    });
            });

        // The chooser is let go on the message thread, once its callback has returned.
        juce::MessageManager::callAsync ([gone = std::move (chooser)] {});

        // When nothing was chosen no result is set, so the script gets undefined here, where
        // prompt would give an empty text.
        if (chosen.isNotEmpty())
            returnText (call, chosen);
    }

    void log (const Call& call)
    {
        juce::StringArray parts;

        // The arguments are joined with single spaces, so log("a", 1) prints "a 1", and log()
        // prints an empty line.
        for (int i = 0; i < call.Length(); ++i)
            parts.add (textArgument (call, i));

        DeveloperConsole::logLine (parts.joinIntoString (" "), 1);
    }

    // Accepts the call and does nothing, so scripts that contain dbg calls run without an error.
    void dbg (const Call&) {}

    void getMonitorCount (const Call& call)
    {
        auto* manager = V8ScriptEngine::managerOf (call);
        // Without a manager one monitor is assumed, so a script that divides or loops by the count
        // still gets a usable number.
        call.GetReturnValue().Set (manager != nullptr ? manager->getMonitorCount() : 1);
    }

    void setTimeout (const Call& call)
    {
        // The first argument is passed on as text. A function given here therefore arrives as its
        // source text and loses the variables it closed over. The number returned by executeScript
        // is the id that a script later hands to clearTimeout; without a manager the script gets
        // undefined.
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
        // A missing or non-numeric id is read as 0.
        if (auto* manager = V8ScriptEngine::managerOf (call))
            manager->clearTimeout (intArgument (call, 0));
    }

    /** The functions that take two texts and answer whether a manager took them. */
    template <void (GuiActionManager::*operation) (const juce::String&, const juce::String&)>
    void handlerFunction (const Call& call)
    {
        // The operation is a template argument, so each use in the table is a separate plain
        // function without captures, as a V8 callback has to be.
        auto* manager = V8ScriptEngine::managerOf (call);

        if (manager != nullptr)
            (manager->*operation) (textArgument (call, 0), textArgument (call, 1));

        // True says that there was a manager to call, not that the operation had an effect, since
        // its own outcome is not looked at.
        call.GetReturnValue().Set (manager != nullptr);
    }

    void dispatchStringControl (const Call& call)
    {
        if (auto* manager = V8ScriptEngine::managerOf (call))
            manager->dispatchStringControl (textArgument (call, 0), textArgument (call, 1));
    }

    // The value is passed on as it is, without limiting its range; a value that is no finite
    // number is sent as 0.
    void dispatchNormalControl (const Call& call)
    {
        if (auto* manager = V8ScriptEngine::managerOf (call))
            manager->dispatchNormalControl (textArgument (call, 0), numberArgument (call, 1));
    }

    // Fractions are cut towards zero, so 2.9 is sent as 2, and numbers beyond the int range are
    // sent as the nearest limit.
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

    // The value follows JavaScript truthiness: 0 and the empty text send false, but the texts "0"
    // and "false" send true.
    void dispatchLogicControl (const Call& call)
    {
        if (auto* manager = V8ScriptEngine::managerOf (call))
            manager->dispatchLogicControl (textArgument (call, 0), call[1]->BooleanValue (call.GetIsolate()));
    }

    // Serves the operations that need one text and no value. The script gets no result, so a call
    // without a manager goes unnoticed.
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
        // Texts need returnText for the conversion to a V8 string, which is why this read does not
        // share the controlState template below.
        if (auto* manager = V8ScriptEngine::managerOf (call))
            returnText (call, manager->getStringControlState (textArgument (call, 0)));
    }

    /** The control reads that answer a number or a flag. */
    template <auto read> void controlState (const Call& call)
    {
        // The template takes a pointer to any member function that accepts the one text. Its
        // result goes straight to the return value, so it must be a type that V8 can set directly,
        // such as a bool, an int or a double. Without a manager the script gets undefined.
        if (auto* manager = V8ScriptEngine::managerOf (call))
            call.GetReturnValue().Set ((manager->*read) (textArgument (call, 0)));
    }

    void getAnswerFromRequest (const Call& call)
    {
        // Both arguments are passed as texts, and the script gets undefined when there is no
        // manager to ask.
        if (auto* manager = V8ScriptEngine::managerOf (call))
            call.GetReturnValue().Set (
                manager->getAnswerFromRequest (textArgument (call, 0), textArgument (call, 1)));
    }

    /** The stack text: " %d %s(%s:%d/%d)" and a line break for each of at most count frames. */
    juce::String stackText (v8::Isolate* isolate, int count)
    {
        juce::String text;
        // Captures the script frames as they are at this moment, innermost first, so it has to be
        // called while the script is still running.
        auto trace = v8::StackTrace::CurrentStackTrace (isolate, count, v8::StackTrace::kDetailed);

        for (int i = 0; i < std::min (count, trace->GetFrameCount()); ++i)
        {
            auto frame = trace->GetFrame (isolate, static_cast<uint32_t> (i));
            text << " " << i << " " << V8ScriptEngine::toText (isolate, frame->GetFunctionName()) << "("
                 << V8ScriptEngine::toText (isolate, frame->GetScriptName()) << ":" << frame->GetLineNumber()
                 << "/" << frame->GetColumn() << ")\n";
        }

        return text;
    }

    void logStack (const Call& call)
    {
        // The number of frames shown when the script gives no count.
        auto count = 8;

        if (call.Length() > 0 && !call[0]->IsUndefined())
        {
            const auto number = call[0]->NumberValue (call.GetIsolate()->GetCurrentContext()).FromMaybe (NAN);
            // The count is cut to a whole number, and -1 stands for a value that is no finite
            // number, so that it takes the same path below as a negative count.
            const auto whole = std::isfinite (number) ? static_cast<long long> (number) : -1;
            // Zero means the default, 1 to 99 are taken as given, and the rest becomes 100. So 0
            // and 0.5 give 8, 5.9 gives 5, while 250, -3 and "abc" give 100.
            count = whole == 0 ? 8 : (whole >= 1 && whole <= 99 ? static_cast<int> (whole) : 100);
        }

        DeveloperConsole::logLine ("Maquillage Script CallStack:\n" + stackText (call.GetIsolate(), count),
                                   1);
    }

    void assertion (const Call& call)
    {
        // A call without arguments counts as failed, like one with a falsy value.
        if (call.Length() > 0 && call[0]->BooleanValue (call.GetIsolate()))
            return;

        // The stack is turned into text now, since the script's frames will be gone by the time
        // the posted box is shown. The same text goes to the console and into the box.
        const auto stack = stackText (call.GetIsolate(), 10);
        DeveloperConsole::logLine ("Assertion faillure:\n" + stack, 4);

        // Nobody waits for the box: the script goes on at once.
        juce::MessageManager::callAsync (
            [stack]
            {
                juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                                        "Assertion faillure", stack, "OK");
            });
    }

    /** The per-user folder of the scripts' temporary files, made private to the user (0700): under
        $XDG_RUNTIME_DIR, else under the user's cache folder. */
    juce::File privateTemporaryFolder()
    {
        const auto runtime = juce::SystemStats::getEnvironmentVariable ("XDG_RUNTIME_DIR", {});
        auto cache = juce::SystemStats::getEnvironmentVariable ("XDG_CACHE_HOME", {});

        // ~/.cache is the default that the XDG base directory rules give for an unset
        // XDG_CACHE_HOME.
        if (cache.isEmpty())
            cache = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                        .getChildFile (".cache")
                        .getFullPathName();

        // The runtime folder is used only if the variable names an existing folder; otherwise the
        // cache folder serves as the base.
        const auto base = runtime.isNotEmpty() && juce::File (runtime).isDirectory() ? juce::File (runtime)
                                                                                     : juce::File (cache);
        const auto folder = base.getChildFile ("selkirt-script-files");
        // An existing folder is accepted as it is. The rights are set after this on each call, so
        // a folder left over with wider rights is narrowed again.
        folder.createDirectory();
        ::chmod (folder.getFullPathName().toRawUTF8(), S_IRWXU);
        return folder;
    }

    void getTempFilePath (const Call& call)
    {
        // The argument only names the extension: separators are dropped, so it cannot leave the folder.
        auto extension = textArgument (call, 0).removeCharacters ("/\\");

        // Both "wav" and ".wav" end up as ".wav", and an empty text gives a name without an
        // extension.
        if (extension.isNotEmpty() && !extension.startsWithChar ('.'))
            extension = "." + extension;

        const auto folder = privateTemporaryFolder();
        juce::Random random;
        juce::File file;

        // Draws names until one is free: the random value 255 with the extension ".wav" gives
        // "temp_ff.wav". No file is created, so the script receives a path that was unused at this
        // moment and has to write the file itself.
        do
            file = folder.getChildFile (
                "temp_" + juce::String::toHexString (static_cast<juce::uint32> (random.nextInt())) +
                extension);
        while (file.exists());

        returnText (call, file.getFullPathName());
    }

    void hasFeature (const Call& call)
    {
        call.GetReturnValue().Set (getProductFeatures().isEnabled (textArgument (call, 0)));
    }

    // Keyboard focus belongs to the message thread, so the change is posted. The script does not
    // wait for it, and the focus may still be in place right after the call returns.
    void giveAwayFocus (const Call&)
    {
        juce::MessageManager::callAsync ([] { juce::Component::unfocusAllComponents(); });
    }

    //==============================================================================================
    // Script-made data sources: objects with a marker and the source in their two internal fields.

    int dataSourceMarker = 0;

    // Returns the source behind the object on which a method was called, or null for any other
    // object. A script can take addEntry off its object and call it on something else, so the
    // object has to prove its kind. The address of the marker is the proof, and its value does not
    // matter.
    maquillage::DataSource* dataSourceOf (const Call& call)
    {
        auto self = call.This();

        // The field count is tested before the fields are read, because reading an internal field
        // that an object does not have is an error in V8.
        if (self.IsEmpty() || self->InternalFieldCount() != 2 ||
            self->GetAlignedPointerFromInternalField (0) != &dataSourceMarker)
            return nullptr;

        return static_cast<maquillage::DataSource*> (self->GetAlignedPointerFromInternalField (1));
    }

    /** The enumerable properties of the object as texts; false when the value is no object. */
    bool readProperties (const Call& call, v8::Local<v8::Value> value, juce::PropertySet& properties)
    {
        if (!value->IsObject())
            return false;

        auto* isolate = call.GetIsolate();
        auto context = isolate->GetCurrentContext();
        auto object = value.As<v8::Object>();
        v8::Local<v8::Array> names;

        // The names include enumerable properties inherited through the prototype chain. The
        // listing can fail when script code behind the object throws, and the entry is then
        // refused as a whole.
        if (!object->GetPropertyNames (context).ToLocal (&names))
            return false;

        for (uint32_t i = 0; i < names->Length(); ++i)
        {
            v8::Local<v8::Value> name, property;

            // A property whose getter throws is left out and the others are still taken. For
            // example {title: "A", size: 3} becomes title = "A" and size = "3".
            if (names->Get (context, i).ToLocal (&name) && object->Get (context, name).ToLocal (&property))
                properties.setValue (V8ScriptEngine::toText (isolate, name),
                                     V8ScriptEngine::toText (isolate, property));
        }

        return true;
    }

    void addEntry (const Call& call)
    {
        juce::PropertySet entry;

        // The object is checked first, so no getter of the entry is run when the call was not made
        // on a data source.
        if (auto* source = dataSourceOf (call); source != nullptr && readProperties (call, call[0], entry))
            source->addItem (entry, true);
    }

    void replaceEntry (const Call& call)
    {
        auto* source = dataSourceOf (call);
        juce::PropertySet entry;

        // The new entry is read completely before editItem is called. Reading can run the script's
        // own getters, and these must not run while the list is locked.
        if (source == nullptr || !readProperties (call, call[1], entry))
            return;

        // Under the list's lock: another thread may read or shorten the list meanwhile.
        const auto edited = source->editItem (intArgument (call, 0),
                                              [&entry] (juce::PropertySet& item)
                                              {
                                                  // The old properties are dropped first, so this
                                                  // replaces and does not merge: an item with a and b
                                                  // that is given only a ends up without b.
                                                  item.clear();
                                                  item.addAllPropertiesFrom (entry);
                                              });

        // Listeners are told after editItem has returned, and only if it reports that the item was
        // edited.
        if (edited)
            source->postDataSourceChanged();
    }

    // Creates a data source under the name given and returns a script object with the methods
    // addEntry and replaceEntry for it. The script gets undefined when the engine has no bindings
    // or the object cannot be made.
    void createDatasource (const Call& call)
    {
        auto* isolate = call.GetIsolate();
        auto* bindings = ComponentObjectBindings::of (isolate);

        if (bindings == nullptr)
            return;

        auto context = isolate->GetCurrentContext();
        auto shape = bindings->shape (
            isolate, ComponentObjectBindings::Shape::dataSource,
            [isolate] (v8::Local<v8::ObjectTemplate> made)
            {
                // The marker and the source pointer take one field each. dataSourceOf tests for
                // exactly this count, so the two numbers have to change together.
                made->SetInternalFieldCount (2);
                made->Set (isolate, "addEntry", v8::FunctionTemplate::New (isolate, addEntry));
                made->Set (isolate, "replaceEntry", v8::FunctionTemplate::New (isolate, replaceEntry));
            });
        v8::Local<v8::Object> object;

        // The script object is made before the source, so a failure here leaves nothing behind in
        // the registry.
        if (!shape->NewInstance (context).ToLocal (&object))
            return;

        auto made = std::make_unique<maquillage::DataSource> (textArgument (call, 0), 0, 0);
        auto* source = made.get();
        auto& registry = maquillage::DataSourceRegistry::getInstance();

        // Either way the registry ends up owning the source. On success it keeps the registered
        // pointer, so the local owner lets go. On failure the source is handed over unpublished,
        // because the script object still points to it and its methods must keep working.
        if (registry.registerDataSource (source, true))
            made.release();
        else
            registry.keepUnpublished (std::move (made));

        object->SetAlignedPointerInInternalField (0, &dataSourceMarker);
        // The object holds a plain pointer without ownership: when V8 collects the object, the
        // source stays with the registry.
        object->SetAlignedPointerInInternalField (1, source);
        call.GetReturnValue().Set (object);
    }

    // Finds the source by the name in the first argument, anew on each call. The result is the
    // base type, so the functions below also work on sources that no script has made.
    maquillage::DataSourceBase* sourceArgument (const Call& call)
    {
        return maquillage::DataSourceRegistry::getInstance().getDataSource (textArgument (call, 0));
    }

    void getFirstSelectedIndexFromDataSource (const Call& call)
    {
        call.GetReturnValue().Set (sourceArgument (call)->getFirstSelected());
    }

    void setDataSourceSelectedIndex (const Call& call)
    {
        // Selecting is the default: (uri, 3) and (uri, 3, undefined) both select item 3, and (uri,
        // 3, false) takes it out of the selection.
        const auto select =
            call.Length() < 3 || call[2]->IsUndefined() || call[2]->BooleanValue (call.GetIsolate());
        sourceArgument (call)->select (intArgument (call, 1), select, true);
    }

    void getDataSourceStringAt (const Call& call)
    {
        returnText (call, sourceArgument (call)->getStringAt (intArgument (call, 1), "default"));
    }

    void setDataSourceStringAt (const Call& call)
    {
        // Key and value are converted to text before the list is locked, as the conversion can run
        // script code. Only this one property of the item changes, where replaceEntry exchanges
        // all of them, and the edit is announced as a selection change.
        auto* source = sourceArgument (call);
        const auto key = textArgument (call, 2);
        const auto value = textArgument (call, 3);

        // Under the list's lock: another thread may read or shorten the list meanwhile.
        if (source->editItem (intArgument (call, 1),
                              [&] (juce::PropertySet& item) { item.setValue (key, value); }))
            source->postSelectionChanged();
    }

    //==============================================================================================
    // Settings: the skin's own store and the program's settings by name.

    /** Program settings that hold secrets: scripts may neither read nor write them. The setting's own
        declaration says so; the names are a second check, for a secret declared without its flag. */
    bool isSecretSetting (const settings::SettingsManager& program, const juce::String& name)
    {
        // An id of -1 means that the program knows no setting of this name. The declaration can be
        // asked only for a real id, while the name tests apply in both cases.
        const auto id = program.getSettingId (name);
        // By name alone "serviceAuthToken" counts as secret through its ending, and
        // "myClientSecret2" because the last test ignores case and position.
        return (id != -1 && program.getSetting (id).isSecret()) || name == "packArchivePassword" ||
               name.endsWith ("AuthToken") || name.containsIgnoreCase ("clientsecret");
    }

    /** Program settings scripts may not write: secrets, and the stores read back as XML or run from. */
    bool isScriptReadOnlySetting (const settings::SettingsManager& program, const juce::String& name)
    {
        const auto id = program.getSettingId (name);
        // This includes the secret test, so what a script may not read it may not write either.
        // The reverse does not hold: "lastStandaloneBinary" is closed for writing here, but the
        // names checked for reading do not contain it.
        return (id != -1 && program.getSetting (id).isScriptReadOnly()) || isSecretSetting (program, name) ||
               name == "lastStandaloneBinary" || name == "Maquillage DataSources Settings" ||
               name == "Maquillage Internal Settings";
    }

    // Stores a value in the skin's own store, which holds texts only. Without a layout manager or
    // with an empty key nothing is stored.
    void setSettingValue (const Call& call)
    {
        auto* manager = V8ScriptEngine::managerOf (call);
        auto* layout = manager != nullptr ? manager->getLayoutManager() : nullptr;
        const auto key = textArgument (call, 0);
        auto value = call[1];

        if (layout == nullptr || key.isEmpty())
            return;

        // The branch is chosen by the value's own type, without conversion between types. The
        // boolean true is stored as "1" and false as "0", and a number that is not finite is
        // stored as zero. An empty text, null, undefined and objects match no branch, so the value
        // stored earlier stays.
        if (value->IsBoolean())
            layout->storeInternalValue (key, juce::var (value->BooleanValue (call.GetIsolate())).toString());
        else if (value->IsNumber())
            layout->storeInternalValue (key, juce::var (numberArgument (call, 1)).toString());
        else if (value->IsString() && textArgument (call, 1).isNotEmpty())
            layout->storeInternalValue (key, textArgument (call, 1));
    }

    void getSettingValue (const Call& call)
    {
        auto* manager = V8ScriptEngine::managerOf (call);
        auto* layout = manager != nullptr ? manager->getLayoutManager() : nullptr;
        // A missing fallback becomes an empty text, so the script gets a text back even when there
        // is no layout manager.
        const auto fallback =
            call.Length() > 1 && !call[1]->IsUndefined() ? textArgument (call, 1) : juce::String();
        returnText (call, layout != nullptr ? layout->getInternalValueOr (textArgument (call, 0), fallback)
                                            : fallback);
    }

    // Changes a setting of the program itself. In contrast to setSettingValue the value keeps its
    // type as a bool, a number or a text, and an empty text is accepted.
    void setProgramSettingValue (const Call& call)
    {
        auto* manager = V8ScriptEngine::managerOf (call);
        auto* settings = manager != nullptr ? manager->getSettingsManager() : nullptr;
        const auto key = textArgument (call, 0);
        auto value = call[1];

        if (settings == nullptr || key.isEmpty())
            return;

        // The name is checked before any value is looked at, so a refused setting is logged
        // whatever the script tried to write.
        if (isScriptReadOnlySetting (*settings, key))
        {
            DeveloperConsole::logLine ("A script may not change the setting " + key, 3);
            return;
        }

        // Off the message thread the value is queued, so that the settings' listeners hear it there.
        const auto queued = !juce::MessageManager::existsAndIsCurrentThread();

        // Values of other types, such as null, undefined or an object, match no branch and leave
        // the setting unchanged.
        if (value->IsBoolean())
            settings->setValueByName (key, settings::PropertyValue (value->BooleanValue (call.GetIsolate())),
                                      queued);
        else if (value->IsNumber())
            settings->setValueByName (key, settings::PropertyValue (numberArgument (call, 1)), queued);
        else if (value->IsString())
            settings->setValueByName (key, settings::PropertyValue (textArgument (call, 1)), queued);
    }

    void getProgramSettingValue (const Call& call)
    {
        auto* manager = V8ScriptEngine::managerOf (call);
        auto* settings = manager != nullptr ? manager->getSettingsManager() : nullptr;
        const auto key = textArgument (call, 0);

        // Without a settings manager the script gets undefined, which differs from the empty text
        // returned for a refused name.
        if (settings == nullptr)
            return;

        // The check comes before the value is fetched. A refused name is logged and answered with
        // an empty text, so a script that expects a text does not fail on undefined.
        if (isSecretSetting (*settings, key))
        {
            DeveloperConsole::logLine ("A script may not read the setting " + key, 3);
            returnText (call, {});
            return;
        }

        // The value is returned as text whatever its type, so a script has to convert numbers and
        // flags itself.
        returnText (call, settings->getValueByName (key).toString());
    }

    using M = GuiActionManager;
    namespace C = component_functions;
} // namespace

// Gives the table by reference. It is built on the first call, which C++ guarantees to happen once
// even if several threads arrive together, and it stays unchanged until the program ends.
const std::vector<GlobalScriptFunction>& globalScriptFunctions()
{
    // Each row gives the script name, the signature, the help text and the callback, in this
    // order. The script name and the C++ name may differ: "assert" leads to assertion, because
    // assert is a macro of the standard library. Several rows use one template with different
    // operations, so a new function of the same form needs just a row. An empty signature or help
    // text is allowed.
    static const std::vector<GlobalScriptFunction> rows{
        {"help", "void help()", "Print this page.", help},
        {"alert", "void alert(msg)", "Display an alert box containing a message.", alert},
        {"yesNoAlert", "void yesNoAlert(title,msg,icon)", "Display an alert box containing a message.",
         yesNoAlert},
        {"prompt", "String prompt(title, message, defaultText)", "", prompt},
        {"log", "void log(msg)", "Print message in console.", log},
        {"dbg", "void dbg(msg)", "Print message in debugger.", dbg},
        {"getTempFilePath", "String getTempFilePath(fileName)", "", getTempFilePath},
        {"hasFeature", "void hasFeature(feature)", "hasFeature", hasFeature},
        {"assert", "void assert(test)", "Assertion test.", assertion},
        {"logStack", "void logStack()", "Print current call stack.", logStack},
        {"getMonitorCount", "int getMonitorCount()", "Get current monitor count.", getMonitorCount},
        {"giveAwayFocus", "void giveAwayFocus()", "Give away focus.", giveAwayFocus},
        {"fileChooser", "String fileChooser(initialDirectory)", "Opens a file chooser.", fileChooser},
        {"setTimeout", "int setTimeout(triggerDelay, triggerFunction)",
         "Calls a function or evaluates an expression after a specified number of milliseconds.", setTimeout},
        {"clearTimeout", "int setTimeout(timeoutID)", "Clears a timer set with the setTimeout() method.",
         clearTimeout},
        {"setSettingValue", "void setSettingValue(key, value)", "", setSettingValue},
        {"getSettingValue", "string getSettingValue(value, defautValue)", "", getSettingValue},
        {"setProgramSettingValue", "void setProgramSettingValue(key, value)", "", setProgramSettingValue},
        {"getProgramSettingValue", "string getProgramSettingValue(value)", "", getProgramSettingValue},
        {"getComponent", "component getComponent(componentID)", "", getComponentFunction},
        {"getComponents", "componentArray getComponents(componentID)", "", getComponentsFunction},
        {"createDatasource", "", "", createDatasource},
        {"getFirstSelectedIndexFromDataSource", "", "", getFirstSelectedIndexFromDataSource},
        {"setDataSourceSelectedIndex", "setDataSourceSelectedIndex(dataURI, index, shouldSelect=true)", "",
         setDataSourceSelectedIndex},
        {"getDataSourceStringAt", "", "", getDataSourceStringAt},
        {"setDataSourceStringAt", "", "", setDataSourceStringAt},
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
        {"getNormalControlState", "", "", controlState<&M::getNormalControlState>},
        {"getIntegerControlState", "", "", controlState<&M::getIntegerControlState>},
        {"getLogicControlState", "", "", controlState<&M::getLogicControlState>},
        {"getAnswerFromRequest", "", "", getAnswerFromRequest},
        {"hasClass", "", "", C::hasClass},
        {"addClass", "", "", C::addClass},
        {"removeClass", "", "", C::removeClass},
        {"modifyClasses", "", "", C::modifyClasses},
        {"editStyleClass", "", "", C::editStyleClass},
        {"appendChild", "", "", C::appendChild},
        {"removeChild", "", "", C::removeChild},
        {"removeAllChildren", "", "", C::removeAllChildren},
        {"moveComponent", "", "", C::moveComponent},
        {"scrollComponentTo", "", "", C::scrollComponentTo},
        {"switchCase", "", "", C::switchCase},
        {"updateLayout", "", "", C::updateLayout},
        {"updateWholeLayout", "", "", C::updateWholeLayout},
        {"preventLayoutUpdate", "", "", C::preventLayoutUpdate},
        {"preventComponentMotion", "", "", C::preventComponentMotion},
        {"isModalComponentPresent", "", "", C::isModalComponentPresent},
        {"exitModalState", "", "", C::exitModalState},
        {"isMouseOver", "", "", C::isMouseOver},
        {"isCopyModifierKeyDown", "", "", C::isCopyModifierKeyDown},
        {"registerKeyPressHandler", "", "", handlerFunction<&M::registerKeyPressHandler>},
        {"unregisterKeyPressHandler", "", "", handlerFunction<&M::unregisterKeyPressHandler>},
        {"registerCommandHandler", "", "", handlerFunction<&M::registerCommandHandler>},
        {"unregisterCommandHandler", "", "", handlerFunction<&M::unregisterCommandHandler>},
        {"registerSettingHandler", "", "", handlerFunction<&M::registerSettingHandler>},
        {"unregisterSettingHandler", "", "", handlerFunction<&M::unregisterSettingHandler>},
        {"invokeMethod", "", "", C::invokeMethod},
        {"invokeMethodSync", "", "", C::invokeMethodSync},
        {"setTemplateArgument", "", "", C::setTemplateArgument},
        {"setActiveTouchbar", "", "", C::setActiveTouchbar},
        {"getActiveTouchbar", "", "", C::getActiveTouchbar},
        {"setComponentsVisibility", "", "", C::setComponentsVisibility},
        {"setComponentsActive", "", "", C::setComponentsActive},
    };
    return rows;
}

} // namespace maquillage
