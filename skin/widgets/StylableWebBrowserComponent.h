#pragma once

#include "skin/widgets/ComponentAdditionalBehaviour.h"
#include "skin/widgets/WebView.h"

namespace maquillage
{

/** The skin's "webbrowser": the one page its "url" parameter names, shown inside the skin. The view loads
    that page only; every other address a page sends it to (a followed link, a script's location, a
    redirect) opens in the desktop's web browser, and the view keeps what it had. Without a "url" it stays
    blank, and makes no web view at all. Message thread. */
class StylableWebBrowserComponent : public WebView, public ComponentAdditionalBehaviour
{
public:
    StylableWebBrowserComponent();

    /** Loads the home page when the address is the home URL, in the normal form of web addresses; hands
        any other address to the desktop's browser (http and https only, never through a shell) and keeps
        the page. */
    bool pageAboutToLoad (const juce::String& url) override;

    /** Each "url" parameter becomes the home URL and its page is loaded at once. */
    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* source,
                     GuiActionManager* manager, const juce::XmlElement* element) override;

    void applyStyle (const LayoutComponentStyle&, SkinSource*, bool) override {}
    juce::String getTypeName() const override { return "webbrowser"; }
    bool interceptsMouseClicks() const override { return true; }

    /** The last "url" parameter's value; empty without one. */
    const juce::String& getHomeUrl() const noexcept { return homeUrl; }

    /** A web address as web views report it: scheme and host in lower case, the scheme's default port
        dropped and an empty path made "/" ("HTTP://Host:80" is "http://host/"). Other texts are kept. */
    static juce::String normaliseWebAddress (const juce::String& address);

private:
    juce::String homeUrl;

    JUCE_DECLARE_NON_COPYABLE (StylableWebBrowserComponent)
};

} // namespace maquillage
