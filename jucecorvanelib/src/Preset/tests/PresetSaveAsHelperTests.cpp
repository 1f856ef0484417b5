/*
 * Runs PrepareSave through a subclass whose four overridden checks log "step:preset name" and
 * answer true just for the step named in stopAt. One save is let through and a second is stopped,
 * and the log is compared with the expected order both times.
 */
#include "jucecorvanelib/src/Preset/PresetSaveAsHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace
{

/** Records the steps run; the check named in stopAt stops the save. */
class RecordingHelper : public PresetSaveAsHelper
{
public:
    RecordingHelper() : PresetSaveAsHelper(nullptr) {}
    void Show(const PresetDataId& preset) { mShownPreset = preset; }

    bool IsSaveRefused(const PresetDataId& identity) override { return Step("refused", identity); }
    // True stops the save. The two Confirm checks also let it go on by answering false, as the
    // first run below shows.
    bool IsOverwriteForbidden(const PresetDataId& identity) override { return Step("forbidden", identity); }
    bool ConfirmFactoryOverwrite(const PresetDataId& identity) override { return Step("factory", identity); }
    bool ConfirmOverwrite(const PresetDataId& identity) override { return Step("overwrite", identity); }

    std::string stopAt;
    std::vector<std::string> steps;

private:
    bool Step(const std::string& name, const PresetDataId& identity)
    {
        steps.push_back(name + ":" + identity.name);
        return name == stopAt;
    }
};

TEST(PresetSaveAsHelperTest, TheChecksRunInOrderUntilOneStopsTheSave)
{
    RecordingHelper helper;
    PresetDataId shown;
    shown.name = "Pad";
    helper.Show(shown);
    // A fixed clock makes the expected stamp exact.
    helper.SetClock([] { return std::uint64_t{1'750'000'000}; });

    PresetDataId identity;
    EXPECT_TRUE(helper.PrepareSave(identity));
    EXPECT_EQ(helper.steps, (std::vector<std::string>{"refused:Pad", "forbidden:Pad", "factory:Pad", "overwrite:Pad"}));
    EXPECT_EQ(identity.name, "Pad");
    EXPECT_EQ(identity.timestamp, 1'750'000'000u) << "the copy is stamped, the shown preset is not";
    EXPECT_EQ(helper.GetShownPreset().timestamp, 0u);

    // The log only grows, so without clearing it the second run would end with six entries, four
    // old and two new.
    helper.steps.clear();
    helper.stopAt = "forbidden";
    EXPECT_FALSE(helper.PrepareSave(identity));
    EXPECT_EQ(helper.steps, (std::vector<std::string>{"refused:Pad", "forbidden:Pad"}));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib
