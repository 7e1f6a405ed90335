#pragma once

#include "settings/Language.h"
#include "settings/LocalisationListener.h"

#include "foundation/core/Notifier.h"
#include "foundation/core/Ref.h"

#include <juce_events/juce_events.h>

#include <deque>
#include <map>

namespace babylon
{

/** The process-wide keeper of the user-interface language: the registry of offered languages with their
    translation texts, the current language, and the listeners that re-translate their texts after a
    switch. A switch installs the new language's translations as JUCE's current mappings, so every later
    juce::translate call, on any thread, uses them. While no language is registered and none is set,
    translate returns every text unchanged. Message thread, except getInstance. */
class Localisation : public juce::DeletedAtShutdown, public core::Notifier<Localisation, LocalisationListener>
{
public:
    /** The translation text of one registered language: UTF-8 in JUCE's translation format, possibly
        starting with a byte-order mark, not owned (it must stay valid for the process's life); null for a
        language that shows the untranslated texts. */
    class LanguageResource : public core::RefCounted
    {
    public:
        LanguageResource (const char* translationText, int sizeInBytes) noexcept;

        const char* getText() const noexcept { return text; }
        int getSize() const noexcept { return size; }

    private:
        const char* text;
        int size;

        JUCE_LEAK_DETECTOR (LanguageResource)
    };

    /** The one instance, created on first call; null when called from inside its own construction. A call
        after the instance was deleted at shut-down creates a new one. Any thread. */
    static Localisation* getInstance();

    /** The instance when it exists, else null; never creates it. Any thread. */
    static Localisation* getInstanceWithoutCreating() noexcept;

    /** Clears the process-wide pointer when it points here. Message thread (JUCE's shut-down). */
    ~Localisation() override;

    /** Registers the language without a translation text. Neither switches nor notifies. Message thread. */
    void registerLanguage (Language language);

    /** Registers the language with a translation text (not copied); a later registration of the same
        language wins. Neither switches nor notifies. Message thread. */
    void registerLanguage (Language language, const char* translationText, int sizeInBytes);

    /** The number of registrations. Message thread. */
    int getNumLanguages() const noexcept;

    /** The language registered at the position; the undefined language outside the registry. Message thread.
     */
    Language getLanguage (int registryIndex) const;

    /** The current language; the undefined language until a switch. Message thread. */
    Language getCurrentLanguage() const noexcept { return currentLanguage; }

    /** Switches to the language and installs its translations (none when it was never registered), then
        tells every listener; switching to the current language does nothing. Message thread. */
    void setLanguage (Language language);

    /** Switches to the language with the given mappings, which JUCE then owns, and tells every listener.
        Switching to the current language does nothing and leaves the mappings the caller's; returns
        whether they were installed. Message thread. */
    bool setLanguage (Language language, juce::LocalisedStrings* mappings);

private:
    Localisation() = default;

    void switchTo (Language language, juce::LocalisedStrings* mappings);

    std::deque<core::Ref<LanguageResource>> resources;
    std::map<Language, LanguageResource*> resourceByLanguage;
    std::map<LanguageResource*, Language> languageByResource;
    Language currentLanguage;

    JUCE_LEAK_DETECTOR (Localisation)
};

} // namespace babylon
