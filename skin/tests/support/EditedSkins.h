#pragma once

#include "skin/tests/support/MemorySkinSource.h"

#include "skin/layout/LayoutManager.h"
#include "skin/style/LayoutComponentStyle.h"
#include "skin/widgets/ComponentAdditionalBehaviour.h"

#include "program/AliasRegistry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

namespace skin_testing
{

/** A skin widget that records the methods called on it and the styles it was given. */
class EditRecordingWidget : public juce::Component, public maquillage::ComponentAdditionalBehaviour
{
public:
    EditRecordingWidget (juce::String type, juce::StringArray* sharedLog)
        : typeName (std::move (type)), log (sharedLog)
    {
    }

    juce::String getTypeName() const override { return typeName; }

    void applyStyle (const maquillage::LayoutComponentStyle&, maquillage::SkinSource*, bool update) override
    {
        ++stylesApplied;
        lastUpdateFlag = update;

        if (log != nullptr)
            log->add ("style " + getName());
    }

    juce::String invokeMethod (const juce::String& method, const juce::String& arguments) override
    {
        calls.add (method + "(" + arguments + ")");
        ++callCount;
        return {};
    }

    juce::StringArray calls;
    std::atomic<int> callCount{0};
    int stylesApplied = 0;
    bool lastUpdateFlag = false;

private:
    juce::String typeName;
    juce::StringArray* log;
};

/** A layout manager that records the type of every message it handles. */
class TypeRecordingManager : public maquillage::LayoutManager
{
public:
    void handleMessage (const Message& message) override
    {
        types.add (message.type);
        LayoutManager::handleMessage (message);
    }

    juce::Array<int> types;
};

/** A loaded skin whose "edited-block" and "edited-button" widgets record what they are asked, in a host window
    on the desktop; the body is a real block. */
struct EditedSkin
{
    EditedSkin (const juce::String& styles, const juce::String& bodyContent, bool buildBody = true)
        : source ("",
                  {{"manifest.xml", "<application/>"},
                   {"application.xml", "<application><head><style>" + styles + "</style></head>" +
                                           "<body class=\"page\">" + bodyContent + "</body></application>"}})
    {
        // The recording stand-ins have names of their own: "block" and "button" are the real widgets.
        for (auto type : {"edited-block", "edited-button"})
            manager.getComponentFactory().registerWidgetType (
                type, [type, this] { return std::make_unique<EditRecordingWidget> (type, &log); });

        manager.getComponentFactory().registerWidgetType ("plain",
                                                          [] { return std::make_unique<juce::Component>(); });
        host.setBounds (0, 0, 400, 300);
        host.addToDesktop (0);
        host.setVisible (true);
        manager.setHostComponent (&host);
        loadResult = manager.loadSkin (&source, -1, true, true, buildBody, nullptr);
    }

    ~EditedSkin() { manager.clear (true, true, true, false); }

    maquillage::LayoutComponent* node (const juce::String& id, int index = 0) const
    {
        auto nodes = manager.getComponentsByName (id);
        return juce::isPositiveAndBelow (index, nodes.size()) ? nodes[index] : nullptr;
    }

    EditRecordingWidget* widget (const juce::String& id, int index = 0) const
    {
        auto* found = node (id, index);
        return found != nullptr ? dynamic_cast<EditRecordingWidget*> (found->getComponent()) : nullptr;
    }

    juce::StringArray classesOf (const juce::String& id) const
    {
        juce::StringArray names;

        if (auto* found = node (id))
            for (int i = 0; i < found->describedStyle.classes.size(); ++i)
                names.add (found->describedStyle.classes[i].getText());

        return names;
    }

    juce::StringArray log;
    juce::Component host;
    MemorySkinSource source;
    TypeRecordingManager manager;
    int loadResult = -1;
};

/** An alias registry that knows the pad alias "fam(Pad)[0x1].State" as the address. */
inline std::unique_ptr<torvane_program::AliasRegistry> makePadAliases (const control::ControlAddress& address)
{
    auto registry = std::make_unique<torvane_program::AliasRegistry> ([] (const control::ControlAddress&)
                                                                      { return juce::String ("[nil]"); });
    registry->addAlias ("fam(Pad)[0x1].State", address);
    return registry;
}

/** The styles most edit tests use. */
inline const char* const kEditStyles = R"(<page width="400" height="300"/><box width="200" height="100"/>
    <half width="50%" height="10"/><red font-height="12"/><wide width="300"/><hand cursor="PointingHandCursor"/>
    <glow effect="glow"/><shade height="20"/>)";

} // namespace skin_testing
