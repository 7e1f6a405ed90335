// The skin tree's node: construction and ownership, names and texts, listeners, appearance (opacity,
// effects, cursor), template arguments and the style setters from the message thread and from workers.

#include "skin/tests/support/LayoutTrees.h"
#include "skin/tests/support/WidgetSkins.h"

#include "skin/style/DesaturateEffect.h"
#include "skin/tree/GuiActionManager.h"

#include "skin/tests/support/StyleProperties.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using maquillage::LayoutComponent;
using maquillage::LayoutComponentStyle;
using maquillage::LayoutManager;

namespace layout_component_test
{

/** A skin widget that records what the node asks of it. */
class TestWidget : public juce::Component,
                   public juce::SettableTooltipClient,
                   public maquillage::ComponentAdditionalBehaviour
{
public:
    // Runs the hook while the widget is being destroyed, which lets a test look at the layout
    // manager at exactly that moment.
    ~TestWidget() override
    {
        if (onDelete)
            onDelete();
    }

    juce::String getTypeName() const override { return "test"; }
    juce::String getText() const override { return text; }

    // Stores the text and leaves a trace in the call list. A test that assigns the field directly
    // changes what the widget shows without a trace, so a later entry must come from the node.
    void setText (const juce::String& newText) override
    {
        text = newText;
        calls.add ("setText(" + newText + ")");
    }

    void applyStyle (const LayoutComponentStyle&, maquillage::SkinSource*, bool update) override
    {
        calls.add (update ? "applyStyle(true)" : "applyStyle(false)");
    }

    void setControlValue (const control::ControlAddress&, const control::ControlValue&) override
    {
        calls.add ("setControlValue");
    }

    // Records the value given for "index" alone. The widget reports false, so when the node's
    // setTemplateArgument() returns true, that comes from the node's own texts and not from the
    // widget.
    bool setTemplateArguments (const juce::StringPairArray& arguments) override
    {
        calls.add ("setTemplateArguments(" + arguments["index"] + ")");
        return false;
    }

    // A key that appears nowhere else, so a test can tell the widget's contribution from the
    // node's.
    void getTemplateKeys (juce::StringArray& keys) override { keys.add ("widgetKey"); }

    void setBackgroundColour (const juce::String& colour) override
    {
        colourCall ("setBackgroundColour", colour);
    }
    void setBackgroundColourActive (const juce::String& c) override
    {
        colourCall ("setBackgroundColourActive", c);
    }
    void setBackgroundOverlayColour (const juce::String& c) override
    {
        colourCall ("setBackgroundOverlayColour", c);
    }
    void setBackgroundOverlayColourActive (const juce::String& c) override
    {
        colourCall ("setBackgroundOverlayColourActive", c);
    }
    void setBorderColour (const juce::String& colour) override { colourCall ("setBorderColour", colour); }
    void setBorderColourOver (const juce::String& colour) override
    {
        colourCall ("setBorderColourOver", colour);
    }

    /** Records the call with whether the node's style already held the colour. */
    void colourCall (const juce::String& name, const juce::String& colour)
    {
        // The node is expected to be the widget's direct parent. A widget outside a node is
        // recorded as "(not stored)", and so is one whose node has no background colour set or one
        // that prints differently.
        auto* node = dynamic_cast<LayoutComponent*> (getParentComponent());
        const auto stored = node != nullptr && node->describedStyle.backgroundColor.isSet() &&
                            node->describedStyle.backgroundColor.toString() == colour;
        calls.add (name + (stored ? "(stored)" : "(not stored)"));
    }

    juce::String text;
    juce::StringArray calls;
    std::function<void()> onDelete;
};

/** Records the notices in order, with the node's name. */
struct RecordingListener : LayoutComponent::Listener
{
    // The ID is read when the notice arrives, so an entry shows the name the node had by then: a
    // node renamed by template arguments before its notice is heard as "style row3".
    void styleChanged (LayoutComponent* node) override { heard.add ("style " + node->getComponentID()); }
    void textChanged (LayoutComponent* node) override { heard.add ("text " + node->getComponentID()); }
    juce::StringArray heard;
};

/** A node that records the type of every message it handles. */
class RecordingNode : public LayoutComponent
{
public:
    // The last argument hands the widget over to the node, so widgets passed here must come from
    // new. There is no skin source.
    RecordingNode (TestWidget* shown, const LayoutComponentStyle& style)
        : LayoutComponent (shown, &style, nullptr, true)
    {
    }

    // The type is noted before the base class handles the message and the hook runs after it, so
    // the hook sees the style as this message left it.
    void handleMessage (const Message& message) override
    {
        types.add (message.type);
        LayoutComponent::handleMessage (message);
        afterEach();
    }

    juce::Array<int> types;
    // Starts as a function that does nothing because handleMessage() calls it unchecked, and
    // calling an empty std::function throws.
    std::function<void()> afterEach = [] {};
};

using skin_testing::styleOf;

/** Runs the work on a worker thread and waits for it. */
void onWorker (const std::function<void()>& work)
{
    // Joining keeps the references captured by the work valid. It also blocks the test's own
    // thread, which runs the message loop, so messages posted by the worker are still unhandled
    // when this returns.
    std::thread worker (work);
    worker.join();
}

/** The process's GUI action manager over the process's layout manager while it lives. */
struct ScopedActions
{
    // The manager gets its layout manager before it becomes the process's instance, so code that
    // looks it up finds it ready.
    ScopedActions()
    {
        actions.setLayoutManager (LayoutManager::getInstance(), nullptr);
        maquillage::GuiActionManager::setInstance (&actions);
    }

    // The instance pointer is cleared before the member it points to is destroyed. Deleting the
    // layout manager lets the next case start with a new one.
    ~ScopedActions()
    {
        maquillage::GuiActionManager::setInstance (nullptr);
        LayoutManager::deleteInstance();
    }

    maquillage::GuiActionManager actions;
};

TEST (LayoutComponent, ConstructionFollowsTheStyle)
{
    {
        // The widget sits on the stack although the node is told to own it. That works because a
        // node built without a style does not take the widget at all.
        TestWidget kept;
        LayoutComponent unstyled (&kept, nullptr, nullptr, true);
        EXPECT_EQ (unstyled.getComponent(), nullptr) << "a null style attaches no widget";
        EXPECT_EQ (unstyled.getNumChildComponents(), 0);
    }

    auto* widget = new TestWidget();
    // Overflow asks for the scroll container, its alignment puts the scrollbar on the left, and
    // the desktop flag makes the node opaque.
    const auto scrolling =
        styleOf ({{"overflow", "true"}, {"overflow-align", "left top"}, {"isOnDesktop", "1"}});
    LayoutComponent node (widget, &scrolling, nullptr, true);
    EXPECT_TRUE (node.isOpaque()) << "a node for the desktop";
    ASSERT_EQ (node.getNumChildComponents(), 2);
    EXPECT_EQ (node.getChildComponent (0), widget) << "the widget at the back";
    auto* viewport = node.getViewport();
    ASSERT_NE (viewport, nullptr);
    EXPECT_EQ (node.getChildComponent (1), viewport) << "the scroll container in front";
    EXPECT_FALSE (viewport->isVerticalScrollbarOnTheRight());

    auto* content = node.getScrollContent();
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (viewport->getViewedComponent(), content);
    EXPECT_EQ (content->getId().getText(), "proxy");
    EXPECT_EQ (content->getComponentID(), "proxy");
    EXPECT_EQ (content->getName(), "[proxy]");
    EXPECT_EQ (content->getViewport(), nullptr) << "the content node scrolls nothing itself";
    EXPECT_FALSE (content->isOpaque());

    const LayoutComponentStyle bare;
    auto* inner = new LayoutComponent (nullptr, &bare, nullptr, true);
    content->addAndMakeVisible (inner);
    // The three are the widget, the viewport and the inner node, which is a child of the content
    // node and is counted as if it were the node's own. Index 3 is past the end and gives nullptr.
    EXPECT_EQ (node.getNumLayoutChildren(), 3);
    EXPECT_EQ (node.getLayoutChild (1), viewport);
    EXPECT_EQ (node.getLayoutChild (2), inner) << "the content's children after the node's own";
    EXPECT_EQ (node.getLayoutChild (3), nullptr);

    // The counterpart of the first style: "right" moves the scrollbar to the other side, and the
    // node gets its viewport without having a widget.
    const auto plain = styleOf ({{"overflow", "true"}, {"overflow-align", "right top"}});
    LayoutComponent right (nullptr, &plain, nullptr, true);
    ASSERT_NE (right.getViewport(), nullptr);
    EXPECT_TRUE (right.getViewport()->isVerticalScrollbarOnTheRight());
}

TEST (LayoutComponent, OwnershipAndUnregisteringOnDestruction)
{
    const LayoutComponentStyle style;
    TestWidget borrowed;
    {
        // The false keeps ownership with the test. The widget is a local variable declared before
        // the node, so it outlives the node and must not be deleted by it.
        auto node = std::make_unique<LayoutComponent> (&borrowed, &style, nullptr, false);
        // A SafePointer turns null when its component is deleted, so the child's end can be
        // checked without touching freed memory.
        juce::Component::SafePointer<LayoutComponent> child (
            new LayoutComponent (nullptr, &style, nullptr, true));
        node->addAndMakeVisible (child.getComponent());
        node.reset();
        EXPECT_EQ (child.getComponent(), nullptr) << "child nodes go with the node";
    }
    EXPECT_EQ (borrowed.getParentComponent(), nullptr) << "a widget not owned stays alive, taken off";

    auto* manager = LayoutManager::getInstance();
    auto* owned = new TestWidget();
    auto node = std::make_unique<LayoutComponent> (owned, &style, nullptr, true);
    node->setName ("doomed");
    manager->registerComponent (node.get(), true);
    ASSERT_EQ (manager->getComponents ("doomed").size(), 1);
    // No list can have this size, so a 0 afterwards proves two things: the hook ran, and the node
    // could no longer be found by name.
    int foundWhileDeleting = -1;
    owned->onDelete = [&] { foundWhileDeleting = manager->getComponents ("doomed").size(); };
    node.reset();
    EXPECT_EQ (foundWhileDeleting, 0) << "the node leaves the maps before its widget goes";
    // The layout manager is shared by the process, so it is dropped here to keep registrations
    // from reaching later tests.
    LayoutManager::deleteInstance();
}

TEST (LayoutComponent, NamesAndTexts)
{
    const LayoutComponentStyle style;
    auto* widget = new TestWidget();
    LayoutComponent node (widget, &style, nullptr, true);
    node.setName ("t");
    EXPECT_EQ (node.getId().getText(), "t");
    EXPECT_EQ (node.getComponentID(), "t");
    EXPECT_EQ (node.getName(), "[t]");
    EXPECT_EQ (widget->getName(), "t");
    // Renaming the widget directly sets it apart from the node's id "t", which shows where
    // getComponentName() reads from.
    widget->setName ("renamed");
    EXPECT_EQ (node.getComponentName(), "renamed") << "the widget's name, not the id";

    RecordingListener listener;
    node.addListener (&listener);
    // Assigned past the widget's setText(), so the call list stays empty unless the node itself
    // calls it.
    widget->text = "Go";
    node.setText ("Go");
    EXPECT_TRUE (widget->calls.isEmpty()) << "the widget already shows the text";
    EXPECT_EQ (listener.heard, juce::StringArray ("text t"));

    // From a worker the text is stored at once, while the widget and the listeners have to wait
    // for the message loop. It has not run since the worker returned, so the listener still has
    // its one earlier notice.
    onWorker ([&] { node.setText ("Stop"); });
    EXPECT_EQ (node.getOwnText(), "Stop") << "stored on the calling thread";
    EXPECT_EQ (listener.heard.size(), 1) << "told only on the message thread";
    EXPECT_TRUE (testing_support::waitUntil ([&] { return listener.heard.size() == 2; }));
    EXPECT_EQ (widget->calls, juce::StringArray ("setText(Stop)"));
    node.removeListener (&listener);

    // The same split as for the text: the node's own tooltip can be read at once, the widget's
    // follows with the message loop.
    onWorker ([&] { node.setTooltip ("hint"); });
    EXPECT_EQ (node.getTooltip(), "hint");
    EXPECT_TRUE (testing_support::waitUntil ([&] { return widget->getTooltip() == "hint"; }))
        << "the widget takes it on the message thread";
}

TEST (LayoutComponent, ListenersMayRemoveThemselvesOthersOrTheNodeWhileTold)
{
    // The action is swapped between the notifications below, so that a listener changes the list,
    // or deletes the node, while the node is walking through it.
    struct Acting : LayoutComponent::Listener
    {
        std::function<void (LayoutComponent*)> act = [] (LayoutComponent*) {};
        int told = 0;
        void styleChanged (LayoutComponent* node) override
        {
            ++told;
            act (node);
        }
    };

    const LayoutComponentStyle style;
    auto node = std::make_unique<LayoutComponent> (nullptr, &style, nullptr, true);
    Acting first, second, third;

    // The third listener is added twice and a null one follows. Each of the three is still told
    // once, so the duplicate and the null add nothing.
    for (auto* listener : {&first, &second, &third, &third})
        node->addListener (listener);

    node->addListener (nullptr);
    third.act = [&third] (LayoutComponent* n) { n->removeListener (&third); };
    node->notifyStyleChanged();
    EXPECT_EQ (juce::Array<int> ({first.told, second.told, third.told}), juce::Array<int> ({1, 1, 1}))
        << "the last registered first, once each";

    // Listeners are told from the last registered to the first, so the second acts before the
    // first gets its turn. Its removal must count within the same walk, which leaves the first at
    // 1.
    second.act = [&first] (LayoutComponent* n) { n->removeListener (&first); };
    node->notifyStyleChanged();
    EXPECT_EQ (first.told, 1) << "a listener removed by another is not told";

    second.act = [] (LayoutComponent*) {};
    // Added again, the first is now the latest registered and is told before the second. It
    // deletes the node from inside the notification, so the walk must end without touching the
    // node again or reaching the second.
    node->addListener (&first);
    first.act = [&node] (LayoutComponent*) { node.reset(); };
    const auto secondBefore = second.told;
    node->notifyStyleChanged();
    EXPECT_EQ (node, nullptr);
    EXPECT_EQ (second.told, secondBefore) << "the walk stops with the node";
}

TEST (LayoutComponent, AStringValueOnATextWideNodeRelayoutsItsParentAnimated)
{
    struct Case
    {
        const char* width;
        control::ControlValue value;
        bool laidOut;
    };

    // A layout needs both a string value and a width of "text". A number on such a node, or a
    // string on a node with a fixed width of 40, reaches the widget and does nothing more.
    const Case cases[] = {
        {"text", control::ControlValue (control::ControlValue::stringTag, "A long text"), true},
        {"text", control::ControlValue (control::ControlValue::normalTag, 0.5), false},
        {"40", control::ControlValue (control::ControlValue::stringTag, "A long text"), false},
    };

    for (auto& c : cases)
    {
        LayoutManager::getInstance();
        skin_testing::LayoutTree tree;
        auto* parent = tree.root (300, 100);
        auto* widget = new TestWidget();
        const auto style = styleOf ({{"width", c.width}, {"height", "10"}});
        auto* node = new LayoutComponent (widget, &style, nullptr, true);
        node->setOwnText ("A long text");
        parent->addAndMakeVisible (node);

        node->setControlValue ({}, c.value);
        EXPECT_EQ (widget->calls, juce::StringArray ("setControlValue")) << c.width;
        // A pass number below zero means that the width has not been laid out, so the sign tells
        // whether the parent's layout ran.
        EXPECT_EQ (node->displayedStyle.width.getLayoutPass() >= 0, c.laidOut) << c.width;
        EXPECT_EQ (juce::Desktop::getInstance().getAnimator().isAnimating (node), c.laidOut) << c.width;

        // Animations are stopped before the node is deleted, and the false leaves components where
        // they are. The node goes before the layout manager, as in the other tests here.
        juce::Desktop::getInstance().getAnimator().cancelAllAnimations (false);
        delete node;
        LayoutManager::deleteInstance();
    }
}

TEST (LayoutComponent, EffectsFollowTheStyle)
{
    const LayoutComponentStyle style;
    auto* widget = new TestWidget();
    LayoutComponent node (widget, &style, nullptr, true);
    // Sets the effect by its property text and applies it at once, so each step below starts from
    // what the step before left on the node and its widget.
    auto apply = [&node] (const char* effect)
    {
        node.describedStyle.setProperty ("effect", effect);
        node.applyEffect();
    };

    apply ("glow,4,ff00ff00");
    auto* glow = node.getGlowEffect();
    ASSERT_NE (glow, nullptr);
    EXPECT_EQ (widget->getComponentEffect(), glow);

    // Glow, shadow and desaturation replace one another: creating this one drops the glow. The old
    // glow pointer is not used after this point.
    apply ("shadow,6,0.5,2,3");
    auto* shadow = node.getShadowEffect();
    ASSERT_NE (shadow, nullptr);
    EXPECT_EQ (node.getGlowEffect(), nullptr) << "the glow goes";
    EXPECT_EQ (widget->getComponentEffect(), shadow);
    apply ("shadow,6,0.5,2,3");
    EXPECT_EQ (node.getShadowEffect(), shadow) << "the same effect is reused";

    // Neither the name nor its argument is taken, so the shadow from the step before stays on the
    // widget.
    apply ("unknown,1");
    EXPECT_EQ (widget->getComponentEffect(), shadow) << "an unknown effect keeps the current one";

    // The name is matched without regard to case. Opacity changes the widget's alpha and is not a
    // component effect, so the shadow stays attached.
    apply ("OPACITY,0.5");
    // A component keeps its alpha in eight bits, so 0.5 comes back only to within one step of
    // 1/255.
    EXPECT_NEAR (widget->getAlpha(), 0.5f, 1.0f / 255.0f);
    EXPECT_EQ (widget->getComponentEffect(), shadow);
    apply ("opacity,7");
    EXPECT_FLOAT_EQ (widget->getAlpha(), 1.0f) << "alphas are clamped";

    apply ("desaturate");
    EXPECT_NE (dynamic_cast<maquillage::DesaturateEffect*> (node.getDesaturateEffect()), nullptr);
    EXPECT_EQ (widget->getComponentEffect(), node.getDesaturateEffect());
    EXPECT_EQ (node.getShadowEffect(), nullptr);

    apply ("glow");
    EXPECT_EQ (widget->getComponentEffect(), node.getGlowEffect()) << "missing arguments read as 0";

    // The effect is marked as unset before the reset, and both the widget's effect and the node's
    // glow must then be gone.
    node.describedStyle.effect.setIsSet (false);
    node.resetEffect();
    EXPECT_EQ (widget->getComponentEffect(), nullptr);
    EXPECT_EQ (node.getGlowEffect(), nullptr);

    LayoutComponent bare (nullptr, &style, nullptr, true);
    bare.describedStyle.setProperty ("effect", "glow,4,ff00ff00");
    bare.applyEffect();
    EXPECT_EQ (bare.getGlowEffect(), nullptr) << "without widget nothing happens";
}

TEST (LayoutComponent, OpacityAndCursorFollowTheStyle)
{
    const LayoutComponentStyle style;
    auto* widget = new TestWidget();
    LayoutComponent node (widget, &style, nullptr, true);
    // The opacity is set on the widget first, and applyStyle() then makes the node follow it. The
    // same happens with true further down.
    widget->setOpaque (false);
    node.applyStyle (nullptr);
    EXPECT_EQ (widget->calls, juce::StringArray ("applyStyle(true)"));
    EXPECT_FALSE (widget->isOpaque());
    EXPECT_FALSE (node.isOpaque());

    widget->setOpaque (true);
    node.applyStyle (nullptr);
    EXPECT_TRUE (node.isOpaque()) << "the node follows an opaque widget";

    // A set value takes precedence over the widget's own state: the widget was made opaque just
    // above, yet it and the node both end up not opaque.
    node.describedStyle.setProperty ("forceOpaque", "false");
    node.applyStyle (nullptr);
    EXPECT_FALSE (widget->isOpaque());
    EXPECT_FALSE (node.isOpaque());

    // The source is declared before the node that is given a pointer to it, so it outlives that
    // node.
    skin_testing::ColourImageSkinSource source;
    source.addImage ("hand.png", 16, 16, juce::Colours::red);
    const auto pointing = styleOf ({{"cursor", "hand.png"}});
    auto* cursorWidget = new TestWidget();
    LayoutComponent custom (cursorWidget, &pointing, &source, true);
    // Checked straight after construction, so the constructor alone has to load the image and hand
    // the cursor to the widget. Taking it away below needs a call to applyCursor().
    EXPECT_NE (custom.getCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor))
        << "the image of the skin source";
    EXPECT_EQ (cursorWidget->getMouseCursor(), custom.getCursor());

    custom.describedStyle.cursor.setIsSet (false);
    custom.applyCursor();
    EXPECT_EQ (custom.getCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
}

TEST (LayoutComponent, TemplateArgumentsNameTheNodeOnceAndFillItsTexts)
{
    auto* manager = LayoutManager::getInstance();
    const LayoutComponentStyle style;
    auto* widget = new TestWidget();
    LayoutComponent node (widget, &style, nullptr, true);
    // Cleared so that the list holds the one templated class and its joined text can be compared
    // exactly.
    node.describedStyle.classes.clear();
    node.describedStyle.classes.add (maquillage::TemplatedString ("item{{index}}"));
    node.setName ("row{{index}}");
    node.onClick = "pick({{index}})";
    RecordingListener listener;
    node.addListener (&listener);

    juce::StringArray keys;
    node.collectTemplateKeys (keys);
    // One "index" comes from the class and one from onClick, so repeated keys are kept. The
    // widget's own key follows them.
    EXPECT_EQ (keys, juce::StringArray ({"index", "index", "widgetKey"}))
        << "the id's keys are not collected";

    // Set by hand so the test can see that applying the classes again, which the new argument
    // causes, does not overwrite it or mark it as unset.
    node.describedStyle.visible = false;
    EXPECT_TRUE (node.setTemplateArgument ("index", "3"));
    EXPECT_EQ (node.getComponentID(), "row3");
    EXPECT_EQ (node.onClick.getText(), "pick(3)");
    EXPECT_EQ (node.describedStyle.classes.joinIntoString(), "item3");
    EXPECT_FALSE (node.describedStyle.visible.getValue()) << "kept through the classes applied again";
    EXPECT_TRUE (node.describedStyle.visible.isSet());
    EXPECT_EQ (listener.heard, juce::StringArray ("style row3"));
    // Naming the node also registers it with the layout manager, where it is found once under the
    // finished name.
    EXPECT_EQ (manager->getComponents ("row3").size(), 1);
    EXPECT_TRUE (widget->calls.contains ("setTemplateArguments(3)"));

    // The pair equals the one already applied once the case of the key is ignored, so there is
    // nothing to do and the result is false.
    EXPECT_FALSE (node.setTemplateArgument ("INDEX", "3")) << "the same pairs, keys without case";

    // The action and the class are filled from their templates again and not from the earlier
    // result: "pick(3)" holds no placeholder, yet it becomes "pick(4)". The id is the exception
    // and stays at "row3".
    EXPECT_TRUE (node.setTemplateArgument ("index", "4"));
    EXPECT_EQ (node.getComponentID(), "row3") << "the first arguments name the node for good";
    EXPECT_EQ (node.onClick.getText(), "pick(4)");
    EXPECT_EQ (node.describedStyle.classes.joinIntoString(), "item4");

    LayoutComponent idOnly (nullptr, &style, nullptr, true);
    idOnly.describedStyle.classes.clear();
    idOnly.setName ("cell{{index}}");
    juce::StringArray none;
    idOnly.collectTemplateKeys (none);
    EXPECT_TRUE (none.isEmpty());
    // The result tells whether something other than the id changed. The node is renamed to "cell1"
    // although this returns false.
    EXPECT_FALSE (idOnly.setTemplateArgument ("index", "1")) << "only the id changed";
    EXPECT_EQ (idOnly.getComponentID(), "cell1");

    node.removeListener (&listener);
    LayoutManager::deleteInstance();
}

TEST (LayoutComponent, EachSetterPostsItsTypeAndStartsItsFollowUp)
{
    // What handling the message sets off besides storing the value: a layout of the parent,
    // nothing, a colour call on the widget, the whole style applied to the widget, or a desktop
    // request kept by the node.
    enum FollowUp
    {
        parentLayout,
        none,
        colour,
        styleApplied,
        desktop
    };

    // One setter with the message type it must post, the work that must follow, and a check that
    // the value has reached the described style.
    struct Case
    {
        int type;
        FollowUp followUp;
        std::function<void (LayoutComponent&)> set;
        std::function<bool (const LayoutComponentStyle&)> stored;
    };

    using maquillage::LayoutColor;
    using maquillage::LayoutInt;
    using maquillage::LayoutPosition;
    // These value types are filled by assignment, so a lambda called on the spot builds each one
    // and lets the constant stay const.
    const LayoutInt seven = []
    {
        LayoutInt v;
        v = 7;
        return v;
    }();
    const LayoutPosition twelve = []
    {
        LayoutPosition v;
        v = 12;
        return v;
    }();
    const LayoutColor red = []
    {
        LayoutColor v;
        v = juce::Colours::red;
        return v;
    }();
    const maquillage::LayoutString picture = []
    {
        maquillage::LayoutString v;
        v = juce::String ("a.png");
        return v;
    }();
    // The checks ask for isSet() as well as the number, so a value that merely reads as 7 or 12
    // without having been set does not pass.
    auto isSeven = [] (const LayoutInt& v) { return v.isSet() && v.getValue() == 7; };
    auto isTwelve = [] (const LayoutPosition& v) { return v.isSet() && v.getValue() == 12; };
    auto isRed = [&red] (const LayoutColor& v)
    { return v.isSet() && v.toString() == LayoutColor (red).toString(); };

    // The limits of width and height are only stored, while the limits of x and y lay out the
    // parent like the positions themselves. Width, height, x and y take a second argument, where
    // false asks for no animation.
    const std::vector<Case> cases = {
        {3, styleApplied, [&] (LayoutComponent& n) { n.setBackgroundImage (picture); },
         [] (const LayoutComponentStyle& s) { return s.backgroundImage.isSet(); }},
        {4, desktop, [&] (LayoutComponent& n) { n.setDesktopFlags (seven); },
         [&] (const LayoutComponentStyle& s) { return isSeven (s.desktopFlags); }},
        {5, parentLayout, [&] (LayoutComponent& n) { n.setMarginTop (seven); },
         [&] (const LayoutComponentStyle& s) { return isSeven (s.marginTop); }},
        {6, parentLayout, [&] (LayoutComponent& n) { n.setMarginBottom (seven); },
         [&] (const LayoutComponentStyle& s) { return isSeven (s.marginBottom); }},
        {7, parentLayout, [&] (LayoutComponent& n) { n.setMarginLeft (seven); },
         [&] (const LayoutComponentStyle& s) { return isSeven (s.marginLeft); }},
        {8, parentLayout, [&] (LayoutComponent& n) { n.setMarginRight (seven); },
         [&] (const LayoutComponentStyle& s) { return isSeven (s.marginRight); }},
        {9, parentLayout, [&] (LayoutComponent& n) { n.setPaddingTop (seven); },
         [&] (const LayoutComponentStyle& s) { return isSeven (s.paddingTop); }},
        {10, parentLayout, [&] (LayoutComponent& n) { n.setPaddingBottom (seven); },
         [&] (const LayoutComponentStyle& s) { return isSeven (s.paddingBottom); }},
        {11, parentLayout, [&] (LayoutComponent& n) { n.setPaddingLeft (seven); },
         [&] (const LayoutComponentStyle& s) { return isSeven (s.paddingLeft); }},
        {12, parentLayout, [&] (LayoutComponent& n) { n.setPaddingRight (seven); },
         [&] (const LayoutComponentStyle& s) { return isSeven (s.paddingRight); }},
        {13, parentLayout, [&] (LayoutComponent& n) { n.setWidth (twelve, false); },
         [&] (const LayoutComponentStyle& s) { return isTwelve (s.width); }},
        {14, none, [&] (LayoutComponent& n) { n.setMaxWidth (twelve); },
         [&] (const LayoutComponentStyle& s) { return isTwelve (s.maxWidth); }},
        {15, none, [&] (LayoutComponent& n) { n.setMinWidth (twelve); },
         [&] (const LayoutComponentStyle& s) { return isTwelve (s.minWidth); }},
        {16, parentLayout, [&] (LayoutComponent& n) { n.setHeight (twelve, false); },
         [&] (const LayoutComponentStyle& s) { return isTwelve (s.height); }},
        {17, none, [&] (LayoutComponent& n) { n.setMaxHeight (twelve); },
         [&] (const LayoutComponentStyle& s) { return isTwelve (s.maxHeight); }},
        {18, none, [&] (LayoutComponent& n) { n.setMinHeight (twelve); },
         [&] (const LayoutComponentStyle& s) { return isTwelve (s.minHeight); }},
        {19, parentLayout, [&] (LayoutComponent& n) { n.setX (twelve, false); },
         [&] (const LayoutComponentStyle& s) { return isTwelve (s.x); }},
        {20, parentLayout, [&] (LayoutComponent& n) { n.setMaxX (twelve); },
         [&] (const LayoutComponentStyle& s) { return isTwelve (s.maxX); }},
        {21, parentLayout, [&] (LayoutComponent& n) { n.setMinX (twelve); },
         [&] (const LayoutComponentStyle& s) { return isTwelve (s.minX); }},
        {22, parentLayout, [&] (LayoutComponent& n) { n.setY (twelve, false); },
         [&] (const LayoutComponentStyle& s) { return isTwelve (s.y); }},
        {23, parentLayout, [&] (LayoutComponent& n) { n.setMaxY (twelve); },
         [&] (const LayoutComponentStyle& s) { return isTwelve (s.maxY); }},
        {24, parentLayout, [&] (LayoutComponent& n) { n.setMinY (twelve); },
         [&] (const LayoutComponentStyle& s) { return isTwelve (s.minY); }},
        {25, colour, [&] (LayoutComponent& n) { n.setBorderColor (red); },
         [&] (const LayoutComponentStyle& s) { return isRed (s.borderColor); }},
        {26, colour, [&] (LayoutComponent& n) { n.setBorderColorOver (red); },
         [&] (const LayoutComponentStyle& s) { return isRed (s.borderColorOver); }},
        {27, colour, [&] (LayoutComponent& n) { n.setBackgroundColor (red); },
         [&] (const LayoutComponentStyle& s) { return isRed (s.backgroundColor); }},
        {28, colour, [&] (LayoutComponent& n) { n.setBackgroundColorActive (red); },
         [&] (const LayoutComponentStyle& s) { return isRed (s.backgroundColorActive); }},
        {29, colour, [&] (LayoutComponent& n) { n.setBackgroundOverlayColor (red); },
         [&] (const LayoutComponentStyle& s) { return isRed (s.backgroundOverlayColor); }},
        {30, colour, [&] (LayoutComponent& n) { n.setBackgroundOverlayColorActive (red); },
         [&] (const LayoutComponentStyle& s) { return isRed (s.backgroundOverlayColorActive); }},
    };

    for (auto& c : cases)
    {
        // Each case gets its own managers, tree and node, so layout passes and calls from one
        // setter cannot be counted for the next. Declared first, this goes last, after the tree
        // and the node.
        ScopedActions scoped;
        skin_testing::LayoutTree tree;
        auto* parent = tree.root (300, 100);
        auto* widget = new TestWidget();
        RecordingNode node (widget, styleOf ({{"width", "40"}, {"height", "10"}}));
        parent->addAndMakeVisible (node);
        RecordingListener listener;
        node.addListener (&listener);

        // Calling from a worker forces the setter to go through a message. The message loop has
        // not run when the worker is joined, so the style must still be without the value.
        onWorker ([&] { c.set (node); });
        EXPECT_FALSE (c.stored (node.describedStyle)) << c.type << ": nothing before the message is handled";
        EXPECT_TRUE (testing_support::waitUntil ([&] { return !node.types.isEmpty(); })) << c.type;
        // Compares the whole list, so a second message would fail the case just as a wrong type
        // would.
        EXPECT_EQ (node.types, juce::Array<int> (c.type));
        EXPECT_TRUE (c.stored (node.describedStyle)) << c.type;

        const auto laidOut = node.displayedStyle.width.getLayoutPass() >= 0;
        EXPECT_EQ (laidOut, c.followUp == parentLayout) << c.type;
        // A colour setter and a full style application both show up as one widget call and one
        // notice to the listener. The other kinds must leave both lists empty.
        EXPECT_EQ (widget->calls.size(), c.followUp == colour || c.followUp == styleApplied ? 1 : 0)
            << c.type;
        EXPECT_EQ (listener.heard.size(), c.followUp == colour || c.followUp == styleApplied ? 1 : 0)
            << c.type;
        EXPECT_EQ (node.getDesktopRequests().size(), c.followUp == desktop ? 1 : 0) << c.type;

        // The listener is declared after the node and so is destroyed before it. It is taken off
        // while both exist, and the node then leaves the parent.
        node.removeListener (&listener);
        parent->removeChildComponent (&node);
    }
}

TEST (LayoutComponent, SizesAnimatedTakeTheNumberAtOnceAndLayOutOnlyTheChildren)
{
    for (const bool animate : {true, false})
    {
        LayoutManager::getInstance();
        skin_testing::LayoutTree tree;
        auto* parent = tree.root (300, 100);
        auto* node = tree.node (parent, {{"width", "40"}, {"height", "10"}});
        auto* child = tree.node (node, {{"width", "10"}, {"height", "5"}});
        // Gives the node its 40 by 10 directly, without a layout pass, so the pass numbers checked
        // below are still below zero unless setWidth() starts one.
        node->setBounds (0, 0, 40, 10);

        // Copies the node's own width and then gives the copy a new text, so the described style
        // is untouched until setWidth() is called.
        auto half = node->describedStyle.width;
        half = juce::String ("50%");
        node->setWidth (half, animate);

        if (animate)
        {
            // The animated path takes the 50 of "50%" as pixels without resolving the percentage,
            // and lays out the children against the new size.
            EXPECT_EQ (node->getWidth(), 50) << "the number at once";
            EXPECT_LT (node->displayedStyle.width.getLayoutPass(), 0) << "the parent is not laid out";
            EXPECT_GE (child->displayedStyle.width.getLayoutPass(), 0) << "the children are";
        }
        else
        {
            // Here the percentage is resolved by the parent's layout: 50% of the parent's width of
            // 300 gives 150.
            EXPECT_EQ (node->displayedStyle.width.getValue(), 150) << "left to the parent's pass";
        }

        juce::Desktop::getInstance().getAnimator().cancelAllAnimations (false);
        LayoutManager::deleteInstance();
    }
}

TEST (LayoutComponent, SettersWithoutActionManagerOrNodeOnlyStoreOrDoNothing)
{
    const LayoutComponentStyle style;
    auto* widget = new TestWidget();
    auto node = std::make_unique<LayoutComponent> (widget, &style, nullptr, true);

    maquillage::LayoutInt margin;
    margin = 4;
    // There is no action manager in this test and the call comes from the message thread, so the
    // value is stored directly and can be read on the next line.
    node->setMarginLeft (margin);
    EXPECT_EQ (node->describedStyle.marginLeft.getValue(), 4) << "stored, nothing laid out";

    maquillage::LayoutPosition position;
    position = 9;
    node->setX (position, false);
    EXPECT_TRUE (node->describedStyle.x.isSet());
    // The same setter with an unset value clears what the call before stored, so passing one on is
    // how a property is removed.
    position.setIsSet (false);
    node->setX (position, false);
    EXPECT_FALSE (node->describedStyle.x.isSet()) << "an unset value unsets";

    maquillage::LayoutColor red;
    red = juce::Colours::red;
    onWorker ([&] { node->setBackgroundColor (red); });
    EXPECT_FALSE (node->describedStyle.backgroundColor.isSet());
    RecordingListener listener;
    // Added after the worker's call and before the messages are drained, so it still hears the
    // notice. The notice is sent when the message is handled and not when the setter is called.
    node->addListener (&listener);
    testing_support::drainMessages();
    // The entry proves the order of the steps: when the widget got its colour, the node's style
    // did not yet hold it. The style has it by the end of the drain.
    EXPECT_EQ (widget->calls, juce::StringArray ("setBackgroundColour(not stored)")) << "the widget first";
    EXPECT_TRUE (node->describedStyle.backgroundColor.isSet());
    EXPECT_EQ (listener.heard.size(), 1);
    node->removeListener (&listener);

    // A worker's setters arrive in call order; those for a node deleted meanwhile do nothing.
    RecordingNode ordered (new TestWidget(), style);
    juce::Array<int> seen;
    // Reads the margin after each handled message, so the list shows the value every message
    // carried and not just the last one.
    ordered.afterEach = [&] { seen.add (ordered.describedStyle.marginTop.getValue()); };
    onWorker (
        [&]
        {
            // The calls for the two nodes alternate, so the messages of the node deleted below lie
            // between those that must still arrive.
            for (int i = 1; i <= 50; ++i)
            {
                maquillage::LayoutInt value;
                value = i;
                ordered.setMarginTop (value);
                node->setMarginTop (value);
            }
        });
    // Its 50 messages are posted but not yet handled at this point. They must neither touch the
    // deleted node nor hold up the messages of the other one.
    node.reset();
    EXPECT_TRUE (testing_support::waitUntil ([&] { return seen.size() == 50; }));
    juce::Array<int> expected;

    for (int i = 1; i <= 50; ++i)
        expected.add (i);

    // An exact match from 1 to 50 shows that no message was lost, merged with another or handled
    // out of order.
    EXPECT_EQ (seen, expected);
}

TEST (LayoutComponent, TheAttributesSayWhetherAndHowTheNodeIsLearned)
{
    struct Case
    {
        const char* name;
        const char* element;
        bool learnable;
        const char* hint;
    };
    // A mappingHint decides the hint whenever it is given. Without one, a mouse-up output makes it
    // "Holder Button", while the left and right holder outputs leave the usual "Toggler Button". A
    // learnable text that is not a boolean counts as false, although a missing one counts as true.
    const Case cases[] = {
        {"nothing said", "<block/>", true, "Toggler Button"},
        {"not learnable", R"(<block learnable="false"/>)", false, "Toggler Button"},
        {"a hint", R"(<block mappingHint="Fader"/>)", true, "Fader"},
        {"a holder with a hint", R"(<block onLeftHolderControlAddressOut="@a" mappingHint="Fader"/>)", true,
         "Fader"},
        {"a holder", R"(<block onRightHolderControlAddressOut="@a"/>)", true, "Toggler Button"},
        {"a release", R"(<block onMouseUpControlAddressOut="@a"/>)", true, "Holder Button"},
        {"a left release", R"(<block onLeftMouseUpControlAddressOut="@a"/>)", true, "Holder Button"},
        {"a release with a hint", R"(<block onMouseUpControlAddressOut="@a" mappingHint="Pad"/>)", true,
         "Pad"},
        {"not a boolean", R"(<block learnable="perhaps"/>)", false, "Toggler Button"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const LayoutComponentStyle style;
        LayoutComponent node (new TestWidget(), &style, nullptr, true);
        // parseXML() returns an owning pointer that is dereferenced unchecked, so the elements in
        // the table must be well formed. The parsed element lives until the end of this statement,
        // which covers the call.
        node.readActionAttributes (*juce::parseXML (c.element));
        EXPECT_EQ (node.learnable, c.learnable);
        EXPECT_EQ (node.mappingHint, c.hint);
    }

    // A default-constructed node on which readActionAttributes() is not called, so the true comes
    // from the member's initial value.
    LayoutComponent unread;
    EXPECT_TRUE (unread.learnable) << "a node the reader never sees";
}

} // namespace layout_component_test
