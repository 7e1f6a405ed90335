// The skin node in its window: mouse and key notices, closing, posted messages, drag and drop with its
// scripts and highlights, children moving into the scroll content and the native proxy, scrolling, the
// data source and the saved state.

#include "skin/tests/support/RecordingScriptEngine.h"
#include "skin/tests/support/WidgetSkins.h"

#include "datasources/DataSourceRegistry.h"
#include "skin/layout/InternalSettings.h"
#include "skin/style/BackgroundPainter.h"
#include "skin/tree/DesktopRecords.h"
#include "skin/tree/LayoutComponent.h"
#include "skin/tree/LayoutComponentNativeProxy.h"
#include "skin/tree/LayoutComponentThatIsDragAndDropContainer.h"
#include "skin/tree/LayoutComponentWindow.h"
#include "skin/widgets/ComponentAdditionalBehaviour.h"
#include "skin/widgets/VirtualDataSource.h"

#include "skin/tests/support/StyleProperties.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

using maquillage::LayoutComponent;
using maquillage::LayoutComponentStyle;

namespace layout_behaviour_test
{

/** A skin widget painted in one colour; a native view when asked, and a data source listener that counts
    what it hears. */
class TestWidget : public juce::Component, public maquillage::ComponentAdditionalBehaviour
{
public:
    // The widget may call itself opaque because paint fills its whole area; JUCE then need not
    // draw what lies behind it.
    explicit TestWidget (bool nativeView = false) : native (nativeView) { setOpaque (true); }

    juce::String getTypeName() const override { return "test"; }
    bool needsNativeProxy() const override { return native; }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::blue); }
    // Counts the notices without looking at the source, so a test can tell both that the widget
    // was told and how often.
    void dataSourceChanged (const maquillage::DataSourceBase*) override { ++changes; }

    bool native;
    int changes = 0;
};

using skin_testing::styleOf;

/** A node around a test widget, owning it. */
std::unique_ptr<LayoutComponent> makeNode (const LayoutComponentStyle& style = {}, bool nativeView = false)
{
    auto node = std::make_unique<LayoutComponent> (new TestWidget (nativeView), &style, nullptr, true);
    // The name shows up again in window titles, such as "[n] Window" for the highlight window.
    node->setName ("n");
    return node;
}

/** A node without widget. */
LayoutComponent* makeBareNode (const LayoutComponentStyle& style = {})
{
    // The raw pointer has no owner yet. The caller either wraps it in a unique_ptr or hands it to
    // a parent node with addAndMakeVisible.
    return new LayoutComponent (nullptr, &style, nullptr, true);
}

/** Records the notices, by name. */
struct RecordingListener : LayoutComponent::Listener
{
    void leftMouseUp (LayoutComponent*) override { heard.add ("leftUp"); }
    void leftMouseDown (LayoutComponent*) override { heard.add ("leftDown"); }
    void rightMouseUp (LayoutComponent*) override { heard.add ("rightUp"); }
    void rightMouseDown (LayoutComponent*) override { heard.add ("rightDown"); }
    void middleMouseUp (LayoutComponent*) override { heard.add ("middleUp"); }
    void middleMouseDown (LayoutComponent*) override { heard.add ("middleDown"); }
    void mouseDrag (LayoutComponent*) override { heard.add ("drag"); }
    void itemDragEnter (LayoutComponent*) override { heard.add ("enter"); }
    void itemDragExit (LayoutComponent*) override { heard.add ("exit"); }
    void textChanged (LayoutComponent*) override { heard.add ("text"); }
    juce::StringArray heard;
};

/** The GUI action manager of the process, with a recording script context, while it lives; it records
    the key presses it is given. */
struct ScopedScripts
{
    struct Actions : maquillage::GuiActionManager
    {
        // Returning false reports the key as not handled; the recording does not use it up.
        bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override
        {
            keys.add (key);
            origins.add (origin);
            return false;
        }

        juce::Array<juce::KeyPress> keys;
        juce::Array<juce::Component*> origins;
    };

    // The manager is installed before its context is made, and the wait lets the context finish,
    // so a test starts with an idle queue.
    ScopedScripts()
    {
        maquillage::GuiActionManager::setInstance (&actions);
        actions.makeContext();
        actions.waitUntilIdle (5000);
    }

    // Runs before the members are destroyed, so the process-wide pointer is cleared while the
    // manager it points to still exists.
    ~ScopedScripts() { maquillage::GuiActionManager::setInstance (nullptr); }

    /** "source|script" of every script run so far, once the queue is empty. */
    juce::StringArray entries()
    {
        // Scripts are run from a queue. Reading the log without waiting could miss the ones a test
        // has just caused.
        actions.waitUntilIdle (5000);
        return recording.log->entries();
    }

    // Declared before the manager, so the recording engine is in place when the manager is built
    // and is removed only after the manager is gone.
    skin_testing::ScopedRecordingEngine recording;
    Actions actions;
};

// Builds an event that can be passed straight to a handler, without a window or a real press. The
// press position equals the current one, the click count is 1 and the event does not count as
// dragged.
juce::MouseEvent eventOn (juce::Component& component, juce::ModifierKeys mods, juce::Point<float> at = {5, 5})
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component,
                             &component, now, at, now, 1, false);
}

// Carries a description but no source component, and a position at the origin, so the code under
// test can go by the description alone.
juce::DragAndDropTarget::SourceDetails detailsOf (const juce::String& description)
{
    return {description, nullptr, {}};
}

// The right button is looked at before the left: with both held, the listener hears "rightDown"
// and "rightUp" and nothing of the left. With no button held it hears nothing.
TEST (LayoutComponentBehaviour, PressesAndReleasesNotifyByTheirButtonRightFirst)
{
    using Mods = juce::ModifierKeys;
    struct Case
    {
        const char* name;
        int buttons;
        juce::StringArray downAndUp;
    };
    const Case cases[] = {
        {"right and left", Mods::rightButtonModifier | Mods::leftButtonModifier, {"rightDown", "rightUp"}},
        {"left", Mods::leftButtonModifier, {"leftDown", "leftUp"}},
        {"middle", Mods::middleButtonModifier, {"middleDown", "middleUp"}},
        {"no button", 0, {}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto node = makeNode();
        RecordingListener listener;
        node->addListener (&listener);
        node->mouseDown (eventOn (*node, Mods (c.buttons)));
        // The release carries the same buttons as the press, because JUCE gives a mouse-up event
        // the buttons that were down just before it.
        node->mouseUp (eventOn (*node, Mods (c.buttons)));
        EXPECT_EQ (listener.heard, c.downAndUp);
    }
}

// A change of modifiers has no key of its own, so it is passed on as a key press with code 43,
// which is the plus sign, without a text character. The modifiers travel with it, and the node is
// named as the origin.
TEST (LayoutComponentBehaviour, AModifierChangeReachesTheActionManagerAsThePlusKey)
{
    ScopedScripts scripts;
    auto node = makeNode();
    node->modifierKeysChanged (juce::ModifierKeys (juce::ModifierKeys::shiftModifier));
    ASSERT_EQ (scripts.actions.keys.size(), 1);
    EXPECT_EQ (scripts.actions.keys[0].getKeyCode(), 43);
    EXPECT_TRUE (scripts.actions.keys[0].getModifiers().isShiftDown());
    EXPECT_EQ (scripts.actions.keys[0].getTextCharacter(), 0);
    EXPECT_EQ (scripts.actions.origins[0], node.get());
}

// A close request does not delete the node. It hides it and writes that into both styles; the
// described value also counts as set afterwards, so it is an explicit "not visible" and not a
// default.
TEST (LayoutComponentBehaviour, ClosingADesktopNodesWindowHidesIt)
{
    auto node = makeNode();
    node->setBounds (0, 0, 50, 50);
    node->addToDesktop (juce::ComponentPeer::windowHasCloseButton);
    node->setVisible (true);
    node->userTriedToCloseWindow();
    EXPECT_FALSE (node->isVisible());
    EXPECT_FALSE (node->describedStyle.visible.getValue());
    EXPECT_TRUE (node->describedStyle.visible.isSet());
    EXPECT_FALSE (node->displayedStyle.visible.getValue());
}

// Messages are queued, so their effect can be checked only after the queue is drained. The first
// drain has to leave no trace; then two types that do act prove that the posting itself works.
TEST (LayoutComponentBehaviour, PostedMessagesCallTheirOperationAndUnknownTypesNothing)
{
    auto node = makeNode();
    RecordingListener listener;
    node->addListener (&listener);

    // The message is made on the heap and held by its MessagePtr from the start, so the queue can
    // keep it after this function has returned.
    auto post = [&node] (int type, int first, int second)
    {
        vice::MessageListener::MessagePtr message (new vice::MessageListener::Message());
        message->type = type;
        message->firstArgument = first;
        message->secondArgument = second;
        node->postMessage (message);
    };

    // One type below the known range, the first one above it, and one far beyond.
    for (const auto unknown : {-1, 31, 99})
        post (unknown, 0, 0);

    for (int type = 3; type <= 30; ++type)
        post (type, 0, 0); // without their copy: nothing to apply

    testing_support::drainMessages();
    EXPECT_TRUE (listener.heard.isEmpty());
    EXPECT_TRUE (node->getDesktopRequests().isEmpty());

    post (LayoutComponent::textChangedMessage, 0, 0);
    // The two arguments are the mode, 0, and the force flag, 1. The request list then holds the
    // mode, a single 0.
    post (LayoutComponent::setOnDesktopMessage, 0, 1);
    testing_support::drainMessages();
    EXPECT_EQ (listener.heard, juce::StringArray ("text"));
    EXPECT_EQ (node->getDesktopRequests(), juce::Array<int> ({0})) << "mode 0, forced";
}

// The two scripts fall back in opposite ways. A drop is wanted only on the exact answer "true",
// and entering is forbidden only on the exact answer "false". "True", "False" or no answer
// therefore mean not interested in the one case and not forbidden in the other.
TEST (LayoutComponentBehaviour, DropScriptsDecideByTheirExactAnswers)
{
    ScopedScripts scripts;
    struct Case
    {
        const char* name;
        // A pointer to the script member, so one loop can fill either isInterestedInDrop or
        // canDrag.
        juce::String LayoutComponent::*script;
        bool (*ask) (LayoutComponent&);
        const char* source;
        const char* answer;
        bool expected;
    };
    // The apostrophe in the description checks the quoting: the script has to read ask('it\'s');
    // since a bare apostrophe would end the string early.
    auto interested = [] (LayoutComponent& n) { return n.isInterestedInDragSource (detailsOf ("it's")); };
    auto forbidden = [] (LayoutComponent& n) { return n.isItemDragEnterForbidden (detailsOf ("it's")); };
    const Case cases[] = {
        {"interest true", &LayoutComponent::isInterestedInDrop, interested, "isInterestedInDragSource",
         "true", true},
        {"interest True", &LayoutComponent::isInterestedInDrop, interested, "isInterestedInDragSource",
         "True", false},
        {"interest of nothing", &LayoutComponent::isInterestedInDrop, interested, "isInterestedInDragSource",
         nullptr, false},
        {"canDrag false", &LayoutComponent::canDrag, forbidden, "itemDragEnterForbidden", "false", true},
        {"canDrag true", &LayoutComponent::canDrag, forbidden, "itemDragEnterForbidden", "true", false},
        {"canDrag False", &LayoutComponent::canDrag, forbidden, "itemDragEnterForbidden", "False", false},
        {"canDrag of nothing", &LayoutComponent::canDrag, forbidden, "itemDragEnterForbidden", nullptr,
         false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        scripts.recording.log->clear();
        // The answers are emptied as well, so a case without an answer does not get the one of the
        // case before.
        scripts.recording.log->answers.clear();

        // The answers are looked up by the whole script text, so the key has to match the
        // generated call to the letter, including the escaped apostrophe.
        if (c.answer != nullptr)
            scripts.recording.log->answers["ask('it\\'s');"] = c.answer;

        auto node = makeNode();
        (*node).*c.script = "ask";
        EXPECT_EQ (c.ask (*node), c.expected);
        EXPECT_EQ (scripts.entries(),
                   juce::StringArray (juce::String ("native:") + c.source + "|ask('it\\'s');"));

        (*node).*c.script = {};
        EXPECT_FALSE (c.ask (*node)) << "no script: nothing asked";
        // The count is still the 1 of the first question: with an empty script the node answers
        // false without running anything.
        EXPECT_EQ (scripts.entries().size(), 1);
    }
}

// There is no separate exit call here. itemDropped itself ends the drag-over state and sends the
// "exit" notice, so a listener that reacts to "enter" is told of the end also when the item is
// dropped.
TEST (LayoutComponentBehaviour, ADropRunsTheExitStepsThenItsScript)
{
    ScopedScripts scripts;
    auto node = makeNode();
    node->onDropped = "dropped";
    RecordingListener listener;
    node->addListener (&listener);

    node->itemDragEnter (detailsOf ("pad"));
    EXPECT_TRUE (node->isDragOver());
    EXPECT_EQ (node->getDragHighlightWindow(), nullptr) << "an ordinary widget is painted over";

    // The description goes into the script as a quoted argument, so "pad" and the script name
    // "dropped" give dropped('pad');.
    node->itemDropped (detailsOf ("pad"));
    EXPECT_FALSE (node->isDragOver());
    EXPECT_EQ (listener.heard, juce::StringArray ("enter", "exit"));
    EXPECT_EQ (scripts.entries(), juce::StringArray ("native:itemDropped|dropped('pad');"));
}

// The paths travel as one argument, joined with a bar, with backslashes and apostrophes escaped.
// The files a\b and it's become ('a\\b|it\'s');. Unlike an item drag, a file drag opens the
// highlight window even over an ordinary widget.
TEST (LayoutComponentBehaviour, FileDropsQuoteThePathsAndShowTheHighlightWindow)
{
    ScopedScripts scripts;
    const juce::StringArray files ("a\\b", "it's");
    const juce::String argument ("('a\\\\b|it\\'s');");
    // The answer is stored under the complete call, so the node is interested only if it builds
    // exactly this text.
    scripts.recording.log->answers["wants" + argument] = "true";
    auto node = makeNode();
    node->setBounds (10, 20, 30, 40);
    node->isInterestedInFileDrop = "wants";
    node->onFileDropped = "got";
    RecordingListener listener;
    node->addListener (&listener);

    EXPECT_TRUE (node->isInterestedInFileDrag (files));
    node->fileDragEnter (files, 1, 1);
    auto* window = node->getDragHighlightWindow();
    // The window is used in the lines below, so a missing one has to end the test here.
    ASSERT_NE (window, nullptr);
    ASSERT_NE (window->getPeer(), nullptr);
    // JUCE sets the semi-transparent flag by itself, depending on whether the component is opaque,
    // so the flag is left out of the comparison.
    EXPECT_EQ (window->getPeer()->getStyleFlags() & ~juce::ComponentPeer::windowIsSemiTransparent, 1030);
    EXPECT_EQ (window->getName(), "[n] Window");
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (node->isDragOver());

    node->fileDragExit (files);
    EXPECT_FALSE (window->isVisible()) << "hidden, kept for the next enter";
    // Entering again has to bring back the same window, which is why the pointer is compared and
    // not merely checked for null.
    node->fileDragEnter (files, 1, 1);
    EXPECT_EQ (node->getDragHighlightWindow(), window);
    // From here on the local pointer must not be used: the node has given up the window.
    node->filesDropped (files, 1, 1);
    EXPECT_EQ (node->getDragHighlightWindow(), nullptr);
    EXPECT_FALSE (node->isDragOver());
    EXPECT_TRUE (listener.heard.isEmpty()) << "file drags tell no listener";
    // Two entries for the whole sequence: entering and leaving with files run no script, only the
    // question and the drop do.
    EXPECT_EQ (scripts.entries(), juce::StringArray ("native:isInterestedInFileDrag|wants" + argument,
                                                     "native:filesDropped|got" + argument));
}

// Renders the component into an image, with its children and what it paints over them, so an
// overlay shows up without reading the screen. The centre pixel keeps clear of the edges.
juce::Colour centreOf (juce::Component& component)
{
    auto image = component.createComponentSnapshot (component.getLocalBounds());
    return image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2);
}

// The colour text is in ARGB order, so "ffff0000" is opaque red and hides the widget's blue
// completely. Blue before and after the drag proves that the highlight is tied to the drag-over
// state and not to the style being set.
TEST (LayoutComponentBehaviour, TheDropHighlightIsPaintedOverANodeWhileDraggedOver)
{
    auto node = makeNode();
    node->setBounds (0, 0, 20, 20);
    node->createDropHighlightPainters();
    node->setDropHighlightStyle (styleOf ({{"background-color", "ffff0000"}}), nullptr);
    EXPECT_EQ (centreOf (*node), juce::Colours::blue) << "the widget alone";

    node->itemDragEnter (detailsOf ("x"));
    EXPECT_EQ (centreOf (*node), juce::Colours::red);
    node->itemDragExit (detailsOf ("x"));
    EXPECT_EQ (centreOf (*node), juce::Colours::blue);
}

// The same itemDragEnter that marks an ordinary node as dragged over leaves the flag off here and
// opens a window instead. No highlight painter has been created, so the window shows its fallback
// colour, 173, 255, 47.
TEST (LayoutComponentBehaviour, ANativeViewGetsTheHighlightWindowGreenYellowWithoutPainter)
{
    auto node = makeNode ({}, true);
    node->setBounds (0, 0, 20, 20);
    node->itemDragEnter (detailsOf ("x"));
    EXPECT_FALSE (node->isDragOver()) << "nothing paints over a native view";
    auto* window = node->getDragHighlightWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getPeer()->getStyleFlags() & ~juce::ComponentPeer::windowIsSemiTransparent, 1030);
    EXPECT_EQ (centreOf (*window), juce::Colour (173, 255, 47));
    node->itemDropped (detailsOf ("x"));
    EXPECT_EQ (node->getDragHighlightWindow(), nullptr) << "deleted by the drop";
}

/** A drag container window with one node that starts drags, driven by mouse events given to its peer. */
struct DragFixture
{
    // The body goes on the desktop because send needs its peer. The node covers 10 to 60 on both
    // axes, so the positions used by drag lie inside it.
    DragFixture()
    {
        body.setBounds (0, 0, 200, 200);
        body.addToDesktop (0);
        body.setVisible (true);
        auto* node = makeBareNode();
        node->setName ("source");
        node->setBounds (10, 10, 50, 50);
        node->setHandlesMouseEvents (true);
        body.addAndMakeVisible (node);
        // The fixture owns the node and the body merely shows it. The node is destroyed first, in
        // the destructor, while its parent still exists.
        source.reset (node);
        node->addListener (&listener);
    }

    ~DragFixture()
    {
        // The drag image flies back and goes before the next fixture looks for its own.
        send ({100, 100}, {});
        // The list is filled by drag, so a fixture that started no drag has nothing to wait for.
        // After a drag it holds at least the body, which is on the desktop. The release above ends
        // the drag.
        if (!before.isEmpty())
            testing_support::waitUntil ([this] { return dragImageBounds().isEmpty(); });
        source.reset();
    }

    // Events enter at the window's peer, so JUCE finds the component under the pointer and tells
    // press, drag and release apart by the buttons, as with a real mouse. A drag and drop
    // operation follows the mouse source, which a direct call to a handler would not update. Empty
    // modifiers mean the buttons are up.
    void send (juce::Point<float> at, juce::ModifierKeys mods)
    {
        body.getPeer()->handleMouseEvent (
            juce::MouseInputSource::InputSourceType::mouse, at, mods, juce::MouseInputSource::defaultPressure,
            juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    }

    // Notes the windows that are already there, then presses and moves. The list has to be
    // complete before the press, or the drag image could not be told from older windows.
    void drag()
    {
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            before.add (desktop.getComponent (i));

        // The press at (20, 20) is (10, 10) into the node, and the second event, with the button
        // still down, is the drag. The image keeps that offset under the pointer: 30 - 10 puts its
        // corner at (20, 20).
        send ({20, 20}, juce::ModifierKeys::leftButtonModifier);
        send ({30, 30}, juce::ModifierKeys::leftButtonModifier);
    }

    /** The screen bounds of the drag image: the visible desktop window that came with the drag. */
    juce::Rectangle<int> dragImageBounds()
    {
        // Looks through the desktop for a visible window that is not in the list. An empty
        // rectangle means there is none, which the destructor uses to see that the image has gone.
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* window = desktop.getComponent (i); !before.contains (window) && window->isVisible())
                return window->getScreenBounds();

        return {};
    }

    // Declared before the node's pointer, so the parent outlives its child.
    maquillage::LayoutComponentThatIsDragAndDropContainer body;
    std::unique_ptr<LayoutComponent> source;
    RecordingListener listener;
    juce::Array<juce::Component*> before; // the desktop's windows before the drag
};

// Takes the conditions one at a time: no description, a description with a snapshot as image, a
// description with a styled image, and a node without a container above it. Each block has its own
// fixture, whose destructor ends the drag before the next one begins.
TEST (LayoutComponentBehaviour, ADragStartsOnlyWithADescriptionAndAContainer)
{
    {
        DragFixture fixture;
        fixture.drag();
        EXPECT_FALSE (fixture.body.isDragAndDropActive()) << "no description";
        EXPECT_TRUE (fixture.listener.heard.contains ("drag")) << "the listeners are told anyway";
    }
    {
        DragFixture fixture;
        fixture.source->dragDescription = "pad 1";
        fixture.drag();
        EXPECT_TRUE (fixture.body.isDragAndDropActive());
        EXPECT_EQ (fixture.body.getCurrentDragDescription().toString(), "pad 1");
        EXPECT_EQ (fixture.dragImageBounds(), juce::Rectangle<int> (20, 20, 50, 50))
            << "a snapshot of the node, held where the drag began (10, 10 into it)";
    }
    {
        // Declared before the fixture, so the image source outlives the node that is given a
        // pointer to it.
        skin_testing::ColourImageSkinSource images;
        images.addImage ("drag.png", 7, 9, juce::Colours::red);
        DragFixture fixture;
        fixture.source->dragDescription = "pad 1";
        // With a drag image painter the window takes the size of the styled picture, 7 by 9, and
        // not the 50 by 50 of the node's snapshot.
        fixture.source->createDragImagePainter();
        fixture.source->setDragImageStyle (styleOf ({{"background-image", "drag.png"}}), &images);
        fixture.drag();
        EXPECT_EQ (fixture.dragImageBounds().getWidth(), 7) << "the styled painter's image";
        EXPECT_EQ (fixture.dragImageBounds().getHeight(), 9);
    }
    {
        // This node has a description but no parent at all. The handler is called directly, as
        // there is no window to send events to, and it has to return without a container.
        auto lone = makeNode();
        lone->dragDescription = "pad 1";
        lone->mouseDrag (eventOn (*lone, juce::ModifierKeys::leftButtonModifier));
        EXPECT_EQ (juce::DragAndDropContainer::findParentDragContainerFor (lone.get()), nullptr);
    }
}

// Children are added to the node, but their JUCE parent becomes the scroll content or the native
// proxy. Code that walks the tree therefore has to use getLayoutChild, which counts the moved
// children after the node's own.
TEST (LayoutComponentBehaviour, AddedChildrenMoveIntoTheScrollContentOrTheNativeProxy)
{
    auto scrolled = makeNode (styleOf ({{"overflow", "true"}}));
    auto* child = makeBareNode();
    scrolled->addAndMakeVisible (child);
    EXPECT_EQ (child->getParentComponent(), scrolled->getScrollContent());
    EXPECT_EQ (scrolled->getNumChildComponents(), 2) << "the widget and the scroll container stay";
    // Index 0 is the widget and 1 the scroll container, so the first moved child has index 2.
    EXPECT_EQ (scrolled->getLayoutChild (2), child);

    {
        // A node whose child nodes belong to the tree's owner leaves them to it, also in its content.
        std::unique_ptr<LayoutComponent> kept (makeBareNode());
        // Built with the constructor that takes no ownership flag. Deleting this node must not
        // delete the child held by kept, or the unique_ptr would delete it a second time.
        auto managed = std::make_unique<LayoutComponent> (nullptr, styleOf ({{"overflow", "true"}}));
        managed->addAndMakeVisible (kept.get());
        ASSERT_EQ (kept->getParentComponent(), managed->getScrollContent());
        // The safe pointer turns null if the child is deleted, so the check below can be made
        // without touching freed memory.
        juce::Component::SafePointer<LayoutComponent> alive (kept.get());
        managed.reset();
        ASSERT_NE (alive.getComponent(), nullptr);
        // The child has lost its parent with the content, so no pointer to the deleted component
        // remains in it.
        EXPECT_EQ (kept->getParentComponent(), nullptr);
    }

    juce::Component window;
    window.setBounds (0, 0, 300, 300);
    window.addToDesktop (0);
    // The name is given to the widget alone, and the name of the proxy begins with it.
    auto* nativeView = new TestWidget (true);
    nativeView->setName ("n");
    const LayoutComponentStyle plain;
    auto native = std::make_unique<LayoutComponent> (nativeView, &plain, nullptr, true);
    native->setBounds (50, 60, 100, 80);
    window.addAndMakeVisible (*native);
    auto* proxy = native->getNativeProxy();
    ASSERT_NE (proxy, nullptr);
    EXPECT_EQ (proxy->getName(), "n-NativeProxyComponent");
    // The proxy exists from the time the node is shown, but stays unattached until there is a
    // child to lay over the native view.
    EXPECT_FALSE (proxy->isAttached());

    auto* overlaid = makeBareNode();
    native->addAndMakeVisible (overlaid);
    EXPECT_TRUE (proxy->isAttached()) << "attached before the first child moves in";
    EXPECT_EQ (overlaid->getParentComponent(), proxy);
    // The widget has index 0 and the overlaid child 1; the proxy in between is not counted.
    EXPECT_EQ (native->getLayoutChild (1), overlaid);
    // The node is at (50, 60) and the proxy is expected at (40, 50): ten less on both axes, with
    // the size unchanged.
    EXPECT_EQ (proxy->getBounds(), juce::Rectangle<int> (40, 50, 100, 80));
    EXPECT_EQ (maquillage::getFocusWindow(), window.getPeer());
    // The node goes first, while the window it is shown in still has its peer. Removing the window
    // afterwards then shows that the focus record drops a peer that no longer exists.
    native.reset();
    window.removeFromDesktop();
    EXPECT_EQ (maquillage::getFocusWindow(), nullptr) << "the record forgets a window that went";
}

// Inheriting writes the parent's cursor into the child's described value but keeps the mark that
// it came from the parent, so the value can still be told from one the style named itself.
TEST (LayoutComponentBehaviour, FromParentCursorsInheritTheNodesCursor)
{
    auto parent = makeNode (styleOf ({{"cursor", "PointingHandCursor"}}));
    auto* child = makeBareNode (styleOf ({{"cursor", "FromParent"}}));
    auto* grandChild = makeBareNode (styleOf ({{"cursor", "FromParent"}}));
    // The grandchild is added while the child has no parent yet. The cursor has to pass down two
    // levels when the child joins the parent, not just to the node being added.
    child->addAndMakeVisible (grandChild);
    parent->addAndMakeVisible (child);
    EXPECT_EQ (child->describedStyle.cursor.getValue(), juce::MouseCursor::PointingHandCursor);
    EXPECT_EQ (grandChild->describedStyle.cursor.getValue(), juce::MouseCursor::PointingHandCursor);
    EXPECT_TRUE (child->describedStyle.cursor.isFromParent()) << "the mark stays";
}

/** A scrolled node of the size whose content holds nodes of the displayed bounds, each with its width
    text. */
struct ScrolledFixture
{
    // The bounds and the displayed size are separate values and both are set here. The scroll bar
    // test later changes them independently of each other.
    ScrolledFixture (int width, int height, const LayoutComponentStyle& style)
    {
        node = makeNode (style);
        node->setBounds (0, 0, width, height);
        node->displayedStyle.width = width;
        node->displayedStyle.height = height;
    }

    // The rectangle becomes the displayed style and the real bounds, while the two texts go into
    // the described style. A child can so be 300 wide on screen and "100%" by its style. The node
    // takes the child over; the reference is for the caller's use.
    LayoutComponent& addChild (juce::Rectangle<int> bounds, const char* width = "10",
                               const char* height = "10")
    {
        auto* child = makeBareNode (styleOf ({{"width", width}, {"height", height}}));
        child->displayedStyle.x = bounds.getX();
        child->displayedStyle.y = bounds.getY();
        child->displayedStyle.width = bounds.getWidth();
        child->displayedStyle.height = bounds.getHeight();
        node->addAndMakeVisible (child);
        // The bounds are set once the child sits in the content, so the content hears of the
        // change as its parent.
        child->setBounds (bounds);
        return *child;
    }

    std::unique_ptr<LayoutComponent> node;
};

TEST (LayoutComponentBehaviour, TheScrollContentSizesItselfToItsChildren)
{
    {
        // Without children the content takes the size of the node itself, 300 by 500.
        ScrolledFixture empty (300, 500, styleOf ({{"overflow", "true"}}));
        empty.node->getScrollContent()->childBoundsChanged (nullptr);
        EXPECT_EQ (empty.node->getScrollContent()->getBounds().getWidth(), 300);
        EXPECT_EQ (empty.node->getScrollContent()->getBounds().getHeight(), 500);
    }

    // The first child reaches x 300 and y 900, the second x 100 + 300 = 400 and y 150. The content
    // takes the farther edge on each axis and becomes 400 by 900, larger than the node.
    ScrolledFixture fixture (300, 500, styleOf ({{"overflow", "true"}, {"overflow-visible", "true"}}));
    fixture.addChild ({0, 0, 300, 900}, "100%");
    fixture.addChild ({100, 100, 300, 50});
    auto* content = fixture.node->getScrollContent();
    fixture.node->getViewport()->setScrollBarThickness (20);
    // Passing no child asks for a fresh calculation, after the bar thickness has changed.
    content->childBoundsChanged (nullptr);
    EXPECT_EQ (content->getWidth(), 400);
    EXPECT_EQ (content->getHeight(), 900);
    EXPECT_EQ (content->computeChildrenBounds (true), juce::Rectangle<int> (0, 0, 400, 900))
        << "the second child still reaches 400";
    // removeChildComponent hands the child back without deleting it, so the unique_ptr takes it.
    // With the wider child gone the bar's effect becomes visible: 300 - 20 = 280 when the bar is
    // counted, 300 when it is not.
    std::unique_ptr<juce::Component> removed (content->removeChildComponent (1));
    EXPECT_EQ (content->computeChildrenBounds (true).getWidth(), 280) << "a 100% child less the bar";
    EXPECT_EQ (content->computeChildrenBounds (false).getWidth(), 300);
}

// The cases run one after the other on the same viewport, so each expected position builds on the
// one before: 0 to 48, 96, back to 48. Changing their order changes the results.
TEST (LayoutComponentBehaviour, AWheelNotchScrollsOneChild)
{
    ScrolledFixture fixture (100, 100, styleOf ({{"overflow", "true"}}));

    // Ten children of 48 make a content of 480 in a view of 100, which leaves room for two steps
    // down before the end.
    for (int i = 0; i < 10; ++i)
        fixture.addChild ({0, i * 48, 100, 48});

    auto* viewport = fixture.node->getViewport();
    auto* content = fixture.node->getScrollContent();
    content->setSize (100, 480);
    fixture.node->childBoundsChanged (nullptr);
    // Shows the vertical bar and not the horizontal one, so the view can move in y alone.
    viewport->setScrollBarsShown (true, false);

    struct Case
    {
        const char* name;
        float deltaX, deltaY;
        int expectedY;
    };
    const Case cases[] = {{"down", 0.0f, -0.1f, 48},
                          {"down again", 0.0f, -0.1f, 96},
                          {"up", 0.0f, 0.1f, 48},
                          {"sideways only", 0.1f, 0.0f, 48}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A negative y delta scrolls down. The three flags say that the wheel is neither reversed
        // nor smooth nor coasting, as for a plain notched wheel.
        juce::MouseWheelDetails wheel{c.deltaX, c.deltaY, false, false, false};
        content->mouseWheelMove (eventOn (*content, {}), wheel);
        EXPECT_EQ (viewport->getViewPositionY(), c.expectedY);
    }
}

// The bar's room is taken out of the right padding and handed back when the bar goes. The cases
// share one node, so they also show that the padding does not add up: after 15 the next case with
// a bar gives 15 again, not 30.
TEST (LayoutComponentBehaviour, ScrollBarsTakeTheirThicknessFromThePaddingAndGiveItBack)
{
    ScrolledFixture fixture (100, 60, styleOf ({{"overflow", "true"}, {"padding-right", "0"}}));
    fixture.addChild ({0, 0, 100, 500}, "100", "500");

    struct Case
    {
        const char* name;
        // height is the real size of the node and shownHeight the one in its displayed style. With
        // 1000 against a child of 500 no bar is needed, although the node itself is only 30 high.
        int height, shownHeight;
        bool bar;
        int thickness, padding;
    };
    const Case cases[] = {
        {"tall children, 60 high", 60, 60, true, 20, 20},
        {"room for all, 30 high", 30, 1000, false, 15, 0},
        {"tall children, 30 high", 30, 30, true, 15, 15},
        {"tall children, 10 high", 10, 10, true, 15, 15},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        fixture.node->displayedStyle.height = c.shownHeight;
        fixture.node->setSize (100, c.height);
        // setSize calls resized only when the size really changes. The first case keeps the
        // fixture's 100 by 60 and the third keeps the 30 of the second, so without this call
        // neither would be worked out anew.
        fixture.node->resized();
        EXPECT_EQ (fixture.node->getViewport()->isVerticalScrollBarShown(), c.bar);
        EXPECT_EQ (fixture.node->getViewport()->getScrollBarThickness(), c.thickness);
        EXPECT_EQ (fixture.node->describedStyle.paddingRight.getValue(), c.padding);
    }

    // Leaves the last case, which had a bar and a padding of 15, for one where everything fits.
    // The padding has to return to the 0 of the style.
    fixture.node->displayedStyle.height = 1000;
    fixture.node->setSize (100, 12);
    fixture.node->resized();
    EXPECT_EQ (fixture.node->describedStyle.paddingRight.getValue(), 0) << "what was taken comes back";
}

// Covers a move without duration, a request for the present position, two animations in x and one
// in y. Ticks are called with made-up times, so the positions in between can be checked exactly
// and without waiting.
TEST (LayoutComponentBehaviour, ScrollingMovesTheViewAtOnceOrAnimated)
{
    ScopedScripts scripts;
    ScrolledFixture fixture (100, 100, styleOf ({{"overflow", "true"}}));
    fixture.node->getScrollContent()->setSize (1000, 1000);
    auto& node = *fixture.node;
    EXPECT_TRUE (node.hasViewport());

    // A duration of 0 moves the view within the call. The script named "never" must not run, which
    // the log at the end confirms by holding nothing but the two "done" entries.
    node.setViewportX (100, 0, "never");
    EXPECT_EQ (node.getViewportX(), 100);
    // The position is put in proportion to the content's width: 100 / 1000 = 0.1.
    EXPECT_FLOAT_EQ (node.scrollRatioX, 0.1f);
    node.setViewportX (100, 200, "never");
    EXPECT_FALSE (node.isTimerRunning()) << "already there";

    struct Tick
    {
        juce::uint32 at;
        int x;
    };
    // Starts an animation of 200 and feeds it the ticks. The last one has to reach the target and
    // stop the timer.
    auto animate = [&node] (int to, std::initializer_list<Tick> ticks)
    {
        node.setViewportX (to, 200, "done");
        EXPECT_TRUE (node.isTimerRunning());

        for (auto& tick : ticks)
        {
            node.tickScrollAnimation (tick.at);
            EXPECT_EQ (node.getViewportX(), tick.x) << "at " << tick.at;
        }

        EXPECT_FALSE (node.isTimerRunning());
    };

    // The first tick only sets the start time, so at 1000 the view is still at 100. From there it
    // moves evenly: at 1100 half of the 200 has passed, 100 + 200 / 2 = 200, and at 1150 three
    // quarters, 250. In the second run the tick at 5250 comes after the end at 5200 and stops on
    // 100 without overshooting.
    animate (300, {{1000, 100}, {1100, 200}, {1150, 250}, {1200, 300}});
    animate (100, {{5000, 300}, {5100, 200}, {5250, 100}});
    EXPECT_EQ (scripts.entries(),
               juce::StringArray ("native:timerCallback|done", "native:timerCallback|done"))
        << "each ends once on its target";

    // A vertical animation leaves x alone.
    node.setViewportY (400, 100, {});
    node.tickScrollAnimation (7000);
    // Half of the duration of 100 has passed, so y is half way from 0 to 400.
    node.tickScrollAnimation (7050);
    EXPECT_EQ (node.getViewportY(), 200);
    node.tickScrollAnimation (7100);
    EXPECT_EQ (node.getViewportY(), 400);
    EXPECT_EQ (node.getViewportX(), 100);
}

// A request made during an animation replaces it: it starts from the position reached so far, and
// its time starts with its own first tick.
TEST (LayoutComponentBehaviour, ANewScrollRequestStartsAfresh)
{
    ScrolledFixture fixture (100, 100, styleOf ({{"overflow", "true"}}));
    fixture.node->getScrollContent()->setSize (1000, 1000);
    auto& node = *fixture.node;
    node.setViewportX (100, 0, {});
    node.setViewportX (300, 200, {});
    node.tickScrollAnimation (1000);
    node.tickScrollAnimation (1100);
    ASSERT_EQ (node.getViewportX(), 200);

    node.setViewportX (400, 200, {});
    // The view is at 200 and stays there, because this tick is the new start. Counted from the old
    // start at 1000, three quarters of the 200 would have passed and the view would jump to 350.
    node.tickScrollAnimation (1150);
    EXPECT_EQ (node.getViewportX(), 200) << "from where the view is, with no time elapsed";
    // 100 of 200 has passed since 1150, so the view is half way from 200 to 400.
    node.tickScrollAnimation (1250);
    EXPECT_EQ (node.getViewportX(), 300);
    node.tickScrollAnimation (1350);
    EXPECT_EQ (node.getViewportX(), 400);
}

// Two names give a virtual source that holds both in their order, and the widget is bound to the
// virtual one. A single name binds the widget to the registry's source directly.
TEST (LayoutComponentBehaviour, SeveralDataSourceNamesBindAVirtualSourceTellingTheWidgetAtOnce)
{
    // Declared before the node and so destroyed after it, which keeps the sources alive for as
    // long as the node may refer to them.
    struct ScopedRegistry
    {
        ~ScopedRegistry() { maquillage::DataSourceRegistry::deleteInstance(); }
    } registryGoesLast;
    auto node = makeNode();
    // The node still owns the widget; this pointer is valid only while the node lives.
    auto* widget = dynamic_cast<TestWidget*> (node->getComponent());
    auto element = juce::parseXML (R"(<block dataSource="data://test/a,data://test/b"/>)");
    node->readActionAttributes (*element);
    auto* virtualSource = node->getVirtualDataSource();
    ASSERT_NE (virtualSource, nullptr);
    auto& registry = maquillage::DataSourceRegistry::getInstance();
    EXPECT_EQ (virtualSource->getSources(),
               (std::vector<maquillage::DataSourceBase*>{registry.getDataSource ("data://test/a"),
                                                         registry.getDataSource ("data://test/b")}));
    EXPECT_EQ (widget->getDataSource(), virtualSource);
    EXPECT_EQ (widget->changes, 1) << "told at once";

    node->unbindDataSource();
    EXPECT_EQ (node->getVirtualDataSource(), nullptr);
    EXPECT_EQ (widget->getDataSource(), nullptr);

    auto single = juce::parseXML (R"(<block dataSource="data://test/a"/>)");
    node->readActionAttributes (*single);
    EXPECT_EQ (widget->getDataSource(), registry.getDataSource ("data://test/a"));
    // One notice for each of the two bindings. Unbinding in between has cleared the source without
    // a notice, or the count would be 3.
    EXPECT_EQ (widget->changes, 2);
}

// A height of 0 gives an empty text in place of a state with no size. Otherwise the text holds the
// displayed position and size and the desktop mode, which stays 0 for a node that was not given
// one.
TEST (LayoutComponentBehaviour, TheStateTextHoldsTheFiveEntriesOfANodeWithAHeight)
{
    auto node = makeNode();
    node->setName ("panel 1");
    node->displayedStyle.height = 0;
    EXPECT_EQ (node->createStateText(), "");

    node->displayedStyle.x = 12;
    node->displayedStyle.y = 34;
    node->displayedStyle.height = 56;
    node->displayedStyle.width = 78;
    const auto text = node->createStateText();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << text;
    auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    // The name "panel 1" contains a blank, which XML does not allow in an element name, so it has
    // to be converted before it becomes the tag.
    EXPECT_EQ (xml->getTagName(), maquillage::InternalSettings::toElementName ("panel 1"))
        << "a valid element name";
    EXPECT_TRUE (juce::XmlDocument::parse (text) != nullptr);
    juce::StringArray entries;

    // The entries have the form that juce::PropertySet writes: VALUE elements with a name and a
    // val attribute. They are collected in file order, so the comparison below also fixes the
    // order, with the height before the width.
    for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
        entries.add (value->getStringAttribute ("name") + "=" + value->getStringAttribute ("val"));

    EXPECT_EQ (entries, juce::StringArray ("displayedStyle.xPosition=12", "displayedStyle.yPosition=34",
                                           "displayedStyle.height=56", "displayedStyle.width=78",
                                           "describedStyle.isOnDesktop=0"));
}

// A state without a positive width and height is ignored, and so is mode 4 when there is a single
// display. What is restored is first fitted into the displays.
TEST (LayoutComponentBehaviour, RestoringAStateNeedsASizeAndForTheOneScreenModeTwoScreens)
{
    // Writes the same five names that createStateText uses, through a PropertySet, so the element
    // has the form of a saved state.
    auto stateOf = [] (int x, int y, int width, int height, int mode)
    {
        juce::PropertySet state;
        state.setValue ("displayedStyle.xPosition", x);
        state.setValue ("displayedStyle.yPosition", y);
        state.setValue ("displayedStyle.height", height);
        state.setValue ("displayedStyle.width", width);
        state.setValue ("describedStyle.isOnDesktop", mode);
        return state.createXml ("n");
    };

    // The bounds are kept within the union of the displays' areas.
    struct Case
    {
        const char* name;
        int screens, x, y, width, height, mode;
        // The text holds x, y, width and height. Null also means that the desktop mode must stay
        // unset.
        const char* bounds; // null: nothing restored
    };
    // Sizes are cut to the area first: 100000 by 2000000000 becomes 960 by 1080 on one display.
    // Positions are then pulled inside: two displays are 1920 wide together, so x 50000 becomes
    // 1920 - 70 = 1850, and y -50000 becomes 0.
    const Case cases[] = {
        {"mode 4, one screen", 1, 5, 6, 70, 80, 4, nullptr},
        {"mode 4, two screens", 2, 5, 6, 70, 80, 4, "5 6 70 80"},
        {"mode 2, one screen", 1, 5, 6, 70, 80, 2, "5 6 70 80"},
        {"no width", 2, 5, 6, 0, 80, 1, nullptr},
        {"negative height", 2, 5, 6, 70, -1, 1, nullptr},
        {"larger than the displays", 1, 5, 6, 100000, 2000000000, 1, "0 0 960 1080"},
        {"beyond the displays", 2, 50000, -50000, 70, 80, 1, "1850 0 70 80"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::Array<juce::Rectangle<int>> areas;
        areas.add ({0, 0, 960, 1080});

        // The second display lies directly to the right of the first, so their union is a
        // rectangle without a gap.
        if (c.screens == 2)
            areas.add ({960, 0, 960, 1080});

        // The areas hold for the whole process. They replace the real displays, so the results do
        // not depend on the machine running the test.
        maquillage::setDisplayAreasForTesting (areas);
        auto node = makeNode();
        // The element made by stateOf is a temporary that lives until the end of this statement,
        // long enough for the call.
        node->restoreState (stateOf (c.x, c.y, c.width, c.height, c.mode).get());
        EXPECT_EQ (node->describedStyle.isOnDesktop.isSet(), c.bounds != nullptr);
        EXPECT_EQ (node->desktopBounds, c.bounds != nullptr ? c.bounds : "");

        if (c.bounds != nullptr)
        {
            const auto bounds = juce::Rectangle<int>::fromString (c.bounds);
            EXPECT_EQ (node->describedStyle.isOnDesktop.getValue(), c.mode);
            // The described style gets the fitted values, not the saved ones, so it agrees with
            // desktopBounds.
            EXPECT_EQ (node->describedStyle.width.getValue(), bounds.getWidth());
            EXPECT_EQ (node->describedStyle.x.getValue(), bounds.getX());
        }
    }

    // Gives the real displays back, or later tests in the same process would go on with the last
    // made-up areas.
    maquillage::setDisplayAreasForTesting (std::nullopt);
    auto node = makeNode();
    // A missing state is accepted and leaves the node as it was.
    node->restoreState (nullptr);
    EXPECT_FALSE (node->describedStyle.isOnDesktop.isSet());
}

} // namespace layout_behaviour_test
