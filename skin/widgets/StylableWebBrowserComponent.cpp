/*
 * Keeps a web view on one home page and passes other addresses to openWebLink. initialise stores
 * the address and starts the load; pageAboutToLoad compares each requested address with it, both
 * in normalised form, so that a difference in host case or a default port does not matter.
 */
#include "skin/widgets/StylableWebBrowserComponent.h"

#include "skin/widgets/WidgetParameters.h"

#include "program/LinkOpener.h"

namespace maquillage
{

StylableWebBrowserComponent::StylableWebBrowserComponent()
{
    setPaintingIsUnclipped (true);
}

bool StylableWebBrowserComponent::pageAboutToLoad (const juce::String& url)
{
    // An empty home URL matches nothing: a view without one sends every navigation out.
    if (homeUrl.isNotEmpty() && normaliseWebAddress (url) == normaliseWebAddress (homeUrl))
        return true;

    program::openWebLink (url);
    return false;
}

void StylableWebBrowserComponent::initialise (const LayoutComponentStyle&, const juce::String&, SkinSource*,
                                              GuiActionManager*, const juce::XmlElement* element)
{
    forEachWidgetParameter (element,
                            [this] (const juce::String& name, const juce::XmlElement& param)
                            {
                                if (name != "url")
                                    return;

                                // Stored before the load starts, because pageAboutToLoad accepts
                                // only the address held in homeUrl.
                                homeUrl = param.getStringAttribute ("value");
                                loadUrl (homeUrl);
                            });
}

juce::String StylableWebBrowserComponent::normaliseWebAddress (const juce::String& address)
{
    const int schemeEnd = address.indexOf ("://");
    // Covers both a text without "://" (-1) and one with nothing in front of it (0).
    if (schemeEnd <= 0)
        return address;

    const auto scheme = address.substring (0, schemeEnd).toLowerCase();
    const auto rest = address.substring (schemeEnd + 3);
    const int authorityEnd = [&rest]
    {
        const int end = rest.indexOfAnyOf ("/?#");
        return end < 0 ? rest.length() : end;
    }();

    // The user part, when there is one, keeps its case; the host is the part after it.
    auto authority = rest.substring (0, authorityEnd);
    // Without an "@" the search gives -1, so the host starts at 0 and the user part is empty.
    const int hostStart = authority.lastIndexOfChar ('@') + 1;
    auto host = authority.substring (hostStart).toLowerCase();

    if ((scheme == "http" && host.endsWith (":80")) || (scheme == "https" && host.endsWith (":443")))
        host = host.upToLastOccurrenceOf (":", false, false);

    auto tail = rest.substring (authorityEnd);
    if (!tail.startsWithChar ('/'))
        tail = "/" + tail;

    return scheme + "://" + authority.substring (0, hostStart) + host + tail;
}

} // namespace maquillage
