/*
 * Checks a block widget that shows a control value or a data source's selected item as text and
 * paints its style's colours, border and image. Blocks are made from XML parameters, given values
 * or template arguments, and then judged by their text or by single pixels of a rendering. A
 * change of text is told to the listeners from the last added to the first, and two tests change
 * the listeners or delete the block during that walk. Listeners and sources are handed over as
 * plain pointers, so the tests declare them to outlive the block.
 */
#include "skin/widgets/StylableGenericComponent.h"

#include "datasources/DataSource.h"
#include "skin/style/LayoutComponentStyle.h"
#include "skin/tests/support/WidgetSkins.h"

#include <gtest/gtest.h>

namespace block_widget_test
{

using maquillage::LayoutComponentStyle;
using maquillage::StylableGenericComponent;
using skin_testing::coloursAlike;
using skin_testing::pixelOfWidget;
using skin_testing::widgetElement;

/** A block element with a "background-image" parameter of the value and the enabled text. */
std::unique_ptr<juce::XmlElement> imageParamElement (const char* value, const char* enabled)
{
    // The parameter is added by hand because it needs a third attribute, "enabled", beside the
    // name and value that the list of pairs can carry.
    auto element = widgetElement ("block");
    auto* param = element->createNewChildElement ("param");
    param->setAttribute ("name", "background-image");
    param->setAttribute ("value", value);
    param->setAttribute ("enabled", enabled);
    return element;
}

/** A block of 40 by 20 made from an element with the parameters, over the source. */
std::unique_ptr<StylableGenericComponent>
makeBlock (const std::vector<std::pair<juce::String, juce::String>>& params,
           const LayoutComponentStyle& style = {}, maquillage::SkinSource* source = nullptr)
{
    auto block = std::make_unique<StylableGenericComponent>();
    // The element exists until the end of this statement, so the block cannot go back to it later;
    // template texts, for instance, must be kept by the block itself.
    block->initialise (style, {}, source, nullptr, &*widgetElement ("block", params));
    block->setBounds (0, 0, 40, 20);
    return block;
}

TEST (StylableGenericComponent, ShowsControlValuesAsTextByTheirKind)
{
    using control::ControlValue;
    struct Case
    {
        const char* name;
        std::vector<std::pair<juce::String, juce::String>> params;
        ControlValue value;
        const char* shown;
    };
    // Two places are the default here, so 1.0 shows as "1.00". With one place 0.25 lies exactly
    // halfway and comes out as "0.2", not "0.3". The units surround the number: "x", 120 and "
    // BPM" give "x120 BPM".
    const std::vector<Case> cases{
        {"real, two places", {}, ControlValue (ControlValue::realTag, 1.0), "1.00"},
        {"real, no places gets a point",
         {{"numberOfDecimalPlaces", "0"}},
         ControlValue (ControlValue::realTag, 1.0),
         "1."},
        {"normal", {{"numberOfDecimalPlaces", "1"}}, ControlValue (ControlValue::normalTag, 0.25), "0.2"},
        {"integer with units",
         {{"preunit", "x"}, {"unit", " BPM"}},
         ControlValue (ControlValue::integerTag, 120),
         "x120 BPM"},
        {"string", {}, ControlValue (ControlValue::stringTag, "Kick"), "Kick"},
        {"another kind empties", {}, ControlValue (ControlValue::triggerTag), ""},
        {"a param lacking its value is skipped",
         {{"unit", "%"}},
         ControlValue (ControlValue::integerTag, 5),
         "5%"}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto block = makeBlock (c.params);
        // The block starts with a text, so the empty result for a trigger shows that the old text
        // was cleared and not that nothing happened.
        block->setText ("before");
        block->setControlValue ({}, c.value);
        EXPECT_EQ (block->getText(), c.shown);
        // The value read back is a string whatever kind was set, and it includes the units.
        EXPECT_EQ (*block->getControlValue().getString(), c.shown);
    }

    // A parameter without a value is ignored, and a logic value changes only the look.
    auto element = widgetElement ("block", {{"unit", "%"}});
    element->createNewChildElement ("param")->setAttribute ("name", "preunit");
    // Built directly instead of through makeBlock, which makes its own element and could not take
    // one with an incomplete parameter.
    StylableGenericComponent block;
    block.initialise ({}, {}, nullptr, nullptr, &*element);
    block.setText ("7");
    block.setControlValue ({}, ControlValue (ControlValue::logicTag, true));
    EXPECT_EQ (block.getText(), "7%");
    EXPECT_TRUE (block.isActiveLook());
}

TEST (StylableGenericComponent, PaintsItsStyleColoursAndImage)
{
    // Declared before the blocks that hold a pointer to it, so it is destroyed after them.
    skin_testing::ColourImageSkinSource source;
    source.addImage ("dot.png", 10, 10, juce::Colours::red);

    LayoutComponentStyle style;
    style.backgroundColor = juce::Colour (0xff102030);
    style.backgroundColorActive = juce::Colour (0xff00ff00);
    style.borderColor = juce::Colour (0xffffff00);
    style.borderLeft = 2;
    style.borderType = 0; // a border without a type only shapes the clip

    auto block = makeBlock ({}, style, &source);
    EXPECT_TRUE (block->isOpaque());
    // The point (30, 10) lies in the background and (0, 10) within the left border, which is 2
    // wide, so one rendering position tells the two colours apart.
    EXPECT_TRUE (coloursAlike (pixelOfWidget (*block, 30, 10), juce::Colour (0xff102030)));
    EXPECT_TRUE (coloursAlike (pixelOfWidget (*block, 0, 10), juce::Colours::yellow));

    // A logic value of true switches to the active background, here from dark blue to green.
    block->setControlValue ({}, control::ControlValue (control::ControlValue::logicTag, true));
    EXPECT_TRUE (coloursAlike (pixelOfWidget (*block, 30, 10), juce::Colour (0xff00ff00)));

    // The image parameter replaces the style's image unless its condition is exactly "false".
    for (const auto& [enabled, drawn] :
         std::vector<std::pair<const char*, bool>>{{"true", true}, {"", true}, {"false", false}})
    {
        SCOPED_TRACE (enabled);
        const auto element = imageParamElement ("dot.png", enabled);
        StylableGenericComponent imaged;
        imaged.initialise (style, {}, &source, nullptr, &*element);
        imaged.setBounds (0, 0, 40, 20);
        // The centre pixel decides: red means the image was drawn, another colour that it was left
        // out. An empty condition counts as enabled.
        EXPECT_EQ (coloursAlike (pixelOfWidget (imaged, 20, 10), juce::Colours::red), drawn);
    }

    // Colours set by scripts.
    block->setBackgroundColour ("ff0000ff");
    // The block is still in its active look from the true above, so it is switched back first;
    // otherwise the active colour would hide the new background.
    block->setControlValue ({}, control::ControlValue (control::ControlValue::logicTag, false));
    EXPECT_TRUE (coloursAlike (pixelOfWidget (*block, 30, 10), juce::Colours::blue));
    block->setBorderColour ("ffff00ff");
    EXPECT_TRUE (coloursAlike (pixelOfWidget (*block, 0, 10), juce::Colour (0xffff00ff)));
}

TEST (StylableGenericComponent, ListenersHearTextsAndTooltipsFollowWhenAsked)
{
    struct Counting : StylableGenericComponent::Listener
    {
        void blockTextChanged (StylableGenericComponent*) override { ++count; }
        int count = 0;
    } counting;

    auto block = makeBlock ({{"tooltipText", "Tempo"}});
    block->addListener (&counting);
    block->setText ("120");
    EXPECT_EQ (counting.count, 1);
    // The text is now "120", yet the tooltip keeps its parameter. It follows the text when
    // "dynamicTooltipText" is "true", as the next block shows.
    EXPECT_EQ (block->getTooltip(), "Tempo");

    auto following = makeBlock ({{"tooltipText", "Tempo"}, {"dynamicTooltipText", "true"}});
    following->setText ("121");
    EXPECT_EQ (following->getTooltip(), "121");

    // A listener that deletes the block ends the walk: the listener before it is not called.
    struct Deleting : StylableGenericComponent::Listener
    {
        // This destroys the block while its own setText is still running, so after this callback
        // returns the walk must not touch the block or its list of listeners.
        void blockTextChanged (StylableGenericComponent*) override { owned.reset(); }
        std::unique_ptr<StylableGenericComponent> owned;
    } deleting;
    Counting earlier;
    deleting.owned = makeBlock ({});
    // The order of adding matters: the deleting listener is added last and so is told first, which
    // leaves the earlier one still waiting when the block disappears.
    deleting.owned->addListener (&earlier);
    deleting.owned->addListener (&deleting);
    deleting.owned->setText ("gone");
    EXPECT_EQ (deleting.owned, nullptr);
    EXPECT_EQ (earlier.count, 0);
}

TEST (StylableGenericComponent, FillsItsImageTextsFromTemplateArguments)
{
    skin_testing::ColourImageSkinSource source;
    source.addImage ("dot.png", 10, 10, juce::Colours::red);

    // The enabled condition counts after its placeholders are filled.
    for (const auto& [enabled, drawn] :
         std::vector<std::pair<const char*, bool>>{{"true", true}, {"", true}, {"false", false}})
    {
        SCOPED_TRACE (enabled);
        // Both the image name and the condition are placeholders, so neither is known when the
        // block is initialised.
        const auto element = imageParamElement ("{{image}}", "{{shown}}");
        StylableGenericComponent block;
        block.initialise ({}, {}, &source, nullptr, &*element);
        block.setBounds (0, 0, 40, 20);
        EXPECT_TRUE (block.hasTemplateKeys());

        juce::StringArray keys;
        block.getTemplateKeys (keys);
        EXPECT_EQ (keys, juce::StringArray ({"image", "shown"}));

        juce::StringPairArray arguments;
        arguments.set ("image", "dot.png");
        arguments.set ("shown", enabled);
        // True reports that the arguments changed something. Giving the same ones again returns
        // false, so a caller can tell that nothing is new.
        EXPECT_TRUE (block.setTemplateArguments (arguments));
        EXPECT_EQ (coloursAlike (pixelOfWidget (block, 20, 10), juce::Colours::red), drawn);
        EXPECT_FALSE (block.setTemplateArguments (arguments));
    }

    EXPECT_FALSE (makeBlock ({})->hasTemplateKeys());

    LayoutComponentStyle faded;
    faded.opacity = 0.5f;
    // Juce keeps a component's alpha in eight bits, so 0.5 comes back slightly off and the
    // comparison needs a tolerance.
    EXPECT_NEAR (makeBlock ({}, faded)->getAlpha(), 0.5f, 0.01f);
}

TEST (StylableGenericComponent, ShowsTheSelectedItemOfItsDataSource)
{
    maquillage::DataSource source ("test://names", 0, 0);
    for (const auto* name : {"Kick", "Snare"})
    {
        juce::PropertySet item;
        // The block shows the item's "default" property.
        item.setValue ("default", name);
        source.addItem (item, false);
    }

    auto block = makeBlock ({{"unit", "!"}});
    block->setText ("before");
    // The callbacks are called by hand, as makeBlock was given no source to follow. With nothing
    // selected the item's text is empty and the unit alone remains, so "before" gives way to "!".
    block->dataSourceChanged (&source);
    EXPECT_EQ (block->getText(), "!");

    // The index counts from 0, so 1 picks "Snare".
    source.select (1, true, false);
    block->selectionChanged (&source);
    EXPECT_EQ (block->getText(), "Snare!");
}

TEST (StylableGenericComponent, AListenerRemovedDuringTheWalkIsSkipped)
{
    // Told last to first: the third removes the listener below it or the first, each called at most once.
    struct Case
    {
        const char* name;
        int removed;
        juce::StringArray told;
    };
    // When the third removes the second, the walk has to go on with the first, neither skipping it
    // nor calling the removed one. When it removes itself, the two below are still told once each.
    const Case cases[] = {
        {"the next one", 1, {"third", "first"}},
        {"the first", 0, {"third", "second"}},
        {"itself", 2, {"third", "second", "first"}},
    };

    struct Naming : StylableGenericComponent::Listener
    {
        void blockTextChanged (StylableGenericComponent* block) override
        {
            // The name is noted before the removal, so a listener that removes itself still
            // appears in the list.
            told->add (name);
            if (removing != nullptr)
                block->removeListener (removing);
        }
        juce::String name;
        juce::StringArray* told = nullptr;
        Listener* removing = nullptr;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::StringArray told;
        // Declared before the block, which keeps plain pointers to them, so they are destroyed
        // after it.
        Naming listeners[3];
        auto block = makeBlock ({});
        for (int i = 0; i < 3; ++i)
        {
            listeners[i].name = juce::StringArray ({"first", "second", "third"})[i];
            listeners[i].told = &told;
            block->addListener (&listeners[i]);
        }
        // The last one added is told first, so its removal takes effect while the others are still
        // to be called.
        listeners[2].removing = &listeners[c.removed];

        block->setText ("x");
        EXPECT_EQ (told, c.told);
    }
}

} // namespace block_widget_test
