/*
 * Checks that stopping an edit or a view means passing an empty reference to edit() or view(),
 * with two small fakes that keep the reference they were last given or accepted.
 */
#include "foundation/core/Editor.h"
#include "foundation/core/Empty.h"
#include "foundation/core/Viewer.h"

#include <gtest/gtest.h>

namespace editor_test
{
struct Model : core::RefCounted
{
};

struct ModelListener
{
    virtual ~ModelListener() = default;
};

// Accepts only real models, so an empty reference answers false.
struct PickyEditor : core::Editor<Model, ModelListener, core::Empty>
{
    bool edit (const core::Ref<Model>& model) override
    {
        ++calls;
        if (model == nullptr)
            return false;
        edited = model;
        return true;
    }
    core::Ref<Model> edited;
    int calls = 0;
};

struct Display : core::Viewer<Model, ModelListener, core::Empty>
{
    bool view (const core::Ref<Model>& model) override
    {
        shown = model;
        return true;
    }
    core::Ref<Model> shown;
};
} // namespace editor_test

TEST (Editor, StopEditingAnswersWhatEditAnswersForAnEmptyReference)
{
    editor_test::PickyEditor editor;
    // The count rises before the empty reference is refused, so one call is counted although the
    // answer is false.
    EXPECT_FALSE (editor.stopEditing());
    EXPECT_EQ (editor.calls, 1);

    EXPECT_TRUE (editor.edit (core::Ref<editor_test::Model> (new editor_test::Model())));
    // The temporary reference ended with the statement above, so the one count left belongs to the
    // edited field.
    EXPECT_EQ (editor.edited->getReferenceCount(), 1);
}

TEST (Viewer, StopViewingShowsAnEmptyReference)
{
    editor_test::Display display;
    display.view (core::Ref<editor_test::Model> (new editor_test::Model()));
    EXPECT_TRUE (display.stopViewing());
    EXPECT_FALSE (display.shown);
}
