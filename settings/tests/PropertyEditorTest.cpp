/*
 * Checks the property editors as prototypes: which kinds of value they accept, how much height
 * they ask for, and whether clone() gives an independent copy with the same parameters.
 * ColourLikePayload stands in for a colour value, so the colour editors can be tried without the
 * real colour class. The last test turns to the component side, where a PropertyComponent listens
 * to its PropertyValue from construction to destruction.
 */
#include "settings/BoolPropertyEditor.h"
#include "settings/CameraPropertyEditor.h"
#include "settings/CorrespondanceListPropertyEditor.h"
#include "settings/DefaultPropertyEditor.h"
#include "settings/DoublePropertyEditor.h"
#include "settings/EnumerablePropertyEditor.h"
#include "settings/FilePropertyEditor.h"
#include "settings/FilterMaskListPropertyEditor.h"
#include "settings/IntPropertyEditor.h"
#include "settings/ListPropertyEditor.h"
#include "settings/MonomorphicPropertyValue.h"
#include "settings/OpaqueColourPropertyEditor.h"
#include "settings/PlaneTransformPropertyEditor.h"
#include "settings/PropertyComponent.h"
#include "settings/PropertyValue.h"
#include "settings/StringArrayPropertyValue.h"
#include "settings/StringPropertyEditor.h"
#include "settings/TransparentColourPropertyEditor.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace property_editor_test
{
using settings::PropertyValue;

// A payload with the colour type's name and text form (its ARGB number in hexadecimal).
class ColourLikePayload : public settings::MonomorphicPropertyValue<ColourLikePayload>
{
public:
    // The editors cannot know this class, so they have to recognise a colour through what the
    // payload interface offers, such as this name and the text form.
    static constexpr const char* typeName = "Colour";
    explicit ColourLikePayload (juce::uint32 colour) : argb (colour) {}
    CustomPropertyValue* clone() const override { return new ColourLikePayload (*this); }
    void fromString (const juce::String& text) override
    {
        // Parsed in 64 bits, so that eight digits with a high alpha, such as ff102030, stay
        // positive until they are narrowed to the unsigned 32-bit member.
        argb = static_cast<juce::uint32> (text.getHexValue64());
    }
    juce::String toString() const override
    {
        // The member is unsigned, so widening it adds zeros and not sign bits: 0xff102030 gives
        // "ff102030" and not sixteen digits.
        return juce::String::toHexString (static_cast<juce::int64> (argb));
    }
    const CustomPropertyValue& getEmptyValue() const override
    {
        // Static, because the caller receives a reference that has to outlive this call.
        static const ColourLikePayload empty (0xff000000u);
        return empty;
    }

private:
    juce::uint32 argb;
};

TEST (PropertyEditor, EachPrototypeAcceptsTheKindsItCanEdit)
{
    const PropertyValue undefinedValue, boolValue (true), intValue (3), doubleValue (0.5),
        stringValue ("text");
    const PropertyValue listValue (settings::StringArrayPropertyValue (juce::StringArray{"a"}));
    const PropertyValue opaqueColour (ColourLikePayload (0xff102030u)),
        clearColour (ColourLikePayload (0x80102030u));
    // The order must match the letters "ubidslot" used in the loop below. A position in an
    // accepted string stands for the value at the same index here, so a new kind has to be added
    // in both places and in the table.
    const PropertyValue* values[] = {&undefinedValue, &boolValue, &intValue,     &doubleValue,
                                     &stringValue,    &listValue, &opaqueColour, &clearColour};

    struct Case
    {
        const char* name;
        std::shared_ptr<settings::PropertyEditor> editor;
        const char* accepted; // one letter per value above: u b i d s l o t
    };

    const juce::StringArray texts{"a", "b"};
    // The int and double editors take each other's numbers, and the two choice editors take an int
    // or a string. The default and bool editors refuse just the undefined value, while the last
    // four accept even that one.
    const Case cases[] = {
        {"default", std::make_shared<settings::DefaultPropertyEditor>(), "-bidslot"},
        {"string", std::make_shared<settings::StringPropertyEditor>(), "----s---"},
        {"bool", std::make_shared<settings::BoolPropertyEditor> ("", false, false), "-bidslot"},
        {"int", std::make_shared<settings::IntPropertyEditor> (1, 100, 3, 1.0), "--id----"},
        {"double", std::make_shared<settings::DoublePropertyEditor> (0, 0, 0.0, 1.0, 0.0001), "--id----"},
        {"file", std::make_shared<settings::FilePropertyEditor> ("Browse", false, "*.wav"), "----s---"},
        {"opaque colour", std::make_shared<settings::OpaqueColourPropertyEditor>(), "------o-"},
        {"transparent colour", std::make_shared<settings::TransparentColourPropertyEditor>(), "------o-"},
        {"list", std::make_shared<settings::ListPropertyEditor> (texts), "--i-s---"},
        {"enumerable", std::make_shared<settings::EnumerablePropertyEditor> (texts, texts, true), "--i-s---"},
        {"camera", std::make_shared<settings::CameraPropertyEditor>(), "ubidslot"},
        {"plane transform", std::make_shared<settings::PlaneTransformPropertyEditor>(), "ubidslot"},
        {"correspondence list", std::make_shared<settings::CorrespondanceListPropertyEditor>(), "ubidslot"},
        {"filter-mask list", std::make_shared<settings::FilterMaskListPropertyEditor>(), "ubidslot"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::string accepted;

        // Builds one text per editor, with a letter where the value is accepted and a dash where
        // it is not. The int editor accepts indices 2 and 3, which gives "--id----", so a failure
        // shows at once which kinds changed.
        for (size_t i = 0; i < std::size (values); ++i)
            accepted += c.editor->canEdit (*values[i]) ? "ubidslot"[i] : '-';

        EXPECT_EQ (accepted, c.accepted);

        // A clone is a prototype of the same class, answering alike.
        std::unique_ptr<settings::PropertyEditor> clone (c.editor->clone());
        // Dereferencing makes typeid report the dynamic class, so an editor that merely inherits
        // clone() from another editor, and so returns that class, is caught here.
        EXPECT_EQ (typeid (*clone), typeid (*c.editor));
        EXPECT_EQ (clone->canEdit (stringValue), c.editor->canEdit (stringValue));
        EXPECT_EQ (clone->getPreferredHeight(), c.editor->getPreferredHeight());
    }
}

TEST (PropertyEditor, OnlyTheVideoAndListEditorsAskForTheirOwnRowHeight)
{
    // An editor without a height of its own reports false together with 0, so a caller can tell
    // "no wish" from a real height.
    EXPECT_FALSE (settings::DefaultPropertyEditor().hasPreferredHeight());
    EXPECT_EQ (settings::DefaultPropertyEditor().getPreferredHeight(), 0);
    EXPECT_EQ (settings::CameraPropertyEditor().getPreferredHeight(), 300);
    EXPECT_EQ (settings::PlaneTransformPropertyEditor().getPreferredHeight(), 300);
    EXPECT_EQ (settings::CorrespondanceListPropertyEditor().getPreferredHeight(), 380);
    EXPECT_TRUE (settings::FilterMaskListPropertyEditor().hasPreferredHeight());
    EXPECT_EQ (settings::FilterMaskListPropertyEditor().getPreferredHeight(), 380);
}

TEST (PropertyEditor, ClonesCopyTheParametersAndTheIntegerRangeWithoutDefaultLiesBelowIt)
{
    settings::IntPropertyEditor noDefault (1, 100);
    // With no default given, getDefault() returns 0, which lies outside the range 1 to 100, and
    // hasDefault() is false.
    EXPECT_EQ (noDefault.getDefault(), 0);
    EXPECT_FALSE (noDefault.hasDefault());
    EXPECT_EQ (noDefault.getScale(), 1.0);
    EXPECT_EQ (noDefault.getSliderStyle(), juce::Slider::LinearBar);

    settings::IntPropertyEditor withDefault (1, 100, 3, 0.5);
    // The style is set after construction, so a clone() that merely passed the constructor
    // arguments on would lose it.
    withDefault.setSliderStyle (juce::Slider::Rotary);
    // The caller owns what clone() returns. The cast gives null if the copy is of another class,
    // and the assertion below then ends the test before the pointer is used.
    std::unique_ptr<settings::IntPropertyEditor> copy (
        dynamic_cast<settings::IntPropertyEditor*> (withDefault.clone()));
    ASSERT_NE (copy, nullptr);
    EXPECT_EQ (copy->getMinimum(), 1);
    EXPECT_EQ (copy->getMaximum(), 100);
    EXPECT_EQ (copy->getDefault(), 3);
    EXPECT_TRUE (copy->hasDefault());
    EXPECT_EQ (copy->getScale(), 0.5);
    EXPECT_EQ (copy->getSliderStyle(), juce::Slider::Rotary);

    auto bool1 = std::make_unique<settings::BoolPropertyEditor> ("Loop", true, true);
    std::unique_ptr<settings::BoolPropertyEditor> boolCopy (
        dynamic_cast<settings::BoolPropertyEditor*> (bool1->clone()));
    // The source is destroyed before the copy is read, so the copy cannot be leaning on the
    // source's label.
    bool1.reset();
    EXPECT_EQ (boolCopy->getLabelText(), "Loop");
    EXPECT_TRUE (boolCopy->isTextButton());
    EXPECT_TRUE (boolCopy->isInverted());

    const settings::EnumerablePropertyEditor radios ({"a", "b"}, {"first", "second"}, true);
    std::unique_ptr<settings::EnumerablePropertyEditor> radiosCopy (
        dynamic_cast<settings::EnumerablePropertyEditor*> (radios.clone()));
    EXPECT_EQ (radiosCopy->getLabels(), juce::StringArray ({"a", "b"}));
    EXPECT_EQ (radiosCopy->getTooltips(), juce::StringArray ({"first", "second"}));
    EXPECT_TRUE (radiosCopy->isVertical());
}

// A minimal component that counts the change calls it receives and mirrors the value's edit
// permission in its enabled state. Both overrides are called through the listener side of
// PropertyComponent.
struct CountingComponent : settings::PropertyComponent, juce::Component
{
    explicit CountingComponent (PropertyValue& value) : settings::PropertyComponent (value) {}
    void propertyValueChangedAsync (const PropertyValue*, int) override { ++changes; }
    void propertyEditionPermissionChanged (const PropertyValue* value) override
    {
        setEnabled (value->isEditable());
    }
    int changes = 0;
};

TEST (PropertyComponent, ListensToItsValueUntilDestroyed)
{
    PropertyValue value (1);
    auto component = std::make_unique<CountingComponent> (value);
    EXPECT_TRUE (value.hasListener (component.get()));
    EXPECT_EQ (&component->getPropertyValue(), &value);

    value.setInt (2);
    // The change is made on the message thread, so it has been delivered by the time setInt()
    // returns and no messages need pumping.
    EXPECT_EQ (component->changes, 1);
    value.setEditable (false);
    EXPECT_FALSE (component->isEnabled());

    // Taken while the component exists, because component.get() is null after the reset.
    // Afterwards the pointer serves purely as an address to look up and is not dereferenced.
    const settings::PropertyValueListener* asListener = component.get();
    component.reset();
    EXPECT_FALSE (value.hasListener (asListener));
    // A change after the component's end must reach nobody. Draining the queue also runs any
    // delivery that might still have been posted to it.
    value.setInt (3);
    testing_support::drainMessages();
}

} // namespace property_editor_test
