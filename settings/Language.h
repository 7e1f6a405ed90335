#pragma once

#include <juce_core/juce_core.h>

namespace babylon
{

/** A user-interface language: -1 for the undefined language, 0 to 17 for the languages the program
    knows. Compared by index, so it can key ordered maps. A plain value, any thread. */
class Language
{
public:
    /** The number of known languages. */
    static constexpr int numLanguages = 18;

    /** The undefined language. Any thread. */
    constexpr Language() noexcept = default;

    /** The language at the index (-1 for the undefined one). Any thread. */
    constexpr explicit Language (int languageIndex) noexcept : index (languageIndex) {}

    /** The index. Any thread. */
    constexpr int getIndex() const noexcept { return index; }

    /** True for one of the known languages. Any thread. */
    constexpr bool isKnown() const noexcept { return index >= 0 && index < numLanguages; }

    /** Index comparisons. Any thread. */
    constexpr bool operator== (const Language& other) const noexcept { return index == other.index; }
    constexpr bool operator!= (const Language& other) const noexcept { return index != other.index; }
    constexpr bool operator<(const Language& other) const noexcept { return index < other.index; }

    /** The program's own short code ("en", "fr", ..., both Chinese variants "cn"); empty for the
        undefined language. Any thread. */
    juce::String getCode() const;

    /** The name in English ("English", "French", ...); empty for the undefined language. Any thread. */
    juce::String getEnglishName() const;

    /** The name in the language itself ("Français", "日本語", ...); empty for the undefined language.
        Any thread. */
    juce::String getNativeName() const;

private:
    int index = -1;
};

inline constexpr Language kUndefinedLanguage{-1};
inline constexpr Language kEnglish{0};
inline constexpr Language kFrench{1};
inline constexpr Language kGerman{2};
inline constexpr Language kSpanish{3};
inline constexpr Language kItalian{4};
inline constexpr Language kDutch{5};
inline constexpr Language kRussian{6};
inline constexpr Language kPortuguese{7};
inline constexpr Language kSwedish{8};
inline constexpr Language kDanish{9};
inline constexpr Language kTurkish{10};
inline constexpr Language kGreek{11};
inline constexpr Language kHungarian{12};
inline constexpr Language kCzech{13};
inline constexpr Language kChineseSimplified{14};
inline constexpr Language kChineseTraditional{15};
inline constexpr Language kKorean{16};
inline constexpr Language kJapanese{17};

/** The first of the user's preferred languages that is one of the known languages, else the undefined
    language. On Linux the preferred languages come from the environment (getPreferredSystemLanguages).
    Any thread. */
Language getSystemLanguage();

/** The user's preferred languages, most preferred first: the entries of LANGUAGE (split at ":"), then
    LC_ALL, LC_MESSAGES and LANG, each without codeset and modifier and with "_" turned into "-"
    ("fr_FR.UTF-8" gives "fr-FR"); "C", "POSIX" and empty entries give nothing. Any thread. */
juce::StringArray getPreferredSystemLanguages();

/** getPreferredSystemLanguages for given variable values (null for an unset variable). Any thread. */
juce::StringArray preferredLanguagesFromEnvironment (const char* language, const char* lcAll,
                                                     const char* lcMessages, const char* lang);

/** The first entry that equals, exactly and case-sensitively, one of the system language codes the
    known languages answer to ("en-GB" English, "zh-Hans" Chinese Simplified, "el" Greek, ...); entries
    with an unlisted region ("fr-FR", "pt-BR") are skipped, not reduced. Else the undefined language.
    Any thread. */
Language findPreferredLanguage (const juce::StringArray& preferredLanguages);

/** The bytes and size of an embedded language resource by name ("languageCodes.txt",
    "languageEnglishNames.txt", "languageNativeNames.txt"), or null and 0 for any other name. Names are
    told apart by their 32-bit text hash. Any thread. */
const char* getLanguageResource (const juce::String& name, int& size);

} // namespace babylon
