#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace video
{

/** One read-only table of the resources compiled into the program (the shader texts or the pictures),
    found by the 32-bit hash of a name; names use "\" between folder and file. */
class ResourceBundle
{
public:
    /** One resource: its name, its bytes (texts end with a zero byte the size leaves out) and its size. */
    struct Entry
    {
        const char* name;
        const char* bytes;
        std::size_t size;
    };

    /** The shader texts and program scripts. Any thread. */
    static const ResourceBundle& getShaders();

    /** The pictures. Any thread. */
    static const ResourceBundle& getPictures();

    /** h = 31 h + c over the name's character codes, wrapping at 32 bits. Any thread. */
    static std::uint32_t hashName (const char* name) noexcept;

    /** The bytes of the resource whose name hashes like this one, size set to its length; none and size 0
        when no resource matches. Any thread. */
    const char* lookUp (const char* name, std::size_t& size) const noexcept;

    /** How many resources the table holds. Any thread. */
    std::size_t getNumEntries() const noexcept { return count; }

    /** The resource at that position of file-name order. Any thread. */
    const Entry& getEntry (std::size_t index) const noexcept { return entries[index]; }

    /** Both tables installed as the render core's built-in resources, which its archive serves. Any
        thread. */
    static void installAsBuiltInResources();

    /** The build configuration's name, "Release". Any thread. */
    static const char* getConfigurationName() noexcept { return "Release"; }

    /** Answers true and does nothing else: what a video client may call where it cannot build an image
        list. Any thread. */
    static bool acknowledgeMissingImageList() noexcept { return true; }

    /** Always 0. Any thread. */
    static int getReservedValue() noexcept { return 0; }

    /** Sets all six values to 0. Any thread. */
    static void getReservedValues (int& a, int& b, int& c, int& d, int& e, int& f) noexcept;

private:
    ResourceBundle (const Entry* entriesToUse, std::size_t numEntries);

    const Entry* entries;
    std::size_t count;
    std::vector<std::pair<std::uint32_t, std::size_t>> byHash; // sorted by hash

    // Defined in the source the build makes from video/resources.
    static const Entry kShaderEntries[];
    static const std::size_t kShaderEntryCount;
    static const Entry kPictureEntries[];
    static const std::size_t kPictureEntryCount;
};

} // namespace video
