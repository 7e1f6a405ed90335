#include "settings/LocalisedUrl.h"

#include "settings/LocalisedText.h"

namespace babylon
{

LocalisedUrl::LocalisedUrl (const juce::URL& url)
{
    urls.fill (url);
}

void LocalisedUrl::set (Language language, const juce::URL& url)
{
    if (language.isKnown())
        urls[detail::slotOfLanguage (language)] = url;
}

const juce::URL& LocalisedUrl::get() const
{
    return urls[detail::slotOfCurrentLanguage()];
}

} // namespace babylon
