/*
 * Brings up a complete Ogre on a window that is not shown and offers one texture whose whole
 * content is the clear colour of the last draw. The constructor's order matters: log, root, render
 * system, window, then texture. Ogre's root is a singleton, so only one of these can live at a
 * time.
 */
#pragma once

#include <OgreCamera.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreLogManager.h>
#include <OgreRenderTexture.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace video_testing
{

/** An OGRE root on a hidden window with one render texture that is cleared to a colour per frame. */
struct OffscreenTexture
{
    OffscreenTexture (int width, int height)
    {
        logManager = std::make_unique<Ogre::LogManager>();
        // The last argument suppresses the log file. The manager has to exist before the root,
        // which otherwise makes its own.
        logManager->createLog ("", true, false, true);
        // With empty names no plugin or configuration file is read, hence the plugin and options
        // set by hand below.
        root = std::make_unique<Ogre::Root> ("", "", "");
        root->loadPlugin (SELKIRT_OGRE_PLUGIN_DIR "/RenderSystem_GL");
        auto* system = root->getRenderSystemByName ("OpenGL Rendering Subsystem");
        root->setRenderSystem (system);
        system->setConfigOption ("Full Screen", "No");
        system->setConfigOption ("VSync", "No");
        root->initialise (false);
        Ogre::NameValuePairList parameters;
        parameters["hidden"] = "true";
        // The first window brings the GL context, without which no texture can be created.
        root->createRenderWindow ("RecorderTestWindow", 1, 1, false, &parameters);
        auto* scene = root->createSceneManager();
        auto* camera = scene->createCamera ("RecorderTestCamera");
        scene->getRootSceneNode()->attachObject (camera);
        texture = Ogre::TextureManager::getSingleton().createManual (
            "RecorderTestTexture", Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, (Ogre::uint)width,
            (Ogre::uint)height, 0, Ogre::PF_A8R8G8B8, Ogre::TU_RENDERTARGET);
        viewport = texture->getBuffer()->getRenderTarget()->addViewport (camera);
        viewport->setClearEveryFrame (true);
        viewport->setOverlaysEnabled (false);
    }

    ~OffscreenTexture()
    {
        // The texture goes while the root's texture manager still exists, and the log manager
        // last, because the root logs as it shuts down.
        texture.reset();
        root.reset();
        logManager.reset();
    }

    void draw (juce::Colour colour)
    {
        // Alpha is not passed on and defaults to 1, so a translucent colour is drawn opaque.
        viewport->setBackgroundColour (
            Ogre::ColourValue (colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue()));
        texture->getBuffer()->getRenderTarget()->update();
    }

    std::unique_ptr<Ogre::LogManager> logManager;
    std::unique_ptr<Ogre::Root> root;
    Ogre::TexturePtr texture;
    // Owned by the render target and gone with the texture.
    Ogre::Viewport* viewport = nullptr;
};

} // namespace video_testing
