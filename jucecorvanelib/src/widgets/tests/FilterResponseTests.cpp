// The concrete filter screens: responses at the cutoff and at chosen
// frequencies, their parameters, modes and slots.
#include "jucecorvanelib/src/widgets/filterScreen/ClusterFilterScreen.h"
#include "jucecorvanelib/src/widgets/filterScreen/CombFilterScreen.h"
#include "jucecorvanelib/src/widgets/filterScreen/FormantFilterScreen.h"
#include "jucecorvanelib/src/widgets/filterScreen/MultiModeBiquadScreen.h"
#include "jucecorvanelib/src/widgets/filterScreen/PhaserFilterScreen.h"
#include "jucecorvanelib/src/widgets/filterScreen/SallenKeyFilterScreen.h"
#include "jucecorvanelib/src/widgets/filterScreen/StateVariableFilterScreen.h"
#include "jucecorvanelib/src/widgets/filterScreen/SurgeonFilterScreen.h"
#include "jucecorvanelib/src/widgets/tests/FilterScreenTestSupport.h"

#include <gmock/gmock.h>

#include <cmath>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
// Make writes this as the normalised 1000 / 20000 = 0.05, and the expected levels below are worked
// out relative to it.
constexpr float kFc = 1000.0f;
// Default tolerance in dB for comparisons with closed-form levels. Rougher approximations state
// their own.
constexpr float kDb = 0.01f;

// Fixture for the screen tests. Parameter values and mappings live in the shared generator, so a
// test lays them down first and then builds its screen. Index n in params and extras belongs to
// the n-th title, counted from 1.
class FilterResponseTest : public FilterScreenTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first so that the mappings below are laid over the state it
        // leaves. Tests that need other ranges replace them before building a screen.
        FilterScreenTest::SetUp();
        // Cutoff (1) in Hz, Resonance (2) normalised, own parameters from 3.
        generator.extras[1].mapping = LinearMapping(0.0f, 20000.0f);
        generator.extras[2].mapping = LinearMapping(0.0f, 1.0f);
    }
    /** A screen with Cutoff (1), Resonance (2) and the own titles (3..),
        cutoff kFc and the resonance at r. */
    template <typename W>
    W* Make(const std::string& tag, const std::vector<std::string>& own, float r,
            const std::string& attributes = {})
    {
        // Title order decides the parameter ids: Cutoff and Resonance come first, so the first
        // title in own always gets id 3.
        std::vector<std::string> titles{"Cutoff", "Resonance"};
        titles.insert(titles.end(), own.begin(), own.end());
        // Both values have to be in place before the screen is built, because it reads its
        // parameters while loading. r is normalised; the mapping in extras[2] turns it into the
        // plain resonance.
        generator.params[1].value = kFc / 20000.0f;
        generator.params[2].value = r;
        W* screen = Screen<W>(tag, titles, attributes);
        // A screen that fails to load comes back as null. Tests with malformed attributes rely on
        // that, so the cutoff is checked only on a real screen.
        if (screen != nullptr)
        {
            // Holds only while the cutoff mapping and any cutoff-scale attribute still turn 0.05
            // into 1000 Hz. A test that changes one has to change the other: 0.05 on a 0..20
            // mapping gives 1, and a scale of 1000 restores 1000 Hz.
            EXPECT_FLOAT_EQ(screen->GetCutoff(), kFc);
        }
        return screen;
    }
};

TEST_F(FilterResponseTest, MultimodeAtTheCutoff)
{
    struct Case
    {
        const char* mode;
        float value;
    };
    // With resonance 0 the second-order low-pass has Q 0.5, and 20 log10(0.5) = -6.0206 dB. The 24
    // dB mode doubles that, a first-order mode gives 10 log10(0.5) = -3.0103 dB, and the notch
    // reaches a true zero, hence minus infinity.
    for (const Case& c : {Case{"eLP12", -6.0206f}, Case{"eLP24", -12.0412f}, Case{"eHP6", -3.0103f},
                          Case{"eLP6", -3.0103f}, Case{"eNotch12", -std::numeric_limits<float>::infinity()}})
    {
        auto* screen = Make<MultiModeBiquadScreen>("filterscreen_multimode", {}, 0.0f,
                                                   std::string("mode=\"") + c.mode + "\"");
        ASSERT_NE(screen, nullptr) << Error();
        // Subtracting two equal infinities gives NaN, so the notch is compared exactly instead of
        // by distance.
        if (std::isinf(c.value))
            EXPECT_EQ(ResponseAt(*screen, kFc), c.value) << c.mode;
        else
            EXPECT_NEAR(ResponseAt(*screen, kFc), c.value, kDb) << c.mode << " with Q 0.5";
    }
    // With "with-q" the resonance's plain value is the Q.
    generator.extras[2].mapping = LinearMapping(0.0f, 20.0f);
    // Normalised 0.2 on the 0..20 mapping is a resonance of 4, which with-q uses directly as the
    // Q.
    auto* bandPass = Make<MultiModeBiquadScreen>("filterscreen_multimode", {}, 0.2f, R"(mode="eBP12" with-q="1")");
    ASSERT_NE(bandPass, nullptr) << Error();
    EXPECT_FLOAT_EQ(bandPass->GetResonance(), 4.0f);
    // The expected peak is 10 log10(4) = 6.0206 dB, so the band-pass gain at the cutoff grows with
    // the square root of Q.
    EXPECT_NEAR(ResponseAt(*bandPass, kFc), 6.0206f, kDb);
}

TEST_F(FilterResponseTest, MultimodeAllPassDrawsThePhase)
{
    auto* screen = Make<MultiModeBiquadScreen>("filterscreen_multimode", {}, 0.0f, R"(mode="eAllPass12")");
    ASSERT_NE(screen, nullptr) << Error();
    // Here the response is a phase in radians, not a level in dB. With u = f / fc = 0.1 and Q =
    // 0.5 it is -2 atan((u / Q) / (1 - u^2)), about -0.3987.
    EXPECT_NEAR(ResponseAt(*screen, kFc / 10.0f), -2.0 * std::atan((0.1 / 0.5) / 0.99), 1e-4);
    EXPECT_TRUE(screen->IsShowingPhase());
    screen->SetModeByName("eAllPass24");
    EXPECT_EQ(screen->GetSlope(), 1);
    // The returned value is not needed. The call computes a response in the new mode before the
    // phase flag is read.
    ResponseAt(*screen, kFc);
    EXPECT_TRUE(screen->IsShowingPhase());
    EXPECT_TRUE(screen->SetModeByName("eLP6"));
    ResponseAt(*screen, kFc);
    EXPECT_FALSE(screen->IsShowingPhase());
    EXPECT_EQ(screen->GetFamily(), 3);
    // The return value tells whether the mode changed, so naming the current mode again gives
    // false.
    EXPECT_FALSE(screen->SetModeByName("eLP6")) << "same mode";
}

TEST_F(FilterResponseTest, MultimodeFollowsTypeFamilyAndSlope)
{
    // Stepped parameters with 17, 5 and 3 items. Setting (i + 0.5) / n aims at the middle of item
    // i, which keeps the chosen index clear of rounding at the borders.
    generator.params[3] = Items(17);
    generator.params[4] = Items(5);
    generator.params[5] = Items(3);
    auto* screen = Make<MultiModeBiquadScreen>("filterscreen_multimode", {"Type", "Family", "Slope"}, 0.0f);
    ASSERT_NE(screen, nullptr) << Error();
    // Item 6 of Type picks a whole mode, and family 1 and slope 1 both follow from it.
    Set(*screen, 3, 6.5f / 17.0f);
    EXPECT_EQ(screen->GetMode(), 6);
    EXPECT_EQ(screen->GetFamily(), 1);
    EXPECT_EQ(screen->GetSlope(), 1);
    // Family and Slope then replace the two halves of the mode that Type had set, each on its own.
    Set(*screen, 4, 2.5f / 5.0f);
    Set(*screen, 5, 2.5f / 3.0f);
    EXPECT_EQ(screen->GetFamily(), 2);
    EXPECT_EQ(screen->GetSlope(), 2);
    // eHP24 is mode 6, which has family 1, as seen above. A family still at 2 therefore proves
    // that the slot call had no effect.
    CallSlot(*screen, "SetMode", "eHP24");
    EXPECT_EQ(screen->GetFamily(), 2) << "the slot drives only with slotModeOnly";

    auto* slotted = Make<MultiModeBiquadScreen>("filterscreen_multimode", {"Type"}, 0.0f, R"(slotModeOnly="1")");
    ASSERT_NE(slotted, nullptr) << Error();
    // Item 10 would be chosen if Type were followed. The screen stays at mode 1, where it starts
    // when no mode is named.
    Set(*slotted, 3, 10.5f / 17.0f);
    EXPECT_EQ(slotted->GetMode(), 1) << "Type ignored";
    CallSlot(*slotted, "SetMode", "eHP24");
    EXPECT_EQ(slotted->GetMode(), 6);
    // An unknown mode name sent to this slot throws instead of being ignored.
    EXPECT_THROW(CallSlot(*slotted, "SetMode", "eLP48"), CException);
}

TEST_F(FilterResponseTest, MultimodeEngineShapesFollowTheEnginesQualityLawAndDesigns)
{
    // The resonance's plain value 0..20, the gain over -24..24 dB. The
    // engine filter's biquads take the quality R + 0.707 (R + 0.01 for the
    // bell, band-pass and notch); a bilinear design keeps the analog
    // prototype's value at the cutoff.
    generator.extras[2].mapping = LinearMapping(0.0f, 20.0f);
    generator.extras[3].mapping = LinearMapping(-24.0f, 24.0f);
    struct Case
    {
        const char* attributes;
        float resonance;
        float gainDb;
        float frequency;
        float value;
        float tolerance;
    };
    // Turns a linear amplitude ratio into dB: 0.707 gives about -3.01 and 4.707 about 13.46.
    const auto db = [](double x) { return static_cast<float>(20.0 * std::log10(x)); };
    // The with-q row expects the same 4.707 as the row without it, so that attribute does not
    // alter the engine's quality law. For the ladder at R = 10, q is 2 and the level is 2 / (1 + 4
    // * 0.52 * 0.9967) = 0.651, about -3.7 dB. The bell at 0 dB has the tightest tolerance because
    // it must be flat.
    const Case cases[] = {
        {R"(engine-design="1" mode="eLP12")", 0.0f, 0.0f, kFc, db(0.707), kDb},
        {R"(engine-design="1" mode="eLP12")", 4.0f, 0.0f, kFc, db(4.707), kDb},
        {R"(engine-design="1" mode="eHP12")", 4.0f, 0.0f, kFc, db(4.707), kDb},
        {R"(engine-design="1" mode="eBP12")", 4.0f, 0.0f, kFc, 0.0f, kDb},
        // At R = 0 the band-pass is wide open: at a tenth of the cutoff
        // g / Q = 10 against 1 - g^2 = 0.99.
        {R"(engine-design="1" mode="eBP12")", 0.0f, 0.0f, kFc / 10.0f, db(10.0 / std::hypot(0.99, 10.0)), 0.01f},
        {R"(engine-design="1" mode="eLP12" with-q="1")", 4.0f, 0.0f, kFc, db(4.707), kDb},
        {R"(mode="eBell12")", 2.0f, 12.0f, kFc, 12.0f, kDb},
        {R"(mode="eBell12")", 2.0f, -12.0f, kFc, -12.0f, kDb},
        {R"(mode="eBell12")", 2.0f, 0.0f, kFc, 0.0f, 1e-5f},
        {R"(mode="eLowShelf12")", 2.0f, 12.0f, kFc / 100.0f, 12.0f, 0.05f},
        {R"(mode="eHighShelf12")", 2.0f, -12.0f, 15000.0f, -12.0f, 0.1f},
        {R"(mode="eHighShelf12")", 2.0f, -12.0f, kFc / 100.0f, 0.0f, 0.05f},
        // The ladder passes twice its input without feedback, 2 / (1 + 2q
        // 0.52 s) with it (q = R / 5, s = 10 tanh(0.1) its saturator's slope
        // near 0).
        {R"(mode="eLadderLP24")", 0.0f, 0.0f, kFc / 100.0f, db(2.0), 0.01f},
        {R"(mode="eLadderLP24")", 10.0f, 0.0f, kFc / 100.0f, db(2.0 / (1.0 + 4.0 * 0.52 * 10.0 * std::tanh(0.1))), 0.01f},
        // Four first-order sections: high frequencies pass, a decade below
        // the cutoff is far down.
        {R"(mode="eCascadeHP24")", 0.0f, 0.0f, 15000.0f, -1.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        // Several rows share the same attributes, so the trace adds the resonance and frequency to
        // tell which row failed.
        SCOPED_TRACE(std::string(c.attributes) + " R " + std::to_string(c.resonance) + " at " +
                     std::to_string(c.frequency));
        // Inverse of the -24..24 mapping: 12 dB becomes 0.75, 0 dB becomes 0.5 and -12 dB becomes
        // 0.25. It is written before Make so that the new screen loads with it.
        generator.params[3].value = (c.gainDb + 24.0f) / 48.0f;
        // The Gain title gets id 3, matching the mapping and the value set above. The plain
        // resonance is divided by 20 because Make expects it normalised.
        auto* screen = Make<MultiModeBiquadScreen>("filterscreen_multimode", {"Gain"}, c.resonance / 20.0f, c.attributes);
        ASSERT_NE(screen, nullptr) << Error();
        // A value of 0 or more means that an engine shape is in use. The bell, shelf, ladder and
        // cascade rows reach it without the engine-design attribute.
        EXPECT_GE(screen->GetEngineType(), 0);
        EXPECT_NEAR(ResponseAt(*screen, c.frequency), c.value, c.tolerance);
        EXPECT_FALSE(screen->IsShowingPhase());
    }

    // The cascades' edges lie 8^r around the cutoff: the band-reject passes
    // far from it and cuts deep at it, the band-pass the other way.
    auto* cascade = Make<MultiModeBiquadScreen>("filterscreen_multimode", {}, 0.0f, R"(mode="eCascadeHP24")");
    ASSERT_NE(cascade, nullptr) << Error();
    // Four ideal first-order high-passes lose about 20 dB each a decade below their edge, some 80
    // dB together, so the -40 dB limit leaves wide room.
    EXPECT_LT(ResponseAt(*cascade, kFc / 10.0f), -40.0f);
    auto* band = Make<MultiModeBiquadScreen>("filterscreen_multimode", {}, 0.5f, R"(mode="eCascadeBR24")");
    ASSERT_NE(band, nullptr) << Error();
    EXPECT_LT(ResponseAt(*band, kFc), -20.0f);
    EXPECT_NEAR(ResponseAt(*band, 20.0f), 0.0f, 0.5f);
    // The mode is switched on the existing screen, so cutoff and resonance stay as they were and
    // only the shape turns round.
    band->SetModeByName("eCascadeBP24");
    // Compared with its own level at 20 Hz rather than with a fixed value, as the test is about
    // the contrast between centre and skirt.
    EXPECT_GT(ResponseAt(*band, kFc), ResponseAt(*band, 20.0f) + 20.0f);

    // Without "engine-design" the table's own modes keep their closed forms;
    // the all-pass and first-order modes have no engine shape either way.
    auto* own = Make<MultiModeBiquadScreen>("filterscreen_multimode", {}, 0.0f, R"(mode="eBP12")");
    ASSERT_NE(own, nullptr) << Error();
    // -1 stands for no engine shape. The same eBP12 reports 0 or more in the table above, where
    // engine-design is set.
    EXPECT_EQ(own->GetEngineType(), -1);
    // engine-design is set for each of these, yet the type stays at -1, for eLP24 as well.
    for (const char* mode : {"eLP6", "eLP24", "eAllPass12"})
    {
        auto* screen = Make<MultiModeBiquadScreen>("filterscreen_multimode", {}, 0.0f,
                                                   std::string(R"(engine-design="1" mode=")") + mode + "\"");
        ASSERT_NE(screen, nullptr) << Error();
        EXPECT_EQ(screen->GetEngineType(), -1) << mode;
    }
}

TEST_F(FilterResponseTest, AnEngineLowPassWideOpenDrawsFlatThroughTheAudibleBand)
{
    // The Init sound's filter: 22 kHz, no resonance. At 48 kHz the design
    // is held at 0.45 of the rate, and the digital low-pass stays flat far
    // above where an analog curve at 22 kHz would bend down.
    generator.extras[1].mapping = LinearMapping(0.0f, 22045.0f);
    generator.extras[2].mapping = LinearMapping(0.0f, 20.0f);
    // Full scale is 22045 Hz here. Make would put the cutoff back to kFc, so this test sets the
    // values itself and calls Screen directly.
    generator.params[1].value = 1.0f;
    generator.params[2].value = 0.0f;
    auto* screen = Screen<MultiModeBiquadScreen>("filterscreen_multimode", {"Cutoff", "Resonance"},
                                                 R"(engine-design="1" mode="eLP12")");
    ASSERT_NE(screen, nullptr) << Error();
    // The held cutoff is 0.45 * 48000 = 21600 Hz. An analog low-pass with Q 0.707 there would
    // already be about 1.1 dB down at 16 kHz, outside the 0.2 dB allowed. The bilinear one loses
    // only about 0.02 dB, so the 16 kHz point tells the two apart.
    for (const float f : {20.0f, 1000.0f, 10000.0f, 16000.0f})
        EXPECT_NEAR(ResponseAt(*screen, f), 0.0f, 0.2f) << f;
}

TEST_F(FilterResponseTest, MultimodeModeTableMapsModeAndTypeAndTheCutoffScales)
{
    // The cutoff parameter in kHz; Type of seven values, Mode of four.
    generator.extras[1].mapping = LinearMapping(0.0f, 20.0f);
    generator.params[3] = Items(7);
    generator.params[4] = Items(4);
    // Semicolons separate the rows chosen by Mode, commas the entries chosen by Type within a row.
    // Rows may differ in length: here they have seven, one, one and four entries.
    const std::string table = R"(cutoff-scale="1000" modes="eLP12, eBP12, eNotch12, eHP12, eLowShelf12, eHighShelf12, )"
                              R"(eBell12; eLadderLP24; eCascadeHP24; eCascadeBR24, eCascadeBR24, eCascadeBR24, eCascadeBP24")";
    auto* screen = Make<MultiModeBiquadScreen>("filterscreen_multimode", {"Type", "Mode"}, 0.2f, table);
    ASSERT_NE(screen, nullptr) << Error();
    EXPECT_EQ(screen->GetMode(), 1) << "mode 0, type 0: the low-pass";
    struct Case
    {
        int mode;
        int type;
        int expected;
    };
    // A Type past the end of its row takes the row's last entry. Mode 1 has one entry, so type 6
    // still gives the ladder; mode 3 has four, so type 5 gives the fourth, eCascadeBP24. In row 0,
    // type 3 is eHP12, mode 5, and type 1 is eBP12, mode 8.
    const Case cases[] = {{0, 3, 5},
                          {0, 6, MultiModeBiquadScreen::kBell12},
                          {1, 6, MultiModeBiquadScreen::kLadderLP24},
                          {2, 0, MultiModeBiquadScreen::kCascadeHP24},
                          {3, 2, MultiModeBiquadScreen::kCascadeBR24},
                          {3, 5, MultiModeBiquadScreen::kCascadeBP24},
                          {0, 1, 8}};
    for (const Case& c : cases)
    {
        // The two parameters arrive one after the other, so the screen may pass through a
        // combination that is not in the cases. The mode is checked once both are set.
        Set(*screen, 4, (static_cast<float>(c.mode) + 0.5f) / 4.0f);
        Set(*screen, 3, (static_cast<float>(c.type) + 0.5f) / 7.0f);
        EXPECT_EQ(screen->GetMode(), c.expected) << "mode " << c.mode << ", type " << c.type;
    }
    EXPECT_TRUE(screen->IsCurveDirty()) << "a new mode redraws";

    // An unknown name or a gap between two commas makes the whole load fail; no entry is skipped
    // or replaced. The message has to mention the filter mode.
    for (const char* bad : {R"(modes="eLP12; eLP48")", R"(modes="eLP12,,eHP12")", R"(modes="")"})
    {
        EXPECT_EQ(Make<MultiModeBiquadScreen>("filterscreen_multimode", {"Type"}, 0.0f, bad), nullptr) << bad;
        EXPECT_THAT(Error(), ::testing::HasSubstr("filter mode")) << bad;
    }
}

TEST_F(FilterResponseTest, StateVariableModes)
{
    auto* screen = Make<StateVariableFilterScreen>("filterscreen_statevariable", {"Mode"}, 1.0f);
    ASSERT_NE(screen, nullptr) << Error();
    struct Case
    {
        float x;
        bool bandPass;
        float morph;
    };
    // From 0.175 upwards the morph runs linearly to 1 at the top: (0.5875 - 0.175) / 0.825 = 0.5.
    // The value 0.1 lies below that range and selects the band-pass, with the morph at 0.
    for (const Case& c : {Case{0.1f, true, 0.0f}, Case{0.175f, false, 0.0f}, Case{0.5875f, false, 0.5f},
                          Case{1.0f, false, 1.0f}})
    {
        Set(*screen, 3, c.x);
        EXPECT_EQ(screen->IsBandPass(), c.bandPass) << c.x;
        EXPECT_NEAR(screen->GetMorph(), c.morph, 1e-5f) << c.x;
    }
    // Low-pass at R = 1: d = 0.0364, a resonant peak of 1 / d at the cutoff.
    Set(*screen, 3, 0.175f);
    // 1 / 0.036358833 is a gain of about 27.5, or 28.8 dB.
    EXPECT_NEAR(ResponseAt(*screen, kFc), -20.0f * std::log10(0.036358833f), kDb);

    // This screen has no Mode parameter, so its shape is driven through the slot.
    auto* slotted = Make<StateVariableFilterScreen>("filterscreen_statevariable", {}, 1.0f);
    ASSERT_NE(slotted, nullptr) << Error();
    CallSlot(*slotted, "SetMode", "notch");
    EXPECT_EQ(slotted->GetMorph(), 0.5f);
    CallSlot(*slotted, "SetMode", "bp");
    EXPECT_TRUE(slotted->IsBandPass());
    // An unknown name is ignored here and the band-pass stays, whereas the multimode screen's slot
    // throws.
    CallSlot(*slotted, "SetMode", "other");
    EXPECT_TRUE(slotted->IsBandPass());
}

TEST_F(FilterResponseTest, SallenKeyClampsTheCutoffAndType2DrawsNothing)
{
    generator.params[3] = Items(3, 0.5f);
    auto* screen = Make<SallenKeyFilterScreen>("filterscreen_sallenkey", {"Type"}, 0.3f);
    ASSERT_NE(screen, nullptr) << Error();
    // Taken while the cutoff is still at kFc. It has to differ from the next reading, or the match
    // further down would also pass on a screen that ignored the cutoff.
    const float at20 = ResponseAt(*screen, 30.0f);
    Set(*screen, 1, 10.0f / 20000.0f);
    const float at10 = ResponseAt(*screen, 30.0f);
    // Just above 20 Hz, the value to which the 10 Hz cutoff is expected to be raised.
    Set(*screen, 1, 20.001f / 20000.0f);
    EXPECT_NE(at20, at10);
    EXPECT_NEAR(ResponseAt(*screen, 30.0f), at10, 1e-4f) << "a 10 Hz cutoff is drawn as 20.001 Hz";

    // 0.9 of three items is index 2, the type without a curve.
    Set(*screen, 3, 0.9f);
    EXPECT_EQ(screen->GetType(), 2);
    screen->BuildCurve();
    // Every point has to sit at -10, the height used when there is nothing to draw. The formant
    // test expects the same height for a response that is not finite. The assertion stops at the
    // first wrong point instead of reporting them all.
    for (const juce::Point<float>& p : screen->GetCurvePoints())
        ASSERT_EQ(p.y, -10.0f);
}

TEST_F(FilterResponseTest, SurgeonCorners)
{
    generator.params[3] = Items(4);
    // Width stays at full scale throughout the test, so the differing widths read below come from
    // the mode alone.
    generator.params[4].value = 1.0f;
    auto* screen = Make<SurgeonFilterScreen>("filterscreen_surgeon", {"Mode", "Width"}, 0.0f);
    ASSERT_NE(screen, nullptr) << Error();
    // 100 log10(0.5) is about -30.1 dB, and the same level marks the corners in all three modes
    // tested here.
    EXPECT_NEAR(ResponseAt(*screen, kFc), 100.0f * std::log10(0.5f), kDb) << "low-pass at fc";
    Set(*screen, 3, 0.6f);
    ASSERT_EQ(screen->GetMode(), 2);
    // Full scale means 50 in the notch and 200 in the band-pass. The corners checked fit a factor
    // of 2^(width / 50) on either side of the cutoff: 2^1 = 2 for the notch and 2^4 = 16 for the
    // band-pass.
    EXPECT_FLOAT_EQ(screen->GetWidth(), 50.0f);
    EXPECT_NEAR(ResponseAt(*screen, kFc * 2.0f), 100.0f * std::log10(0.5f), kDb) << "notch corner 2 fc";
    EXPECT_NEAR(ResponseAt(*screen, kFc / 2.0f), 100.0f * std::log10(0.5f), kDb) << "notch corner fc / 2";
    Set(*screen, 3, 0.9f);
    ASSERT_EQ(screen->GetMode(), 3);
    EXPECT_FLOAT_EQ(screen->GetWidth(), 200.0f);
    EXPECT_NEAR(ResponseAt(*screen, kFc * 16.0f), 100.0f * std::log10(0.5f), kDb) << "band-pass corner 16 fc";
    EXPECT_NEAR(ResponseAt(*screen, kFc / 16.0f), 100.0f * std::log10(0.5f), kDb) << "band-pass corner fc / 16";
}

TEST_F(FilterResponseTest, PhaserStages)
{
    generator.params[3] = Items(4);
    auto* screen = Make<PhaserFilterScreen>("filterscreen_phaser", {"Order"}, 0.0f);
    ASSERT_NE(screen, nullptr) << Error();
    // The lowest Order item gives two stages, not zero or one.
    Set(*screen, 3, 0.0f);
    EXPECT_EQ(screen->GetStageCount(), 2);
    EXPECT_EQ(ResponseAt(*screen, kFc), -std::numeric_limits<float>::infinity());
    // Practically at 0 Hz. The expected level is 3.0103 - 2.9897 = 0.0206 dB, so the curve starts
    // just above 0 dB.
    EXPECT_NEAR(ResponseAt(*screen, 1.0e-3f), 10.0f * std::log10(2.0f) - 2.9896998f, kDb);
    EXPECT_EQ(screen->GetVerticalDragParam(), 3);

    auto* slotted = Make<PhaserFilterScreen>("filterscreen_phaser", {}, 0.0f);
    ASSERT_NE(slotted, nullptr) << Error();
    // The slot takes the number of stages itself, not an item index.
    CallSlot(*slotted, "SetOrder", 6);
    EXPECT_EQ(slotted->GetStageCount(), 6);
    // -1 means that a vertical drag has no parameter to move, since this screen was built without
    // Order.
    EXPECT_EQ(slotted->GetVerticalDragParam(), -1);
}

// Freq (3), Freq_Cont (4), Gain (5), Gain_Cont (6) and FeedFwd (7) after
// Cutoff and Resonance.
const std::vector<std::string> kCombTitles{"Freq", "Freq_Cont", "Gain", "Gain_Cont", "FeedFwd"};

TEST_F(FilterResponseTest, CombReadsItsParametersThroughTheDragMappings)
{
    // The drag parameters' mappings win over the plain ones.
    generator.extras[3].mapping = LinearMapping(0.0f, 4000.0f);
    // Freq is 0.5, so this mapping gives 1000 Hz where the plain one would give 2000 Hz. The gain
    // works alike: 0.5 through extras[6] is 0.5, through extras[5] it would be 1. The ranges
    // differ on purpose, so the results show which mapping was used.
    generator.extras[4].mapping = LinearMapping(0.0f, 2000.0f);
    generator.extras[5].mapping = LinearMapping(0.0f, 2.0f);
    generator.extras[6].mapping = LinearMapping(0.0f, 1.0f);
    generator.params[3].value = 0.5f;
    generator.params[5].value = 0.5f;
    generator.params[7] = Items(2, 1.0f);
    auto* screen = Make<CombFilterScreen>("filterscreen_comb", kCombTitles, 0.0f);
    ASSERT_NE(screen, nullptr) << Error();
    EXPECT_FLOAT_EQ(screen->GetModel().GetFrequency(), 1000.0f) << "read at load";
    EXPECT_FLOAT_EQ(screen->GetModel().GetGain(), 0.5f);
    ASSERT_TRUE(screen->GetModel().IsFeedForward());
    // Feed-forward adds the delayed signal to the input. At multiples of the frequency the two are
    // in phase, giving 1 + g = 1.5, or 3.5218 dB.
    for (const float peak : {1000.0f, 2000.0f, 3000.0f})
        EXPECT_NEAR(ResponseAt(*screen, peak), 3.5218f, kDb) << peak;
    // Midway between two peaks the delayed signal is in opposite phase: 1 - g = 0.5, or -6.0206
    // dB.
    EXPECT_NEAR(ResponseAt(*screen, 1500.0f), -6.0206f, kDb);

    // The frame update has to come first. It leaves the curve up to date, so a dirty flag seen
    // afterwards comes from the calls that follow.
    screen->UpdateFrame();
    Set(*screen, 4, 0.75f);
    Set(*screen, 7, 1.0f);
    EXPECT_FALSE(screen->IsCurveDirty()) << "a drag parameter or an unchanged type redraws nothing";
    Set(*screen, 7, 0.0f);
    EXPECT_FALSE(screen->GetModel().IsFeedForward());
    EXPECT_TRUE(screen->IsCurveDirty());
    // Feedback turns the sums into divisors: 1 / (1 - 0.5) = 2 at the peak and 1 / (1 + 0.5) =
    // 0.667 in the trough. The peak is still at 1000 Hz, so the Freq_Cont value set above did not
    // move the filter.
    EXPECT_NEAR(ResponseAt(*screen, 1000.0f), 6.0206f, kDb);
    EXPECT_NEAR(ResponseAt(*screen, 1500.0f), -3.5218f, kDb);
    EXPECT_EQ(screen->GetHorizontalDragParam(), 4);
    EXPECT_EQ(screen->GetVerticalDragParam(), 6);

    // A horizontal drag moves Freq_Cont, nothing else.
    generator.values.clear();
    // The lambda takes a member function pointer, so one helper sends press, drag and release. The
    // y position stays at 100, which makes the gesture purely horizontal.
    const auto mouse = [&](int x, auto handler) {
        (screen->*handler)(MouseAt(*screen, static_cast<float>(x), 100.0f, kLeft, 100.0f, 100.0f));
    };
    mouse(100, &CombFilterScreen::mouseDown);
    mouse(120, &CombFilterScreen::mouseDrag);
    mouse(140, &CombFilterScreen::mouseDrag);
    mouse(140, &CombFilterScreen::mouseUp);
    // Without this check the loop below would also pass if the drag had written nothing.
    ASSERT_FALSE(generator.values.empty());
    for (const auto& written : generator.values)
        EXPECT_EQ(written.paramId, 4);
}

TEST_F(FilterResponseTest, CombWithQAndWithoutDragParameters)
{
    // Freq (3), Gain (4), FeedFwd (5).
    generator.extras[3].mapping = LinearMapping(0.0f, 2000.0f);
    generator.extras[4].mapping = LinearMapping(0.0f, 10.0f);
    generator.params[3].value = 0.5f;
    generator.params[4].value = 1.0f;
    auto* screen = Make<CombFilterScreen>("filterscreen_comb", {"Freq", "Gain", "FeedFwd"}, 0.0f, R"(with-q="1")");
    ASSERT_NE(screen, nullptr) << Error();
    // with-q changes how the gain is read, not the frequency: Freq still goes through its own
    // mapping, 0.5 * 2000 = 1000 Hz.
    EXPECT_TRUE(screen->GetModel().IsWithQ());
    EXPECT_FLOAT_EQ(screen->GetModel().GetFrequency(), 1000.0f) << "the plain parameter's mapping";
    EXPECT_FLOAT_EQ(screen->GetModel().GetGain(), 0.99f) << "normalised x 0.99, no mapping";
    // The factor 0.99 keeps the feedback below 1. At full gain the peak is 1 / (1 - 0.99) = 100,
    // or 40 dB, where a gain of exactly 1 would divide by zero.
    EXPECT_NEAR(ResponseAt(*screen, 1000.0f), 40.0f, 0.05f) << "the feedback peak stays finite";
    EXPECT_EQ(screen->GetHorizontalDragParam(), -1);
    EXPECT_EQ(screen->GetVerticalDragParam(), -1);

    // Same parameter values without with-q: the full-scale gain now goes through the 0..10
    // mapping.
    auto* plain = Make<CombFilterScreen>("filterscreen_comb", {"Freq", "Gain", "FeedFwd"}, 0.0f);
    ASSERT_NE(plain, nullptr) << Error();
    EXPECT_FALSE(plain->GetModel().IsWithQ());
    EXPECT_FLOAT_EQ(plain->GetModel().GetGain(), 10.0f) << "the gain mapping";
}

TEST_F(FilterResponseTest, CombGainChangesRequestANewAutomaticRange)
{
    generator.extras[3].mapping = LinearMapping(0.0f, 2000.0f);
    generator.extras[4].mapping = LinearMapping(0.0f, 1.0f);
    generator.params[3].value = 0.5f;
    generator.params[4].value = 0.5f;
    auto* screen = Make<CombFilterScreen>("filterscreen_comb", {"Freq", "Gain", "FeedFwd"}, 0.0f,
                                          R"(adaptative-y-axis="1" dB-scale-max="10")");
    ASSERT_NE(screen, nullptr) << Error();
    // The range is read after the curve has been built. At g = 0.5 the feedback peak is 6.02 dB,
    // and with the margin of 3 it stays below the configured 10, which therefore holds.
    screen->BuildCurve();
    EXPECT_FLOAT_EQ(screen->GetDbMapping().GetMax(), 10.0f) << "peak 6 dB + 3 stays under the top";

    // g = 0.9: a 20 dB feedback peak.
    Set(*screen, 4, 0.9f);
    // The peak is 1 / (1 - 0.9) = 10, or 20 dB. Adding the margin of 3 goes past the configured
    // maximum, so the top rises to 23.
    screen->BuildCurve();
    EXPECT_NEAR(screen->GetDbMapping().GetMax(), 23.0f, 0.1f);

    // Only the gain asks for a new range; a frequency change keeps it.
    Set(*screen, 3, 0.25f);
    Set(*screen, 4, 0.9f);
    screen->BuildCurve();
    EXPECT_NEAR(screen->GetDbMapping().GetMax(), 23.0f, 0.1f);
}

TEST_F(FilterResponseTest, FormantVowels)
{
    generator.extras[3].mapping = LinearMapping(0.0f, 4.0f);
    generator.extras[4].mapping = LinearMapping(0.0f, 20.0f);
    auto* screen = Make<FormantFilterScreen>("filterscreen_formant", {"FreqShift", "Q", "Vowel"}, 0.0f);
    ASSERT_NE(screen, nullptr) << Error();
    EXPECT_FALSE(std::isfinite(ResponseAt(*screen, kFc))) << "no shift reported: formants at 0 Hz";
    screen->BuildCurve();
    // A response that is not finite is still drawn, as a point at -10, so the curve keeps usable
    // coordinates.
    EXPECT_EQ(screen->GetCurvePoints()[10].y, -10.0f);

    // The mappings turn this into a shift of 1, which leaves the formants at their table
    // frequencies, and the next line into a Q of 10.
    Set(*screen, 3, 0.25f);
    Set(*screen, 4, 0.5f);
    Set(*screen, 5, 2.5f / 4.0f);
    // The formants are read only after a response has been computed with the new parameters; the
    // value itself is not used. The same step comes before the later readings.
    ResponseAt(*screen, kFc);
    EXPECT_THAT(screen->GetFormantFrequencies(), ::testing::ElementsAre(345.0f, 1335.0f, 2700.0f, 3025.0f));
    // Gains are kept as linear factors: -12.5 dB is 10^(-0.625), about 0.237.
    EXPECT_NEAR(screen->GetFormantGains()[1], std::pow(10.0f, 0.05f * -12.5f), 1e-5f);
    // Quality grows with the knob and with the formant's frequency: 10 * 345 / 40 = 86.25.
    EXPECT_NEAR(screen->GetFormantQualities()[0], 10.0f * 345.0f / 40.0f, 1e-3f);
    Set(*screen, 5, 1.0f);
    ResponseAt(*screen, kFc);
    EXPECT_THAT(screen->GetFormantFrequencies(), ::testing::ElementsAre(202.0f, 1400.0f, 2200.0f, 3800.0f));
    Set(*screen, 3, 0.5f);
    ResponseAt(*screen, kFc);
    EXPECT_EQ(screen->GetFormantFrequencies()[0], 404.0f) << "shift 2: one octave up";
    // The first formant now sounds at 404 Hz, but its quality is still worked out from 202 Hz: 10
    // * 202 / 40 = 50.5.
    EXPECT_NEAR(screen->GetFormantQualities()[0], 10.0f * 202.0f / 40.0f, 1e-3f) << "quality of the unshifted one";
}

TEST_F(FilterResponseTest, FormantVowelTableStepsThroughItsVowelsAsPeakingSections)
{
    // Two vowels of narrow formants far apart: at a formant's frequency the
    // curve is its gain (the others add a few hundredths).
    const std::string vowels =
        R"(vowels="500 12 20, 1000 -6 20, 2000 6 20, 4000 3 20; 300 18 20, 900 -12 20, 2500 9 20, 3500 4 20")";
    // The titles are in another order than in the previous test: here Vowel has id 3 and FreqShift
    // id 4, so the shift's mapping goes to index 4.
    generator.extras[4].mapping = LinearMapping(0.0f, 4.0f);
    auto* screen = Make<FormantFilterScreen>("filterscreen_formant", {"Vowel", "FreqShift"}, 0.0f, vowels);
    ASSERT_NE(screen, nullptr) << Error();
    ASSERT_EQ(screen->GetVowelTable().size(), 2u);
    struct Case
    {
        float vowel;
        float frequency;
        float value;
    };
    // The vowel parameter steps and does not blend: with two vowels, 0.49 is still the first and
    // 0.5 already the second. The top value 1.0 stays on the last vowel and does not run past the
    // table.
    const Case cases[] = {{0.0f, 500.0f, 12.0f}, {0.49f, 1000.0f, -6.0f}, {0.5f, 300.0f, 18.0f},
                          {1.0f, 900.0f, -12.0f}, {1.0f, 2500.0f, 9.0f}};
    Set(*screen, 4, 0.25f); // a shift of 1
    for (const Case& c : cases)
    {
        Set(*screen, 3, c.vowel);
        EXPECT_NEAR(ResponseAt(*screen, c.frequency), c.value, 0.2f) << "vowel " << c.vowel << " at " << c.frequency;
    }
    EXPECT_NEAR(ResponseAt(*screen, 20.0f), 0.0f, 0.05f) << "far from every formant";
    Set(*screen, 4, 0.5f);
    Set(*screen, 3, 0.0f);
    // At a shift of 2 the 500 Hz formant moves to 1000 Hz and brings its 12 dB along. Unshifted,
    // that frequency showed the second formant's -6 dB.
    EXPECT_NEAR(ResponseAt(*screen, 1000.0f), 12.0f, 0.1f) << "shift 2: the first formant an octave up";

    // One defect each: three formants instead of four, a formant with two numbers, a third number
    // of zero, and extra text after the numbers. Any of them stops the screen from loading.
    for (const char* bad : {R"(vowels="500 12 20, 1000 -6 20, 2000 6 20")",
                            R"(vowels="500 12, 1000 -6 20, 2000 6 20, 4000 3 20")",
                            R"(vowels="500 12 0, 1000 -6 20, 2000 6 20, 4000 3 20")",
                            R"(vowels="500 12 20 x, 1000 -6 20, 2000 6 20, 4000 3 20")"})
    {
        EXPECT_EQ(Make<FormantFilterScreen>("filterscreen_formant", {"Vowel"}, 0.0f, bad), nullptr) << bad;
        EXPECT_THAT(Error(), ::testing::HasSubstr("vowels")) << bad;
    }
}

TEST_F(FilterResponseTest, FormantEngineDesignTakesTheVowelAndThenTheBandsAsTheFilterDoes)
{
    namespace Design = Processor::FormantFilterDesign;
    // Vowel (1) 0..1, band 2's frequency (2) in kHz, gain (3) in dB and
    // resonance (4); the vowel at 0 and the band at 0 dB, as a new sound.
    generator.extras[2].mapping = LinearMapping(0.0f, 20.0f);
    generator.extras[3].mapping = LinearMapping(-24.0f, 24.0f);
    generator.extras[4].mapping = LinearMapping(0.0f, 20.0f);
    // No Cutoff or Resonance here, so Vowel has id 1 and the test calls Screen directly. Band 2
    // starts at 0.1 * 20 = 2 kHz and 0.5, the middle of -24..24, is 0 dB.
    generator.params[1].value = 0.0f;
    generator.params[2].value = 0.1f;
    generator.params[3].value = 0.5f;
    generator.params[4].value = 0.0f;
    const std::vector<std::string> titles{"Vowel", "Band2_Freq", "Band2_Gain", "Band2_Res"};
    const std::string attributes = R"(engine-design="1" cutoff-scale="1000")";
    auto* screen = Screen<FormantFilterScreen>("filterscreen_formant", titles, attributes);
    ASSERT_NE(screen, nullptr) << Error();
    ASSERT_TRUE(screen->IsEngineDesign());
    for (const float f : {100.0f, 1000.0f, 5000.0f})
        EXPECT_NEAR(ResponseAt(*screen, f), 0.0f, 1e-4f) << "no vowel loaded at 0, the band at 0 dB";

    // Computes a response first so that the parameter changes have reached the formants, then
    // copies the frequencies for comparison with a table row.
    const auto formants = [](FormantFilterScreen& shown) {
        ResponseAt(shown, kFc);
        return std::vector<float>(shown.GetFormantFrequencies().begin(), shown.GetFormantFrequencies().end());
    };
    // Frequencies of one vowel taken from the design's own table, so the test holds no second copy
    // of those numbers.
    const auto row = [](int vowel) {
        std::vector<float> frequencies;
        for (const Design::Formant& f : Design::VowelTable()[static_cast<std::size_t>(vowel)])
            frequencies.push_back(f.frequency);
        return frequencies;
    };
    Set(*screen, 1, 0.5f);
    EXPECT_EQ(formants(*screen), row(2)) << "the vowel loads its formants";
    // The curve must match the design's own response for that vowel at the engine's sample rate,
    // converted from magnitude to dB.
    EXPECT_NEAR(ResponseAt(*screen, 5000.0f), 20.0 * std::log10(std::abs(Design::Response(
                                                   Design::VowelTable()[2], MultiModeBiquadScreen::kEngineSampleRate,
                                                   5000.0))),
                1e-3);

    // Band 2's knobs then set formant 2 alone: 3 kHz, +12 dB.
    Set(*screen, 2, 0.15f);
    Set(*screen, 3, 0.75f);
    Set(*screen, 4, 0.5f);
    std::vector<float> overridden = row(2);
    // Formants count from 0 in the arrays, so band 2 is index 1. The other three must keep the
    // vowel's frequencies.
    overridden[1] = 3000.0f;
    EXPECT_EQ(formants(*screen), overridden);
    EXPECT_FLOAT_EQ(screen->GetFormantQualities()[1], 10.0f);
    // 12 dB as a linear factor is 10^(12 / 20) = 10^0.6, about 3.98.
    EXPECT_NEAR(screen->GetFormantGains()[1], std::pow(10.0f, 0.6f), 1e-4f);

    // Another vowel loads all four again; the same vowel loads nothing.
    Set(*screen, 1, 0.9f);
    EXPECT_EQ(formants(*screen), row(4));
    // The order matters: the band changes first and the unchanged vowel is sent afterwards. If
    // that loaded the vowel again, the -12 dB would be overwritten.
    Set(*screen, 3, 0.25f);
    Set(*screen, 1, 0.9f);
    EXPECT_EQ(screen->GetFormantGains()[1], std::pow(10.0f, 0.05f * -12.0f)) << "band 2 at -12 dB stays";

    // Opened on a stored sound (a new screen replaces the first) it takes
    // the bands, then the vowel: a vowel other than 0 wins; at 0 the bands
    // play.
    auto* stored = Screen<FormantFilterScreen>("filterscreen_formant", titles, attributes);
    ASSERT_NE(stored, nullptr) << Error();
    EXPECT_EQ(formants(*stored), row(4));
    // Written straight into the generator, so the value is there when the next screen loads, and
    // no change is sent to the screen already open.
    generator.params[1].value = 0.0f;
    auto* atZero = Screen<FormantFilterScreen>("filterscreen_formant", titles, attributes);
    ASSERT_NE(atZero, nullptr) << Error();
    ResponseAt(*atZero, kFc);
    EXPECT_EQ(atZero->GetFormantFrequencies()[1], 3000.0f);
    // Gains are linear, so 1.0 is 0 dB.
    EXPECT_EQ(atZero->GetFormantGains()[0], 1.0f) << "formant 1 untouched, at 0 dB";
}

TEST_F(FilterResponseTest, ClusterCentresAndPeaks)
{
    generator.params[3].value = 1.0f;
    generator.params[4] = Items(5);
    auto* screen = Make<ClusterFilterScreen>("filterscreen_cluster", {"Spread", "NbFilters"}, 0.0f,
                                             R"(adaptative-y-axis="1")");
    ASSERT_NE(screen, nullptr) << Error();
    // The attribute asks for an adaptive axis, but this screen keeps it off.
    EXPECT_FALSE(screen->IsAdaptiveYAxis());
    EXPECT_FLOAT_EQ(screen->GetCentre(0), kFc) << "one filter sits at fc";
    // 0.3 of five items is index 1, and the filter count is the index plus one.
    Set(*screen, 4, 0.3f);
    ASSERT_EQ(screen->GetFilterCount(), 2);
    EXPECT_NEAR(screen->GetCentre(0), kFc / 2.0f, 0.01f);
    EXPECT_NEAR(screen->GetCentre(1), kFc * 2.0f, 0.01f);
    Set(*screen, 4, 0.9f);
    ASSERT_EQ(screen->GetFilterCount(), 5);
    // At full spread, n filters run from fc / n to fc * n in equal ratios. For five filters the
    // step is the square root of 5, giving about 200, 447, 1000, 2236 and 5000 Hz.
    const float r5 = std::sqrt(5.0f);
    const std::vector<float> expected{kFc / 5.0f, kFc / r5, kFc, kFc * r5, kFc * 5.0f};
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(screen->GetCentre(k), expected[static_cast<std::size_t>(k)], 0.05f) << k;

    CallSlot(*screen, "SetMode", "ePeak9");
    EXPECT_NEAR(ResponseAt(*screen, kFc), 1.909f, 1e-3f);
    // The bottom of the dB axis depends on the mode: -1 for this peak mode, -40 for the low-pass
    // and high-pass pair in the next test.
    EXPECT_EQ(screen->GetDbMapping().GetMin(), -1.0f);
    CallSlot(*screen, "SetMode", "ePeak18");
    EXPECT_NEAR(ResponseAt(*screen, kFc), 4.166f, 1e-3f);
    CallSlot(*screen, "SetMode", "eNope");
    // An unknown name leaves the mode as it was, here ePeak18 with index 1.
    EXPECT_EQ(screen->GetMode(), 1);

    generator.params[3] = Items(8, 0.95f);
    auto* many = Make<ClusterFilterScreen>("filterscreen_cluster", {"NbFilters"}, 0.0f);
    ASSERT_NE(many, nullptr) << Error();
    // 0.95 of eight items is index 7, which would mean eight filters; the count stops at five.
    EXPECT_EQ(many->GetFilterCount(), 5) << "index 7 still gives five filters";
}

TEST_F(FilterResponseTest, ClusterNotchesAddAndThePairCrossesNearTheCutoff)
{
    generator.params[3] = Items(7, 6.5f / 7.0f);
    // Half of five items is index 2, hence three filters. Mode is placed on its last item in the
    // same way, 6.5 / 7 being index 6.
    generator.params[5] = Items(5, 0.5f);
    auto* screen = Make<ClusterFilterScreen>("filterscreen_cluster", {"Mode", "Spread", "NbFilters"}, 0.3f);
    ASSERT_NE(screen, nullptr) << Error();
    ASSERT_EQ(screen->GetMode(), 6);
    ASSERT_EQ(screen->GetFilterCount(), 3);
    // Spread 0: the three notches lie on one another, their depths add.
    Set(*screen, 5, 0.1f);
    // Read slightly off the cutoff, as a notch at its very centre may be infinitely deep and could
    // not be compared by a factor of three.
    const float one = ResponseAt(*screen, kFc * 1.1f);
    Set(*screen, 5, 0.5f);
    EXPECT_NEAR(ResponseAt(*screen, kFc * 1.1f), 3.0f * one, 1e-3f);

    Set(*screen, 3, 4.5f / 7.0f);
    ASSERT_EQ(screen->GetMode(), 4);
    std::vector<float> values(2, 0.0f);
    // Both frequencies are computed in one call into a vector already sized to match. 0.9 and 1.1
    // lie nearly the same ratio below and above the cutoff, so the falling and the rising slope
    // should give almost the same level.
    screen->ComputeResponse({kFc * 0.9f, kFc * 1.1f}, values);
    EXPECT_EQ(screen->GetDbMapping().GetMin(), -40.0f);
    EXPECT_NEAR(values[0], values[1], 0.5f) << "the low-pass and high-pass meet near fc";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
