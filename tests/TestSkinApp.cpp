// The application with a folder skin of the test's in place of its built-in one, for checks of what a
// user's skin may do to the whole program: the folder holding the skin's manifest.xml is named by
// SELKIRT_TEST_SKIN. Everything else is the shipped application's.

#include "app/SelkirtApp.h"

#include "skin/layout/SkinSourceFile.h"

#include <cstdlib>

namespace test_skin_app
{

/** The shipped edition whose editor loads the test's skin. Main thread. */
class TestSkinProgram final : public selkirt_app::SelkirtProDemoProgram
{
protected:
    torvane_program::ProgramEditor::ProgramParts createProgramParts() override
    {
        auto parts = SelkirtProDemoProgram::createProgramParts();
        const auto* folder = std::getenv ("SELKIRT_TEST_SKIN");
        const auto manifest = juce::File (folder != nullptr ? folder : "").getChildFile ("manifest.xml");
        parts.createSkinSource = [manifest]() -> std::unique_ptr<maquillage::SkinSource>
        { return std::make_unique<maquillage::SkinSourceFile> (manifest.getFullPathName(), -1); };
        return parts;
    }
};

} // namespace test_skin_app

int main (int argc, char* argv[])
{
    return selkirt_app::runApplication<test_skin_app::TestSkinProgram> (argc, argv);
}
