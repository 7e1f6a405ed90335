/*
 * Checks the items that show or move another part of the skin: labels, sliders, waveforms,
 * pictures of nodes and scrubbers. A test puts the items into an ItemsSkin, whose body already
 * holds a timeline and some blocks to refer to, changes the widget or the item, and reads what
 * reached the other side. Commands and some notifications travel through the message queue, so
 * tests drain it or wait before they look. The last test takes bars and nodes down in both orders,
 * since the items listen to widgets that may outlive them.
 */
#include "skin/touchbar/TouchbarComponentImage.h"
#include "skin/touchbar/TouchbarLabel.h"
#include "skin/touchbar/TouchbarScrubber.h"
#include "skin/touchbar/TouchbarSlider.h"
#include "skin/touchbar/TouchbarWaveform.h"

#include "skin/tests/support/TouchbarSkins.h"

#include "skin/widgets/StylableGenericComponent.h"
#include "skin/widgets/StylableImageButtonComponent.h"
#include "skin/widgets/StylableImageSliderComponent.h"

#include "foundation/tests/support/LogLines.h"
#include "foundation/tests/support/RunTool.h"
#include "timeline/tests/support/TimelineTestReaders.h"

#include <gtest/gtest.h>

namespace touchbar_items_test
{

using control::ControlValue;
using skin_testing::KindControls;
using skin_testing::TouchbarSkin;
using Types = control::ControlAction::Types;

/** A skin whose body holds the ready-made timeline "focusedloopPadTimeline" (green waveform on black) and a
    pictured block with a child, and one bar "bar" of the items. */
struct ReadyMadeTimeline
{
    timeline_test::OwningTimeline timeline;
};

// The timeline sits in a base listed before TouchbarSkin because bases are built in that order and
// destroyed in reverse. It therefore exists before the callback can register its address, and it
// is still there while TouchbarSkin takes down the nodes that use it.
struct ItemsSkin : ReadyMadeTimeline, TouchbarSkin
{
    // The callback registers the test's own timeline under its id, so the node in the body uses
    // that object and a test can drive it directly. The factory gets a bare pointer; the timeline
    // stays a member of this skin.
    explicit ItemsSkin (const juce::String& items)
        : TouchbarSkin (
              {{"bar.xml", "<touchbar id=\"bar\">" + items + "</touchbar>"}},
              "<wave color=\"ff00ff00\" background-color=\"ff000000\"/><pic background-color=\"ff0000ff\"/>"
              "<inner background-color=\"ffffff00\"/>",
              true,
              "<audioTimeline id=\"focusedloopPadTimeline\" class=\"wave\" width=\"200\" height=\"40\"/>"
              "<block id=\"pictured\" class=\"pic\" width=\"100\" height=\"20\">pic"
              "<block id=\"inner\" class=\"inner\" width=\"10\" height=\"10\"/></block>"
              "<block id=\"other\" class=\"pic\" width=\"100\" height=\"20\">other</block>",
              [this] (maquillage::LayoutManager& layout)
              { layout.getComponentFactory().registerComponent (&timeline, "focusedloopPadTimeline"); })
    {
    }

    template <typename T> T* itemView (const juce::String& id) { return view<T> (bar ("bar"), id); }
};

/** A stereo WAV of a 440 Hz tone made by sox, removed afterwards. */
struct SoxTone
{
    SoxTone()
    {
        // Needs the sox program on the machine. The tone lasts two seconds, and sox picks the WAV
        // format from the file's extension. A failed run leaves made false, so a test must check
        // it before asking for a reader.
        made = testing_support::runTool ({"sox", "-n", "-r", "44100", "-c", "2", "-b", "16",
                                          file.getFile().getFullPathName(), "synth", "2", "sine", "440"});
        formats.registerBasicFormats();
    }

    // The caller owns the reader that comes back, and it is null if the file cannot be read as
    // audio.
    juce::AudioFormatReader* reader() { return formats.createReaderFor (file.getFile()); }

    juce::TemporaryFile file{".wav"};
    juce::AudioFormatManager formats;
    bool made = false;
};

TEST (TouchbarItems, ALabelFollowsItsBlocksTextAndShowsItAgainOnAStyleChange)
{
    ItemsSkin skin (
        "<block id=\"tempo\" controlAddress=\"real\">120<param name=\"unit\" value=\" BPM\"/></block>");
    auto* label = skin.itemView<maquillage::TouchbarLabel> ("tempo");
    ASSERT_NE (label, nullptr);
    ASSERT_NE (label->getProxy().getWidget(), nullptr);

    skin.post ("real", ControlValue (ControlValue::realTag, 128.0));
    auto* block = label->getProxy().getWidget();
    EXPECT_EQ (label->stringValue, block->getText());
    // Only the ending is fixed here, because how the number itself is written is left to the
    // block; the label just has to say the same as the block.
    EXPECT_TRUE (label->stringValue.endsWith (" BPM")) << label->stringValue;

    // The wrong text is written straight into the label, so nothing but the style change can bring
    // the block's text back.
    label->stringValue = "stale";
    skin.node ("tempo")->notifyStyleChanged();
    EXPECT_EQ (label->stringValue, block->getText());

    // A node whose widget is no block leaves the label at its first text.
    maquillage::LayoutComponent button (std::make_unique<maquillage::StylableImageButtonComponent>());
    // A label binds to a block, and this node holds an image button. The proxy finds no widget, so
    // neither the new text nor the style change may reach the label.
    maquillage::TouchbarLabel unbound ("first");
    unbound.setLayoutComponent (&button);
    EXPECT_EQ (unbound.getProxy().getWidget(), nullptr);
    button.setText ("changed");
    button.notifyStyleChanged();
    EXPECT_EQ (unbound.stringValue, "first");
}

TEST (TouchbarItems, ASliderMovesItsSkinSliderWhichSendsTheCommandOnceAndMovesItBack)
{
    // The slider listens to the same address it sends to, so a value can come back to it. The
    // tests below must still see one command for one slide.
    ItemsSkin skin (
        "<slider-horizontal id=\"gain\" controlAddress=\"normal\" onValueChangedControlAddressOut=\"normal\""
        " onValueChanged=\"moved\">gain</slider-horizontal>");
    // The slider item carries its slider itself instead of wrapping a view, hence the cast of the
    // item where other tests ask for its view.
    auto* item = dynamic_cast<maquillage::TouchbarSlider*> (TouchbarSkin::item (skin.bar ("bar"), "gain"));
    ASSERT_NE (item, nullptr);
    EXPECT_EQ (item->label, "gain");
    EXPECT_EQ (item->customizationLabel, "gain");
    auto* slider = item->getProxy().getWidget();
    ASSERT_NE (slider, nullptr);

    item->slideTo (0.25);
    EXPECT_DOUBLE_EQ (slider->getValue(), 0.25);
    EXPECT_DOUBLE_EQ (item->slider.doubleValue, 0.25);
    // A change made on the skin side has to reach the item too, and it arrives during this call
    // because the notification is synchronous.
    slider->setValue (0.5, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (item->slider.doubleValue, 0.5) << "the skin slider's notification moves it";
    // The two moves above sent commands and scripts of their own. The queue is drained first and
    // then both records are emptied, so that the next check sees the slide to 0.75 alone.
    testing_support::drainMessages();
    skin.rig.controls.take();
    skin.rig.scripts();

    // The slide sets the skin slider, whose notification sets the item again. That loop has to end
    // after one round, or the command would be sent twice.
    item->slideTo (0.75);
    testing_support::drainMessages();
    EXPECT_EQ (skin.rig.controls.take(),
               juce::StringArray (KindControls::expected ("normal", Types::setNormal,
                                                          ControlValue (ControlValue::normalTag, 0.75))))
        << "once, as for a drag";
    // The skin gives just the name moved; the call is completed with the new value and the
    // element's text.
    EXPECT_EQ (skin.rig.scripts(), juce::StringArray ("native:sliderValueChanged|moved(0.75, 'gain' )"));
}

TEST (TouchbarItems, ASliderOnAnotherWidgetOrADeletedNodeStaysUnbound)
{
    // The factory makes no component for the plain tag slider, yet the bar still makes a touch bar
    // slider for it. Together with the wrong widget and the deleted node, this gives three ways to
    // end up without a skin slider.
    ItemsSkin skin (
        "<slider-horizontal id=\"gain\" onValueChangedControlAddressOut=\"normal\">gain</slider-horizontal>"
        "<slider id=\"unmade\">none</slider>");
    maquillage::LayoutComponent block (std::make_unique<maquillage::StylableGenericComponent>());
    maquillage::TouchbarSlider unbound ("u");
    unbound.setLayoutComponent (&block);
    EXPECT_EQ (unbound.getProxy().getWidget(), nullptr);
    // The slides on an unbound item have no check of their own: returning normally is the point,
    // and the empty command list at the end covers what they might have sent.
    unbound.slideTo (0.4);

    auto* unmade =
        dynamic_cast<maquillage::TouchbarSlider*> (TouchbarSkin::item (skin.bar ("bar"), "unmade"));
    ASSERT_NE (unmade, nullptr) << "the item is made without a node";
    unmade->slideTo (0.4);

    auto* item = dynamic_cast<maquillage::TouchbarSlider*> (TouchbarSkin::item (skin.bar ("bar"), "gain"));
    ASSERT_NE (item, nullptr);
    skin.manager.deleteComponent (skin.node ("gain"), 0);
    EXPECT_EQ (item->getLayoutComponent(), nullptr);
    EXPECT_EQ (item->getProxy().getWidget(), nullptr);
    item->slideTo (0.4);
    testing_support::drainMessages();
    EXPECT_TRUE (skin.rig.controls.take().isEmpty());
}

TEST (TouchbarItems, AWaveformShowsItsTimelineAtTwiceItsSizeWithARedCursor)
{
    // The tone is declared before the skin and so destroyed after it. The audio file and its
    // format manager thus stay in place while the timeline may still be reading.
    SoxTone tone;
    ASSERT_TRUE (tone.made) << "sox made the tone";
    ItemsSkin skin ("<waveform id=\"wave\" componentId=\"focusedloopPadTimeline\"/>"
                    "<waveform id=\"lost\" componentId=\"noSuchNode\"/>"
                    "<componentImage id=\"shot\" componentId=\"focusedloopPadTimeline\"/>");
    auto* waveform = skin.itemView<maquillage::TouchbarWaveform> ("wave");
    ASSERT_NE (waveform, nullptr);
    EXPECT_EQ (waveform->getProxy().getWidget(), &skin.timeline);
    EXPECT_EQ (waveform->allowedTouchTypes, maquillage::headless::kDirectTouch);
    auto* shot = skin.itemView<maquillage::TouchbarComponentImage> ("shot");
    ASSERT_NE (shot, nullptr);
    shot->setFrame ({0.0, 0.0, 50.0, 10.0});

    const auto margin = skin.timeline.getDrawMargin();
    // The timeline builds its thumbnail in the background. The picture is worth comparing only
    // once that is complete, hence the wait before the frame is set.
    skin.timeline.handOver (tone.reader());
    ASSERT_TRUE (testing_support::waitUntil ([&] { return skin.timeline.isThumbnailComplete(); }));

    waveform->setFrame ({0.0, 0.0, 300.0, 30.0});
    ASSERT_TRUE (waveform->getImage().isValid()) << "a frame change renders again";
    // The picture has two pixels to a point, so a view of 300 by 30 gives 600 by 60.
    EXPECT_EQ (waveform->getImage().pixels.getBounds(), juce::Rectangle<int> (0, 0, 600, 60));
    EXPECT_EQ (skin.timeline.getDrawMargin(), margin) << "the widget's margins stay";
    // A juce::Image compares by the pixel data it refers to, not by content. Holding on to the
    // first image keeps its data alive, so the inequality below means that a new image was made.
    const auto first = waveform->getImage().pixels;

    skin.timeline.setReversed (true);
    EXPECT_NE (waveform->getImage().pixels, first) << "waveformChanged renders again";
    // The picture item got its frame earlier but had no picture yet. The timeline's change, not a
    // change of text, is what makes it take one.
    EXPECT_TRUE (shot->getImage().isValid()) << "the timeline's change renews a picture of its node";

    waveform->setPosition (0.5);
    const auto shown = waveform->render();
    // Half of 300 is 150, and the cursor is a single column there, so both neighbours must not be
    // red. render() draws at the view's size, not at the doubled size of the picture.
    EXPECT_EQ (shown.getPixelAt (150, 15), maquillage::headless::Colours::red());
    EXPECT_NE (shown.getPixelAt (149, 15), maquillage::headless::Colours::red());
    EXPECT_NE (shown.getPixelAt (151, 15), maquillage::headless::Colours::red());

    skin.timeline.setPlayPosition (0.25);
    // The new position does not have to arrive within the call, so the test waits for it. 0.25 has
    // an exact binary form, which makes the plain comparison sound.
    EXPECT_TRUE (testing_support::waitUntil ([&] { return waveform->getPosition() == 0.25; }));

    auto* lost = skin.itemView<maquillage::TouchbarWaveform> ("lost");
    ASSERT_NE (lost, nullptr);
    // The frame is set so that the missing picture can be blamed on the unknown id and not on a
    // view of size 0.
    lost->setFrame ({0.0, 0.0, 300.0, 30.0});
    EXPECT_EQ (lost->getProxy().getLayoutComponent(), nullptr);
    EXPECT_FALSE (lost->getImage().isValid()) << "an id naming no node leaves the item empty";

    // A view of size 0 renders nothing and keeps its picture.
    waveform->setFrame ({});
    // This change would normally render again. With an empty frame there is nothing to render
    // into, and the old 600 pixel picture must survive.
    skin.timeline.setReversed (false);
    EXPECT_EQ (waveform->getImage().pixels.getWidth(), 600);
}

TEST (TouchbarItems, APictureIsTakenOfTheNamedNodeAtTheViewsSizeOnEachTextChange)
{
    ItemsSkin skin ("<componentImage id=\"shot\" componentId=\"pictured\"/>");
    auto* shot = skin.itemView<maquillage::TouchbarComponentImage> ("shot");
    ASSERT_NE (shot, nullptr);
    EXPECT_FALSE (shot->getImage().isValid()) << "empty until the node's text changes";
    auto* node = skin.node ("pictured");
    ASSERT_NE (node, nullptr);
    // The inner block is placed and shown by hand so that it fills the picture's top left 20 by 20
    // pixels at scale 2, which is where pixel (5, 5) is read.
    skin.node ("inner")->setBounds (0, 0, 10, 10);
    skin.node ("inner")->setVisible (true);
    // The node is resized to the view while its picture is taken, so its own bounds are noted
    // first. At 100 by 20 points it would cover just 200 by 40 pixels, and the pixel at (590, 50)
    // shows that it really was stretched.
    const auto bounds = node->getBounds();
    shot->setFrame ({0.0, 0.0, 300.0, 30.0});

    node->setText ("new");
    ASSERT_TRUE (shot->getImage().isValid());
    const auto& picture = shot->getImage().pixels;
    EXPECT_EQ (picture.getBounds(), juce::Rectangle<int> (0, 0, 600, 60)) << "the view's size at scale 2";
    EXPECT_EQ (picture.getPixelAt (590, 50), juce::Colour (0xff0000ff)) << "the node filled the view";
    EXPECT_EQ (picture.getPixelAt (5, 5), juce::Colour (0xffffff00)) << "with its children";
    EXPECT_EQ (node->getBounds(), bounds) << "the node is put back";

    // A view of size 0 makes no snapshot: the picture stays.
    const auto kept = picture;
    shot->setFrame ({});
    node->setText ("newer");
    EXPECT_EQ (shot->getImage().pixels, kept);

    // A second id leaves the first node unheard.
    shot->setFrame ({0.0, 0.0, 300.0, 30.0});
    // The frame was restored just before, because with an empty one no text change would make a
    // picture and the silence of the first node would prove nothing. Naming another id must move
    // the listening from the old node to the new one.
    shot->setComponentImageId ("other");
    EXPECT_EQ (shot->getProxy().getLayoutComponent(), skin.node ("other"));
    node->setText ("unheard");
    EXPECT_EQ (shot->getImage().pixels, kept);
    skin.node ("other")->setText ("heard");
    EXPECT_NE (shot->getImage().pixels, kept);

    // Touches on the picture change nothing on the skin side.
    shot->touchBegan (7);
    // The identity of the touch is kept while it lasts, and -1 stands for no touch. The end of the
    // touch also copies the current selection into oldSelection.
    EXPECT_EQ (shot->trackingTouchIdentity, 7);
    shot->selection = 2;
    shot->touchEnded (7);
    EXPECT_EQ (shot->trackingTouchIdentity, -1);
    EXPECT_EQ (shot->oldSelection, 2);
    EXPECT_TRUE (skin.rig.controls.take().isEmpty());
    EXPECT_TRUE (skin.rig.scripts().isEmpty());
}

TEST (TouchbarItems, AButtonWithOptionsIsAScrubberOfTenEntriesThatOnlyLogs)
{
    // The option elements make this button a scrubber. The pop-over asks for a feature the program
    // lacks, so it drops out and does not turn the item into a pop-over.
    ItemsSkin skin ("<button id=\"pick\" onClick=\"never()\" onClickControlAddressOut=\"logic\">pick"
                    "<popover id=\"none\" feature=\"NoSuchFeature\"><button id=\"x\"/></popover>"
                    "<option name=\"a\"/><option name=\"b\"/></button>");
    auto* item =
        dynamic_cast<maquillage::headless::CustomItem*> (TouchbarSkin::item (skin.bar ("bar"), "pick"));
    ASSERT_NE (item, nullptr);
    EXPECT_EQ (item->customizationLabel, "Scrubber");
    auto* scrubber = dynamic_cast<maquillage::TouchbarScrubber*> (item->view.get());
    ASSERT_NE (scrubber, nullptr);
    EXPECT_EQ (scrubber->getLayoutComponent(), skin.node ("pick"));
    EXPECT_EQ (scrubber->getFrame().getWidth(), 400.0);
    // The count is fixed at ten and does not follow the two options in the element.
    ASSERT_EQ (scrubber->numberOfItems(), 10);

    juce::StringArray texts;
    for (int i = 0; i < scrubber->numberOfItems(); ++i)
    {
        texts.add (scrubber->textForItemAtIndex (i));
        EXPECT_EQ (scrubber->sizeForItemAtIndex (i), juce::Point<double> (10.0, 30.0));
    }
    EXPECT_EQ (texts, juce::StringArray ({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));

    {
        testing_support::LogLines log;
        scrubber->didSelectItemAtIndex (3);
        EXPECT_EQ (log.getLines(), juce::StringArray ("selectedIndex = 3"));
    }
    // The queue is drained before the records are read, so that a command sent late by the
    // selection would still be caught.
    testing_support::drainMessages();
    EXPECT_TRUE (skin.rig.controls.take().isEmpty());
    EXPECT_TRUE (skin.rig.scripts().isEmpty());
}

TEST (TouchbarItems, BarsAndWidgetsGoInEitherOrderLeavingNoListenerBehind)
{
    const juce::String items =
        "<block id=\"label\">l</block><slider-horizontal id=\"s\">s</slider-horizontal>"
        "<waveform id=\"w\" componentId=\"focusedloopPadTimeline\"/>"
        "<componentImage id=\"c\" componentId=\"pictured\"/>"
        "<button id=\"b\">b</button><progress id=\"p\">p</progress>"
        "<button id=\"m\">m<popover id=\"mp\"><button id=\"in\"/></popover></button>";

    for (const bool barFirst : {true, false})
    {
        SCOPED_TRACE (barFirst ? "the bar first" : "the nodes first");
        ItemsSkin skin (items);
        // Seven top-level elements give seven items; the button inside the pop-over is not counted
        // here.
        ASSERT_EQ (skin.bar ("bar")->getNativeItems()->size(), 7);

        // Clearing the bars first destroys items whose widgets live on; deleting the nodes first
        // leaves items whose widgets are gone. Each side has to cut the link when it is the first
        // to go.
        if (barFirst)
            skin.bars().clear();
        else
        {
            for (auto* id : {"label", "s", "b", "p", "m", "pictured", "focusedloopPadTimeline"})
                skin.manager.deleteComponent (skin.node (id), 0);

            skin.manager.deleteComponent (skin.bar ("bar")->getRootComponent(), 0);
            EXPECT_EQ (skin.bar ("bar")->getRootComponent(), nullptr);
        }

        // The widgets still alive tell their listeners; none of the bar's may be among them.
        for (auto* node : skin.manager.getComponentsById ("pictured"))
            node->setText ("changed");

        // The timeline belongs to the skin object, not to its node, so it is alive in both runs
        // and would call any listener left on it. In the second run the loop above finds no
        // pictured node and does nothing.
        skin.timeline.setReversed (true);
        skin.timeline.setPlayPosition (0.5);
        testing_support::drainMessages (std::chrono::milliseconds (50));
        // In the first run the bars are gone already, so this clears an empty manager. In the
        // second run it deletes the bar after its nodes.
        skin.bars().clear();
    }
}

} // namespace touchbar_items_test
