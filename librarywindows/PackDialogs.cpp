/*
 * Hands the Collection one factory for each of the two pack windows, and takes them back at
 * shut-down. The Collection calls a factory with an id and the state of the alt key and receives
 * the window's content, which it then owns through the unique_ptr.
 */
#include "librarywindows/PackDialogs.h"

#include "librarywindows/NewPackDetails.h"
#include "librarywindows/PackDetails.h"

#include "packs/Collection.h"

namespace torvane_engine
{

void PackDialogs::registerWindows (SessionProvider session)
{
    Collection::setWindowFactory (Collection::Window::pack,
                                  [] (juce::int64 id, bool altDown) -> std::unique_ptr<juce::Component>
                                  { return std::make_unique<PackDetails> (juce::String (id), altDown); });
    // The id is ignored, as a new pack has none yet. The provider is called at each opening and
    // not here, so the window gets the Session of that moment; an empty provider gives null.
    Collection::setWindowFactory (
        Collection::Window::newPack,
        [session = std::move (session)] (juce::int64, bool altDown) -> std::unique_ptr<juce::Component>
        { return std::make_unique<NewPackDetails> (altDown, session ? session() : nullptr); });
}

void PackDialogs::unregisterWindows()
{
    Collection::setWindowFactory (Collection::Window::pack, {});
    Collection::setWindowFactory (Collection::Window::newPack, {});
}

} // namespace torvane_engine
