// The dispersion panel built by the UI builder over recording data
// parameters: its parts, the sliders' writes, reset, and the offsets file
// written and read through the dialog seam.
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/DispersionPanel.h"
#include "jucecorvanelib/src/widgets/buttons/Led.h"
#include "jucecorvanelib/src/widgets/inputs/Combobox.h"
#include "jucecorvanelib/src/widgets/inputs/FileNavigator.h"
#include "jucecorvanelib/src/widgets/tests/UtilityTestSupport.h"

#include "testsupport/CapturingLogSink.h"

#include <cstring>
#include <locale>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// The order of these titles fixes the parameter ids: entry i is bound to id i + 1, so id 1 is the
// selection, 2 to 4 hold the offsets and 5 to 8 belong to the LEDs. Element turns the first few
// titles into GUI text and Build makes the panel from it. The tests then send mouse events to a
// slider or clicks to the panel, and read the result from generator.params, which holds the
// current values, or from generator.data, which lists the writes. Tests clear that list just
// before the action whose writes they count.
const char* const kTitles[] = {"Dispersion_ParameterSelection", "Disp_Cutoff", "Disp_Pitch", "Disp_Pan",
                               "Led_0", "Led_1", "Led_2", "Led_3"};

/** A decimal comma, as some users' process locale has. */
struct CommaDecimal : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
};

class DispersionTest : public UtilityBuildTest
{
protected:
    void SetUp() override
    {
        UtilityBuildTest::SetUp();
        generator.params[1].items = {"Cutoff", "Pitch", "Pan"};
        // Sixteen bytes are four floats, one offset for each of the four voices that Element asks
        // for by default.
        for (int id = 2; id <= 4; ++id)
            Data(id, 16, std::vector<std::uint8_t>(16, 0));
        for (int id = 5; id <= 8; ++id)
            generator.params[id].value = 0.0f;
    }
    void TearDown() override
    {
        // The chooser and the global locale outlive a test, so both are put back here. TearDown
        // also runs when an ASSERT has left the test body early.
        FileNavigator::SetChooser({});
        std::locale::global(std::locale::classic());
        UtilityBuildTest::TearDown();
    }
    static std::string Element(int params, int voices = 4)
    {
        std::string children;
        // params may be at most 8, the number of titles. 4 gives the selection with its three
        // offset parameters, and 8 adds the four LEDs.
        for (int i = 0; i < params; ++i)
            children += "<multiple_params title=\"" + std::string(kTitles[i]) + "\" param=\"" +
                        std::to_string(i + 1) + "\"/>";
        return R"(<dispersion_panel title="W" x="0" y="0" w="600" h="200" nb-voices=")" + std::to_string(voices) +
               "\">" + children + "</dispersion_panel>";
    }
    DispersionPanel* Build(int params = 4, int voices = 4) { return BuildOne<DispersionPanel>(Element(params, voices)); }
    // Copies the floats in their memory layout, four bytes each, which is the form the data
    // parameters hold.
    static std::vector<std::uint8_t> Bytes(const std::vector<float>& values)
    {
        std::vector<std::uint8_t> bytes(values.size() * 4);
        std::memcpy(bytes.data(), values.data(), bytes.size());
        return bytes;
    }
    // The reverse of Bytes. An id that the generator doesn't hold throws from at().
    std::vector<float> Floats(int id) const
    {
        const auto& bytes = generator.params.at(id).bytes;
        std::vector<float> values(bytes.size() / 4);
        std::memcpy(values.data(), bytes.data(), values.size() * 4);
        return values;
    }
    // Calls the panel's click handler directly with the button as the source, so no message loop
    // has to run.
    void Click(DispersionPanel& panel, Button& button) { panel.onSmartComponentClicked(&button, MouseAt(button)); }
};

TEST_F(DispersionTest, BuildsItsPartsWithLedsOnlyWhenTheirParametersAreDeclared)
{
    DispersionPanel* panel = Build(4);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetSelectionCount(), 3);
    EXPECT_TRUE(panel->GetLeds().empty());
    ASSERT_EQ(panel->GetSliders().size(), 4u);
    std::vector<int> xs;
    for (const auto& slider : panel->GetSliders())
        xs.push_back(slider->getX());
    // The sliders stand 90 apart in voice order, and the LED checked further down shares x = 500
    // with the slider of its voice, index 2.
    EXPECT_EQ(xs, (std::vector<int>{320, 410, 500, 590}));
    EXPECT_EQ(panel->GetSliders()[3]->getName(), "Dispersion_Voice_3");
    EXPECT_EQ(panel->GetExportButton().getBounds(), juce::Rectangle<int>(100, 120, 100, 70));
    EXPECT_EQ(panel->GetSelector().getParentComponent(), panel);

    panel = Build(8);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->GetLeds().size(), 4u);
    EXPECT_EQ(panel->GetLeds()[2]->getBounds(), juce::Rectangle<int>(500, 120, 70, 70));
    // Index 2 of the LEDs is "Led_2", the seventh title, hence id 7.
    EXPECT_EQ(panel->GetLeds()[2]->GetParamIdFromIdx(0), 7);

    // With three selection items, 4 parameters build without LEDs and 8 build with one LED per
    // voice. Counts between them, here 5 and 6, are refused. Comparing rfind(text, 0) with 0 tests
    // that the error starts with the text.
    for (const int count : {5, 6})
        EXPECT_EQ(BuildFailure(Element(count))
                      .rfind("[DispersionPanel] Dispersion panel must define as many parameter as the number of "
                             "discrete value of Dispersion_ParameterSelection + 1.",
                             0),
                  0u)
            << count;
    // Four parameters built well above, so the emptied item list alone causes this failure.
    generator.params[1].items.clear();
    EXPECT_EQ(BuildFailure(Element(4)).rfind("[DispersionPanel] Dispersion panel must define a discrete parameter "
                                             "named Dispersion_ParameterSelection",
                                             0),
              0u);
}

TEST_F(DispersionTest, DraggingASliderWritesTheShownParameterAndAModelChangeReloads)
{
    DispersionPanel* panel = Build();
    ASSERT_NE(panel, nullptr);
    DispersionSlider& slider = *panel->GetSliders()[1];
    const auto at = [&](int y) {
        return DeclarativeUI::MakeMouseEvent(DeclarativeUI::MouseState{10.0f, static_cast<float>(y), &slider, 10.0f,
                                                                       static_cast<float>(y),
                                                                       juce::ModifierKeys::leftButtonModifier});
    };
    // Dragging up raises the value: 50 pixels, from 300 to 250, give 0.5. Going on to 50 makes 250
    // pixels, which would be 2.5 at that rate, and the value stops at 1.
    slider.mouseDown(at(300));
    slider.mouseDrag(at(250));
    EXPECT_FLOAT_EQ(slider.GetValue(), 0.5f);
    slider.mouseDrag(at(50));
    EXPECT_FLOAT_EQ(slider.GetValue(), 1.0f);
    slider.mouseUp(at(50));
    // Only the entry of voice 1 changes. The selection is still at 0, its first item, so the write
    // goes to id 2.
    EXPECT_EQ(Floats(2), (std::vector<float>{0.0f, 1.0f, 0.0f, 0.0f}));

    // The selection moved to "Pan": its offsets are shown and nothing is written.
    generator.params[4].bytes = Bytes({0.25f, -0.5f, 0.75f, -1.0f});
    // The selection value is normalised, so 1.0 picks the last of the three items, whose offsets
    // are in id 4. The bytes and the selection must both be set before the panel is told to
    // reload.
    generator.params[1].value = 1.0f;
    generator.data.clear();
    panel->UpdateViewFromModel(1);
    EXPECT_FLOAT_EQ(panel->GetSliders()[1]->GetValue(), -0.5f);
    EXPECT_TRUE(generator.data.empty());

    // A double click returns one voice to 0 and writes it to the newly selected parameter, keeping
    // the other three. The slider reference dates from before the reload, so the panel must keep
    // its slider objects.
    slider.mouseDoubleClick(at(10));
    EXPECT_EQ(Floats(4), (std::vector<float>{0.25f, 0.0f, 0.75f, -1.0f}));
}

TEST_F(DispersionTest, ResetZeroesEveryVoice)
{
    generator.params[2].bytes = Bytes({0.1f, 0.2f, 0.3f, 0.4f});
    DispersionPanel* panel = Build();
    ASSERT_NE(panel, nullptr);
    panel->UpdateViewFromModel(2);
    generator.data.clear();
    Click(*panel, panel->GetResetButton());
    // Reset makes one write per voice, so the last entry is the one that must show the whole block
    // at zero.
    ASSERT_EQ(generator.data.size(), 4u);
    EXPECT_EQ(generator.data.back().paramId, 2);
    EXPECT_EQ(generator.data.back().bytes, Bytes({0.0f, 0.0f, 0.0f, 0.0f}));
}

TEST_F(DispersionTest, ExportWritesClassicNumbersWhateverTheProcessLocale)
{
    // Eight bytes are two floats, matching the two voices asked for below.
    Data(2, 8, Bytes({0.1f, -0.25f}));
    Data(3, 8, Bytes({0.0f, 1.0f}));
    Data(4, 8, Bytes({0.0f, 0.0f}));
    DispersionPanel* panel = Build(4, 2);
    ASSERT_NE(panel, nullptr);
    // The new global locale takes ownership of the facet. It is set after the build, so the export
    // runs under a decimal comma and must still write points.
    std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    const std::string file = mFolder / "offsets.txt";
    FileNavigator::SetChooser([file](const FileNavigator::Request& request, FileNavigator::Answer answer) {
        EXPECT_EQ(request.title, "Export");
        EXPECT_EQ(request.mode, FileNavigator::Mode::kSave);
        // The answer is given before the chooser returns, so the file can be read straight after
        // the click.
        answer({juce::File(file)});
    });
    Click(*panel, panel->GetExportButton());
    EXPECT_EQ(juce::File(file).loadFileAsString().toStdString(),
              "Disp_Cutoff : 0.100000, -0.250000\nDisp_Pitch : 0.000000, 1.000000\nDisp_Pan : 0.000000, 0.000000\n");
}

TEST_F(DispersionTest, ImportFillsTheNamedParametersAndSkipsWhatDoesNotRead)
{
    Corvane::Test::CapturingLogSink log;
    DispersionPanel* panel = Build();
    ASSERT_NE(panel, nullptr);
    // Only the Disp_Pan line leads to a write. The unknown title and the selection are passed
    // over, "abc" rejects its whole line including the valid 1, and the fifth and sixth values
    // exceed the four voices and are dropped.
    const std::string file = Write("offsets.txt", "Unknown : 0.5, 0.5\n"
                                                  "Disp_Pitch : 1, abc\n"
                                                  "Disp_Pan : 0.1, 0.2, 0.3, 0.4, 0.5, 0.6\n"
                                                  "Dispersion_ParameterSelection : 1\n");
    FileNavigator::SetChooser([file](const FileNavigator::Request& request, FileNavigator::Answer answer) {
        EXPECT_EQ(request.title, "Import");
        answer({juce::File(file)});
    });
    generator.data.clear();
    Click(*panel, panel->GetImportButton());
    // All four voices arrive in a single write, unlike a reset, which makes one for each voice.
    ASSERT_EQ(generator.data.size(), 1u);
    EXPECT_EQ(generator.data[0].paramId, 4);
    EXPECT_EQ(Floats(4), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_TRUE(log.Contains("Disp_Pitch : 1, abc"));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
