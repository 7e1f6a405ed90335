#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>

namespace maquillage
{

/** A web page inside the skin: WebKitGTK in a child process of its own, JUCE's web view child (the program
    run again with "--juce-gtkwebkitfork-child"), embedded as an XEmbed window. The child is started when the
    first page is asked for, so that a view that never loads anything costs no process. Each navigation (a
    load asked for, a followed link, a script's location, a server's redirect) is put to pageAboutToLoad
    first; pageFinishedLoading and pageLoadFailed tell how loads end. The page stays loaded while the view
    is hidden. Only a program whose main hands the child's command line over (sys::runWebViewChildIfAsked)
    shows pages; elsewhere (a plug-in in its host) the view stays blank. Message thread. */
class WebView : public juce::Component
{
public:
    WebView();

    /** Ends the child process with the view. */
    ~WebView() override;

    /** Loads the address, starting the child on first use. */
    void loadUrl (const juce::String& url);

    /** Whether the child was started. */
    bool hasBrowser() const noexcept { return child != nullptr; }

    /** The address of the last page that finished loading, as WebKit reports it (after redirects, in its
        normal form: "http://h" comes back as "http://h/"); empty before the first. */
    const juce::String& getCurrentUrl() const noexcept { return currentUrl; }

    /** How many pages finished loading so far. */
    int getNumPagesLoaded() const noexcept { return pagesLoaded; }

    /** Whether the view may load the address; true by default. "about:blank" (the blank page a new view
        asks for) is never loaded, nor asked about. */
    virtual bool pageAboutToLoad (const juce::String& url);

    /** A page finished loading; the address is the one the view shows. Nothing by default. */
    virtual void pageFinishedLoading (const juce::String& url);

    /** A page could not be reached; the view keeps what it showed. Nothing by default. */
    virtual void pageLoadFailed (const juce::String& errorText);

    /** Keeps the page: hiding and showing the view neither unloads nor reloads it. */
    void visibilityChanged() override {}

    void resized() override;

private:
    class Child;
    void handleCommand (const juce::String& command, const juce::var& params);
    void embed (unsigned long window);

    std::unique_ptr<Child> child;
    std::unique_ptr<juce::XEmbedComponent> embedded;
    juce::String currentUrl;
    int pagesLoaded = 0;
    bool loadAwaited = false; // a load the owner allowed, not yet finished or failed

    JUCE_DECLARE_WEAK_REFERENCEABLE (WebView)
    JUCE_DECLARE_NON_COPYABLE (WebView)
};

} // namespace maquillage
