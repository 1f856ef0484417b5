// The Presets page's list through the built bundle in JUCE's VST3 hosting
// under a virtual X server, used with the pointer as a user sorts it: a
// click on a heading sorts the list by that column, a second click the
// other way; the third heading's menu shows the designer or the bank, and
// the choice holds when the editor is opened again. The rows are read
// through the editor's own words (IEditorTexts), the pointer does the rest.

#include "tools/trellion_render/tests/ComponentInterface.h"
#include "tools/trellion_render/tests/ProductEditorSession.h"

#include "testsupport/XDisplayForJuce.h"
#include "wrapperlib/src/VST3/IEditorStatistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace Corvane::Tools::Test
{
namespace
{
namespace fs = std::filesystem;

constexpr int kSettleMs = 20000;
constexpr int kPresetsPage = 3;
constexpr const char* kMenuRowsName = Corvane::WrapperLib::IEditorTexts::kShownMenu;

/** What the session's open editor shows in the named component. */
std::string Shown(EditorSession& session, const char* component)
{
    auto* texts = FindComponentInterface<Corvane::WrapperLib::IEditorTexts>(session.Plugin());
    if (texts == nullptr)
        return "<no IEditorTexts>";
    std::vector<char> text(16384, '\0');
    texts->GetShownText(component, text.data(), static_cast<std::int32_t>(text.size()));
    texts->release();
    return text.data();
}

/** One row of the list: name, type, the third column. */
struct Row
{
    std::string name;
    std::string type;
    std::string third;
};

std::vector<Row> Rows(const std::string& shown)
{
    std::vector<Row> rows;
    std::istringstream lines(shown);
    for (std::string line; std::getline(lines, line);)
    {
        const std::size_t a = line.find(" | ");
        const std::size_t b = a == std::string::npos ? a : line.find(" | ", a + 3);
        if (b == std::string::npos)
            continue;
        rows.push_back({line.substr(0, a), line.substr(a + 3, b - a - 3), line.substr(b + 3)});
    }
    return rows;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

using Key = std::function<std::string(const Row&)>;

/** The first row holds the least key and the last the greatest (ascending),
    or the other way round; a column with one value says nothing. */
bool SortedBy(const std::vector<Row>& rows, const Key& key, bool ascending)
{
    if (rows.size() < 2)
        return false;
    const auto less = [&](const Row& a, const Row& b) { return Lower(key(a)) < Lower(key(b)); };
    const std::string least = Lower(key(*std::min_element(rows.begin(), rows.end(), less)));
    const std::string greatest = Lower(key(*std::max_element(rows.begin(), rows.end(), less)));
    if (least == greatest)
        return false;
    const std::string first = Lower(key(rows.front()));
    const std::string last = Lower(key(rows.back()));
    return ascending ? first == least && last == greatest : first == greatest && last == least;
}

std::string Describe(const std::vector<Row>& rows)
{
    std::string text;
    for (const Row& row : rows)
        text += "\n  " + row.name + " | " + row.type + " | " + row.third;
    return text;
}

class ProductPresetList : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Corvane::Test::PrepareXDisplayForJuce();
        sLayout = std::make_unique<ProbedLayout>(ProbeLayout(TRELLION_PLUGIN_BUNDLE, "100%", kPresetsPage, {}, true));
    }
    static void TearDownTestSuite() { sLayout.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(sLayout->ok) << "the probe built the bundle's editor: " << sLayout->errors;
    }
    /** The instance, its library holding what the home holds at its start. */
    void Start()
    {
        mSession = std::make_unique<EditorSession>(TRELLION_PLUGIN_BUNDLE);
        ASSERT_TRUE(mSession->IsReady());
    }
    void TearDown() override { mSession.reset(); }

    static const ProbedWidget& W(const std::string& name)
    {
        const ProbedWidget* widget = sLayout->Find(name);
        if (widget == nullptr)
            throw std::runtime_error("no widget " + name);
        return *widget;
    }
    void ClickOn(const std::string& widget) { mSession->Click(mSession->ScreenCentre(W(widget))); }
    /** Opens the editor on the Presets page, its whole library listed. */
    void OpenThePresetsPage(std::size_t presets = 13)
    {
        ASSERT_TRUE(mSession->OpenEditor(0));
        ASSERT_TRUE(PumpUntil([&] { return mSession->FramesDrawn() > 0; }, kSettleMs)) << "the editor draws";
        ClickOn("Page Presets Button");
        // The library is indexed on a worker at the first start.
        ASSERT_TRUE(PumpUntil([&] { return ShownRows().size() == presets; }, kSettleMs))
            << "the library's presets are listed:" << Describe(ShownRows());
    }
    std::vector<Row> ShownRows() { return Rows(Shown(*mSession, "PRL Body")); }
    /** Clicks the heading and waits until the list is sorted by the key that
        way. */
    void SortBy(const std::string& heading, const Key& key, bool ascending, const char* what)
    {
        ClickOn(heading);
        EXPECT_TRUE(PumpUntil([&] { return SortedBy(ShownRows(), key, ascending); }, kSettleMs))
            << heading << " sorts by " << what << (ascending ? " ascending" : " descending") << ":"
            << Describe(ShownRows());
    }
    /** The area below a widget where something was drawn since `before`
        (a menu opened under it), once it holds still. */
    juce::Rectangle<int> OpenedBelow(const Corvane::Test::CapturedPixels& before, const std::string& widget)
    {
        const juce::Rectangle<int> under = W(widget).bounds;
        const juce::Rectangle<int> area(under.getX() - 200, under.getBottom() + 1, 500, 300);
        juce::Rectangle<int> changed, last;
        int same = 0;
        EXPECT_TRUE(PumpUntil(
            [&] {
                const Corvane::Test::CapturedPixels now = mSession->Capture();
                int left = area.getRight(), top = area.getBottom(), right = -1, bottom = -1;
                for (int y = area.getY(); y < std::min(area.getBottom(), now.height); ++y)
                    for (int x = std::max(0, area.getX()); x < std::min(area.getRight(), now.width); ++x)
                        if (now.At(x, y) != before.At(x, y))
                        {
                            left = std::min(left, x);
                            right = std::max(right, x);
                            top = std::min(top, y);
                            bottom = std::max(bottom, y);
                        }
                changed = right < 0 ? juce::Rectangle<int>()
                                    : juce::Rectangle<int>::leftTopRightBottom(left, top, right + 1, bottom + 1);
                same = !changed.isEmpty() && changed == last ? same + 1 : 0;
                last = changed;
                return same >= 5;
            },
            kSettleMs))
            << "a menu shows under " << widget << ": " << changed.toString();
        return changed;
    }
    /** Opens the third heading's menu, checks its entries and clicks the
        chosen one (the menu's entries are as tall as each other). */
    void ChooseThirdColumn(int entry)
    {
        const Corvane::Test::CapturedPixels before = mSession->Capture();
        ClickOn("PRL Header Sel Button 3");
        ASSERT_TRUE(PumpUntil([&] { return !Shown(*mSession, kMenuRowsName).empty(); }, kSettleMs))
            << "the heading's menu shows";
        EXPECT_EQ(Shown(*mSession, kMenuRowsName), "DESIGNER\nBANK");
        const juce::Rectangle<int> menu = OpenedBelow(before, "PRL Header Sel Button 3");
        ASSERT_FALSE(menu.isEmpty());
        mSession->Click(mSession->ScreenBounds().getPosition() +
                        juce::Point<int>(menu.getCentreX(), menu.getY() + menu.getHeight() * (2 * entry + 1) / 4));
        ASSERT_TRUE(PumpUntil([&] { return Shown(*mSession, kMenuRowsName).empty(); }, kSettleMs))
            << "the menu closes";
    }

    static std::unique_ptr<ProbedLayout> sLayout;
    std::unique_ptr<EditorSession> mSession;
    const juce::ScopedJuceInitialiser_GUI mLibrary;
};

std::unique_ptr<ProbedLayout> ProductPresetList::sLayout;

const Key kName = [](const Row& row) { return row.name; };
const Key kType = [](const Row& row) { return row.type; };
const Key kThird = [](const Row& row) { return row.third; };

TEST_F(ProductPresetList, TheNameAndTypeHeadingsSortTheListAndASecondClickTheOtherWay)
{
    Start();
    OpenThePresetsPage();
    EXPECT_EQ(Shown(*mSession, "PRL Header Header Component 1"), "NAME");
    EXPECT_EQ(Shown(*mSession, "PRL Header Header Component 2"), "TYPE");
    EXPECT_EQ(Shown(*mSession, "PRL Header Header Component 3"), "DESIGNER");
    // The list starts sorted by name: its heading's click turns it over.
    SortBy("PRL Header Header Component 1", kName, false, "name");
    SortBy("PRL Header Header Component 1", kName, true, "name");
    SortBy("PRL Header Header Component 2", kType, true, "type");
    SortBy("PRL Header Header Component 2", kType, false, "type");
}

TEST_F(ProductPresetList, TheThirdHeadingShowsTheBankSortsByItAndKeepsItWhenTheEditorOpensAgain)
{
    // A user bank beside the factory's: a copy of Init, named "Zeta".
    const char* data = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(data, nullptr);
    const fs::path bank = fs::path(data) / "Corvane" / fs::path(TRELLION_PLUGIN_BUNDLE).stem() / "preset" /
                          "Trellion 3" / "User" / "Live Set";
    fs::create_directories(bank);
    fs::copy_file(FactoryPreset(TRELLION_FACTORY_PRESETS, "Init"), bank / "Zeta");
    Start();
    OpenThePresetsPage(14);
    const std::vector<Row> designers = ShownRows();
    ASSERT_TRUE(std::all_of(designers.begin(), designers.end(), [](const Row& row) { return row.third == "Factory"; }))
        << "the third column shows the designers:" << Describe(designers);

    // Chosen in the heading's menu, the bank shows and sorts the list.
    ChooseThirdColumn(1);
    EXPECT_TRUE(PumpUntil([&] { return Shown(*mSession, "PRL Header Header Component 3") == "BANK"; }, kSettleMs))
        << "the heading says " << Shown(*mSession, "PRL Header Header Component 3");
    EXPECT_TRUE(PumpUntil([&] { return SortedBy(ShownRows(), kThird, true); }, kSettleMs))
        << "the banks, sorted:" << Describe(ShownRows());
    EXPECT_EQ(ShownRows().back().name, "Zeta");
    SortBy("PRL Header Header Component 3", kThird, false, "bank");
    EXPECT_EQ(ShownRows().front().name, "Zeta");
    SortBy("PRL Header Header Component 3", kThird, true, "bank");

    mSession->CloseEditor();
    ASSERT_TRUE(mSession->OpenEditor(0));
    ClickOn("Page Presets Button");
    EXPECT_TRUE(PumpUntil([&] { return Shown(*mSession, "PRL Header Header Component 3") == "BANK"; }, kSettleMs))
        << "the choice is kept: " << Shown(*mSession, "PRL Header Header Component 3");
    EXPECT_TRUE(PumpUntil(
        [&] {
            const std::vector<Row> rows = ShownRows();
            return rows.size() == 14 && std::count_if(rows.begin(), rows.end(), [](const Row& row) {
                                            return row.third == "Essentials";
                                        }) == 13;
        },
        kSettleMs))
        << "still the banks:" << Describe(ShownRows());
}

} // namespace
} // namespace Corvane::Tools::Test
