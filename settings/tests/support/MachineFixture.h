#pragma once

#include "settings/SystemRoot.h"

#include "foundation/tests/support/TestSupport.h"

#include <juce_core/juce_core.h>

#include <unistd.h>

namespace machine_test_support
{

/** A system root with /etc, /proc and /sys files written by the test; the machine queries read it
    while it lives, the identity computed afresh from it. */
class SystemRootFixture
{
public:
    SystemRootFixture()
    {
        machine::forgetIdentity();
        machine::setSystemRoot (temp.getFolder());
    }
    ~SystemRootFixture()
    {
        machine::setSystemRoot (juce::File ("/"));
        machine::forgetIdentity();
    }

    /** Writes a file under the root. */
    void write (const juce::String& path, const juce::String& text) const
    {
        const auto file = at (path);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
    }

    /** Makes a symbolic link under the root pointing at a relative target. */
    void link (const juce::String& path, const juce::String& target) const
    {
        const auto file = at (path);
        file.getParentDirectory().createDirectory();
        [[maybe_unused]] const auto made = ::symlink (target.toRawUTF8(), file.getFullPathName().toRawUTF8());
    }

    /** A folder under the root, created. */
    juce::File folder (const juce::String& path) const
    {
        const auto file = at (path);
        file.createDirectory();
        return file;
    }

    juce::File at (const juce::String& path) const { return temp.file (path.trimCharactersAtStart ("/")); }

private:
    testing_support::TempDirectory temp;
};

} // namespace machine_test_support
