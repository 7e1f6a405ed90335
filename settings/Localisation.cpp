#include "settings/Localisation.h"

#include "foundation/core/NullaryNotification.h"
#include "foundation/vice/TextHelpers.h"

#include <atomic>
#include <mutex>

namespace babylon
{

namespace localisation_detail
{
    std::atomic<Localisation*> instance{nullptr};
    std::recursive_mutex creationMutex;
    bool beingCreated = false;
} // namespace localisation_detail

Localisation::LanguageResource::LanguageResource (const char* translationText, int sizeInBytes) noexcept
    : text (translationText), size (translationText != nullptr ? juce::jmax (0, sizeInBytes) : 0)
{
}

Localisation* Localisation::getInstance()
{
    using namespace localisation_detail;

    if (auto* existing = instance.load())
        return existing;

    const std::scoped_lock lock (creationMutex);

    // A call from inside the constructor (same thread, the mutex is recursive) finds the creation under
    // way and gets null instead of building a second instance.
    if (instance.load() == nullptr && !beingCreated)
    {
        beingCreated = true;
        auto* created = new Localisation();
        beingCreated = false;
        instance = created;
    }

    return instance.load();
}

Localisation* Localisation::getInstanceWithoutCreating() noexcept
{
    return localisation_detail::instance.load();
}

Localisation::~Localisation()
{
    auto* self = this;
    localisation_detail::instance.compare_exchange_strong (self, nullptr);
}

void Localisation::registerLanguage (Language language)
{
    registerLanguage (language, nullptr, 0);
}

void Localisation::registerLanguage (Language language, const char* translationText, int sizeInBytes)
{
    auto* resource = new LanguageResource (translationText, sizeInBytes);
    resources.emplace_back (resource);
    resourceByLanguage[language] = resource;
    languageByResource[resource] = language;
}

int Localisation::getNumLanguages() const noexcept
{
    return static_cast<int> (resources.size());
}

Language Localisation::getLanguage (int registryIndex) const
{
    if (registryIndex < 0 || registryIndex >= getNumLanguages())
        return kUndefinedLanguage;

    const auto found = languageByResource.find (resources[static_cast<size_t> (registryIndex)].get());
    return found != languageByResource.end() ? found->second : kUndefinedLanguage;
}

void Localisation::setLanguage (Language language)
{
    if (language == currentLanguage)
        return;

    juce::LocalisedStrings* mappings = nullptr;
    const auto found = resourceByLanguage.find (language);

    if (found != resourceByLanguage.end())
    {
        const auto* resource = found->second;
        const auto text =
            vice::stringFromUTF8WithoutBOM (resource->getText(), static_cast<size_t> (resource->getSize()));
        mappings = new juce::LocalisedStrings (text, false);
    }

    switchTo (language, mappings);
}

bool Localisation::setLanguage (Language language, juce::LocalisedStrings* mappings)
{
    if (language == currentLanguage)
        return false;

    switchTo (language, mappings);
    return true;
}

void Localisation::switchTo (Language language, juce::LocalisedStrings* mappings)
{
    currentLanguage = language;
    juce::LocalisedStrings::setCurrentMappings (mappings);
    notify (this, core::NullaryNotification<Localisation, LocalisationListener,
                                            &LocalisationListener::localisationChanged>());
}

LocalisationListener::LocalisationListener()
{
    if (auto* localisation = Localisation::getInstance())
        localisation->addListener (this);
}

LocalisationListener::~LocalisationListener()
{
    if (auto* localisation = Localisation::getInstanceWithoutCreating())
        localisation->removeListener (this);
}

} // namespace babylon
