/*
 * Checks that widgets follow the current language while they are on show, and that the language
 * chooser and the localisation keep each other up to date. The fixture registers English without a
 * text and German with one, so a switch to English brings the source texts back. The combo box
 * test stands apart and covers only how a selection survives new items.
 */
#include "settings/LanguageSelector.h"
#include "settings/Localisation.h"
#include "settings/LocalisedComboBox.h"
#include "settings/LocalisedDescriptionOfSizeInBytesLabel.h"
#include "settings/LocalisedLabel.h"
#include "settings/LocalisedToggleButton.h"

#include <gtest/gtest.h>

/** A localisation with English and German registered, deleted after the test. */
struct TwoLanguages : ::testing::Test
{
    // The e after \x9f is written \x65 because a plain e would be read as one more hex digit of
    // that escape.
    static constexpr char germanText[] =
        "\"Volume\" = \"Lautst\xc3\xa4rke\"\n\"Size: \" = \"Gr\xc3\xb6\xc3\x9f\x65: \"\n";

    babylon::Localisation* localisation = babylon::Localisation::getInstance();

    TwoLanguages()
    {
        localisation->registerLanguage (babylon::kEnglish);
        localisation->registerLanguage (babylon::kGerman, germanText,
                                        static_cast<int> (sizeof (germanText)) - 1);
    }

    ~TwoLanguages() override
    {
        // Asks for the instance again instead of using the member, so a test that had already
        // deleted it would not cause a second deletion.
        delete babylon::Localisation::getInstanceWithoutCreating();
        juce::LocalisedStrings::setCurrentMappings (nullptr);
    }
};

TEST_F (TwoLanguages, WidgetsTranslateTheirSourceTextAgainAtEachSwitch)
{
    babylon::LocalisedLabel label ("Volume");
    babylon::LocalisedToggleButton toggle ("Volume");
    EXPECT_EQ (label.getText(), "Volume");

    localisation->setLanguage (babylon::kGerman);
    EXPECT_EQ (label.getText(), juce::String::fromUTF8 ("Lautst\xc3\xa4rke"));
    EXPECT_EQ (toggle.getButtonText(), juce::String::fromUTF8 ("Lautst\xc3\xa4rke"));

    // The widget keeps its source text "Volume" and translates that, so text set from outside
    // lasts only until the next switch.
    toggle.setButtonText ("changed by its owner");
    localisation->setLanguage (babylon::kEnglish);
    EXPECT_EQ (label.getText(), "Volume");
    EXPECT_EQ (toggle.getButtonText(), "Volume");
}

TEST_F (TwoLanguages, TheSizeLabelShowsThePrefixAndTheSize)
{
    babylon::LocalisedDescriptionOfSizeInBytesLabel label ("size", 0, "Size: ");
    EXPECT_EQ (label.getText(), "Size: ");
    label.setSize (1);
    EXPECT_EQ (label.getText(), "Size: 1 Byte");
    // Units step by 1024: 1536 / 1024 = 1.5. A size of 0 above shows the prefix alone.
    label.setSize (1536);
    EXPECT_EQ (label.getText(), "Size: 1.5 KB");

    localisation->setLanguage (babylon::kGerman);
    EXPECT_TRUE (label.getText().startsWith (juce::String::fromUTF8 ("Gr\xc3\xb6\xc3\x9f\x65: ")));
}

TEST (LocalisedComboBox, NewItemsKeepTheSelectedPosition)
{
    babylon::LocalisedComboBox box ("box");
    box.setItems ({"a", "b", "c"});
    EXPECT_EQ (box.getSelectedItemIndex(), 0); // nothing was selected: the first

    box.setSelectedItemIndex (2, juce::dontSendNotification);
    // The selection is kept by position, not by text: "c" at index 2 becomes "z".
    box.setItems ({"x", "y", "z", "w"});
    EXPECT_EQ (box.getText(), "z");

    box.setSelectedItemIndex (3, juce::dontSendNotification);
    // Index 3 does not exist among two items, so the selection is cleared, not moved to the last
    // item.
    box.setItems ({"p", "q"});
    EXPECT_EQ (box.getSelectedItemIndex(), -1);
}

TEST_F (TwoLanguages, TheLanguageChooserListsLanguagesByIdAndSwitchesThem)
{
    babylon::LanguageSelector chooser (*localisation);
    ASSERT_EQ (chooser.getNumItems(), 2);
    // Ids are the language's index plus one, because a JUCE combo box reserves id 0 for no
    // selection.
    EXPECT_EQ (chooser.getItemId (0), babylon::kEnglish.getIndex() + 1);
    EXPECT_EQ (chooser.getItemId (1), babylon::kGerman.getIndex() + 1);
    EXPECT_EQ (chooser.getSelectedId(), 0); // the undefined language: no selection

    // The synchronous notification makes the switch happen before the next line reads it.
    chooser.setSelectedId (babylon::kGerman.getIndex() + 1, juce::sendNotificationSync);
    EXPECT_EQ (localisation->getCurrentLanguage(), babylon::kGerman);
    EXPECT_EQ (chooser.getSelectedId(), babylon::kGerman.getIndex() + 1);

    // The other direction: a switch made elsewhere moves the chooser's selection.
    localisation->setLanguage (babylon::kEnglish);
    EXPECT_EQ (chooser.getSelectedId(), babylon::kEnglish.getIndex() + 1);
}
