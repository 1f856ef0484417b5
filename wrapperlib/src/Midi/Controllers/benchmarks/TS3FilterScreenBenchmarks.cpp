/*
 * Times the filter screen with a list of 2,000 names, once for a full update and draw and once for
 * moving between two items. FilterTree builds the screen from XML under a test browser, and its
 * owner supplies the names and counts the bytes sent. Both benchmarks stop early when the screen
 * could not be built, and report an error if no bytes came out, so a run that draws nothing
 * doesn't pass as a fast one.
 */
#include "basictools/log/CLog.h"
#include "wrapperlib/src/Midi/Controllers/Tastera3/Screens/TS3BrowseFiltersScreen.h"
#include "wrapperlib/src/Midi/Controllers/tests/ControllersTestSupport.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace Corvane::WrapperLib
{
namespace
{

/** 2,000 type names from the browser; the display bytes are only counted. */
class ListOwner : public Test::FakeHWOwner
{
public:
    ListOwner()
    {
        for (int i = 0; i < 2000; ++i)
            mNames.push_back("Filter name " + std::to_string(i));
    }
    std::vector<std::string> GetFilterListNames(std::int32_t, const std::string&) const override { return mNames; }
    void WriteDataParam(std::uint32_t, const std::vector<std::uint8_t>& bytes) override { mBytes += bytes.size(); }

    std::vector<std::string> mNames;
    std::size_t mBytes = 0;
};

// Member order matters: JUCE is initialised first and shut down last, and the root is destroyed
// before the context, owner and hardware it was built with.
struct FilterTree
{
    juce::ScopedJuceInitialiser_GUI mJuce;
    Test::FakeHardware mHardware;
    ListOwner mOwner;
    SysexShared mContext;
    SysexComponent mRoot{"Tastera mk3"};
    TS3BrowseFiltersScreen* mScreen = nullptr;

    FilterTree()
    {
        CLog::GetInstance().SetCategoryLevel("controllers", CLog::kError);
        Test::RegisterTestTags();
        mContext.mHardwareManager = &mHardware;
        mContext.mOwner = &mOwner;
        mContext.mRoot = &mRoot;
        // The pointer stays null if the build fails or "f" is not this screen type; the benchmarks
        // test for that.
        if (SysexUIBuilder::BuildSysexBrowserFromXML(
                mContext,
                "<rootnode><syxcomponents><test_browser title=\"browser\"><ts3_browse_filters title=\"f\"/>"
                "</test_browser></syxcomponents></rootnode>",
                "bench.xml"))
            mScreen = dynamic_cast<TS3BrowseFiltersScreen*>(mContext.mComponents["f"]);
    }
};

void BM_TS3FilterScreenUpdate(benchmark::State& state)
{
    FilterTree tree;
    if (tree.mScreen == nullptr)
    {
        state.SkipWithError("build failed");
        return;
    }
    // Drops what building the tree may have sent, so the check after the loop sees only the loop's
    // bytes.
    tree.mOwner.mBytes = 0;
    for (auto _ : state)
    {
        tree.mScreen->UpdateScreenContent(false);
        tree.mScreen->DisplayImpl();
    }
    if (tree.mOwner.mBytes == 0 || tree.mScreen->GetList().mItems.size() != 2000)
        state.SkipWithError("nothing was drawn");
}
BENCHMARK(BM_TS3FilterScreenUpdate)->Unit(benchmark::kMillisecond);

/** The bridge shows the next filter item: the screen selects it and sends
    the list's scroll message. */
void BM_TS3FilterScreenBrowseStep(benchmark::State& state)
{
    FilterTree tree;
    if (tree.mScreen == nullptr)
    {
        state.SkipWithError("build failed");
        return;
    }
    tree.mScreen->UpdateScreenContent(false);
    std::vector<JuceCorvaneLib::BrowseDisplayRecord> items;
    for (const std::string& name : tree.mOwner.mNames)
        items.push_back({"Types", name, "", 0});
    // Alternates between items 1000 and 1001, so each pass asks for a different item from the one
    // before.
    std::size_t next = 1000;
    tree.mOwner.mBytes = 0;
    for (auto _ : state)
    {
        tree.mScreen->OnFilterItem(items[next]);
        next = next == 1000 ? 1001 : 1000;
    }
    if (tree.mOwner.mBytes == 0)
        state.SkipWithError("nothing was drawn");
}
BENCHMARK(BM_TS3FilterScreenBrowseStep)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Corvane::WrapperLib
