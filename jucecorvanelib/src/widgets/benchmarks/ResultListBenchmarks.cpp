// A result list's paint of the 30 rows its viewport shows, for lists of
// 1,000 to 100,000 rows (only visible rows are drawn, so the cost must not
// follow the row count), and one marquee tick of an overflowing hovered row.

#include "jucecorvanelib/src/widgets/scrolling/ResultList.h"
#include "jucecorvanelib/src/widgets/scrolling/ZoomableComponent.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using Corvane::JuceCorvaneLib::ResultList;
using Corvane::JuceCorvaneLib::ResultListAttributes;
using Corvane::JuceCorvaneLib::ResultListColumn;
using Corvane::JuceCorvaneLib::SRows;
using Corvane::JuceCorvaneLib::ZoomableComponent;

constexpr int kWidth = 400;
constexpr int kRowHeight = 20;
// 30 rows of 20 px give the viewport its height of 600 px.
constexpr int kVisibleRows = 30;

struct Row
{
    std::string name;
    std::string author;
    // Column 0 is the name, and every other index falls through to the author.
    std::string GetCellText(int column) const { return column == 0 ? name : author; }
};

// SRows comes first among the bases, so it is already constructed when ResultList's constructor
// receives the object as its row source.
class BenchList : public SRows<Row>, public ResultList
{
public:
    BenchList(const ResultListAttributes& attributes, int rows) : ResultList("L", attributes, this)
    {
        for (int i = 0; i < rows; ++i)
            mRows.push_back({"Preset number " + std::to_string(i), "Author of the preset " + std::to_string(i)});
        ResultListColumn name;
        ResultListColumn author;
        author.marginFraction = 0.02f;
        SetColumns({name, author});
    }
    void OnRowsChanged() override { ResizeToRows(); }
    // Gives write access to the rows, which the marquee benchmark uses to lengthen one text.
    std::vector<Row>& Records() { return mRows; }
};

ResultListAttributes Attributes()
{
    ResultListAttributes a;
    a.font = "DejaVu Sans";
    a.fontSize = 13.0f;
    a.rowHeight = static_cast<float>(kRowHeight);
    a.paddingX = 0.02f;
    a.bgHoverColour = juce::Colour(0xFF303030u);
    a.bgActiveColour = juce::Colour(0xFF2050A0u);
    a.textHoverColour = juce::Colours::white;
    a.textActiveColour = juce::Colours::white;
    a.textGreyColour = juce::Colours::grey;
    return a;
}

/** The list inside a zoomable viewport showing 30 rows, scrolled to the middle. */
struct Fixture
{
    // The order counts: the list is sized and adopted, then loaded and laid out, and only after
    // that selected and scrolled.
    explicit Fixture(int rows)
    {
        // The second name, "L", is the one BenchList gives itself.
        zoomable = std::make_unique<ZoomableComponent>("Z", "L", false, false, false, false);
        zoomable->setSize(kWidth, kRowHeight * kVisibleRows);
        // Made with plain new because AddNamedChild takes it over. The fixture's list member is
        // only a pointer to it and is valid as long as zoomable lives.
        auto* owned = new BenchList(Attributes(), rows);
        owned->setSize(kWidth, kRowHeight);
        owned->SetDeclaredBounds({0, 0, kWidth, kRowHeight});
        owned->GetCurrentDrawable().SetBackgroundColour(juce::Colour(0xFF101010u));
        owned->GetCurrentDrawable().SetTextColour(juce::Colours::lightgrey);
        zoomable->AddNamedChild(owned);
        zoomable->UpdateAfterChildrenLoading();
        list = owned;
        list->UpdateAfterChildrenLoading();
        list->InitAfterAllGUILoaded();
        list->UpdateChildrenBounds();
        list->SetSelection({rows / 2}, false);
        // A JUCE viewport limits the position to the size of its content, so scrolling waits until
        // the list has its full height. For 1,000 rows it goes to row 500, at y = 10,000, which is
        // also the selected row.
        zoomable->GetViewport().setViewPosition(0, (rows / 2) * kRowHeight);
    }
    std::unique_ptr<ZoomableComponent> zoomable;
    BenchList* list = nullptr;
};

void PaintVisibleRows(benchmark::State& state)
{
    Fixture fixture(static_cast<int>(state.range(0)));
    // The visible part in the list's own coordinates, so its y is the scroll position and not 0.
    const juce::Rectangle<int> area = fixture.zoomable->GetViewport().getViewArea();
    juce::Image image(juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g(image);
        // Shifts the drawing so that the top visible row lands at the top of the small image. The
        // clip follows the shift and can therefore be given in list coordinates.
        g.setOrigin(-area.getPosition());
        g.reduceClipRegion(area);
        fixture.list->Draw(g);
        // Makes the compiler treat the written pixels as used, so the drawing cannot be dropped.
        benchmark::ClobberMemory();
    }
    // Reported so that one can check that the number of drawn rows stays the same for all three
    // list lengths.
    state.counters["visible_rows"] =
        static_cast<double>(fixture.list->GetLastVisibleRow() - fixture.list->GetFirstVisibleRow());
}

void MarqueeTick(benchmark::State& state)
{
    // With 10,000 rows the fixture scrolls to row 5000, the row hovered below, so that row is in
    // view.
    Fixture fixture(10000);
    fixture.list->SetMarqueeEnabled(true);
    const int row = 5000;
    // 120 wide letters at font size 13 cannot fit in a list 400 px wide, so the text overflows and
    // has something to scroll.
    fixture.list->Records()[static_cast<std::size_t>(row)].author = std::string(120, 'W');
    // y = 5000 * 20 + 5 = 100,005, which is 5 px below the top of row 5000 and well within its 20
    // px.
    const juce::Point<float> at(10.0f, static_cast<float>(row * kRowHeight + 5));
    fixture.list->mouseMove(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, {}, 0.0f, 0.0f,
                                             0.0f, 0.0f, 0.0f, fixture.list, fixture.list, juce::Time(), at,
                                             juce::Time(), 1, false));
    for (auto _ : state)
    {
        // The tick is called directly with the marquee's timer id, so the loop measures its work
        // and not the timer's interval.
        fixture.list->timerCallback(ResultList::kMarqueeTimer);
        benchmark::DoNotOptimize(fixture.list->GetMarqueeOffsets().data());
    }
    // Stops the timer before the fixture is destroyed, so no tick is left running for this list.
    fixture.list->stopTimer(ResultList::kMarqueeTimer);
}

// Three lengths, each ten times the one before, so a cost that follows the row count would show up
// as a tenfold step.
BENCHMARK(PaintVisibleRows)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(MarqueeTick)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    // Created before the benchmarks run, since the fixtures build components, and kept until main
    // returns.
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize(&argc, argv);
    // An unknown argument ends the program with code 1 instead of being ignored.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
