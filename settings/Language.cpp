/*
 * Maps language indexes to codes and names, and finds the user's language from the environment.
 * The three embedded texts share one line order, so a Language index picks the matching line in
 * each. For detection, the variables become cleaned entries, which are compared in order with a
 * separate table of system codes. The raw texts are also available by resource name through a hash
 * lookup.
 */
#include "settings/Language.h"

#include "foundation/vice/TextHelpers.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace babylon
{

namespace language_detail
{
    // One name per line in index order, no line feed after the last.
    constexpr std::string_view codes =
        "en\nfr\nde\nes\nit\nnl\nru\npt\nse\ndk\ntr\ngr\nhu\ncz\ncn\ncn\nkr\njp";

    // Line order is the index: a new language needs a line at the same position in all three
    // texts, a higher numLanguages and its entries in systemCodes.
    constexpr std::string_view englishNames =
        "English\nFrench\nGerman\nSpanish\nItalian\nDutch\nRussian\n"
        "Portuguese\nSwedish\nDanish\nTurkish\nGreek\nHungarian\nCzech\n"
        "Chinese Simplified\nChinese Traditional\nKorean\nJapanese";

    constexpr std::string_view nativeNames = "English\nFrançais\nDeutsch\nEspañol\nItaliano\nNederlands\n"
                                             "Русский\nPortuguês\nSvenska\nDansk\nTürkçe\nΕλληνικά\nMagyar\n"
                                             "čeština\n简体中文\n繁體中文\n한국어\n日本語";

    // The text hash of the resource names: start from 0, then hash = hash * 31 + code point, wrapping.
    // The names are ASCII, so their bytes are their code points.
    constexpr uint32_t nameHash (std::string_view name) noexcept
    {
        // For example, "ab" gives 97 * 31 + 98 = 3105.
        uint32_t hash = 0;

        for (const char c : name)
            hash = hash * 31u + static_cast<unsigned char> (c);

        return hash;
    }

    // Has to give the same result as nameHash for the same ASCII name, or getLanguageResource
    // would find nothing.
    uint32_t textHash (const juce::String& name) noexcept
    {
        uint32_t hash = 0;

        for (auto p = name.getCharPointer(); !p.isEmpty();)
            hash = hash * 31u + static_cast<uint32_t> (p.getAndAdvance());

        return hash;
    }

    // These serve as case labels, so two names with equal hashes would not compile.
    constexpr uint32_t codesHash = nameHash ("languageCodes.txt");
    constexpr uint32_t englishNamesHash = nameHash ("languageEnglishNames.txt");
    constexpr uint32_t nativeNamesHash = nameHash ("languageNativeNames.txt");

    // Each list is read once, on first use (thread-safe statics), and is read-only afterwards.
    juce::StringArray readList (std::string_view text)
    {
        juce::StringArray lines;
        vice::linesFromUTF8 (text.data(), text.size(), lines);
        return lines;
    }

    const juce::StringArray& codeLines()
    {
        static const juce::StringArray lines = readList (codes);
        return lines;
    }

    const juce::StringArray& englishNameLines()
    {
        static const juce::StringArray lines = readList (englishNames);
        return lines;
    }

    const juce::StringArray& nativeNameLines()
    {
        static const juce::StringArray lines = readList (nativeNames);
        return lines;
    }

    struct SystemCode
    {
        const char* code;
        int index;
    };

    // System codes differ from the program's own: Swedish is "sv" here but "se" in codes, Greek
    // "el" but "gr". Several entries may share an index, and a region matches only if it is
    // listed.
    constexpr SystemCode systemCodes[] = {
        {"en", 0},    {"en-AU", 0}, {"en-CA", 0},    {"en-GB", 0},    {"en-US", 0}, {"fr", 1},  {"fr-CH", 1},
        {"fr-CA", 1}, {"de", 2},    {"de-AT", 2},    {"de-CH", 2},    {"es", 3},    {"it", 4},  {"nl", 5},
        {"ru", 6},    {"pt", 7},    {"sv", 8},       {"da", 9},       {"tr", 10},   {"el", 11}, {"hu", 12},
        {"cs", 13},   {"zh", 14},   {"zh-Hans", 14}, {"zh-Hant", 15}, {"ko", 16},   {"ja", 17},
    };

    void addLocaleEntry (juce::StringArray& entries, const juce::String& rawEntry)
    {
        // Cuts the codeset, then a modifier that may stand without one: "de_AT.UTF-8@euro" and
        // "de_AT@euro" both leave "de_AT", which becomes "de-AT".
        auto entry =
            rawEntry.upToFirstOccurrenceOf (".", false, false).upToFirstOccurrenceOf ("@", false, false);
        entry = entry.trim().replaceCharacter ('_', '-');

        // Tested after the cuts, so "C.UTF-8" is dropped as well.
        if (entry.isNotEmpty() && entry != "C" && entry != "POSIX")
            entries.add (entry);
    }
} // namespace language_detail

juce::String Language::getCode() const
{
    // An index outside 0 to 17 gives an empty string. Codes are not unique, since 14 and 15 both
    // give "cn", so a code cannot be turned back into an index.
    return isKnown() ? language_detail::codeLines()[index] : juce::String();
}

juce::String Language::getEnglishName() const
{
    return isKnown() ? language_detail::englishNameLines()[index] : juce::String();
}

juce::String Language::getNativeName() const
{
    return isKnown() ? language_detail::nativeNameLines()[index] : juce::String();
}

Language getSystemLanguage()
{
    return findPreferredLanguage (getPreferredSystemLanguages());
}

juce::StringArray getPreferredSystemLanguages()
{
    return preferredLanguagesFromEnvironment (std::getenv ("LANGUAGE"), std::getenv ("LC_ALL"),
                                              std::getenv ("LC_MESSAGES"), std::getenv ("LANG"));
}

juce::StringArray preferredLanguagesFromEnvironment (const char* language, const char* lcAll,
                                                     const char* lcMessages, const char* lang)
{
    juce::StringArray entries;

    if (language != nullptr)
        for (const auto& entry : juce::StringArray::fromTokens (juce::String::fromUTF8 (language), ":", ""))
            language_detail::addLocaleEntry (entries, entry);

    // Appended after the LANGUAGE entries, so these count only when none of those is known.
    // Duplicates stay in the list and do not change which match comes first.
    for (const char* variable : {lcAll, lcMessages, lang})
        if (variable != nullptr)
            language_detail::addLocaleEntry (entries, juce::String::fromUTF8 (variable));

    return entries;
}

Language findPreferredLanguage (const juce::StringArray& preferredLanguages)
{
    // The user's order is the outer loop, so it outranks the table's order: "fr-FR" then "de"
    // skips the unlisted first entry and gives index 2, German.
    for (const auto& entry : preferredLanguages)
        for (const auto& known : language_detail::systemCodes)
            if (entry == known.code)
                return Language (known.index);

    return kUndefinedLanguage;
}

const char* getLanguageResource (const juce::String& name, int& size)
{
    using namespace language_detail;

    std::string_view resource;

    // Only the hash is compared, not the name itself.
    switch (textHash (name))
    {
    case codesHash:
        resource = codes;
        break;
    case englishNamesHash:
        resource = englishNames;
        break;
    case nativeNamesHash:
        resource = nativeNames;
        break;
    default:
        size = 0;
        return nullptr;
    }

    // The size counts UTF-8 bytes, not characters, and leaves out the terminating zero. The
    // pointer refers to static text that the caller must not free.
    size = static_cast<int> (resource.size());
    return resource.data();
}

} // namespace babylon
