// The top bar's preset picker through the built bundle in JUCE's VST3
// hosting under a virtual X server, used with the pointer and the keyboard:
// a click on the preset name opens two columns under it ("All" and the
// types, then the presets of the group chosen); "Bass" then "Warm Bass"
// loads the preset (the host parameters follow), closes the picker, selects
// "Bass" in the Presets page's types filter and shows it in the strip of
// the filters in force, whose cross switches it off again; "CLEAR ALL"
// after two filters leaves none; a new editor size closes an open picker
// (the browser dispatcher hides when it is resized while showing).

#include "tools/trellion_render/tests/ProductEditorSession.h"

#include "testsupport/XDisplayForJuce.h"
#include "testsupport/XTestKeyboard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Corvane::Tools::Test
{

namespace
{

constexpr int kSettleMs = 20000;
constexpr int kPresetsPage = 3;
// Rows at 100 %: the picker's (shared.xml) and the preset list's.
constexpr int kPickerRowHeight = 24;
constexpr int kPresetRowHeight = 24;
constexpr int kPresetListHeight = 660;
// The factory library: 13 presets of 10 types ("Bass" first, after "All").
constexpr int kFactoryPresets = 13;
constexpr int kGroups = 1 + 10;
constexpr int kBassGroupRow = 1;
const juce::Colour kPanelGround(0xFF252932u);
const juce::Colour kActiveItem(0xFF3D6FA8u);

/** Rows of a list that show text: light text on a dark or blue ground. */
int TextRows(const Corvane::Test::CapturedPixels& shown, juce::Rectangle<int> list, int rowHeight)
{
    int rows = 0;
    for (int top = list.getY(); top + rowHeight <= list.getBottom(); top += rowHeight)
    {
        int light = 0;
        for (int y = top; y < top + rowHeight; ++y)
            for (int x = list.getX(); x < list.getRight(); ++x)
            {
                const juce::Colour c(shown.At(x, y));
                light += c.getRed() >= 0x90 && c.getGreen() >= 0x90 && c.getBlue() >= 0x90 ? 1 : 0;
            }
        rows += light >= 6 ? 1 : 0;
    }
    return rows;
}

/** The entries of the strip of the filters in force, left to right: the
    runs of their blue ground and light text (the strip's own ground and an
    emptied entry's are neither). */
std::vector<juce::Range<int>> StripEntries(const Corvane::Test::CapturedPixels& shown, juce::Rectangle<int> strip)
{
    const int y = strip.getCentreY();
    const auto inEntry = [&](int x) {
        const juce::Colour c(shown.At(x, y));
        const bool blue = c.getBlue() - c.getRed() >= 60;
        const bool light = c.getRed() >= 0x90 && c.getGreen() >= 0x90 && c.getBlue() >= 0x90;
        return blue || light;
    };
    std::vector<juce::Range<int>> entries;
    int start = -1;
    for (int x = strip.getX(); x <= strip.getRight(); ++x)
    {
        const bool on = x < strip.getRight() && inEntry(x);
        if (on && start < 0)
            start = x;
        else if (!on && start >= 0)
        {
            // The gap between two words of an entry is narrower than the
            // one between entries.
            if (!entries.empty() && start - entries.back().getEnd() < 4)
                entries.back().setEnd(x);
            else
                entries.push_back({start, x});
            start = -1;
        }
    }
    return entries;
}

class ProductColumnBrowser : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Corvane::Test::PrepareXDisplayForJuce();
        sLayout = std::make_unique<ProbedLayout>(ProbeLayout(TRELLION_PLUGIN_BUNDLE, "100%", kPresetsPage));
    }
    static void TearDownTestSuite() { sLayout.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(sLayout->ok) << "the probe built the bundle's editor: " << sLayout->errors;
        mSession = std::make_unique<EditorSession>(TRELLION_PLUGIN_BUNDLE);
        ASSERT_TRUE(mSession->IsReady());
        ASSERT_TRUE(mSession->OpenEditor(0));
        // A click lands once the editor's window is on the screen.
        ASSERT_TRUE(PumpUntil([&] { return mSession->FramesDrawn() > 0; }, kSettleMs)) << "the editor draws";
        mSession->Click(At(Widget("Page Presets Button")));
        // The library is indexed on a worker at the first start.
        ASSERT_TRUE(PumpUntil([&] { return PresetRows() == kFactoryPresets; }, 3 * kSettleMs))
            << PresetRows() << " rows";
    }
    void TearDown() override { mSession.reset(); }

    static const ProbedWidget& Widget(const std::string& name)
    {
        const ProbedWidget* widget = sLayout->Find(name);
        if (widget == nullptr)
            throw std::runtime_error("no widget " + name);
        return *widget;
    }
    juce::Point<int> At(const ProbedWidget& widget) const { return mSession->ScreenCentre(widget); }
    juce::Point<int> OnScreen(int x, int y) const { return mSession->ScreenBounds().getPosition() + juce::Point<int>(x, y); }

    int PresetRows() const
    {
        const juce::Rectangle<int> header = Widget("PRL Header").bounds;
        return TextRows(mSession->Capture(), {header.getX(), header.getBottom(), header.getWidth(), kPresetListHeight},
                        kPresetRowHeight);
    }
    int GroupRows() const
    {
        return TextRows(mSession->Capture(), Widget("Toolbar Browser Groups").bounds, kPickerRowHeight);
    }
    int PickerPresetRows() const
    {
        return TextRows(mSession->Capture(), Widget("Toolbar Browser Presets").bounds, kPickerRowHeight);
    }
    /** The picker shows: the panel's ground between its two columns, where
        the page shows its preset list otherwise. At another size, the
        same place scaled. */
    bool PickerShows(float scale = 1.0f) const
    {
        const juce::Rectangle<int> groups = Widget("Toolbar Browser Groups").bounds;
        const juce::Rectangle<int> presets = Widget("Toolbar Browser Presets").bounds;
        const juce::Rectangle<int> gap =
            juce::Rectangle<int>::leftTopRightBottom(groups.getRight() + 1, 130, presets.getX() - 1, groups.getBottom() - 4);
        const juce::Rectangle<int> shown = (gap.toFloat() * scale).toNearestInt().reduced(1, 0);
        return ColourShare(mSession->Capture(), shown, kPanelGround, 6) >= 0.95;
    }
    void ClickPickerRow(const std::string& column, int row)
    {
        const juce::Rectangle<int> bounds = Widget(column).bounds;
        mSession->Click(OnScreen(bounds.getCentreX(), bounds.getY() + row * kPickerRowHeight + kPickerRowHeight / 2));
    }
    /** The first item of a filter list of the Presets page ("Bass" of the
        types, "Essentials" of the banks). */
    juce::Rectangle<int> FirstItem(const std::string& list) const
    {
        const juce::Rectangle<int> bounds = Widget(list).bounds;
        return {bounds.getX() + 4, bounds.getY() + 4, 30, 12};
    }
    bool FirstItemActive(const std::string& list) const
    {
        return ColourShare(mSession->Capture(), FirstItem(list), kActiveItem, 8) >= 0.5;
    }
    std::vector<juce::Range<int>> Strip() const
    {
        return StripEntries(mSession->Capture(), Widget("Active Filters").bounds);
    }
    /** Opens the picker and waits for its two columns: the groups, and the
        presets of "All" (the current preset is there). */
    void OpenPicker()
    {
        mSession->Click(At(Widget("Toolbar_Preset_Preset")));
        ASSERT_TRUE(PumpUntil([&] { return PickerShows(); }, kSettleMs)) << "the picker opens under the name";
        EXPECT_TRUE(PumpUntil([&] { return GroupRows() == kGroups; }, kSettleMs))
            << GroupRows() << " groups: All and the ten types";
        EXPECT_TRUE(PumpUntil([&] { return PickerPresetRows() == kFactoryPresets; }, kSettleMs))
            << PickerPresetRows() << " presets of All";
    }
    /** "Bass", then its only preset, "Warm Bass". */
    void ChooseWarmBass()
    {
        ClickPickerRow("Toolbar Browser Groups", kBassGroupRow);
        ASSERT_TRUE(PumpUntil([&] { return PickerPresetRows() == 1; }, kSettleMs))
            << PickerPresetRows() << " presets of Bass";
        EXPECT_TRUE(PickerShows()) << "a group chosen leaves the picker open";
        ClickPickerRow("Toolbar Browser Presets", 0);
    }

    static std::unique_ptr<ProbedLayout> sLayout;
    std::unique_ptr<EditorSession> mSession;
    const juce::ScopedJuceInitialiser_GUI mLibrary;
};

std::unique_ptr<ProbedLayout> ProductColumnBrowser::sLayout;

TEST_F(ProductColumnBrowser, APresetChosenUnderThePresetNameLoadsAndLeavesItsTypeFilteredWhereTheStripSwitchesItOff)
{
    EditorSession reference(TRELLION_PLUGIN_BUNDLE);
    ASSERT_TRUE(reference.LoadPresetFile(FactoryPreset(TRELLION_FACTORY_PRESETS, "Warm Bass")));
    const std::map<std::string, float> warmBass = InstrumentValues(*sLayout, reference);
    ASSERT_NE(InstrumentValues(*sLayout, *mSession), warmBass);
    EXPECT_FALSE(PickerShows());
    EXPECT_TRUE(Strip().empty()) << "no filter in force";

    OpenPicker();
    ChooseWarmBass();
    EXPECT_TRUE(PumpUntil([&] { return DifferingValues(InstrumentValues(*sLayout, *mSession), warmBass).empty(); },
                          kSettleMs))
        << "the host parameters are Warm Bass's:" << DifferingValues(InstrumentValues(*sLayout, *mSession), warmBass);
    EXPECT_TRUE(PumpUntil([&] { return !PickerShows(); }, kSettleMs)) << "the choice closes the picker";
    EXPECT_TRUE(PumpUntil([&] { return PresetRows() == 1; }, kSettleMs)) << PresetRows() << " rows of type Bass";
    EXPECT_TRUE(FirstItemActive("List Types Filter")) << "the types filter holds Bass";
    EXPECT_FALSE(FirstItemActive("List Packs Filter"));
    EXPECT_TRUE(PumpUntil([&] { return Strip().size() == 2; }, kSettleMs)) << Strip().size() << " entries: Bass, CLEAR ALL";

    // The cross at the end of the entry switches the type off.
    {
        const std::vector<juce::Range<int>> entries = Strip();
        ASSERT_EQ(entries.size(), 2u);
        mSession->Click(OnScreen(entries[0].getEnd() - 6, Widget("Active Filters").bounds.getCentreY()));
    }
    EXPECT_TRUE(PumpUntil([&] { return PresetRows() == kFactoryPresets; }, kSettleMs)) << PresetRows() << " rows";
    EXPECT_TRUE(PumpUntil([&] { return Strip().empty(); }, kSettleMs)) << Strip().size() << " entries";
    EXPECT_FALSE(FirstItemActive("List Types Filter"));

    // Two filters, the picker's type and a bank: "CLEAR ALL" switches both off.
    OpenPicker();
    ChooseWarmBass();
    ASSERT_TRUE(PumpUntil([&] { return Strip().size() == 2; }, kSettleMs)) << Strip().size() << " entries";
    ASSERT_TRUE(PumpUntil([&] { return !PickerShows(); }, kSettleMs));
    mSession->Click(OnScreen(FirstItem("List Packs Filter").getX() + 8, FirstItem("List Packs Filter").getCentreY()));
    ASSERT_TRUE(PumpUntil([&] { return Strip().size() == 3; }, kSettleMs)) << Strip().size() << " entries";
    EXPECT_EQ(PresetRows(), 1);
    {
        const std::vector<juce::Range<int>> entries = Strip();
        ASSERT_EQ(entries.size(), 3u);
        mSession->Click(OnScreen(entries[2].getStart() + entries[2].getLength() / 2,
                                 Widget("Active Filters").bounds.getCentreY()));
    }
    EXPECT_TRUE(PumpUntil([&] { return Strip().empty(); }, kSettleMs)) << Strip().size() << " entries";
    EXPECT_TRUE(PumpUntil([&] { return PresetRows() == kFactoryPresets; }, kSettleMs)) << PresetRows() << " rows";
    EXPECT_FALSE(FirstItemActive("List Types Filter"));
    EXPECT_FALSE(FirstItemActive("List Packs Filter"));
}

TEST_F(ProductColumnBrowser, ANewEditorSizeClosesAnOpenPicker)
{
    OpenPicker();
    // Ctrl+- (the editor's smaller size) while the picker has the keyboard.
    const int width = mSession->ScreenBounds().getWidth();
    ASSERT_TRUE(Corvane::Test::XTestKeyboard().PressKey("minus", "Control_L"));
    ASSERT_TRUE(PumpUntil([&] { return mSession->ScreenBounds().getWidth() == 960; }, kSettleMs))
        << "the editor at 75 %: " << mSession->ScreenBounds().toString() << " after " << width;
    EXPECT_TRUE(PumpUntil([&] { return !PickerShows(0.75f); }, kSettleMs)) << "the picker closed at the new size";
    // It opens again at the new size.
    const float scale = 0.75f;
    mSession->Click(OnScreen(juce::roundToInt(static_cast<float>(Widget("Toolbar_Preset_Preset").bounds.getCentreX()) * scale),
                             juce::roundToInt(static_cast<float>(Widget("Toolbar_Preset_Preset").bounds.getCentreY()) * scale)));
    EXPECT_TRUE(PumpUntil([&] { return PickerShows(scale); }, kSettleMs)) << "the picker opens again";
}

} // namespace
} // namespace Corvane::Tools::Test
