/*
 * Holds the one factory through which the dialog gets a movie view without knowing its concrete
 * type.
 */
#include "librarywindows/RecordMovieView.h"

namespace torvane_engine
{

namespace
{
    RecordMovieView::Factory& recordMovieViewFactory()
    {
        // Built on first use, so it exists whichever caller comes first, and starts empty.
        static RecordMovieView::Factory factory;
        return factory;
    }
} // namespace

std::unique_ptr<RecordMovieView> RecordMovieView::make()
{
    auto& factory = recordMovieViewFactory();
    return factory ? factory() : nullptr;
}

void RecordMovieView::setFactory (Factory factory)
{
    recordMovieViewFactory() = std::move (factory);
}

} // namespace torvane_engine
