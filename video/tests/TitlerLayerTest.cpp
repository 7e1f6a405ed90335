/*
 * Checks the titler's picture and text layers on a render thread with a live Ogre root, first
 * directly and then through the messages of the render tree. Layers of one kind share a named
 * overlay that exists as long as some layer holds it, so the tests nest scopes and count holders.
 * Settings live in a singleton that outlasts the layers, which is why each test begins by
 * resetting it. Geometry is checked in fractions of the output, and a layer is shown only when it
 * is both set visible and has content.
 */
#include "video/titler/TitlerImageLayer.h"
#include "video/titler/TitlerSettings.h"
#include "video/titler/TitlerTextLayer.h"

#include "video/core/ControlMessage.h"
#include "video/tests/support/TaskRenderThread.h"

#include "foundation/tests/support/TestSupport.h"

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgreRenderTexture.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreViewport.h>
#include <OGRE/Overlay/OgreOverlay.h>
#include <OGRE/Overlay/OgreOverlayManager.h>
#include <OGRE/Overlay/OgreOverlaySystem.h>
#include <OGRE/Overlay/OgrePanelOverlayElement.h>

#include <gtest/gtest.h>

namespace
{

using video::TitlerOverlay;
using video::TitlerSettings;

// A render texture whose viewport draws the overlays, so that the overlay manager learns its size.
class TitlerOutput
{
public:
    TitlerOutput (video::SamplerCoreRenderTree& tree, int width, int height)
    {
        // Ogre refuses a second scene manager or texture of the same name, so a running number
        // keeps several outputs in one process apart.
        static int made = 0;
        const auto id = std::to_string (++made);
        auto& root = Ogre::Root::getSingleton();
        scene = root.createSceneManager ("DefaultSceneManager", "titlerTestScene" + id);
        // The overlay system draws through the render queue of a scene, so without this listener
        // the target would show no overlays.
        scene->addRenderQueueListener (tree.getOverlaySystem());
        auto* camera = scene->createCamera ("titlerTestCamera" + id);
        scene->getRootSceneNode()->attachObject (camera);
        texture = Ogre::TextureManager::getSingleton().createManual (
            "titlerTestTarget" + id, "General", Ogre::TEX_TYPE_2D, static_cast<Ogre::uint> (width),
            static_cast<Ogre::uint> (height), 0, Ogre::PF_A8R8G8B8, Ogre::TU_RENDERTARGET);
        auto* target = texture->getBuffer()->getRenderTarget();
        // The target is rendered only when draw() asks for it, not with every frame of the root.
        target->setAutoUpdated (false);
        target->addViewport (camera)->setOverlaysEnabled (true);
        // One pass right away, since the overlay manager takes its viewport size from the viewport
        // being rendered.
        draw();
    }

    ~TitlerOutput()
    {
        // The viewport refers to a camera owned by the scene manager, so it has to go before the
        // scene does.
        texture->getBuffer()->getRenderTarget()->removeAllViewports();
        Ogre::TextureManager::getSingleton().remove (texture);
        Ogre::Root::getSingleton().destroySceneManager (scene);
    }

    void draw() { texture->getBuffer()->getRenderTarget()->update(); }

    Ogre::TexturePtr texture;

private:
    Ogre::SceneManager* scene = nullptr;
};

Ogre::OverlayManager* titlerManager()
{
    return Ogre::OverlayManager::getSingletonPtr();
}

juce::String writeLogo (const testing_support::TempDirectory& folder, int width, int height)
{
    juce::Image picture (juce::Image::ARGB, width, height, true);
    picture.clear (picture.getBounds(), juce::Colours::orange);
    juce::PNGImageFormat png;
    const auto file = folder.file ("logo" + juce::String (width) + "x" + juce::String (height) + ".png");
    juce::FileOutputStream out (file);
    // A non-fatal check, because the fatal kind cannot be used in a function that returns a value.
    // The stream is closed on return, so the file is complete before a layer loads it.
    EXPECT_TRUE (out.openedOk() && png.writeImageToStream (picture, out));
    return file.getFullPathName();
}

} // namespace

TEST (TitlerLayers, PictureSizesOverlaysMadeByTheFirstHolderAndLayersWithoutContent)
{
    testing_support::TempDirectory folder;
    const auto logo = writeLogo (folder, 1920, 1080);
    ASSERT_TRUE (folder.file ("broken.png").replaceWithText ("no picture"));
    video_testing::TaskRenderThread render;
    // The body runs on the render thread. A fatal assertion in it leaves only the lambda, not the
    // surrounding test.
    ASSERT_TRUE (render.run (
        [&]
        {
            TitlerSettings::get().reset();
            auto* manager = titlerManager();
            ASSERT_NE (manager, nullptr);
            {
                // The inner scope ends the first layer's life before the checks at the bottom,
                // which need the last holder gone.
                video::TitlerImageLayer layer (manager);
                layer.setImage (logo);
                ASSERT_TRUE (layer.hasContent());
                auto* overlay = manager->getByName ("TITLERIMAGE_OVERLAY");
                ASSERT_NE (overlay, nullptr);
                EXPECT_EQ (overlay->getZOrder(), 10);
                EXPECT_EQ (TitlerOverlay::getHolderCount (TitlerOverlay::Kind::image), 1);
                auto* panel = layer.getOverlay().getPanel();
                // 1280 by 720 has the picture's own 16:9 shape, so the panel fills it. On the
                // square output below, the full width leaves a height of 1080 / 1920 = 0.5625, and
                // centring puts the top at 0.21875.
                layer.setOutputSize (1280, 720);
                EXPECT_FLOAT_EQ (panel->getWidth(), 1.0f);
                EXPECT_FLOAT_EQ (panel->getHeight(), 1.0f);
                layer.setOutputSize (720, 720);
                EXPECT_FLOAT_EQ (panel->getWidth(), 1.0f);
                EXPECT_FLOAT_EQ (panel->getHeight(), 0.5625f);
                EXPECT_FLOAT_EQ (panel->getTop(), 0.5f - 0.5625f / 2.0f); // centred
                layer.setJustification (2 | 16);                          // right, bottom
                EXPECT_FLOAT_EQ (panel->getTop(), 1.0f - 0.5625f);
                // Reading the flag also clears it, so the second call finds nothing new.
                EXPECT_TRUE (layer.takeChanged());
                EXPECT_FALSE (layer.takeChanged());
                EXPECT_TRUE (layer.setVisible (true));
                EXPECT_TRUE (overlay->isVisible());

                {
                    video::TitlerImageLayer second (manager);
                    // Asked for before there is a picture: the layer stays hidden, and the call
                    // further down returns false, where the layer with content returned true.
                    second.setVisible (true);
                    second.setImage (folder.file ("broken.png").getFullPathName());
                    EXPECT_EQ (TitlerOverlay::getHolderCount (TitlerOverlay::Kind::image), 2);
                    EXPECT_FALSE (second.hasContent());
                    EXPECT_FALSE (second.isShown());
                    EXPECT_FALSE (second.setVisible (true));
                    // Loading has to fail cleanly in each case and must also return: /dev/zero
                    // opens but never ends, so reading it to the end would hang the render thread.
                    for (const auto* path : {"/nonexistent/logo.png", "/dev/zero", ""})
                    {
                        second.setImage (path);
                        EXPECT_FALSE (second.hasContent()) << path;
                        EXPECT_FALSE (second.isShown()) << path;
                    }
                }
                // The second layer only shared the overlay, so its end lowers the count and leaves
                // the overlay to the first.
                EXPECT_NE (manager->getByName ("TITLERIMAGE_OVERLAY"), nullptr);
                EXPECT_EQ (TitlerOverlay::getHolderCount (TitlerOverlay::Kind::image), 1);
            }
            // With the last holder gone, the overlay and its panel element are both removed, which
            // leaves their names free for a later layer.
            EXPECT_EQ (manager->getByName ("TITLERIMAGE_OVERLAY"), nullptr);
            EXPECT_FALSE (manager->hasOverlayElement ("TITLERIMAGE"));
            EXPECT_EQ (TitlerOverlay::getHolderCount (TitlerOverlay::Kind::image), 0);
        }));
}

TEST (TitlerLayers, TextLinesFontHeightsScrollingAndRedraws)
{
    video_testing::TaskRenderThread render;
    ASSERT_TRUE (render.run (
        [&]
        {
            TitlerSettings::get().reset();
            auto* manager = titlerManager();
            TitlerOutput output (render.getTree(), 1280, 720);
            ASSERT_EQ (manager->getViewportWidth(), 1280);

            video::TitlerTextLayer one (manager);
            // The arguments are the output size and the seconds passed. Zero seconds sets the size
            // without moving a scroll.
            one.update (1280, 720, 0.0f);
            one.setText ("Title");
            ASSERT_TRUE (one.hasContent());
            EXPECT_FLOAT_EQ (one.getRelativeHeight(), 1.0f);
            EXPECT_FLOAT_EQ (one.getFontHeight(), 360.0f); // taller than 500: half the height
            const auto singleHeight = one.getPanelHeight();
            // One above the picture overlay's 10, so text is drawn over the picture.
            EXPECT_EQ (manager->getByName ("TITLERTEXT_OVERLAY")->getZOrder(), 11);

            // 480 is not above 500, so the font takes the full height; the scale then multiplies
            // it, 480 x 0.5 = 240.
            one.update (640, 480, 0.0f);
            EXPECT_FLOAT_EQ (one.getFontHeight(), 480.0f);
            one.setTextScale (0.5f);
            EXPECT_FLOAT_EQ (one.getFontHeight(), 240.0f);
            one.setTextScale (1.0f);
            one.update (1280, 720, 0.0f);

            // The text texture holds the glyphs: filled pixels in the text colour, the rest transparent.
            one.setTextColour ("ff00ff00");
            const auto words = video_testing::readTexture (one.getMaterialName());
            ASSERT_FALSE (words.empty());
            int green = 0, clear = 0;
            for (auto word : words)
            {
                // Only fully opaque green counts. Smoothed glyph edges have a partial alpha and
                // fall into neither count, so the two need not add up to the whole texture.
                green += word == 0xff00ff00u ? 1 : 0;
                clear += (word >> 24) == 0 ? 1 : 0;
            }
            // Loose lower limits, because the exact number of pixels depends on the font in use.
            EXPECT_GT (green, 100);
            EXPECT_GT (clear, 100);

            video::TitlerTextLayer two (manager);
            two.update (1280, 720, 0.0f);
            two.setText ("Title\nTitle");
            EXPECT_FLOAT_EQ (two.getRelativeHeight(), 2.0f);
            EXPECT_NEAR (two.getPanelHeight(), 2.0f * singleHeight, 1.0e-4f);

            // Scrolling right at one unit a second, wrapping from the right bound to the left one.
            auto* overlay = manager->getByName ("TITLERTEXT_OVERLAY");
            one.setJustification (1 | 32);
            one.setVisible (true);
            one.setScrollSpeedX (1.0f);
            EXPECT_TRUE (one.needsRedraw());
            // Unlike a flag that is cleared by reading, this stays true for as long as the visible
            // text scrolls.
            EXPECT_TRUE (one.needsRedraw()); // visible and scrolling
            one.update (1280, 720, 1.0f);
            EXPECT_FLOAT_EQ (overlay->getScrollX(), 1.0f);
            one.update (1280, 720, 0.5f);
            EXPECT_FLOAT_EQ (overlay->getScrollX(), 1.5f);
            // 1.5 + 1.0 = 2.5 passes the right bound. The offset is then set to the left bound,
            // minus twice the panel width, and the excess is not carried over.
            one.update (1280, 720, 1.0f);
            EXPECT_FLOAT_EQ (overlay->getScrollX(), -2.0f * one.getPanelWidth());
            // 0.5 is the resting value on both axes: the next update puts the offsets back to 0
            // instead of leaving the text where it had scrolled to, and no more redraws are asked
            // for.
            one.setScrollSpeedX (0.5f);
            one.setScrollSpeedY (0.5f);
            one.update (1280, 720, 1.0f);
            EXPECT_FLOAT_EQ (overlay->getScrollX(), 0.0f);
            EXPECT_FLOAT_EQ (overlay->getScrollY(), 0.0f);
            EXPECT_FALSE (one.needsRedraw());

            // A text whose picture would pass the largest texture gets no content, the overlay hidden.
            one.setTextScale (static_cast<float> (video::TitlerTextLayer::getMaxTextureSize()));
            EXPECT_FALSE (one.hasContent());
            EXPECT_FALSE (one.isShown());
            // The layer was never set invisible, so it shows again as soon as its text fits,
            // without another call to setVisible.
            one.setTextScale (1.0f);
            EXPECT_TRUE (one.isShown());
            // An unknown font falls back to JUCE's default; an empty text has nothing.
            one.setFontName ("No Such Typeface 12345");
            EXPECT_TRUE (one.hasContent());
            one.setText ({});
            EXPECT_FALSE (one.hasContent());
            EXPECT_FALSE (one.isShown());
        }));
}

TEST (TitlerLayers, TheRenderTreesMessagesReplaceLayersKeepVisibilityAndSettingsWithoutLayers)
{
    testing_support::TempDirectory folder;
    const auto logo = writeLogo (folder, 200, 100);
    video_testing::TaskRenderThread render;
    ASSERT_TRUE (render.run (
        [&]
        {
            TitlerSettings::get().reset();
            auto& tree = render.getTree();
            TitlerOutput output (tree, 640, 360);
            // Sends a message straight to the tree on this thread, so its effect can be checked on
            // the next line.
            const auto send = [&tree] (video::MessageId id, const juce::var& value)
            { return tree.handleMessage (video::ControlMessage (-1, id, value)); };
            EXPECT_EQ (tree.getTitlerTextColour(), "ffffffff");

            // Settings written with no layer reach the next one.
            send (video::MessageId::SetTitlerImageScale, 0.5);
            send (video::MessageId::SetTitlerImageOpacity, 0.25);
            send (video::MessageId::SetTitlerImageJustification, 1 | 8);
            send (video::MessageId::SetTitlerTextValue3, 0.75);
            send (video::MessageId::SetTitlerTextValue1, 3.0); // needs a text layer: nothing
            EXPECT_EQ (tree.getTitlerImageLayer(), nullptr);
            // The scale is still 1.0, not 3.0: this message is dropped without a layer, while the
            // picture settings above are stored for later.
            EXPECT_FLOAT_EQ (TitlerSettings::get().textScale, 1.0f);
            // Accepted but not remembered: the layer loaded next starts hidden, since visibility
            // is passed on only from a layer that is being replaced.
            EXPECT_TRUE (send (video::MessageId::SetTitlerImageVisible, true)); // no layer yet
            EXPECT_TRUE (send (video::MessageId::LoadTitlerImage, logo));
            auto* image = tree.getTitlerImageLayer();
            ASSERT_NE (image, nullptr);
            EXPECT_FALSE (image->isVisible()); // none before it
            image->setOutputSize (640, 360);
            auto* panel = image->getOverlay().getPanel();
            // The logo is 2:1 and the output 16:9, so it is fitted to the full width and then
            // halved by the stored scale. The stored justification puts it at the left and top
            // edges.
            EXPECT_FLOAT_EQ (panel->getWidth(), 0.5f);
            EXPECT_FLOAT_EQ (panel->getLeft(), 0.0f);
            EXPECT_FLOAT_EQ (panel->getTop(), 0.0f);
            send (video::MessageId::SetTitlerImageVisible, true);
            EXPECT_TRUE (image->isShown());
            // Copied before the reload, which replaces the layer; from then on the old pointer
            // must not be used, and the tree is asked again.
            const auto firstPicture = image->getMaterialName();
            send (video::MessageId::LoadTitlerImage, logo);
            ASSERT_NE (tree.getTitlerImageLayer()->getMaterialName(), firstPicture); // a new layer
            EXPECT_TRUE (tree.getTitlerImageLayer()->isShown()); // the old one's visibility
            // Still one holder: the replaced layer has given up its share of the overlay.
            EXPECT_EQ (video::TitlerOverlay::getHolderCount (video::TitlerOverlay::Kind::image), 1);

            send (video::MessageId::LoadTitlerText, "First");
            auto* text = tree.getTitlerTextLayer();
            ASSERT_NE (text, nullptr);
            EXPECT_FALSE (text->isVisible());
            send (video::MessageId::SetTitlerTextVisible, true);
            EXPECT_TRUE (text->isShown());
            const auto oldMaterial = text->getMaterialName();
            send (video::MessageId::LoadTitlerText, "Second");
            text = tree.getTitlerTextLayer();
            EXPECT_TRUE (text->isShown()); // replacing the text while visible keeps it visible
            EXPECT_EQ (text->getText(), "Second");
            // Texture and material carry the same name, and both must go with the old layer, or
            // every change of text would leave a pair behind in Ogre's managers.
            EXPECT_FALSE (Ogre::TextureManager::getSingleton().resourceExists (oldMaterial.toStdString()));
            EXPECT_FALSE (Ogre::MaterialManager::getSingleton().resourceExists (oldMaterial.toStdString()));
            send (video::MessageId::SetTitlerTextColour1, "ff102030");
            EXPECT_EQ (tree.getTitlerTextColour(), "ff102030");
            send (video::MessageId::SetTitlerTextColour2, "ff405060");
            EXPECT_EQ (tree.getTitlerOutlineColour(), "ff405060");
            send (video::MessageId::SetTitlerTextMargin1, 0.75);
            send (video::MessageId::SetTitlerTextMargin2, 0.25);
            // The two margin messages set the scroll speeds, the first for x and the second for y.
            // Both values differ from the resting 0.5, so the visible text is moving.
            EXPECT_FLOAT_EQ (TitlerSettings::get().scrollSpeedX, 0.75f);
            EXPECT_FLOAT_EQ (TitlerSettings::get().scrollSpeedY, 0.25f);
            EXPECT_TRUE (tree.update (false)); // a visible scrolling text asks for frames
            send (video::MessageId::SetTitlerTextMargin1, 0.5);
            send (video::MessageId::SetTitlerTextMargin2, 0.5);
            // The settings outlive this test, so they are put back for whatever runs next in the
            // process.
            TitlerSettings::get().reset();
        }));
}
