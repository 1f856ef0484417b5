// Customable presets: the selector writes its presets or the remembered
// custom values, member edits move it to the custom position, the no-recall
// and lock variants, loads, and the creation errors.

#include "wrapperlib/src/actions/tests/BehaviourTestSupport.h"

#include "wrapperlib/src/actions/CustomablePresetParam.h"

namespace Corvane::WrapperLib::Test
{
namespace
{
// Loads one customablepresetparam action into slot 1 and drives it purely through parameter
// writes, then reads back the group A and B, the selector Sel4 and the values the action
// remembers. Every test first loads its own XML, and an empty string from the loader means
// success. From then on a Put is the stimulus and Group the result, with the action itself reached
// at index 0 of the slot's list. Values carry over from one step to the next inside a test, so the
// order of the writes matters.
class CustomablePresetTest : public BehaviourTest
{
protected:
    /** Sel4 over A and B with three presets, the lock "Lock". */
    std::string LoadCustomable(const std::string& attributes = "", const std::string& extra = "")
    {
        // Sel4 has four items and three presets, so the last position is the custom one. The
        // presets cover each spelling: a list, value nodes with an expression (HALF - 0.1 gives
        // 0.4), and a list whose empty entry is skipped, so "HALF,,0.6" still yields two values
        // for two members.
        return LoadPart(R"(<constants><double name="HALF" value="0.5"/></constants>
            <customablepresetparam )" +
                        attributes + R"(>
              <preset_param name="Sel4"/>
              <param name="A"/><param name="B"/>
              <lock_param name="Lock"/>
              <preset values="0.1, 0.2"/>
              <preset><value value="0.3"/><value value="HALF - 0.1"/></preset>
              <preset values="HALF,,0.6"/>)" +
                        extra + "</customablepresetparam>");
    }
    std::pair<float, float> Group() { return {Get("A"), Get("B")}; }
    // EXPECT_EQ is a macro and cannot take a bare braced list, so expected groups are built by a
    // call.
    static std::pair<float, float> Pair(float a, float b) { return {a, b}; }
};

TEST_F(CustomablePresetTest, TheSelectorWritesItsPresetOrTheCustomValues)
{
    ASSERT_EQ(LoadCustomable(), "");
    // The selector range splits into four equal parts: 0.25 is position 1, 0.5 position 2, and
    // 0.75 already position 3, the custom one, just like 1.0.
    const std::pair<float, std::pair<float, float>> steps[] = {
        {0.0f, {0.1f, 0.2f}}, {0.25f, {0.3f, 0.4f}}, {0.5f, {0.5f, 0.6f}},
        // Custom before any member edit: the remembered zeros.
        {0.75f, {0.0f, 0.0f}}, {0.5f, {0.5f, 0.6f}}, {1.0f, {0.0f, 0.0f}}};
    for (const auto& [selector, group] : steps)
    {
        SCOPED_TRACE(selector);
        Put("Sel4", selector);
        EXPECT_EQ(Group(), group);
    }
}

TEST_F(CustomablePresetTest, AMemberEditMovesToCustomAndIsRemembered)
{
    ASSERT_EQ(LoadCustomable(), "");
    Put("Sel4", 0.25f);
    Put("A", 0.9f);
    EXPECT_FLOAT_EQ(Get("Sel4"), 1.0f);
    EXPECT_EQ(Group(), Pair(0.9f, 0.4f)) << "the group keeps its values";
    // The whole group is remembered, not just the edited member: B's 0.4 came from the preset.
    EXPECT_EQ(Action<CustomablePresetParam>().GetRememberedValues(), (std::vector<float>{0.9f, 0.4f}));
    // The preset's own writes to A and B must not count as member edits, or 0.1 and 0.2 would
    // replace the remembered pair.
    Put("Sel4", 0.0f);
    EXPECT_EQ(Group(), Pair(0.1f, 0.2f));
    Put("Sel4", 1.0f);
    EXPECT_EQ(Group(), Pair(0.9f, 0.4f));
}

TEST_F(CustomablePresetTest, WithoutRecallTheCustomPositionWritesNothing)
{
    ASSERT_EQ(LoadCustomable(R"(no-recall="1")"), "");
    Put("Sel4", 0.25f);
    Put("B", 0.7f);
    EXPECT_FLOAT_EQ(Get("Sel4"), 1.0f);
    EXPECT_EQ(Group(), Pair(0.3f, 0.7f));
    EXPECT_EQ(Action<CustomablePresetParam>().GetRememberedValues(), (std::vector<float>{0.0f, 0.0f}));
    Put("Sel4", 0.0f);
    Put("Sel4", 1.0f);
    // The group still holds preset 0, although the selector has moved to custom.
    EXPECT_EQ(Group(), Pair(0.1f, 0.2f));
}

TEST_F(CustomablePresetTest, TheLockFreezesTheGroup)
{
    ASSERT_EQ(LoadCustomable(), "");
    // The lock switches at 0.5: this value locks, 0.49 below does not.
    Put("Lock", 0.5f);
    EXPECT_TRUE(Action<CustomablePresetParam>().IsLocked());
    Put("Sel4", 0.25f);
    EXPECT_EQ(Group(), Pair(0.0f, 0.0f));
    Put("Lock", 0.49f);
    Put("Sel4", 0.0f);
    EXPECT_EQ(Group(), Pair(0.1f, 0.2f));
}

TEST_F(CustomablePresetTest, LoadsRememberOrClearButNeverMoveTheSelector)
{
    ASSERT_EQ(LoadCustomable(), "");
    Put("Sel4", 0.25f);
    // Under the loading mark the same kind of edit that would move the selector to 1.0 only
    // updates the remembered values.
    mController.SetLoadingMark(true);
    Put("A", 0.8f);
    mController.SetLoadingMark(false);
    EXPECT_FLOAT_EQ(Get("Sel4"), 0.25f);
    EXPECT_EQ(Action<CustomablePresetParam>().GetRememberedValues(), (std::vector<float>{0.8f, 0.4f}));
    // The re-announcement after a load counts like the load.
    Put("B", 0.6f, 1, ParamOrigin::kSilent);
    mController.RefreshSlotListeners(1);
    EXPECT_FLOAT_EQ(Get("Sel4"), 0.25f);
    EXPECT_EQ(Action<CustomablePresetParam>().GetRememberedValues(), (std::vector<float>{0.8f, 0.6f}));

    ASSERT_EQ(LoadCustomable(R"(clear-recall-values-on-preset-loading="1")"), "");
    Put("A", 0.8f);
    mController.SetLoadingMark(true);
    Put("A", 0.3f);
    mController.SetLoadingMark(false);
    EXPECT_EQ(Action<CustomablePresetParam>().GetRememberedValues(), (std::vector<float>{0.0f, 0.0f}));
}

TEST_F(CustomablePresetTest, CreationErrors)
{
    EXPECT_EQ(LoadCustomable("", R"(<preset values="1,2,3"/>)"),
              "[CustomablePresetParam] not enough or too many values given in preset node according to the number of "
              "affected parameter given");
    EXPECT_EQ(LoadCustomable("", R"(<preset><value/><value value="1"/></preset>)"),
              "Attribute (value) required not defined");
    // Sel3 needs more than one preset, while one is enough for the two-item Src2, leaving its
    // unknown lock as the only fault. The unknown member is reported although that case has no
    // presets at all, so names are resolved before presets are counted.
    const std::pair<const char*, const char*> cases[] = {
        {R"(<param name="A"/>)", "[CustomablePresetParam] should declare one preset_param node"},
        {R"(<preset_param name="Nope"/>)", "[CustomablePresetParam] should declare one preset_param node"},
        {R"(<preset_param name="A"/><param name="B"/>)", "[CustomablePresetParam] preset param must be discrete"},
        {R"(<preset_param name="Sel3"/><param name="B"/><preset values="1"/>)",
         "[CustomablePresetParam] not enough preset nodes were given"},
        {R"(<preset_param name="Sel3"/><param name="Nope"/>)", "[CustomablePresetParam] Unknown param Nope"},
        {R"(<preset_param name="Src2"/><param name="B"/><lock_param name="Nope"/><preset values="1"/>)",
         "[CustomablePresetParam] Unknown param Nope"},
    };
    for (const auto& [children, message] : cases)
    {
        SCOPED_TRACE(children);
        EXPECT_EQ(LoadPart(std::string("<customablepresetparam>") + children + "</customablepresetparam>"), message);
    }
    EXPECT_TRUE(mController.Live(1).mActions.empty());
}

} // namespace
} // namespace Corvane::WrapperLib::Test
