// The action factory as a program linking the library sees it: every action
// tag of the library is there, whichever folder registers it.

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Guards against a tag that silently drops out, for instance when a family's registering function
// is no longer handed over at load.
TEST(ActionFactory, HoldsEveryActionTagOfTheLibrary)
{
    // Kept by hand: a newly registered action is covered only once its tag is added here, and
    // extra tags in the factory do not fail the test.
    const char* const tags[] = {
        "tabbed_group", "resizable_tabbed_group", "sliding_tabbed_group", "layout", "animated-layout",
        "component-animator", "animation", "component-flasher", "knob-mover", "ms-component-animator",
        "signal_dispatcher", "discrete_signal_converter", "discrete_param_converter", "discrete_constant_converter",
        "multicomponentlistener", "data_dispatcher", "view_linked", "view_linked_controlled", "view_linked_group",
        "linkedcompparamdispatcher", "exclusive_combobox", "unisonpolyconstrainer", "function-generator",
        "param_block_modifier", "param_copier", "param_block_selector", "abcomparison", "copyselector",
        "param_changed_notifier", "expression", "file-path-formatter", "localpresetmanager", "mini_preset_manager",
        "positionner", "relative-positionner", "group_dispatcher", "env_tabbed_group", "envelopepanelmanager",
        "msegpanelmanager", "mouseboundsscroll", "multienvautozoom", "click_and_drag_selector", "mouse_dispatcher",
        "groupvoicemanager", "tuto_action", "modulationmanager"};
    // The test registers nothing itself, so the rows must come from what the linked library set up
    // while loading.
    const TagRegistry<ActionCreator>& factory = UIBuilder::GetActionFactory();
    // EXPECT lets the loop go on after a failure, so one run names every missing tag.
    for (const char* tag : tags)
        EXPECT_TRUE(factory.Contains(tag)) << tag;
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
