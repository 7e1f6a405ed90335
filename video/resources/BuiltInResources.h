#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace video
{

/** The program's built-in render resources: a text table (shader sources and program scripts) and an image
    table, each in catalogue order. Whoever owns the assets installs them; tests install their own. */
class BuiltInResources
{
public:
    /** One table: names with their bytes, in catalogue order. */
    using Table = std::vector<std::pair<std::string, std::string>>;

    BuiltInResources() = delete;

    /** Replaces both tables. Any thread; readers keep the tables they already hold. */
    static void install (Table texts, Table images);

    /** The text resource of that exact name, empty when absent. Any thread. */
    static std::string getText (const std::string& name);

    /** The image resource of that exact name, empty when absent. Any thread. */
    static std::string getImage (const std::string& name);

    /** The text table's names, in order. Any thread. */
    static std::vector<std::string> getTextNames();

    /** The image table's names, in order. Any thread. */
    static std::vector<std::string> getImageNames();
};

} // namespace video
