/*
 * Checks trees built with buildDetachedComponent, which turns one parsed element into nodes
 * without loading a skin. The caller holds the returned root, and the nodes below live as long as
 * it does. The first test follows such a tree from its templates through filled arguments to its
 * deletion. The second uses a widget that records what it was given, to fix the order of naming
 * and initialising.
 */
#include "skin/tests/support/SkinWidgets.h"

#include "skin/layout/LayoutManager.h"
#include "skin/layout/SkinDocumentParser.h"

#include <gtest/gtest.h>

namespace detached_tree_test
{

/** A widget that keeps the element it was given its parameters from. */
class ParameterWidget : public juce::Component, public maquillage::ComponentAdditionalBehaviour
{
public:
    juce::String getTypeName() const override { return "parameterised"; }

    void initialise (const maquillage::LayoutComponentStyle&, const juce::String&, maquillage::SkinSource*,
                     maquillage::GuiActionManager*, const juce::XmlElement* element) override
    {
        // One entry is added per call, even for a null element, so the length of the array tells
        // how often the widget was initialised.
        elementTexts.add (element != nullptr ? element->getStringAttribute ("setting") : juce::String());
        // The name is copied at the time of the call. A widget named only afterwards would leave
        // this empty, although getName would look right later.
        parameterNodeName = getName();
    }

    juce::StringArray elementTexts;
    juce::String parameterNodeName;
};

// The parser's error text is dropped, so a caller learns of a failure only from a null result.
std::unique_ptr<juce::XmlElement> parseSkinText (const juce::String& text)
{
    juce::String error;
    return maquillage::SkinDocumentParser::parse (text, error);
}

} // namespace detached_tree_test

using namespace detached_tree_test;

TEST (LayoutDetachedTree, ADetachedTreeIsOwnedByItsRootAndStaysOutOfTheMaps)
{
    maquillage::LayoutManager manager;
    skin_testing::registerTestWidgets (manager);
    // The templates sit in texts, in a click script and at three depths, and the inner element of
    // an unknown type must not keep the rest from being built.
    auto element = parseSkinText (R"x(<typed id="row" onClick="pick({{id}})" onDblClick="open()">{{name}}
        <typed id="inner">{{bpm}} bpm<typed id="deepest">{{name}}</typed></typed><unknownType id="x"/></typed>)x");
    ASSERT_NE (element, nullptr);

    auto root = manager.buildDetachedComponent (*element);
    ASSERT_NE (root, nullptr);
    EXPECT_TRUE (manager.getComponents ("row").isEmpty());
    EXPECT_TRUE (manager.getComponents ("inner").isEmpty());
    // The raw text still holds the unfilled key, while the other script has no key and reads the
    // same as written.
    EXPECT_EQ (root->onClickScript.getRawText(), "pick({{id}})");
    EXPECT_EQ (root->onDblClickScript.getText(), "open()");

    juce::StringArray keys;
    root->collectTemplateKeys (keys);
    // A node's own keys come before those of its children, and a key used twice is listed twice:
    // name and id from the root, bpm from the inner node, name from the deepest.
    EXPECT_EQ (keys, juce::StringArray ({"name", "id", "bpm", "name"})) << "texts, then the click script's";

    juce::StringPairArray arguments;
    arguments.set ("name", "Kick");
    arguments.set ("bpm", "120");
    // The result tells whether a text changed, and one call on the root reaches the nested nodes
    // too.
    EXPECT_TRUE (root->setTemplateArguments (arguments));
    EXPECT_FALSE (root->setTemplateArguments (arguments)) << "the same values change no text";
    // The text in front of the element takes index 0, so the first child element is at index 1.
    auto* inner = dynamic_cast<maquillage::LayoutComponent*> (root->getLayoutChild (1));
    ASSERT_NE (inner, nullptr);
    EXPECT_EQ (root->getOwnText(), "Kick");
    EXPECT_EQ (inner->getOwnText(), "120 bpm");

    // A SafePointer turns null when its component is deleted, so it can still be asked after the
    // root has gone.
    juce::Component::SafePointer<juce::Component> deepest (inner->getLayoutChild (1));
    ASSERT_NE (deepest.getComponent(), nullptr);
    root.reset();
    EXPECT_EQ (deepest.getComponent(), nullptr) << "the root deletes the nodes it owns";

    // An unknown type at the root leaves nothing to return, unlike the unknown child above.
    EXPECT_EQ (manager.buildDetachedComponent (*parseSkinText ("<unknownType/>")), nullptr);
}

TEST (LayoutDetachedTree, AWidgetReadsItsParametersFromItsElementOnceAfterItWasNamed)
{
    maquillage::LayoutManager manager;
    // The type must be registered before the build, since the factory is what turns the element's
    // name into a widget.
    manager.getComponentFactory().registerWidgetType ("parameterised",
                                                      [] { return std::make_unique<ParameterWidget>(); });
    auto element = parseSkinText (R"(<parameterised id="browser" setting="columns"/>)");
    auto node = manager.buildDetachedComponent (*element);
    ASSERT_NE (node, nullptr);
    auto* widget = dynamic_cast<ParameterWidget*> (node->getComponent());
    ASSERT_NE (widget, nullptr);
    // Exactly one entry proves a single call, and its value proves that the element itself was
    // passed on.
    EXPECT_EQ (widget->elementTexts, juce::StringArray ({"columns"}));
    EXPECT_EQ (widget->parameterNodeName, "browser");
}
