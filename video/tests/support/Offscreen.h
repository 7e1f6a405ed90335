/*
 * Runs a material over known texels and gives back the resulting pixels as floats. Input textures
 * come from a function of the coordinate, a material picks them up by name, and an offscreen
 * target draws that material, also looked up by name, on demand. Everything goes through Ogre's
 * global managers, so a root with a working render system must exist first. The target cleans up
 * its own scene and texture; the textures and materials made by the free functions stay
 * registered, and their names must be unique.
 */
#pragma once

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreRectangle2D.h>
#include <OGRE/OgreRenderTexture.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/OgreViewport.h>

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Drawing one full-target rectangle into a render texture and reading it back, for tests and benchmarks.
namespace video_testing
{

/** RGBA bytes, row 0 at the top. */
struct Picture
{
    int width = 0, height = 0;
    std::vector<std::array<float, 4>> pixels; // 0..1

    // Rows follow one another without gaps: at width 64, (3, 2) is index 2 * 64 + 3 = 131. Nothing
    // is range checked, and x equal to width lands on the next row.
    const std::array<float, 4>& at (int x, int y) const { return pixels[(size_t)(y * width + x)]; }
};

/** A texture of that name made from a function of the pixel centre's texture coordinate. Render thread. */
inline Ogre::TexturePtr makeTexture (const std::string& name, int width, int height,
                                     const std::function<std::array<float, 4> (float u, float v)>& colour)
{
    auto texture = Ogre::TextureManager::getSingleton().createManual (
        name, "General", Ogre::TEX_TYPE_2D, (Ogre::uint)width, (Ogre::uint)height, 0, Ogre::PF_BYTE_RGBA,
        Ogre::TU_DEFAULT);
    std::vector<std::uint8_t> bytes ((size_t)(width * height * 4));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // The half pixel moves the sample to the centre: a width of 4 gives u = 0.125, 0.375,
            // 0.625 and 0.875, never 0 or 1.
            const auto c = colour (((float)x + 0.5f) / (float)width, ((float)y + 0.5f) / (float)height);
            // Clamped after scaling, so a channel of 1.2 becomes 306 and is stored as 255 instead
            // of wrapping round.
            for (int k = 0; k < 4; ++k)
                bytes[(size_t)((y * width + x) * 4 + k)] =
                    (std::uint8_t)juce::jlimit (0, 255, juce::roundToInt (c[(size_t)k] * 255.0f));
        }
    // The box only points at the bytes, so the vector must outlive the blit.
    const Ogre::PixelBox box ((Ogre::uint32)width, (Ogre::uint32)height, 1, Ogre::PF_BYTE_RGBA, bytes.data());
    texture->getBuffer()->blitFromMemory (box);
    return texture;
}

/** A full-target rectangle drawn into a render texture and read back. Render thread. */
class Offscreen
{
public:
    explicit Offscreen (int w = 64, int h = 64) : width (w), height (h)
    {
        // Numbers the scene, camera and texture names so that several targets can exist at once.
        // The counter is a plain int, which is enough while they are made on the render thread
        // alone.
        static int counter = 0;
        const auto id = std::to_string (++counter);
        auto* root = Ogre::Root::getSingletonPtr();
        scene = root->createSceneManager ("DefaultSceneManager", "offscreenScene" + id);
        camera = scene->createCamera ("offscreenCamera" + id);
        scene->getRootSceneNode()->attachObject (camera);
        texture = Ogre::TextureManager::getSingleton().createManual (
            "offscreenTarget" + id, "General", Ogre::TEX_TYPE_2D, (Ogre::uint)width, (Ogre::uint)height, 0,
            Ogre::PF_A8R8G8B8, Ogre::TU_RENDERTARGET);
        target = texture->getBuffer()->getRenderTarget();
        // Keeps Ogre's own frame loop from drawing this target; it is drawn only by the explicit
        // update calls below.
        target->setAutoUpdated (false);
        auto* viewport = target->addViewport (camera);
        viewport->setClearEveryFrame (true);
        // Transparent black, so a blended material blends over zeros and undrawn pixels read back
        // as 0.
        viewport->setBackgroundColour (Ogre::ColourValue (0, 0, 0, 0));
        viewport->setOverlaysEnabled (false);
        // True asks for texture coordinates, which the fragment programs need to sample their
        // textures. The corners are left, top, right and bottom in the -1 to 1 range of the
        // screen.
        rectangle = new Ogre::Rectangle2D (true);
        rectangle->setCorners (-1, 1, 1, -1);
        // An infinite box keeps the rectangle from being culled wherever the camera looks.
        Ogre::AxisAlignedBox infinite;
        infinite.setInfinite();
        rectangle->setBoundingBox (infinite);
        scene->getRootSceneNode()->attachObject (rectangle);
    }

    ~Offscreen()
    {
        // Detached before the delete, so that the scene node is not left pointing at a dead
        // rectangle.
        scene->getRootSceneNode()->detachAllObjects();
        delete rectangle;
        Ogre::TextureManager::getSingleton().remove (texture);
        Ogre::Root::getSingleton().destroySceneManager (scene);
    }

    /** Draws the rectangle with that material and waits until the GPU has finished (one pixel read
        back). */
    void drawAndWait (const std::string& materialName)
    {
        rectangle->setMaterial (Ogre::MaterialManager::getSingleton().getByName (materialName));
        target->update();
        std::uint8_t pixel[4];
        const Ogre::PixelBox box (1, 1, 1, Ogre::PF_BYTE_RGBA, pixel);
        texture->getBuffer()->blitToMemory (Ogre::Box (0, 0, 1, 1), box);
    }

    /** The rectangle shown with that material, read back. */
    Picture render (const std::string& materialName)
    {
        rectangle->setMaterial (Ogre::MaterialManager::getSingleton().getByName (materialName));
        target->update();
        std::vector<std::uint8_t> bytes ((size_t)(width * height * 4));
        // The texture is PF_A8R8G8B8 but the box asks for RGBA bytes; Ogre converts during the
        // blit, so k = 0 below is red on any byte order.
        const Ogre::PixelBox box ((Ogre::uint32)width, (Ogre::uint32)height, 1, Ogre::PF_BYTE_RGBA,
                                  bytes.data());
        texture->getBuffer()->blitToMemory (box);
        Picture picture;
        picture.width = width;
        picture.height = height;
        picture.pixels.resize ((size_t)(width * height));
        // Eight bits limit the precision: a shader output of 0.5 is stored as 127 or 128 and comes
        // back as about 0.498 or 0.502, so comparisons need a tolerance.
        for (size_t i = 0; i < picture.pixels.size(); ++i)
            for (size_t k = 0; k < 4; ++k)
                picture.pixels[i][k] = bytes[i * 4 + k] / 255.0f;
        return picture;
    }

    Ogre::SceneManager* getScene() const { return scene; }
    Ogre::Camera* getCamera() const { return camera; }

private:
    const int width, height;
    Ogre::SceneManager* scene = nullptr;
    Ogre::Camera* camera = nullptr;
    Ogre::TexturePtr texture;
    // Belongs to the texture's buffer and is not deleted here.
    Ogre::RenderTarget* target = nullptr;
    Ogre::Rectangle2D* rectangle = nullptr;
};

/** A material of one pass running that fragment program over the given textures, units 0 up. Render
    thread. */
inline Ogre::MaterialPtr makeProgramMaterial (const std::string& name, const std::string& program,
                                              const std::vector<std::string>& textures)
{
    auto material = Ogre::MaterialManager::getSingleton().create (name, "General");
    auto* pass = material->getTechnique (0)->getPass (0);
    pass->setDepthCheckEnabled (false);
    pass->setDepthWriteEnabled (false);
    pass->setLightingEnabled (false);
    pass->setFragmentProgram (program);
    // Units are numbered in the order they are created, so the order of the list decides which
    // sampler sees which texture.
    for (const auto& texture : textures)
    {
        auto* unit = pass->createTextureUnitState (texture);
        // Clamping and no filtering make a lookup return one stored texel, without mixing in
        // neighbours or the opposite edge.
        unit->setTextureAddressingMode (Ogre::TAM_CLAMP);
        unit->setTextureFiltering (Ogre::TFO_NONE);
    }
    material->load();
    return material;
}

} // namespace video_testing
