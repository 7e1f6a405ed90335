/*
 * Checks the language table, the embedded name lists behind it, and the choice of a language from
 * the user's preferences. The environment strings are first turned into an ordered list of tags,
 * and findPreferredLanguage then takes the first tag it knows. A tag counts as known by exact
 * match, so the spelling and case that the first step produces decide the result.
 */
#include "settings/Language.h"

#include <gtest/gtest.h>

#include <vector>

TEST (Language, ConstantsCarryTheirCodesAndNames)
{
    EXPECT_EQ (babylon::kEnglish.getCode(), "en");
    // The literal is split because a hexadecimal escape takes in every hexadecimal digit after it:
    // "\xa7ais" would read the "a" as part of the number.
    EXPECT_EQ (babylon::kFrench.getNativeName(), juce::String::fromUTF8 ("Fran\xc3\xa7"
                                                                         "ais"));
    EXPECT_EQ (babylon::kGreek.getNativeName(),
               juce::String::fromUTF8 ("\xce\x95\xce\xbb\xce\xbb\xce\xb7\xce\xbd\xce\xb9\xce\xba\xce\xac"));
    // Swedish is "se" and Japanese is "jp" here, where ISO 639-1 has "sv" and "ja".
    EXPECT_EQ (babylon::kSwedish.getCode(), "se");
    EXPECT_EQ (babylon::kChineseTraditional.getEnglishName(), "Chinese Traditional");
    EXPECT_EQ (babylon::kRussian.getEnglishName(), "Russian");
    EXPECT_EQ (babylon::kJapanese.getCode(), "jp");
    EXPECT_EQ (babylon::kUndefinedLanguage.getCode(), "");
    EXPECT_EQ (babylon::Language().getIndex(), -1);
    EXPECT_TRUE (babylon::kEnglish < babylon::kFrench);
    EXPECT_NE (babylon::kChineseSimplified, babylon::kChineseTraditional);
}

TEST (Language, TheNameListsHaveEighteenTrimmedLines)
{
    int size = 0;
    const char* codes = babylon::getLanguageResource ("languageCodes.txt", size);
    ASSERT_NE (codes, nullptr);
    const auto codeText = juce::String::fromUTF8 (codes, size);
    // A newline at the end is ruled out, so the text ends with the last code.
    EXPECT_FALSE (codeText.endsWithChar ('\n'));

    juce::StringArray lines;
    lines.addLines (codeText);
    EXPECT_EQ (lines.size(), 18);
    // The code "cn" appears on two neighbouring lines, 14 and 15, so a code alone does not
    // identify a language; the second search starts at 15 to get past the first match.
    EXPECT_EQ (lines.indexOf ("cn"), 14);
    EXPECT_EQ (lines.indexOf ("cn", false, 15), 15);

    for (const char* name : {"languageEnglishNames.txt", "languageNativeNames.txt"})
        EXPECT_NE (babylon::getLanguageResource (name, size), nullptr) << name;

    // Names are matched with their case. The size starts at 7 to show that a failed lookup sets it
    // to 0.
    size = 7;
    EXPECT_EQ (babylon::getLanguageResource ("languageCodes.TXT", size), nullptr);
    EXPECT_EQ (size, 0);

    for (int i = 0; i < babylon::Language::numLanguages; ++i)
    {
        const babylon::Language language (i);
        // A stray space or carriage return left over from splitting the list into lines would show
        // up here.
        EXPECT_EQ (language.getNativeName(), language.getNativeName().trim());
        EXPECT_TRUE (language.getEnglishName().isNotEmpty());
    }
}

TEST (Language, PreferredLanguagesMatchExactly)
{
    struct PreferenceCase
    {
        std::vector<const char*> preferred;
        babylon::Language expected;
    };

    // "fr-FR" is not shortened to "fr", so the next entry, "de", wins. An empty entry is passed
    // over, and "EN" fails because of its case. When no entry matches, the result is the undefined
    // language.
    const std::vector<PreferenceCase> cases{
        {{"fr-FR", "de"}, babylon::kGerman}, {{"zh-Hans"}, babylon::kChineseSimplified},
        {{"el"}, babylon::kGreek},           {{"pt-BR"}, babylon::kUndefinedLanguage},
        {{"", "en-GB"}, babylon::kEnglish},  {{"EN"}, babylon::kUndefinedLanguage},
        {{}, babylon::kUndefinedLanguage},
    };

    for (const auto& c : cases)
    {
        juce::StringArray preferred;

        for (auto* entry : c.preferred)
            preferred.add (entry);

        SCOPED_TRACE (preferred.joinIntoString (","));
        EXPECT_EQ (babylon::findPreferredLanguage (preferred), c.expected);
    }
}

TEST (Language, TheEnvironmentGivesThePreferenceList)
{
    // The first argument is a colon-separated list and the others hold one locale each. The
    // underscore becomes a hyphen, and whatever follows a dot or an at sign is cut, so
    // "en_US.UTF-8@euro" gives "en-US". "C" and "POSIX" name no language and are left out.
    EXPECT_EQ (babylon::preferredLanguagesFromEnvironment ("fr_FR:de", "C", "POSIX", "en_US.UTF-8@euro"),
               juce::StringArray ({"fr-FR", "de", "en-US"}));
    EXPECT_EQ (
        babylon::preferredLanguagesFromEnvironment (nullptr, nullptr, "sv_SE.ISO-8859-1", "fr_FR.UTF-8"),
        juce::StringArray ({"sv-SE", "fr-FR"}));
    // Null stands for a variable that is not set.
    EXPECT_TRUE (babylon::preferredLanguagesFromEnvironment (nullptr, nullptr, nullptr, nullptr).isEmpty());
    // Empty list entries are dropped, and "C.UTF-8" is dropped too, as it is a plain "C" once its
    // encoding is cut.
    EXPECT_TRUE (babylon::preferredLanguagesFromEnvironment ("::", "", nullptr, "C.UTF-8").isEmpty());

    const auto preferred =
        babylon::preferredLanguagesFromEnvironment ("fr_FR:de", nullptr, nullptr, "en_US.UTF-8");
    // The list is fr-FR, de, en-US. The first has no exact match, so German is chosen before en-US
    // is looked at.
    EXPECT_EQ (babylon::findPreferredLanguage (preferred), babylon::kGerman);
}
