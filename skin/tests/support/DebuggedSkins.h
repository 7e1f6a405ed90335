/*
 * Sets up a small in-memory skin so that tests can drive the skin debugger against real layout
 * nodes. The documents feed the source and the source feeds the manager, whose factory makes the
 * counting widget for each element that names its type. Construction only initialises the manager,
 * so a test calls load() before it looks up nodes by id.
 */
#pragma once

#include "skin/tests/support/MemorySkinSource.h"
#include "skin/tests/support/SkinWidgets.h"

#include "skin/layout/LayoutManager.h"
#include "skin/tools/DebugBodyProxyComponent.h"
#include "skin/tools/LayoutDebugWindow.h"
#include "skin/widgets/ComponentAdditionalBehaviour.h"

#include "foundation/tests/ComponentTestSupport.h"

namespace skin_testing
{

/** A skin widget that counts its mouse presses and the styles it was given. */
class PressCountingWidget : public TypedWidget
{
public:
    using TypedWidget::TypedWidget;

    // Counts without calling a base version, so no style value is acted on here.
    void applyStyle (const maquillage::LayoutComponentStyle&, maquillage::SkinSource*, bool) override
    {
        ++styles;
    }
    void mouseDown (const juce::MouseEvent&) override { ++presses; }
    bool interceptsMouseClicks() const override { return true; }

    int presses = 0, styles = 0;
};

/** The documents of the debugged skin: a style source with arguments, an include and a few widgets. */
inline std::map<juce::String, juce::String> debuggedSkinDocuments (const juce::String& bodyContent)
{
    // The body content is pasted in as raw XML, so it must be well formed; the included part
    // follows it as a sibling. The ghost fits the 200 by 100 panel, ending at 150 + 40 = 190 and
    // 60 + 20 = 80, but is styled invisible.
    return {
        {"manifest.xml", "<application/>"},
        {"application.xml", "<application><head><style><page width=\"400\" height=\"300\"/>"
                            "<panel x=\"20\" y=\"50\" width=\"200\" height=\"100\"/><go x=\"10\" y=\"10\" "
                            "width=\"100\" height=\"30\"/>"
                            "<ghost x=\"150\" y=\"60\" width=\"40\" height=\"20\" visible=\"false\"/>"
                            "<style source=\"styles.xml?theme=dark\"/></style></head><body class=\"page\">" +
                                bodyContent + "<block source=\"part.xml\"/></body></application>"},
        {"styles.xml", "<application><head><style><argued width=\"12\" font-family=\"theme\"/></style></head>"
                       "</application>"},
        {"part.xml", "<application><body><block id=\"fromPart\"/></body></application>"},
    };
}

inline const char* const kDebuggedBody =
    R"(<block id="panel" class="panel"><pressCounted id="go" class="go"/><block id="ghost" class="ghost"/></block>)";

/** A layout manager initialised with its debug window over a skin in memory. With a host window it has no
    command manager; without one it has its own. */
struct DebuggedSkin
{
    explicit DebuggedSkin (bool withHost, const juce::String& bodyContent = kDebuggedBody)
        : source ("", debuggedSkinDocuments (bodyContent))
    {
        // Must precede load(), since the body's elements ask the factory for this type by name.
        manager.getComponentFactory().registerWidgetType (
            "pressCounted", [] { return std::make_unique<PressCountingWidget> ("pressCounted"); });

        // The host member exists either way; without the flag it stays off the desktop and the
        // manager is given null.
        if (withHost)
        {
            host.setSize (0, 0);
            host.addToDesktop (0);
            host.setVisible (true);
        }

        manager.initialise (withHost ? &host : nullptr, nullptr, -1, -1, true, false);
    }

    // Runs before any member is destroyed, so the manager lets go while the host and source still
    // exist.
    ~DebuggedSkin() { manager.clear (true, true, true, false); }

    int load() { return manager.loadSkin (&source, -1, true, false, true, nullptr); }

    // The first node with the id, or null when there is none.
    maquillage::LayoutComponent* node (const juce::String& id) const
    {
        auto nodes = manager.getComponentsByName (id);
        return nodes.isEmpty() ? nullptr : nodes[0];
    }

    maquillage::LayoutDebugWindow& window() const { return *manager.getDebugWindow(); }
    maquillage::DebugBodyProxyComponent& proxy() const { return *manager.getDebugBodyProxy(); }

    // Declaration order matters: members die in reverse, so the manager goes before the source and
    // host it was given pointers to.
    juce::ResizableWindow host{"host", false};
    MemorySkinSource source;
    maquillage::LayoutManager manager;
};

} // namespace skin_testing
