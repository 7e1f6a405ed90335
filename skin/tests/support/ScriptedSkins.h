#pragma once

#include "skin/tests/support/MemorySkinSource.h"

#include "skin/layout/DeveloperConsole.h"
#include "skin/layout/LayoutManager.h"
#include "skin/widgets/ComponentAdditionalBehaviour.h"

#include "control/ControlValue.h"
#include "foundation/tests/support/TestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <thread>

namespace skin_testing
{

/** A skin widget holding a control value, a text and a tooltip, and recording its styles and methods. */
class ScriptWidget : public juce::Component,
                     public juce::SettableTooltipClient,
                     public maquillage::ComponentAdditionalBehaviour
{
public:
    juce::String getTypeName() const override { return "scripted"; }

    void applyStyle (const maquillage::LayoutComponentStyle&, maquillage::SkinSource*, bool update) override
    {
        ++stylesApplied;
        lastUpdateFlag = update;
    }

    juce::String getText() const override { return text; }
    void setText (const juce::String& newText) override { text = newText; }

    void setControlValue (const control::ControlAddress&, const control::ControlValue& newValue) override
    {
        value = newValue;
    }

    control::ControlValue getControlValue (const control::ControlAddress&) const override { return value; }

    juce::String invokeMethod (const juce::String& method, const juce::String& arguments) override
    {
        calls.add (method + "(" + arguments + ")");
        ++callCount;
        return {};
    }

    juce::String text;
    control::ControlValue value;
    juce::StringArray calls;
    std::atomic<int> callCount{0};
    int stylesApplied = 0;
    bool lastUpdateFlag = false;
};

/** The styles of the scripted skins. */
inline const char* const kScriptedStyles =
    R"(<page width="400" height="300"/><box width="200" height="100"/><wide width="300"/>
    <A width="20" height="10"/><B height="20"/><pane overflow="true" width="100" height="100"/><tall width="50" height="600"/>
    <shifted x="25" width="200" height="100"/>)";

/** A skin loaded by a layout manager with scripting on V8, in a host window on the desktop; "scripted" makes
    a ScriptWidget, "plain" a component that is no skin widget. Message thread. */
struct ScriptedSkin
{
    explicit ScriptedSkin (const juce::String& bodyContent, const juce::String& styles = kScriptedStyles)
        : source ("",
                  {{"manifest.xml", "<application/>"},
                   {"application.xml", "<application><head><style>" + styles + "</style></head>" +
                                           "<body class=\"page\">" + bodyContent + "</body></application>"}})
    {
        console->setAutoShow (false);
        manager.getComponentFactory().registerWidgetType ("scripted",
                                                          [] { return std::make_unique<ScriptWidget>(); });
        manager.getComponentFactory().registerWidgetType ("plain",
                                                          [] { return std::make_unique<juce::Component>(); });
        host.setBounds (0, 0, 400, 300);
        host.addToDesktop (0);
        host.setVisible (true);
        manager.initialise (&host, nullptr, -1, -1, false, true);
        loadResult = manager.loadSkin (&source, -1, true, true, true, nullptr);
        manager.getGuiActionManager()->waitUntilIdle (5000);
        testing_support::drainMessages();
    }

    ~ScriptedSkin() { manager.clear (true, true, true, false); }

    /** Runs the script synchronously from the message thread and answers its result text. */
    juce::String run (const juce::String& script) { return manager.executeScript (script, "t", 0); }

    /** run, then delivers what the script posted. */
    juce::String settle (const juce::String& script)
    {
        const auto result = run (script);
        testing_support::drainMessages();
        return result;
    }

    /** Queues the script and runs the message loop until the script thread has run it. */
    void runAsynchronously (const juce::String& script)
    {
        auto& actions = *manager.getGuiActionManager();
        actions.executeScriptAsynchronously (script, "t");
        std::atomic<bool> idle{false};
        std::thread waiter (
            [&]
            {
                actions.waitUntilIdle (10000);
                idle = true;
            });
        testing_support::waitUntil ([&idle] { return idle.load(); }, std::chrono::milliseconds (10000));
        waiter.join();
        testing_support::drainMessages();
    }

    maquillage::LayoutComponent* node (const juce::String& id, int index = 0) const
    {
        auto nodes = manager.getComponentsByName (id);
        return juce::isPositiveAndBelow (index, nodes.size()) ? nodes[index] : nullptr;
    }

    ScriptWidget* widget (const juce::String& id, int index = 0) const
    {
        auto* found = node (id, index);
        return found != nullptr ? dynamic_cast<ScriptWidget*> (found->getComponent()) : nullptr;
    }

    maquillage::DeveloperConsole* console = maquillage::DeveloperConsole::getInstance();
    juce::Component host;
    MemorySkinSource source;
    maquillage::LayoutManager manager;
    int loadResult = -1;
};

} // namespace skin_testing
