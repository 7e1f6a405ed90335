/*
 * Drives the boolean editor's component through a real PropertyValue, checking both directions:
 * clicks must reach the value, and changes to the value must reach the button. A helper builds
 * each component through the editor prototype, as a property page would get it. The last test also
 * changes the global language and has to restore it.
 */
#include "settings/BoolPropertyEditor.h"
#include "settings/BoolPropertyEditorComponent.h"
#include "settings/Localisation.h"
#include "settings/PropertyValue.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
using settings::PropertyValue;

// Gives null if the prototype made another type of component. The prototype is local, so the
// component must work after it is gone.
std::unique_ptr<settings::BoolPropertyEditorComponent> makeCheckBox (PropertyValue& value, const char* label,
                                                                     bool inverted, bool textButton = false)
{
    // The constructor takes textButton before inverted, the reverse of this helper's order.
    const settings::BoolPropertyEditor prototype (label, textButton, inverted);
    auto component = prototype.createComponent (value);
    return std::unique_ptr<settings::BoolPropertyEditorComponent> (
        dynamic_cast<settings::BoolPropertyEditorComponent*> (component.release()));
}
} // namespace

TEST (BoolPropertyEditorComponent, AnInvertedCheckBoxShowsAndStoresTheOpposite)
{
    PropertyValue value (true);
    auto box = makeCheckBox (value, "Mute", true);
    ASSERT_NE (box, nullptr);
    // Inverted: the stored true shows as unticked.
    EXPECT_FALSE (box->getButton().getToggleState());

    box->getButton().triggerClick();
    // triggerClick delivers the click later through the message queue, so the value has to be
    // waited for. The box then shows ticked for a stored false.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return !value.getBool(); }));
    EXPECT_TRUE (box->getButton().getToggleState());

    value.setBool (true);
    EXPECT_FALSE (box->getButton().getToggleState());
}

TEST (BoolPropertyEditorComponent, ATextButtonTogglesToo)
{
    PropertyValue value (false);
    auto button = makeCheckBox (value, "Loop", false, true);
    ASSERT_NE (dynamic_cast<juce::TextButton*> (&button->getButton()), nullptr);

    button->getButton().triggerClick();
    ASSERT_TRUE (testing_support::waitUntil ([&] { return value.getBool(); }));
    EXPECT_TRUE (button->getButton().getToggleState());
}

TEST (BoolPropertyEditorComponent, AnEmptyLabelGivesABareThirtyPixelBox)
{
    PropertyValue value (false);
    auto box = makeCheckBox (value, "", false);
    EXPECT_EQ (box->getWidth(), 30);
    EXPECT_EQ (box->getHeight(), 30);
    EXPECT_EQ (box->getButton().getButtonText(), "");
}

TEST (BoolPropertyEditorComponent, ALanguageSwitchTranslatesTheLabelAgain)
{
    static const char german[] = "language: German\n\"Mute\" = \"Stumm\"\n";
    PropertyValue value (false);
    auto box = makeCheckBox (value, "Mute", false);
    EXPECT_EQ (box->getButton().getButtonText(), "Mute");

    auto* localisation = babylon::Localisation::getInstance();
    // The length leaves out the terminating null that sizeof counts.
    localisation->registerLanguage (babylon::kGerman, german, static_cast<int> (sizeof (german)) - 1);
    localisation->setLanguage (babylon::kGerman);
    EXPECT_EQ (box->getButton().getButtonText(), "Stumm");
    // The name keeps the untranslated key while the text follows the language.
    EXPECT_EQ (box->getButton().getName(), "Mute");

    value.setEditable (false);
    EXPECT_FALSE (box->isEnabled());

    // The box follows language changes, so it goes before the localisation object. Clearing JUCE's
    // global mappings keeps German out of later tests.
    box.reset();
    delete babylon::Localisation::getInstanceWithoutCreating();
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}
