/*
 * Exercises the script debugger server through sockets: a DebuggerClient sends HTTP requests and
 * WebSocket frames while V8Scripts runs skin scripts and holds the console the server's messages
 * appear on. Most tests use DebuggedScripts, which starts the debugger on a free port; a client
 * then gets the target from /json/list, upgrades to its socket and exchanges protocol messages.
 * Switching on and off and the end of a session take effect with a delay, so the tests wait for
 * the state instead of reading it once. One session exists at a time, so a client must leave
 * before another attaches.
 */
#include "skin/tests/support/DebuggerClient.h"
#include "skin/tests/support/V8Scripts.h"

#include "skin/script/ScriptDebuggerServer.h"
#include "skin/tools/DeveloperConsoleToolbarItemFactory.h"

#include "program/ProgramAccessors.h"

#include <gtest/gtest.h>

#include <chrono>

#include <ifaddrs.h>

namespace script_debugger_test
{

using maquillage::GuiActionManager;
using maquillage::ScriptDebuggerServer;
using skin_testing::DebuggerClient;
using skin_testing::V8Scripts;
using testing_support::waitUntil;

// Stops before the port number, so a test can append the expected one, or look for the bare prefix
// to show that no connection was opened.
const juce::String kOpened ("\"V8 Standalone VM\" debugger connection opened (port ");
const juce::String kClosed ("\"V8 Standalone VM\" debugger connection closed.");

/** Skin scripts with the debugger on at a free port, and a client on its socket. */
struct DebuggedScripts
{
    // The port is chosen before the switch goes on; 0 asks for a free one, so tests do not collide
    // with each other. The debugger starts with a delay, and its real port can be read only
    // afterwards.
    DebuggedScripts()
    {
        scripts.actions.setDebuggerPort (0);
        scripts.actions.executeSkinScript ("var skinValue = 41;", "application");
        scripts.actions.enableDebugger (true);
        waitUntil ([this] { return scripts.actions.isDebuggerEnabled(); });
        port = scripts.actions.getDebuggerListeningPort();
    }

    // The client leaves first, then the debugger is switched off and waited for while scripts
    // still exists, since the condition reads from it.
    ~DebuggedScripts()
    {
        client.disconnect();
        scripts.actions.enableDebugger (false);
        waitUntil ([this] { return !scripts.actions.isDebuggerEnabled(); });
    }

    /** The target's socket path from "/json/list". */
    juce::String socketPath()
    {
        const auto body =
            DebuggerClient::get (port, "/json/list").fromFirstOccurrenceOf ("\r\n\r\n", false, false);
        const auto url = juce::JSON::parse (body)[0].getProperty ("webSocketDebuggerUrl", {}).toString();
        return "/" + url.fromLastOccurrenceOf ("/", false, false);
    }

    /** Connects the client to the target. */
    bool attach() { return client.upgrade (port, socketPath()).contains (" 101 "); }

    /** Runtime.evaluate of the expression; its result's value. */
    juce::var evaluate (const juce::String& expression)
    {
        auto* params = new juce::DynamicObject();
        params->setProperty ("expression", expression);
        // The outer result is the protocol reply, the inner one describes the evaluated object,
        // and value holds its plain value.
        return client.call ("Runtime.evaluate", juce::var (params))["result"]["result"]["value"];
    }

    V8Scripts scripts;
    DebuggerClient client;
    int port = 0;
};

/** Empties the console once the lines of earlier scripts have arrived, so that its next entry is the
    first. */
void clearConsole (V8Scripts& scripts)
{
    // The order counts: a line still on its way when the console is cleared would become entry 0
    // and give the wrong colour to firstEntryColour.
    scripts.actions.waitUntilIdle (5000);
    testing_support::drainMessages (std::chrono::milliseconds (20));
    scripts.console->clear();
}

/** The colour of the console's first entry. */
juce::Colour firstEntryColour (V8Scripts& scripts)
{
    return scripts.console->getLineColour (0);
}

/** The IPv4 addresses of this machine other than loopback. */
juce::StringArray otherAddresses()
{
    juce::StringArray found;
    ifaddrs* all = nullptr;

    // On failure the list is empty, and the test that walks it simply makes no check of outside
    // addresses.
    if (getifaddrs (&all) != 0)
        return found;

    for (auto* a = all; a != nullptr; a = a->ifa_next)
        if (a->ifa_addr != nullptr && a->ifa_addr->sa_family == AF_INET)
        {
            char text[INET_ADDRSTRLEN] = {};
            inet_ntop (AF_INET, &reinterpret_cast<sockaddr_in*> (a->ifa_addr)->sin_addr, text, sizeof (text));
            if (!juce::String (text).startsWith ("127."))
                found.add (text);
        }

    freeifaddrs (all);
    return found;
}

TEST (ScriptDebugger, IsOffByDefaultAndListensOnLoopbackPort9222OnlyWhileEnabled)
{
    // The default port is the machine's: this test run in another process beside this one (another copy's
    // tests, a loop of them) takes its turn, rather than being the listener found by default.
    const auto turn = testing_support::scaledDeadline (std::chrono::seconds (60));
    // Declared before scripts, so it is released after scripts is destroyed and the port is no
    // longer in use here.
    juce::InterProcessLock defaultPort ("selkirt-script-debugger-port-9222");
    ASSERT_TRUE (defaultPort.enter (static_cast<int> (turn.count())));
    V8Scripts scripts (true);
    DebuggerClient client;
    EXPECT_FALSE (scripts.actions.isDebuggerEnabled());
    EXPECT_FALSE (client.connectTo (ScriptDebuggerServer::kDefaultPort)) << "nothing listens by default";
    EXPECT_FALSE (scripts.actions.isDebugDispatchInstalled());

    clearConsole (scripts);
    scripts.actions.enableDebugger (true);
    ASSERT_TRUE (scripts.consoleShows (kOpened + "9222)...\n")) << scripts.console->getText();
    EXPECT_EQ (firstEntryColour (scripts), *maquillage::DeveloperConsole::colourOfLevel (2));
    EXPECT_TRUE (scripts.actions.isDebugDispatchInstalled());
    EXPECT_EQ (scripts.actions.getDebuggerListeningPort(), 9222);
    EXPECT_TRUE (client.connectTo (9222));
    client.disconnect();

    for (const auto& address : otherAddresses())
        EXPECT_FALSE (client.connectTo (9222, address.toRawUTF8())) << "reached through " << address;

    clearConsole (scripts);
    scripts.actions.enableDebugger (false);
    ASSERT_TRUE (scripts.consoleShows (kClosed + "\n")) << scripts.console->getText();
    EXPECT_EQ (firstEntryColour (scripts), *maquillage::DeveloperConsole::colourOfLevel (2));
    EXPECT_FALSE (client.connectTo (9222)) << "the port is gone";
    // Switching off closes the port but leaves the dispatch installed: it was absent before the
    // first switch on and stays from then on.
    EXPECT_TRUE (scripts.actions.isDebugDispatchInstalled());
}

TEST (ScriptDebugger, ListsOneTargetAndEvaluatesOverItsSocket)
{
    DebuggedScripts debugged;
    ASSERT_GT (debugged.port, 0);

    const auto version = DebuggerClient::get (debugged.port, "/json/version");
    EXPECT_TRUE (version.startsWith ("HTTP/1.1 200 OK")) << version;
    const auto versionBody = juce::JSON::parse (version.fromFirstOccurrenceOf ("\r\n\r\n", false, false));
    EXPECT_EQ (versionBody["Browser"].toString(), torvane_program::getFullApplicationName());
    // Tied to the engine in use, so an upgrade of V8 changes this line.
    EXPECT_TRUE (versionBody["V8-Version"].toString().startsWith ("10.2"));

    const auto list = juce::JSON::parse (
        DebuggerClient::get (debugged.port, "/json/list").fromFirstOccurrenceOf ("\r\n\r\n", false, false));
    ASSERT_EQ (list.size(), 1);
    EXPECT_EQ (list[0]["title"].toString(), torvane_program::getFullApplicationName());
    EXPECT_EQ (list[0]["webSocketDebuggerUrl"].toString(),
               "ws://127.0.0.1:" + juce::String (debugged.port) + "/" + list[0]["id"].toString());

    ASSERT_TRUE (debugged.attach());
    EXPECT_EQ (static_cast<int> (debugged.evaluate ("1+2")), 3);
    // skinValue was set to 41 by the fixture's skin script, so 42 shows that the expression was
    // evaluated in that script's context.
    EXPECT_EQ (static_cast<int> (debugged.evaluate ("skinValue + 1")), 42) << "the skin's own context";
}

TEST (ScriptDebugger, APausedScriptWaitsForResumeWhileSynchronousRunsAnswerAtOnce)
{
    DebuggedScripts debugged;
    ASSERT_TRUE (debugged.attach());
    // Without an enabled Debugger domain the debugger statement would run past without a pause.
    ASSERT_TRUE (debugged.client.call ("Debugger.enable").hasProperty ("result"));
    auto& actions = debugged.scripts.actions;
    actions.setSynchronousTimeout (1000);

    actions.executeScriptAsynchronously ("var before = 1; debugger; var after = 2;", "paused");
    ASSERT_TRUE (debugged.client.awaitEvent ("Debugger.paused"));
    ASSERT_TRUE (waitUntil ([&] { return actions.isDebuggerPaused(); }));

    // A synchronous run is answered before its time limit (a second here, long enough that a busy machine's
    // pause is not taken for a wait), and the limit passes while the script is paused without ending it.
    const auto started = juce::Time::getMillisecondCounterHiRes();
    int code = 0;
    debugged.scripts.run ("1+2", &code);
    EXPECT_EQ (code, GuiActionManager::noContext);
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 1000.0) << "answered at once";
    // 1200 ms is longer than the 1000 ms limit set above, so a time limit that still counted
    // during the pause would have ended the script by now.
    testing_support::drainMessages (std::chrono::milliseconds (1200));
    EXPECT_TRUE (actions.isDebuggerPaused());
    EXPECT_EQ (static_cast<int> (debugged.evaluate ("before")), 1) << "the paused script's scope";

    EXPECT_TRUE (debugged.client.call ("Debugger.resume").hasProperty ("result"));
    ASSERT_TRUE (waitUntil ([&] { return !actions.isDebuggerPaused(); }));
    EXPECT_EQ (debugged.scripts.run ("after", &code), "2") << "the script finished";
    EXPECT_EQ (code, GuiActionManager::finished);
}

TEST (ScriptDebugger, SwitchingOffWhilePausedLetsTheScriptFinishFirst)
{
    DebuggedScripts debugged;
    ASSERT_TRUE (debugged.attach());
    ASSERT_TRUE (debugged.client.call ("Debugger.enable").hasProperty ("result"));
    auto& actions = debugged.scripts.actions;
    actions.executeScriptAsynchronously ("debugger; var finished = 'yes';", "paused");
    ASSERT_TRUE (debugged.client.awaitEvent ("Debugger.paused"));

    debugged.scripts.console->clear();
    // No resume is sent by the client: switching off has to release the paused script, and 'yes'
    // below shows that the statement after the pause ran.
    actions.enableDebugger (false);
    ASSERT_TRUE (debugged.scripts.consoleShows (kClosed));
    EXPECT_FALSE (actions.isDebuggerPaused());
    EXPECT_EQ (debugged.scripts.run ("finished"), "yes");
    EXPECT_TRUE (debugged.client.closedByServer());
    DebuggerClient late;
    EXPECT_FALSE (late.connectTo (debugged.port));
}

TEST (ScriptDebugger, ASkinReloadAttachesTheInspectorToTheNewEngine)
{
    DebuggedScripts debugged;
    ASSERT_TRUE (debugged.attach());
    EXPECT_EQ (static_cast<int> (debugged.evaluate ("skinValue")), 41);

    auto& actions = debugged.scripts.actions;
    // The client is not attached again. Its open session has to reach the new engine, where
    // reloadedValue exists and skinValue does not.
    actions.resetScripting();
    actions.executeSkinScript ("var reloadedValue = 5;", "application");
    ASSERT_TRUE (actions.waitUntilIdle (5000));
    EXPECT_TRUE (actions.isDebuggerEnabled()) << "kept on across the reload";
    EXPECT_EQ (static_cast<int> (debugged.evaluate ("reloadedValue")), 5);
    EXPECT_EQ (debugged.evaluate ("typeof skinValue").toString(), "undefined") << "the new context";
}

TEST (ScriptDebugger, RefusesForeignHostsWebPagesAndASecondClient)
{
    DebuggedScripts debugged;
    const auto path = debugged.socketPath();

    // A foreign name, the right address without a port and the right host with a wrong port: a
    // Host header has to match in both parts to be let in.
    for (const auto* host : {"evil.example:9222", "127.0.0.1", "localhost:1"})
    {
        SCOPED_TRACE (host);
        EXPECT_TRUE (DebuggerClient::get (debugged.port, "/json/list", host).startsWith ("HTTP/1.1 403"));
    }

    EXPECT_TRUE (
        DebuggerClient::get (debugged.port, "/json/list", "localhost:" + juce::String (debugged.port))
            .startsWith ("HTTP/1.1 200"));

    DebuggerClient page;
    // The path is right here and the Origin header alone causes the refusal; browsers send it for
    // a web page's sockets.
    EXPECT_TRUE (page.upgrade (debugged.port, path, "Origin: http://evil.example\r\n").contains (" 403 "));
    EXPECT_TRUE (page.upgrade (debugged.port, "/another-target").contains (" 404 "));

    ASSERT_TRUE (debugged.attach());
    DebuggerClient second;
    EXPECT_TRUE (second.upgrade (debugged.port, path).contains (" 409 ")) << "one session at a time";

    debugged.client.disconnect();
    // The server learns of the disconnect only after a while and may answer 409 until then, so the
    // upgrade is tried again until it succeeds.
    ASSERT_TRUE (waitUntil ([&] { return second.upgrade (debugged.port, path).contains (" 101 "); }));
}

TEST (ScriptDebugger, BadInputClosesTheConnectionOrIsAnsweredAndLeavesTheEngineAlone)
{
    DebuggedScripts debugged;
    const auto path = debugged.socketPath();

    DebuggerClient raw;
    ASSERT_TRUE (raw.connectTo (debugged.port));
    raw.sendRaw ("GARBAGE\r\n\r\n");
    EXPECT_TRUE (raw.readUntilClosed().startsWith ("HTTP/1.1 400"));

    struct Case
    {
        const char* name;
        std::function<void (DebuggerClient&)> send;
        // The WebSocket status expected in the server's close frame: 1003 for a data type it does
        // not take, 1002 for a protocol error, 1009 for a message too big, 1007 for text that is
        // not valid UTF-8.
        int closeCode;
    };
    const Case cases[] = {
        {"binary frame", [] (DebuggerClient& c) { c.sendFrame (DebuggerClient::binary, "{}", 2); }, 1003},
        {"unmasked frame",
         [] (DebuggerClient& c) { c.sendFrame (DebuggerClient::text, "{}", 2, true, false); }, 1002},
        {"frame above 16 MB",
         [] (DebuggerClient& c)
         {
             // Only the header goes: the size alone ends the connection.
             const uint8_t header[] = {0x81, 0xff, 0, 0, 0, 0, 1, 0, 0, 1, 1, 2, 3, 4};
             // 0x81 is a final text frame, 0xff a masked one with an eight-byte length. That
             // length is 0x01000001, or 16777217, one byte above 16 MB; the last four bytes are
             // the mask.
             c.sendRaw (header, sizeof (header));
         },
         1009},
        {"text that is not UTF-8",
         [] (DebuggerClient& c) { c.sendFrame (DebuggerClient::text, "\xff\xfe", 2); }, 1007},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DebuggerClient client;
        ASSERT_TRUE (client.upgrade (debugged.port, path).contains (" 101 "));
        c.send (client);
        EXPECT_EQ (client.closeCodeFromServer(), c.closeCode);
        // Waiting for the close also frees the one session, which the next case needs at once.
        EXPECT_TRUE (client.closedByServer());
    }

    // A client that leaves in the middle of a message.
    {
        DebuggerClient client;
        ASSERT_TRUE (waitUntil ([&] { return client.upgrade (debugged.port, path).contains (" 101 "); }));
        // The header announces a masked text of 10 bytes (0x8a), but only two follow the mask
        // before the client goes out of scope.
        const uint8_t half[] = {0x81, 0x8a, 1, 2, 3, 4, 'a', 'b'};
        client.sendRaw (half, sizeof (half));
    }

    // Invalid JSON gets the inspector's error answer, and the session goes on.
    ASSERT_TRUE (waitUntil ([&] { return debugged.attach(); }));
    debugged.client.sendText ("{ this is not json");
    juce::String answer;
    ASSERT_TRUE (debugged.client.receiveText (answer));
    EXPECT_TRUE (juce::JSON::parse (answer).hasProperty ("error")) << answer;
    EXPECT_EQ (static_cast<int> (debugged.evaluate ("1+2")), 3);
    EXPECT_EQ (debugged.scripts.run ("skinValue"), "41") << "the engine is untouched";
}

TEST (ScriptDebugger, APortThatIsTakenIsLoggedAsAnErrorAndTheDebuggerStaysOff)
{
    juce::StreamingSocket taken;
    // Port 0 lets the system pick a free port, which this socket then occupies for the whole test.
    ASSERT_TRUE (taken.createListener (0, "127.0.0.1"));
    V8Scripts scripts (true);
    scripts.actions.setDebuggerPort (taken.getBoundPort());
    clearConsole (scripts);
    scripts.actions.enableDebugger (true);
    const auto port = "port " + juce::String (taken.getBoundPort());
    ASSERT_TRUE (scripts.consoleShows (port));
    EXPECT_EQ (firstEntryColour (scripts), *maquillage::DeveloperConsole::colourOfLevel (4));
    // The opening message also contains "port" and a number, so finding the port text alone would
    // not prove a failure.
    EXPECT_FALSE (scripts.console->getText().contains (kOpened));
    EXPECT_FALSE (scripts.actions.isDebuggerEnabled());
    EXPECT_EQ (scripts.run ("1+2"), "3");
}

TEST (ScriptDebugger, TheConsolesAttachDebuggerToggleSwitchesIt)
{
    V8Scripts scripts (true);
    scripts.actions.setDebuggerPort (0);
    // The toggle's click reaches the debugger through the global instance. It is cleared at the
    // end, before scripts is destroyed, so no pointer to it remains.
    GuiActionManager::setInstance (&scripts.actions);
    maquillage::DeveloperConsoleToolbarItemFactory factory (*scripts.console);
    std::unique_ptr<juce::ToolbarItemComponent> toggle (
        factory.createItem (maquillage::DeveloperConsoleToolbarItemFactory::attachDebuggerItem));
    ASSERT_NE (toggle, nullptr);

    // The state is changed silently and the click delivered by hand, so the console handles
    // exactly one click and reads the new state from the toggle.
    toggle->setToggleState (true, juce::dontSendNotification);
    scripts.console->buttonClicked (toggle.get());
    EXPECT_TRUE (waitUntil ([&] { return scripts.actions.isDebuggerEnabled(); }));
    toggle->setToggleState (false, juce::dontSendNotification);
    scripts.console->buttonClicked (toggle.get());
    EXPECT_TRUE (waitUntil ([&] { return !scripts.actions.isDebuggerEnabled(); }));
    EXPECT_TRUE (scripts.consoleShows (kClosed));
    GuiActionManager::setInstance (nullptr);
}

TEST (ScriptDebugger, TheHandshakeAnswersTheProtocolsExample)
{
    // RFC 6455, section 1.3.
    EXPECT_EQ (ScriptDebuggerServer::acceptKeyFor ("dGhlIHNhbXBsZSBub25jZQ=="),
               "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
}

TEST (ScriptDebugger, AClientThatStopsReadingIsLetGoAndTheScriptsGoOn)
{
    DebuggedScripts debugged;
    ASSERT_TRUE (debugged.attach());
    // Console output is sent to a client only once the Runtime domain is enabled; without it
    // nothing would fill the socket.
    ASSERT_TRUE (debugged.client.call ("Runtime.enable").hasProperty ("result"));

    // Console events of a megabyte each, which the client never reads, fill the socket's buffers. The flood
    // waits out the server's write deadline before the client is let go, and its forty megabytes pass
    // through our code several times over: the run's time limit is scaled like the test's deadlines, so that
    // under a sanitizer the watchdog does not end the script before it is done.
    debugged.scripts.actions.setSynchronousTimeout (
        (int)testing_support::scaledDeadline (
            std::chrono::milliseconds (GuiActionManager::kScriptTimeLimitMs))
            .count());
    juce::String ignored;
    // Joining an array of 1 << 20 empty places gives 1048575 characters, and 40 of them make about
    // 40 MB. The final log is reached only if no console.log call stays blocked on the client.
    debugged.scripts.actions.executeScript ("var big = new Array (1 << 20).join ('x'); for (var i = 0; i < "
                                            "40; ++i) console.log (big); log ('all sent');",
                                            ignored, "flood", 0, false);
    ASSERT_TRUE (debugged.scripts.actions.waitUntilIdle (60000));
    EXPECT_TRUE (debugged.scripts.consoleShows ("all sent")) << debugged.scripts.console->getText();
    EXPECT_TRUE (debugged.client.closedByServer (30000));
}

TEST (ScriptDebugger, AClientSlowToSendItsRequestHoldsUpNeitherTheSessionNorOtherRequests)
{
    DebuggedScripts debugged;
    ASSERT_TRUE (debugged.attach());
    DebuggerClient slow;
    ASSERT_TRUE (slow.connectTo (debugged.port));
    // No blank line follows, so the head is incomplete and the server has to keep waiting for it.
    ASSERT_TRUE (slow.sendRaw ("GET /json/version HTTP/1.1\r\n"));

    EXPECT_EQ (static_cast<int> (debugged.evaluate ("1+2")), 3) << "the session is answered meanwhile";
    EXPECT_TRUE (DebuggerClient::get (debugged.port, "/json/list").startsWith ("HTTP/1.1 200"));

    ASSERT_TRUE (slow.sendRaw ("Host: 127.0.0.1:" + juce::String (debugged.port) + "\r\n\r\n"));
    const auto answer = slow.readUntilClosed();
    EXPECT_TRUE (answer.startsWith ("HTTP/1.1 200 OK")) << answer;

    // A head longer than the bound is refused when the bound is reached, with no blank line needed.
    DebuggerClient endless;
    ASSERT_TRUE (endless.connectTo (debugged.port));
    // The header value alone is as long as the bound, so with the request line before it the head
    // passes the bound.
    endless.sendRaw ("GET /json/version HTTP/1.1\r\nX: " +
                     juce::String::repeatedString ("x", (int)ScriptDebuggerServer::kMaxRequestBytes));
    EXPECT_TRUE (endless.readUntilClosed().startsWith ("HTTP/1.1 400"));
}

TEST (ScriptDebugger, HeadsNotWholeByTheirDeadlineAreAnswered400AndTheirPlacesFreed)
{
    // The server is used without a script engine: these requests need only its HTTP side.
    ScriptDebuggerServer server ("Selkirt Pro", [] {});
    // Long enough for a head sent whole at once on a busy machine, short enough to wait for.
    server.setRequestDeadline (
        (int)testing_support::scaledDeadline (std::chrono::milliseconds (500)).count());
    ASSERT_TRUE (server.start (0));
    const auto port = server.getPort();
    const juce::String host ("Host: 127.0.0.1:" + juce::String (port) + "\r\n");
    const juce::StringArray partHeads ("", "GET /json/version HTTP/1.1\r\n",
                                       "GET /json/version HTTP/1.1\r\n" + host);

    // Every place for a coming head is taken by a connection that sends part of one and then nothing.
    std::vector<std::unique_ptr<DebuggerClient>> slow;

    // The connections take turns at three kinds of part: nothing, a request line, and a request
    // line with a Host header but no closing blank line.
    for (size_t i = 0; i < ScriptDebuggerServer::kMaxPendingRequests; ++i)
    {
        slow.push_back (std::make_unique<DebuggerClient>());
        ASSERT_TRUE (slow.back()->connectTo (port));
        const auto& part = partHeads[(int)(i % (size_t)partHeads.size())];
        ASSERT_TRUE (part.isEmpty() || slow.back()->sendRaw (part));
    }

    for (size_t i = 0; i < slow.size(); ++i)
    {
        SCOPED_TRACE (partHeads[(int)(i % (size_t)partHeads.size())].quoted());
        const auto answer = slow[i]->readUntilClosed (30000);
        EXPECT_TRUE (answer.startsWith ("HTTP/1.1 400 Bad Request")) << answer;
    }

    EXPECT_TRUE (DebuggerClient::get (port, "/json/version").startsWith ("HTTP/1.1 200 OK"))
        << "their places are free again";
    server.stop();
}

} // namespace script_debugger_test
