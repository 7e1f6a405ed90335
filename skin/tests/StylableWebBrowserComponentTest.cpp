// Built outside the unity build: it clicks into the web view through XTest on a connection of its own, since
// the view is a window of WebKit's child process. Pages come from a loopback server; the desktop's browser
// is a recording `xdg-open` first in PATH.

#include "skin/widgets/LayoutComponentFactory.h"
#include "skin/widgets/StylableWebBrowserComponent.h"

#include "foundation/tests/support/LoopbackHttpServer.h"
#include "foundation/tests/support/RunTool.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

// Last: Xlib defines macros that other headers trip over.
#include "skin/tests/support/XTestMouse.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include <signal.h>
#include <unistd.h>

namespace
{

using maquillage::StylableWebBrowserComponent;

constexpr std::chrono::milliseconds kPageDeadline{20000};

/** The desktop's browser while it lives: a script first in PATH that writes each argument it gets on a
    line of its own, in brackets. */
class RecordingDesktopBrowser
{
public:
    RecordingDesktopBrowser()
    {
        tools.add ("xdg-open", "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> '" +
                                   record().getFullPathName() + "'; done");
    }

    juce::File record() const { return tools.file ("opened.txt"); }

    /** The lines written so far. */
    juce::StringArray opened() const
    {
        return juce::StringArray::fromLines (record().loadFileAsString().trim());
    }

    /** Waits until some address was opened (the shell makes the file before printf writes its line). */
    bool waitForOpened() const
    {
        return testing_support::waitUntil ([this] { return record().loadFileAsString().endsWithChar ('\n'); },
                                           kPageDeadline);
    }

    /** A file in the recorder's folder that a command run by a shell would make. */
    juce::File trap() const { return tools.file ("ran"); }

private:
    const testing_support::StandInTools tools;
};

/** The widget with the load failures it heard. */
struct WebBrowser final : StylableWebBrowserComponent
{
    void pageLoadFailed (const juce::String& errorText) override { failures.add (errorText); }
    juce::StringArray failures;
};

/** A top-level window holding the widget on the desktop. */
struct Shown
{
    explicit Shown (juce::Component& widget)
    {
        top.setBounds (200, 150, 420, 320);
        top.addAndMakeVisible (widget);
        widget.setBounds (10, 10, 400, 300);
        top.addToDesktop (0);
        top.setVisible (true);
    }
    ~Shown() { top.removeAllChildren(); }
    juce::Component top;
};

/** Initialises the widget as the registry does, from a skin element with the given params. */
void initialiseWith (StylableWebBrowserComponent& widget, const juce::String& params)
{
    const auto element = juce::parseXML ("<webbrowser>" + params + "</webbrowser>");
    widget.initialise ({}, {}, nullptr, nullptr, element.get());
}

juce::String urlParam (const juce::String& url)
{
    return "<param name=\"url\" value=\"" + url.replace ("&", "&amp;").replace ("\"", "&quot;") + "\"/>";
}

juce::MemoryBlock page (const juce::String& html)
{
    return {html.toRawUTF8(), html.getNumBytesAsUTF8()};
}

/** A page that is one link over the whole view, to the address given. */
juce::MemoryBlock linkPage (const juce::String& target)
{
    return page ("<html><body style=\"margin:0\"><a href=\"" + target +
                 "\" style=\"display:block;width:100vw;height:100vh\">away</a></body></html>");
}

int requestsFor (const testing_support::LoopbackHttpServer& server, const juce::String& path)
{
    int count = 0;
    for (const auto& request : server.getRequests())
        count += request.path.upToFirstOccurrenceOf ("?", false, false) == path ? 1 : 0;
    return count;
}

/** Clicks the middle of the widget until the desktop's browser was asked to open something (a window
    just mapped may miss the first click). */
bool clickUntilOpened (juce::Component& widget, const RecordingDesktopBrowser& browser)
{
    skin_testing::XTestMouse mouse;
    if (mouse.display == nullptr)
        return false;

    for (int attempt = 0; attempt < 10; ++attempt)
    {
        mouse.moveTo (widget.getScreenBounds().getCentre());
        mouse.left (true);
        mouse.left (false);
        if (testing_support::waitUntil ([&] { return browser.record().exists(); },
                                        std::chrono::milliseconds (1500)))
            return browser.waitForOpened();
    }
    return false;
}

/** A process's arguments, each ended by a zero byte. */
std::string commandLine (const juce::File& process)
{
    juce::MemoryBlock bytes;
    process.getChildFile ("cmdline").loadFileAsData (bytes);
    return bytes.isEmpty() ? std::string() : std::string ((const char*)bytes.getData(), bytes.getSize());
}

/** The web view children this process started and has not reaped yet. */
std::vector<pid_t> webViewChildren()
{
    std::vector<pid_t> found;

    for (const auto& entry :
         juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
    {
        const auto pid = entry.getFile().getFileName().getIntValue();
        const auto stat = entry.getFile().getChildFile ("stat").loadFileAsString();
        // "pid (name) state ppid ...": the name may hold spaces, so the fields are counted after its end.
        juce::StringArray fields;
        fields.addTokens (stat.fromLastOccurrenceOf (")", false, false), " ", {});
        fields.removeEmptyStrings();

        if (pid > 0 && fields.size() > 1 && fields[1].getIntValue() == (int)::getpid() &&
            commandLine (entry.getFile()).find ("gtkwebkitfork-child") != std::string::npos)
            found.push_back ((pid_t)pid);
    }

    return found;
}

} // namespace

TEST (StylableWebBrowserComponent, IsTheWebbrowserTypeTakesClicksAndWithoutAUrlMakesNoView)
{
    maquillage::LayoutComponentFactory factory;
    juce::String type ("webbrowser");
    auto node = factory.createComponent (type, "web", {}, {}, nullptr, nullptr, nullptr);
    ASSERT_NE (node, nullptr);
    auto* widget = dynamic_cast<StylableWebBrowserComponent*> (node->getComponent());
    ASSERT_NE (widget, nullptr);
    EXPECT_EQ (widget->getTypeName(), "webbrowser");
    EXPECT_TRUE (widget->interceptsMouseClicks());
    EXPECT_EQ (widget->getHomeUrl(), "");
    EXPECT_FALSE (widget->hasBrowser()) << "a blank widget starts no web view process";
}

TEST (StylableWebBrowserComponent, WebAddressesAreComparedInTheViewsNormalForm)
{
    struct Case
    {
        const char* address;
        const char* normal;
    };
    const Case cases[] = {{"http://h", "http://h/"},
                          {"HTTP://Host.Example:80", "http://host.example/"},
                          {"https://h:443?q=1", "https://h/?q=1"},
                          {"https://h:8443/A/b#Top", "https://h:8443/A/b#Top"},
                          {"http://User@H/x", "http://User@h/x"},
                          {"http://h:443/", "http://h:443/"},
                          {"about:blank", "about:blank"},
                          {"", ""}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.address);
        EXPECT_EQ (StylableWebBrowserComponent::normaliseWebAddress (c.address), c.normal);
    }
}

TEST (StylableWebBrowserComponent, OnlyTheHomePageLoadsAndOtherAddressesGoOutAsOneArgumentOrNotAtAll)
{
    RecordingDesktopBrowser desktop;
    StylableWebBrowserComponent blank;
    WebBrowser homed;
    // The home page is on a closed loopback port: it never loads, and nothing reaches a network.
    const auto element = juce::parseXML ("<webbrowser><param name=\"url\" value=\"http://LOCALHOST:1\"/>"
                                         "<param name=\"url\"/><param value=\"http://x/\"/>"
                                         "<param name=\"other\" value=\"http://y/\"/></webbrowser>");
    homed.initialise ({}, {}, nullptr, nullptr, element.get());
    ASSERT_EQ (homed.getHomeUrl(), "http://LOCALHOST:1") << "the params without a value or of other names";

    EXPECT_TRUE (homed.pageAboutToLoad ("http://localhost:1/")) << "the home page, as the view reports it";
    EXPECT_FALSE (blank.pageAboutToLoad ("http://localhost:1/")) << "an empty home URL matches nothing";
    EXPECT_FALSE (blank.pageAboutToLoad (""));

    const auto hostile = "https://home.example/a b\"c'd$(touch " + desktop.trap().getFullPathName() +
                         ")`touch " + desktop.trap().getFullPathName() + "`;x";
    for (const auto* refused : {"file:///bin/sh", "javascript:alert(1)", "ftp://home.example/"})
        EXPECT_FALSE (homed.pageAboutToLoad (refused)) << refused;
    EXPECT_FALSE (homed.pageAboutToLoad (hostile));

    // The empty address and the non-web schemes never reach the desktop; the two web ones do, whole.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return desktop.opened().size() == 2; }, kPageDeadline));
    ASSERT_TRUE (desktop.waitForOpened());
    auto opened = desktop.opened(); // the two openers run side by side: either may write first
    opened.sort (false);
    juce::StringArray expected{"[http://localhost:1/]", "[" + hostile + "]"};
    expected.sort (false);
    EXPECT_EQ (opened, expected);
    EXPECT_FALSE (desktop.trap().exists()) << "nothing ran through a shell";
}

TEST (StylableWebBrowserComponent, TheUrlParameterLoadsItsPageAtOnce)
{
    testing_support::LoopbackHttpServer server;
    ASSERT_TRUE (server.isRunning());
    server.addFile ("home.html", page ("<html><body>home</body></html>"));
    RecordingDesktopBrowser desktop;
    WebBrowser widget;
    Shown shown (widget);

    initialiseWith (widget, urlParam (server.url ("home.html")));
    ASSERT_TRUE (widget.hasBrowser());
    ASSERT_TRUE (testing_support::waitUntil ([&] { return widget.getNumPagesLoaded() > 0; }, kPageDeadline));
    EXPECT_EQ (widget.getCurrentUrl(), server.url ("home.html"));
    EXPECT_EQ (widget.getNumPagesLoaded(), 1);
    EXPECT_EQ (requestsFor (server, "/home.html"), 1);
    EXPECT_FALSE (desktop.record().exists()) << "the home page is not sent out";
}

TEST (StylableWebBrowserComponent, APageSendingTheViewElsewhereHandsTheAddressOutAndKeepsThePage)
{
    testing_support::LoopbackHttpServer server;
    ASSERT_TRUE (server.isRunning());
    RecordingDesktopBrowser desktop;
    const auto away = server.url ("away.html?to=$(touch%20" + desktop.trap().getFullPathName() + ")");
    server.addFile ("script.html",
                    page ("<html><body><script>location = \"" + away + "\";</script></body></html>"));
    server.addFile ("link.html", linkPage (away));
    server.addFile ("away.html", page ("<html><body>away</body></html>"));

    for (const auto* home : {"script.html", "link.html"})
    {
        SCOPED_TRACE (home);
        desktop.record().deleteFile();
        WebBrowser widget;
        Shown shown (widget);
        initialiseWith (widget, urlParam (server.url (home)));
        ASSERT_TRUE (
            testing_support::waitUntil ([&] { return widget.getNumPagesLoaded() > 0; }, kPageDeadline));

        if (juce::String (home) == "link.html")
            ASSERT_TRUE (clickUntilOpened (widget, desktop)) << "the click followed the link";
        else
            ASSERT_TRUE (desktop.waitForOpened());

        EXPECT_EQ (desktop.opened().joinIntoString ("\n"), "[" + away + "]");
        EXPECT_EQ (requestsFor (server, "/away.html"), 0) << "the view did not go there";
        EXPECT_EQ (widget.getCurrentUrl(), server.url (home));
        EXPECT_EQ (widget.getNumPagesLoaded(), 1);
    }
    EXPECT_FALSE (desktop.trap().exists());
}

TEST (StylableWebBrowserComponent, HidingAndShowingKeepsThePage)
{
    testing_support::LoopbackHttpServer server;
    ASSERT_TRUE (server.isRunning());
    RecordingDesktopBrowser desktop;
    server.addFile ("home.html", linkPage (server.url ("away.html")));
    WebBrowser widget;
    Shown shown (widget);
    initialiseWith (widget, urlParam (server.url ("home.html")));
    ASSERT_TRUE (testing_support::waitUntil ([&] { return widget.getNumPagesLoaded() > 0; }, kPageDeadline));

    widget.setVisible (false);
    testing_support::drainMessages();
    widget.setVisible (true);

    // The page still answers clicks, and was neither fetched nor loaded again.
    ASSERT_TRUE (clickUntilOpened (widget, desktop));
    EXPECT_EQ (desktop.opened().joinIntoString ("\n"), "[" + server.url ("away.html") + "]");
    EXPECT_EQ (requestsFor (server, "/home.html"), 1);
    EXPECT_EQ (widget.getNumPagesLoaded(), 1);
    EXPECT_EQ (widget.getCurrentUrl(), server.url ("home.html"));
}

TEST (StylableWebBrowserComponent, AMissingOrUnreachableHomePageRunsNothingAndSendsNothingOut)
{
    testing_support::LoopbackHttpServer server;
    ASSERT_TRUE (server.isRunning());
    RecordingDesktopBrowser desktop;

    {
        SCOPED_TRACE ("404");
        WebBrowser widget;
        Shown shown (widget);
        initialiseWith (widget, urlParam (server.url ("missing.html")));
        ASSERT_TRUE (
            testing_support::waitUntil ([&] { return widget.getNumPagesLoaded() > 0; }, kPageDeadline));
        EXPECT_EQ (widget.getCurrentUrl(), server.url ("missing.html")) << "the server's answer is shown";
    }
    {
        SCOPED_TRACE ("closed port");
        const testing_support::RefusedPort refused;
        ASSERT_GT (refused.getPort(), 0);
        const auto closed = refused.url ("home.html");
        WebBrowser widget;
        Shown shown (widget);
        initialiseWith (widget, urlParam (closed));
        ASSERT_TRUE (testing_support::waitUntil ([&] { return !widget.failures.isEmpty(); }, kPageDeadline));
        EXPECT_EQ (widget.getNumPagesLoaded(), 0) << "no error page in its place";
    }
    EXPECT_FALSE (desktop.record().exists());
}

TEST (StylableWebBrowserComponent, AServersRedirectOfTheHomePageGoesOutAndTheViewStaysBlank)
{
    testing_support::LoopbackHttpServer server;
    ASSERT_TRUE (server.isRunning());
    server.addFile ("away.html", page ("<html><body>away</body></html>"));
    RecordingDesktopBrowser desktop;
    WebBrowser widget;
    Shown shown (widget);

    initialiseWith (widget, urlParam (server.url ("redirect/1/away.html")));
    ASSERT_TRUE (desktop.waitForOpened());
    EXPECT_EQ (desktop.opened().joinIntoString ("\n"), "[" + server.url ("away.html") + "]");
    EXPECT_EQ (requestsFor (server, "/away.html"), 0);
    EXPECT_EQ (widget.getNumPagesLoaded(), 0);
    EXPECT_EQ (widget.getCurrentUrl(), "");
}

TEST (StylableWebBrowserComponent, DestroyingTheViewNeverWaitsForAChildThatDoesNotAnswer)
{
    testing_support::LoopbackHttpServer server;
    ASSERT_TRUE (server.isRunning());
    server.addFile ("home.html", page ("<html><body>home</body></html>"));
    ASSERT_TRUE (
        testing_support::waitUntil ([] { return webViewChildren().empty(); }, std::chrono::seconds (30)))
        << "earlier views' children are gone";
    auto widget = std::make_unique<WebBrowser>();
    Shown shown (*widget);
    initialiseWith (*widget, urlParam (server.url ("home.html")));
    ASSERT_TRUE (testing_support::waitUntil ([&] { return widget->getNumPagesLoaded() > 0; }, kPageDeadline));
    const auto children = webViewChildren();
    ASSERT_EQ (children.size(), 1u);
    const auto child = children[0];

    // Stopped, the child hears neither its "quit" nor its end of the commands closing.
    ASSERT_EQ (::kill (child, SIGSTOP), 0);
    widget.reset();
    EXPECT_EQ (::kill (child, 0), 0) << "the view's end did not wait for the child";

    bool served = false;
    juce::MessageManager::callAsync ([&served] { served = true; });
    EXPECT_TRUE (testing_support::waitUntil ([&] { return served; }));
    EXPECT_TRUE (
        testing_support::waitUntil ([&] { return ::kill (child, 0) != 0; }, std::chrono::seconds (30)))
        << "the child is ended and reaped off the message thread";
}
