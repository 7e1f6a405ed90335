/*
 * Checks how a type name, an id and a style become a node with its widget. The factory first looks
 * for a ready-made widget registered under the id, then searches the registered types in order,
 * where the first match wins. The type name is passed by reference and comes back rewritten for
 * debug styles and for the body. A ready-made widget is marked as used once a node has it, and
 * stays so until the flags are reset between builds. Most tests call the factory directly with
 * recording widgets, and the last one goes through a layout manager that loads an in-memory skin
 * twice.
 */
#include "skin/tests/support/MemorySkinSource.h"
#include "skin/tests/support/SkinWidgets.h"

#include "skin/layout/LayoutManager.h"
#include "skin/tree/LayoutComponentThatIsDragAndDropContainer.h"
#include "skin/widgets/ComponentPlugin.h"
#include "skin/widgets/LayoutComponentFactory.h"

#include <gtest/gtest.h>

using maquillage::LayoutComponentFactory;
using maquillage::LayoutComponentStyle;

namespace
{
/** A widget that keeps what the registry initialised it with and answers a click flag. */
class InitialisedWidget : public juce::Component, public maquillage::ComponentAdditionalBehaviour
{
public:
    InitialisedWidget (juce::String type, bool clicks) : typeName (std::move (type)), takesClicks (clicks) {}

    juce::String getTypeName() const override { return typeName; }
    bool interceptsMouseClicks() const override { return takesClicks; }

    // The pointers are kept only to be compared with what the test passed in; nothing is owned or
    // dereferenced. The name is copied at this moment, which shows whether the widget was named
    // before it was initialised.
    void initialise (const LayoutComponentStyle&, const juce::String& text, maquillage::SkinSource* source,
                     maquillage::GuiActionManager* manager, const juce::XmlElement* element) override
    {
        ++initialisations;
        initialText = text;
        initialSource = source;
        initialManager = manager;
        initialElement = element;
        nameWhenInitialised = getName();
    }

    // Counted rather than flagged, so that a second initialisation of the same widget would be
    // noticed.
    int initialisations = 0;
    juce::String initialText, nameWhenInitialised;
    maquillage::SkinSource* initialSource = nullptr;
    maquillage::GuiActionManager* initialManager = nullptr;
    const juce::XmlElement* initialElement = nullptr;

private:
    juce::String typeName;
    bool takesClicks;
};

/** A class-registered widget: its prototype names the type. */
class Clickable : public InitialisedWidget
{
public:
    Clickable() : InitialisedWidget ("clickable", true) {}
};

/** A plain component class-registered: its component name is its type name. */
class NamedPlain : public juce::Component
{
public:
    // This class has no type name of its own to report, so the registry has to fall back to the
    // component name set here.
    NamedPlain() : juce::Component ("namedPlain") {}
};

LayoutComponentStyle debugStyle()
{
    LayoutComponentStyle style;
    style.debug = true;
    return style;
}

/** The built-ins and a stand-in for a type that is not built in ("stand-in"). */
struct Registry
{
    Registry()
    {
        // Neither type has a "debug-" counterpart registered, so a debug style turns both into
        // names that are not found.
        factory.registerWidgetType ("stand-in",
                                    [] { return std::make_unique<InitialisedWidget> ("stand-in", false); });
        factory.registerWidgetType ("initialised", []
                                    { return std::make_unique<InitialisedWidget> ("initialised", false); });
    }

    // The type is a non-const reference because the factory writes the rewritten name back into
    // it, and the tests read it afterwards. The source, manager and element are null here.
    std::unique_ptr<maquillage::LayoutComponent> make (juce::String& type, const juce::String& id = "id",
                                                       const LayoutComponentStyle& style = {})
    {
        return factory.createComponent (type, id, "text", style, nullptr, nullptr, nullptr);
    }

    // Gives null for a missing node, a node without a widget and a widget of another class alike,
    // so a test that needs to tell them apart must check the node itself.
    static InitialisedWidget* widgetOf (const std::unique_ptr<maquillage::LayoutComponent>& node)
    {
        return node != nullptr ? dynamic_cast<InitialisedWidget*> (node->getComponent()) : nullptr;
    }

    static maquillage::ComponentAdditionalBehaviour*
    behaviourOf (const std::unique_ptr<maquillage::LayoutComponent>& node)
    {
        // The widget is held as a plain component, so this casts across to its second base class.
        // It gives null for widgets that do not have that base.
        return node != nullptr
                   ? dynamic_cast<maquillage::ComponentAdditionalBehaviour*> (node->getComponent())
                   : nullptr;
    }

    LayoutComponentFactory factory;
};
} // namespace

TEST (LayoutComponentFactory, TypeNamesAreRewrittenForDebugAndBodyAndOnlyTwinsSurviveDebug)
{
    struct Case
    {
        const char* type;
        bool debug;
        const char* rewritten;
        bool makesNode;
        bool isContainer;
    };
    const Case cases[] = {
        {"block", false, "block", true, false},
        {"block", true, "debug-block", true, false},
        {"button", true, "debug-button", true, false},
        {"edit", true, "debug-edit", true, false},
        {"slider-vertical", true, "debug-slider-vertical", true, false},
        {"slider-horizontal", true, "debug-slider-horizontal", true, false},
        {"slider-rotary", true, "debug-slider-rotary", true, false},
        {"stand-in", false, "stand-in", true, false},
        {"stand-in", true, "debug-stand-in", false, false},
        {"slider-rotary-drawable", true, "debug-slider-rotary-drawable", false, false},
        {"body", false, "block", true, true},
        {"body", true, "block", true, true},
        {"Block", false, "Block", false, false},
        {"nothing", false, "nothing", false, false},
        {"", false, "", false, false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.type) + (c.debug ? " (debug)" : ""));
        // A fresh registry and a fresh type string for each row, because the call changes the
        // string it is given.
        Registry registry;
        juce::String type (c.type);
        auto node = registry.make (type, "id", c.debug ? debugStyle() : LayoutComponentStyle{});
        EXPECT_EQ (type, c.rewritten);
        ASSERT_EQ (node != nullptr, c.makesNode);

        // Rows without a node have been checked in full by now, and the checks below would use the
        // missing node.
        if (node == nullptr)
            continue;

        EXPECT_EQ (dynamic_cast<maquillage::LayoutComponentThatIsDragAndDropContainer*> (node.get()) !=
                       nullptr,
                   c.isContainer);
        auto* widget = Registry::behaviourOf (node);
        ASSERT_NE (widget, nullptr);
        EXPECT_EQ (widget->getTypeName(), c.isContainer ? "block" : c.rewritten)
            << "the body is a plain block";
    }
}

TEST (LayoutComponentFactory, TheBuiltInTypesComeFirstInTheirLookupOrder)
{
    // A bare factory is used, because Registry would append its two extra types to the list.
    LayoutComponentFactory factory;
    const juce::StringArray expected ({"empty",
                                       "debug-block",
                                       "block",
                                       "debug-edit",
                                       "edit",
                                       "debug-button",
                                       "button",
                                       "slider-rotary-drawable",
                                       "slider-rotary",
                                       "slider-vertical",
                                       "slider-horizontal",
                                       "debug-slider-vertical",
                                       "debug-slider-horizontal",
                                       "debug-slider-rotary",
                                       "concentricCircles",
                                       "pad",
                                       "native",
                                       "nativeDraggable",
                                       "progress",
                                       "splitter",
                                       "shadow",
                                       "colorpicker",
                                       "imageColorPicker",
                                       "fileIcon",
                                       "collapsibleBlock",
                                       "audioTimeline",
                                       "canvas",
                                       "table"});
    juce::StringArray names;

    for (int i = 0; i < factory.getNumComponentTypes(); ++i)
        names.add (factory.getComponentTypeName (i));

    // Joining both lists compares names, order and count in one step, and a failure prints the
    // whole of both lists.
    EXPECT_EQ (names.joinIntoString (","), expected.joinIntoString (","));
}

TEST (LayoutComponentFactory, WidgetsAreNamedAndInitialisedOnceWithWhatTheElementGives)
{
    Registry registry;
    const auto element = juce::parseXML ("<initialised id=\"b\"/>");
    auto* manager = reinterpret_cast<maquillage::GuiActionManager*> (&registry); // only compared
    skin_testing::MemorySkinSource source ("", {});
    juce::String type ("initialised");
    // The id, not the element, supplies the widget's name, and the text reaches both the widget
    // and the node. The style is the default one, so the type name is not rewritten.
    auto node = registry.factory.createComponent (type, "b", "shown", {}, &source, manager, element.get());

    auto* widget = Registry::widgetOf (node);
    ASSERT_NE (widget, nullptr);
    // One initialisation, with the name already in place, so a widget may rely on its own name
    // while it sets itself up.
    EXPECT_EQ (widget->initialisations, 1);
    EXPECT_EQ (widget->nameWhenInitialised, "b");
    EXPECT_EQ (widget->initialText, "shown");
    EXPECT_EQ (widget->initialSource, &source);
    EXPECT_EQ (widget->initialManager, manager);
    EXPECT_EQ (widget->initialElement, element.get());
    EXPECT_EQ (node->getOwnText(), "shown");
}

TEST (LayoutComponentFactory, ClickFlagsComeFromTheWidgetUnlessTheStyleForcesThem)
{
    struct Case
    {
        const char* type;
        int forced; // -1 unset, else the style's value
        bool takesClicks;
    };
    // Unforced, a widget with the additional behaviour answers for itself, while a plain component
    // keeps JUCE's default of taking clicks. A forced value overrides both: "quiet" with 1 takes
    // clicks and "clicky" with 0 does not.
    const Case cases[] = {
        {"quiet", -1, false},
        {"clicky", -1, true},
        {"plain", -1, true},
        {"quiet", 1, true},
        {"clicky", 0, false},
        {"plain", 0, false},
        {"preregistered", -1, true},
        {"block", -1, false},
        {"empty", -1, false},
        {"shadow", -1, false},
        {"button", -1, true},
        {"slider-vertical", -1, true},
        {"slider-horizontal", -1, true},
        {"debug-button", -1, true},
        {"debug-edit", -1, true},
        {"debug-slider-rotary", -1, true},
        {"native", -1, true},
        {"nativeDraggable", -1, true},
        {"block", 1, true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.type) + " forced " + juce::String (c.forced));
        LayoutComponentFactory factory;
        factory.registerWidgetType ("quiet",
                                    [] { return std::make_unique<InitialisedWidget> ("quiet", false); });
        factory.registerWidgetType ("clicky",
                                    [] { return std::make_unique<InitialisedWidget> ("clicky", true); });
        factory.registerWidgetType ("plain", [] { return std::make_unique<juce::Component>(); });
        juce::Component handedOver;
        // This is registered under an id, not as a type. The row finds it because the type name is
        // also passed as the id below.
        factory.registerComponent (&handedOver, "preregistered");

        LayoutComponentStyle style;
        // At -1 the property is left untouched, which is a different case from setting it to
        // false: only an unset value lets the widget decide.
        if (c.forced >= 0)
            style.forceHandleMouseEvents = c.forced == 1;

        juce::String type (c.type);
        auto node = factory.createComponent (type, c.type, {}, style, nullptr, nullptr, nullptr);
        ASSERT_NE (node, nullptr);
        ASSERT_NE (node->getComponent(), nullptr);

        bool nodeTakes = false, nodeChildren = false, widgetTakes = false, widgetChildren = false;
        node->getInterceptsMouseClicks (nodeTakes, nodeChildren);
        node->getComponent()->getInterceptsMouseClicks (widgetTakes, widgetChildren);
        // Node and widget must agree. A node that took clicks around a widget that refuses them
        // would still block whatever lies beneath it.
        EXPECT_EQ (nodeTakes, c.takesClicks);
        EXPECT_EQ (widgetTakes, c.takesClicks);
        // This must hold even where clicks are refused, because JUCE passes a click on to nested
        // components only if the child flag is set on the way down.
        EXPECT_TRUE (nodeChildren && widgetChildren) << "children always may take clicks";
    }
}

TEST (LayoutComponentFactory, APreregisteredWidgetIsUsedOncePerBuildWhateverTheTag)
{
    Registry registry;
    juce::Component handedOver, later;
    registry.factory.registerComponent (&handedOver, "menu");
    registry.factory.registerComponent (&later, "menu"); // the first registration wins

    // The id is matched before the tag, so an empty tag, an unknown one and a built-in one all
    // lead to the same ready-made widget.
    for (auto tag : {"", "nothing", "block"})
    {
        SCOPED_TRACE (tag);
        juce::String type (tag);
        auto first = registry.make (type, "menu");
        ASSERT_NE (first, nullptr);
        EXPECT_EQ (first->getComponent(), &handedOver);
        EXPECT_EQ (handedOver.getName(), "menu");

        // The string is set again because the previous call may have rewritten it.
        type = tag;
        auto second = registry.make (type, "menu");
        ASSERT_NE (second, nullptr) << "a second element with the id gets a node without a widget";
        // The node stays empty even for the tag "block": once an id has a ready-made widget, the
        // tag is not used as a substitute, and the later registration does not step in either.
        EXPECT_EQ (second->getComponent(), nullptr);

        // The widget lives on this test's stack, so the node must let go of it without deleting
        // it.
        first.reset();
        EXPECT_TRUE (handedOver.getName() == "menu") << "a borrowed widget outlives its node";
        // Without this the widget would still count as used, and the first node of the next round
        // would come out empty.
        registry.factory.resetUsedFlags();
    }

    // With no ready-made widget under the id, the empty type is all that is left to look up, and
    // it matches nothing.
    juce::String empty;
    EXPECT_EQ (registry.make (empty, "other"), nullptr) << "an empty type without an entered id";
}

TEST (LayoutComponentFactory, HostTypesFollowTheBuiltInsAndTheFirstOfTwoWins)
{
    LayoutComponentFactory factory;
    const auto builtIns = factory.getNumComponentTypes();

    factory.registerComponentType<Clickable>();
    factory.registerComponentType<NamedPlain>();
    // The duplicate name is accepted and takes its own place in the list, hence three new entries.
    // Lookup stops at the earlier one, so this creator is not reached by name.
    factory.registerWidgetType ("clickable",
                                [] { return std::make_unique<InitialisedWidget> ("second", false); });

    ASSERT_EQ (factory.getNumComponentTypes(), builtIns + 3);
    EXPECT_EQ (factory.getComponentTypeName (builtIns), "clickable");
    EXPECT_EQ (factory.getComponentTypeName (builtIns + 1), "namedPlain") << "a plain prototype's name";
    EXPECT_EQ (factory.getComponentTypeName (builtIns + 2), "clickable");
    // An index just outside either end gives an empty name instead of failing.
    EXPECT_EQ (factory.getComponentTypeName (-1), "");
    EXPECT_EQ (factory.getComponentTypeName (builtIns + 3), "");

    juce::String type ("clickable");
    // The same string serves both calls because the default style leaves "clickable" as it is.
    auto first = factory.createComponent (type, "a", {}, {}, nullptr, nullptr, nullptr);
    auto second = factory.createComponent (type, "b", {}, {}, nullptr, nullptr, nullptr);
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    EXPECT_NE (dynamic_cast<Clickable*> (first->getComponent()), nullptr) << "the first registration wins";
    EXPECT_NE (first->getComponent(), second->getComponent()) << "every element gets a new widget";

    type = "namedPlain";
    auto plain = factory.createComponent (type, "c", {}, {}, nullptr, nullptr, nullptr);
    ASSERT_NE (plain, nullptr);
    EXPECT_NE (dynamic_cast<NamedPlain*> (plain->getComponent()), nullptr);
}

TEST (LayoutComponentFactory, AnUnknownTagBuildsNeitherItsNodeNorItsChildren)
{
    maquillage::LayoutManager manager;
    skin_testing::registerTestWidgets (manager);
    // The manager takes ownership of this widget, unlike the factory tests above, where the widget
    // stays with the test.
    manager.registerComponentType (std::make_unique<juce::Component> ("menu"), "menu");
    // The unknown element has a valid block inside it, to show that the whole branch is dropped,
    // while its siblings after it are still built.
    skin_testing::MemorySkinSource source (
        "", {{"manifest.xml", "<application/>"}, {"application.xml", R"(<application><body>
                  <unknown id="odd"><block id="inside"/></unknown>
                  <block id="menu"/><block id="menu"/><block id="kept"/></body></application>)"}});

    // The second round loads the same skin into the same manager. It shows that the used flags are
    // reset between builds, and that the nodes of the first build are replaced: "kept" is still
    // found once, not twice.
    for (int build = 0; build < 2; ++build)
    {
        SCOPED_TRACE (build);
        ASSERT_EQ (manager.loadSkin (&source, -1, true, true, true, nullptr), 0);
        EXPECT_TRUE (manager.getComponents ("odd").isEmpty());
        EXPECT_TRUE (manager.getComponents ("inside").isEmpty());
        EXPECT_EQ (manager.getComponents ("kept").size(), 1);

        const auto menus = manager.getComponents ("menu");
        // Both elements with the id get a node, in document order. The first one holds the
        // ready-made widget and the second stays without one.
        ASSERT_EQ (menus.size(), 2);
        ASSERT_NE (menus[0]->getComponent(), nullptr);
        EXPECT_EQ (menus[0]->getComponent()->getName(), "menu");
        EXPECT_EQ (menus[1]->getComponent(), nullptr) << "the ready-made widget again on each build, once";
    }
}
