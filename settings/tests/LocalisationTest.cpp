/*
 * Checks the process-wide choice of language: registered translation texts, the switch itself, the
 * listeners it tells, and the texts and URLs that follow it. The state under test is global,
 * namely the Localisation singleton and JUCE's current mappings, so the fixture clears both before
 * and after a test. Most tests register texts, call setLanguage and read the outcome through
 * juce::translate, which sees only the installed mappings. Listeners that count their calls tell a
 * real switch from a repeated one.
 */
#include "settings/Localisation.h"
#include "settings/LocalisedText.h"
#include "settings/LocalisedUrl.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using babylon::Localisation;

// Every test starts from a fresh localisation and no installed translations.
class LocalisationTest : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    // Looks the instance up without creating it, so a test that never used one does not build one
    // just to destroy it; deleting null does nothing. JUCE holds the mappings globally, and a
    // leftover "Play" would translate in the next test too.
    static void reset()
    {
        delete Localisation::getInstanceWithoutCreating();
        juce::LocalisedStrings::setCurrentMappings (nullptr);
    }
};

namespace
{
// The tests only construct this and then see its count rise, so construction alone attaches it;
// there is no separate call to add it.
struct CountingLocalisationListener : babylon::LocalisationListener
{
    void localisationChanged (const Localisation* localisation) override
    {
        ++changes;
        seen = localisation;

        // Runs last, so a callback already finds the count and pointer updated. The check is
        // needed because calling an empty std::function throws.
        if (onChange)
            onChange();
    }

    int changes = 0;
    const Localisation* seen = nullptr;
    std::function<void()> onChange;
};

// The tests pass sizeof minus one as the length, since sizeof also counts the terminating zero.
// \xc3\xaa is the UTF-8 form of ê, and the escape ends there because t is no hex digit.
constexpr char frenchText[] = "language: French\n\"Play\" = \"Jouer\"\n\"Stop\" = \"Arr\xc3\xaat\"\n";
constexpr char frenchTextWithMark[] = "\xef\xbb\xbf"
                                      "language: French\n\"Play\" = \"Jouer\"\n";
constexpr char germanText[] = "\"Play\" = \"Spielen\"\n";
constexpr char otherGermanText[] = "\"Play\" = \"Abspielen\"\n";
} // namespace

TEST_F (LocalisationTest, TranslateReturnsTextsUnchangedWhileNoLanguageIsRegistered)
{
    CountingLocalisationListener listener;
    auto* localisation = Localisation::getInstance();
    ASSERT_NE (localisation, nullptr);
    EXPECT_EQ (localisation->getNumLanguages(), 0);
    EXPECT_EQ (localisation->getCurrentLanguage(), babylon::kUndefinedLanguage);
    EXPECT_EQ (juce::translate ("Play"), "Play");
    // Creating the instance is not a switch, so the listener has heard nothing.
    EXPECT_EQ (listener.changes, 0);
}

TEST_F (LocalisationTest, ARegisteredLanguageSwitchesTheTranslationsAndTellsListenersOnce)
{
    CountingLocalisationListener first, second;
    auto* localisation = Localisation::getInstance();
    localisation->registerLanguage (babylon::kFrench, frenchText, (int)sizeof (frenchText) - 1);

    localisation->setLanguage (babylon::kFrench);
    EXPECT_EQ (localisation->getCurrentLanguage(), babylon::kFrench);
    EXPECT_EQ (juce::translate ("Play"), "Jouer");
    // The expected text goes through fromUTF8 because juce::String's plain char constructor is
    // meant for ASCII only.
    EXPECT_EQ (juce::translate ("Stop"), juce::String::fromUTF8 ("Arr\xc3\xaat"));
    EXPECT_EQ (juce::translate ("play"), "play"); // keys are case-sensitive
    EXPECT_EQ (first.changes, 1);
    EXPECT_EQ (second.changes, 1);
    EXPECT_EQ (first.seen, localisation);

    // Choosing the current language again tells nobody and leaves the installed translations in
    // place.
    localisation->setLanguage (babylon::kFrench);
    EXPECT_EQ (first.changes, 1);
    EXPECT_EQ (juce::translate ("Play"), "Jouer");
}

TEST_F (LocalisationTest, AByteOrderMarkTranslatesLikeTheTextWithoutIt)
{
    auto* localisation = Localisation::getInstance();
    // The length includes the three bytes of the mark, so they do reach the code that reads the
    // text.
    localisation->registerLanguage (babylon::kFrench, frenchTextWithMark,
                                    (int)sizeof (frenchTextWithMark) - 1);
    localisation->setLanguage (babylon::kFrench);
    EXPECT_EQ (juce::translate ("Play"), "Jouer");
}

TEST_F (LocalisationTest, AnUnregisteredLanguageSwitchesWithoutTranslations)
{
    CountingLocalisationListener listener;
    auto* localisation = Localisation::getInstance();
    localisation->registerLanguage (babylon::kGerman, germanText, (int)sizeof (germanText) - 1);
    localisation->setLanguage (babylon::kGerman);
    ASSERT_EQ (juce::translate ("Play"), "Spielen");

    // Japanese was never registered, yet it becomes current and counts as a second switch. The
    // German mappings must go, or "Play" would still read "Spielen".
    localisation->setLanguage (babylon::kJapanese);
    EXPECT_EQ (localisation->getCurrentLanguage(), babylon::kJapanese);
    EXPECT_EQ (juce::translate ("Play"), "Play");
    EXPECT_EQ (listener.changes, 2);

    localisation->registerLanguage (babylon::kEnglish);
    localisation->setLanguage (babylon::kEnglish); // no text: every text translates to itself
    EXPECT_EQ (juce::translate ("Play"), "Play");
}

TEST_F (LocalisationTest, TheRegistryKeepsEveryRegistrationAndTheLastOneWins)
{
    auto* localisation = Localisation::getInstance();
    localisation->registerLanguage (babylon::kGerman, germanText, (int)sizeof (germanText) - 1);
    localisation->registerLanguage (babylon::kFrench);
    // Registering German again appends an entry and replaces none: the list reads German, French,
    // German. The switch below must therefore pick index 2, not the first match at index 0.
    localisation->registerLanguage (babylon::kGerman, otherGermanText, (int)sizeof (otherGermanText) - 1);

    EXPECT_EQ (localisation->getNumLanguages(), 3);
    EXPECT_EQ (localisation->getLanguage (0), babylon::kGerman);
    EXPECT_EQ (localisation->getLanguage (1), babylon::kFrench);
    EXPECT_EQ (localisation->getLanguage (2), babylon::kGerman);
    // An index just outside either end gives the undefined language, so callers need no range
    // check of their own.
    EXPECT_EQ (localisation->getLanguage (-1), babylon::kUndefinedLanguage);
    EXPECT_EQ (localisation->getLanguage (3), babylon::kUndefinedLanguage);

    localisation->setLanguage (babylon::kGerman);
    EXPECT_EQ (juce::translate ("Play"), "Abspielen");
}

TEST_F (LocalisationTest, GivenMappingsAreInstalledOnlyOnARealSwitch)
{
    CountingLocalisationListener listener;
    auto* localisation = Localisation::getInstance();

    // A true result means the raw pointer was taken over, so nothing here deletes it.
    EXPECT_TRUE (localisation->setLanguage (babylon::kSpanish,
                                            new juce::LocalisedStrings ("\"Play\" = \"Tocar\"", false)));
    EXPECT_EQ (juce::translate ("Play"), "Tocar");

    // A false result leaves the mappings with the caller, which is why a unique_ptr holds them.
    // Had the refused call kept them as well, they would be deleted twice.
    auto unused = std::make_unique<juce::LocalisedStrings> ("\"Play\" = \"Jugar\"", false);
    EXPECT_FALSE (localisation->setLanguage (babylon::kSpanish, unused.get()));
    EXPECT_EQ (juce::translate ("Play"), "Tocar");
    EXPECT_EQ (listener.changes, 1);
}

TEST_F (LocalisationTest, AListenerAddedDuringASwitchHearsOnlyTheNextOne)
{
    // Declared before the first listener, so it is destroyed after it and the callback's reference
    // stays valid for as long as that listener lives.
    std::unique_ptr<CountingLocalisationListener> late;
    CountingLocalisationListener first;
    first.onChange = [&]
    {
        // The callback runs again at the second switch. Without this check it would replace the
        // late listener and its count would start over.
        if (late == nullptr)
            late = std::make_unique<CountingLocalisationListener>();
    };

    auto* localisation = Localisation::getInstance();
    localisation->setLanguage (babylon::kItalian);
    ASSERT_NE (late, nullptr);
    EXPECT_EQ (late->changes, 0);

    localisation->setLanguage (babylon::kDutch);
    EXPECT_EQ (late->changes, 1);
}

TEST_F (LocalisationTest, AListenerOutlivingTheLocalisationDoesNotRecreateIt)
{
    auto listener = std::make_unique<CountingLocalisationListener>();
    // Nothing here asked for an instance, so constructing the listener must have created it.
    ASSERT_NE (Localisation::getInstanceWithoutCreating(), nullptr);
    delete Localisation::getInstanceWithoutCreating();
    EXPECT_EQ (Localisation::getInstanceWithoutCreating(), nullptr);
    // The listener's destructor has to detach without creating an instance; otherwise a new one
    // would appear here and outlive the test's own deletion.
    listener.reset();
    EXPECT_EQ (Localisation::getInstanceWithoutCreating(), nullptr);
}

TEST_F (LocalisationTest, LocalisedTextsFollowTheCurrentLanguage)
{
    babylon::LocalisedText text ("Hello");
    text.set (babylon::kFrench, "Bonjour");
    text.set (babylon::kUndefinedLanguage, "ignored");
    babylon::LocalisedUrl url (juce::URL ("https://example.com/en"));
    url.set (babylon::kFrench, juce::URL ("https://example.com/fr"));

    EXPECT_EQ (text.get(), "Hello"); // the undefined language reads the English slot
    EXPECT_EQ (url.get().toString (false), "https://example.com/en");

    // No language is registered in this test: following needs only the current language, not an
    // entry in the registry.
    Localisation::getInstance()->setLanguage (babylon::kFrench);
    EXPECT_EQ (text.get(), "Bonjour");
    EXPECT_EQ (url.get().toString (false), "https://example.com/fr");

    // Neither object has a German entry, so the text falls back to the English one given at
    // construction.
    Localisation::getInstance()->setLanguage (babylon::kGerman);
    EXPECT_EQ (text.get(), "Hello");
}
