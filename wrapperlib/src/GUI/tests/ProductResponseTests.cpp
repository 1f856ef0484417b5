// The Patch page's filter and formant screens as the product builds them,
// against the engine's own filters measured with a multi-sine: the curve a
// screen draws, read off the widget, is the response that plays. The
// engine is this program's own instance of the bundle's engine code, given
// every value of the product's controller, its filter's audio input fed by
// the test while the engine renders.

#include "wrapperlib/src/GUI/tests/ProductGuiRig.h"
#include "wrapperlib/src/GUI/tests/ProductGuiSuite.h"

#include "engine/core/CableNumbers.h"
#include "engine/core/SynthEngine.h"
#include "engine/core/TrellionProcessor.h"
#include "engine/core/tests/HostedEngine.h"
#include "engine/dsp/tests/MultiSine.h"
#include "engine/dsp/tests/TestSources.h"
#include "jucecorvanelib/src/graphics/FindDescendantNamed.h"
#include "jucecorvanelib/src/widgets/filterScreen/FormantFilterScreen.h"
#include "jucecorvanelib/src/widgets/filterScreen/MultiModeBiquadScreen.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::WrapperLib::Test
{
namespace
{

using JuceCorvaneLib::FormantFilterScreen;
using JuceCorvaneLib::IFilterScreen;
using JuceCorvaneLib::MultiModeBiquadScreen;
namespace Engine = Corvane::Processor;

constexpr float kRate = 48000.0f;
constexpr int kWindow = 1 << 17; // 0.37 Hz between tones' bins
constexpr int kSettle = 48000;
constexpr double kLowest = 20.0;
constexpr double kHighest = 16000.0;
// Below this a filter's curve and its sound need not agree.
constexpr double kAudible = -40.0;

/** The points a screen draws, in dB at its sample frequencies; points off
    its range are none. */
struct Curve
{
    std::vector<double> frequencies;
    std::vector<std::optional<double>> values;
};

Curve DrawnCurve(const IFilterScreen& screen)
{
    Curve curve;
    const float height = static_cast<float>(screen.getHeight());
    const auto& points = screen.GetCurvePoints();
    const auto& frequencies = screen.GetSampleFrequencies();
    for (std::size_t i = 0; i < points.size() && i < frequencies.size(); ++i)
    {
        curve.frequencies.push_back(frequencies[i]);
        const float y = points[i].y;
        if (y < 0.0f || y > height)
            curve.values.emplace_back();
        else
            curve.values.emplace_back(screen.GetDbMapping().NormalizedToPlain(y / height));
    }
    return curve;
}

struct Handler final : Engine::IProcessorHandler
{
    void Log(const char*, std::int32_t) override {}
    void DumpData(const void*, std::uint32_t) override {}
};

/** One engine at 48 kHz with a held note, its parameters copied from the
    product's controller by their engine names. */
class MeasuredEngine
{
public:
    MeasuredEngine()
    {
        auto core = std::make_unique<Engine::SynthEngine>();
        mCore = core.get();
        mProcessor = std::make_unique<Engine::TrellionProcessor>(std::move(core));
        mReady = mProcessor->Init(&mHandler);
        float rate = kRate;
        mReady = mReady && mProcessor->SetSampleRate(&rate);
        mHost = std::make_unique<Engine::Test::HostedEngine>(*mProcessor);
        Engine::ParameterInfo info;
        std::uint32_t id = 0;
        for (std::uint32_t i = 0; mProcessor->GetParameterInfoAndId(i, id, info); ++i)
            mNames.emplace(info.mName, id);
    }
    bool IsReady() const { return mReady; }

    /** Every engine-bound value of the controller; the number copied. */
    int CopyValues(BaseController& controller)
    {
        const InstrumentParamDesc* descriptors = FindInstrumentParamDesc(2);
        if (descriptors == nullptr)
            return 0;
        int copied = 0;
        for (std::size_t i = 0; i < descriptors->mVstParamDescriptors.size(); ++i)
        {
            const auto found = mNames.find(descriptors->mVstParamDescriptors[i].mProcessorParamName);
            if (found == mNames.end())
                continue;
            mProcessor->SetParameter(found->second, controller.GetParamFloatValue(static_cast<std::uint32_t>(i)));
            ++copied;
        }
        return copied;
    }
    bool Set(const std::string& name, float value)
    {
        const auto found = mNames.find(name);
        return found != mNames.end() && mProcessor->SetParameter(found->second, value);
    }

    /** The module's output read while a voice sounds (its output heard by
        amplifier 2, so that the engine runs it) and its audio input fed
        with the multi-sine; the response at each of its frequencies. */
    std::vector<std::complex<double>> Measure(const Engine::Test::MultiSine& tones, Engine::CableInput& audio,
                                              int output, const std::function<const float*(int voice)>& read,
                                              int latency)
    {
        const std::vector<float> heard = Render(tones.Input(), audio, output, read, latency);
        return heard.empty() ? std::vector<std::complex<double>>() : tones.Responses(heard);
    }
    /** The module's output for the input (as long), its latency taken off;
        empty when no voice sounds. */
    std::vector<float> Render(const std::vector<float>& input, Engine::CableInput& audio, int output,
                              const std::function<const float*(int voice)>& read, int latency)
    {
        mHost->Patch("INPUT_VCA2", output);
        mHost->KeyboardEnvelope("VCA1", 0.0f, 0.0f, 1.0f, 0.5f);
        Engine::Test::TestSignalSource source;
        source.BindTo(audio);
        mHost->NoteOn(60);
        source.NextBlock(0.0f);
        mHost->RenderBlock();
        int voice = -1;
        for (int v = 0; voice < 0 && v < Engine::kVoiceSlots; ++v)
            if (mCore->Voices().IsSounding(v))
                voice = v;
        if (voice < 0)
            return {};
        std::vector<float> heard;
        heard.reserve(input.size() + static_cast<std::size_t>(latency + Engine::Test::B));
        for (std::size_t start = 0; heard.size() < input.size() + static_cast<std::size_t>(latency);
             start += Engine::Test::B)
        {
            source.NextBlock([&](int, int i) {
                const std::size_t n = start + static_cast<std::size_t>(i);
                return n < input.size() ? input[n] : 0.0f;
            });
            mHost->RenderBlock();
            const float* block = read(voice);
            heard.insert(heard.end(), block, block + Engine::Test::B);
        }
        mHost->NoteOff(60);
        heard.erase(heard.begin(), heard.begin() + latency);
        heard.resize(input.size());
        return heard;
    }

    Engine::SynthEngine& Core() { return *mCore; }

private:
    Handler mHandler;
    Engine::SynthEngine* mCore = nullptr;
    std::unique_ptr<Engine::TrellionProcessor> mProcessor;
    std::unique_ptr<Engine::Test::HostedEngine> mHost;
    std::unordered_map<std::string, std::uint32_t> mNames;
    bool mReady = false;
};

class ProductResponses : public ProductGuiSuite
{
protected:
    template <typename Screen>
    static Screen* Find(const std::string& name)
    {
        juce::Component* root = sRig->Root();
        return root != nullptr ? dynamic_cast<Screen*>(JuceCorvaneLib::FindDescendantNamed(*root, name)) : nullptr;
    }
    /** The message loop until the screen has drawn what its values say. */
    static Curve Drawn(IFilterScreen& screen)
    {
        const double end = juce::Time::getMillisecondCounterHiRes() + 30000.0;
        while ((screen.IsCurveDirty() || screen.GetCurvePoints().empty()) && juce::Time::getMillisecondCounterHiRes() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        EXPECT_FALSE(screen.IsCurveDirty()) << "the screen drew its curve";
        return DrawnCurve(screen);
    }
    /** The tones at the drawn curve's frequencies from 20 Hz to 16 kHz. */
    static Engine::Test::MultiSine TonesFor(const Curve& curve)
    {
        std::vector<double> frequencies;
        for (const double f : curve.frequencies)
            if (f >= kLowest && f <= kHighest)
                frequencies.push_back(f);
        return Engine::Test::MultiSine(frequencies, kRate, kWindow, kSettle, 1.0e-4);
    }
    /** Every drawn point from 20 Hz to 16 kHz where the sound is above
        -40 dB against the measured response at its tone; the points that
        differ by more than the tolerance, as text. */
    static std::vector<std::string> Disagreements(const Curve& curve, const std::vector<std::complex<double>>& measured,
                                                  double tolerance, int* compared = nullptr)
    {
        std::vector<std::string> differing;
        std::size_t tone = 0;
        int count = 0;
        for (std::size_t i = 0; i < curve.frequencies.size(); ++i)
        {
            const double f = curve.frequencies[i];
            if (f < kLowest || f > kHighest)
                continue;
            const double played = 20.0 * std::log10(std::abs(measured.at(tone++)));
            if (played < kAudible)
                continue;
            ++count;
            if (!curve.values[i].has_value() || std::fabs(*curve.values[i] - played) > tolerance)
                differing.push_back(std::to_string(static_cast<int>(f)) + " Hz: drawn " +
                                    (curve.values[i] ? std::to_string(*curve.values[i]) : std::string("off the screen")) +
                                    ", played " + std::to_string(played));
        }
        if (compared != nullptr)
            *compared = count;
        return differing;
    }

    /** Filter 1 of an engine with the product's values, as the Patch
        page's first filter screen shows it. */
    static std::vector<std::complex<double>> MeasureFilter1(const Engine::Test::MultiSine& tones)
    {
        MeasuredEngine engine;
        EXPECT_TRUE(engine.IsReady());
        EXPECT_GT(engine.CopyValues(sRig->Controller()), 100);
        Engine::MultimodeFilter& filter = engine.Core().Modules().filters[0];
        return engine.Measure(tones, filter.InputBinding(Engine::MultimodeFilter::kAudio),
                              Engine::CableSource::kFilter, [&](int voice) { return filter.Output(voice).data; },
                              Engine::MultimodeFilter::kLatency);
    }
    /** The formant filter of an engine with the product's values; its band
        `band` (1..4) set again after the copy, as a knob moved after the
        vowel sets it. */
    static std::vector<std::complex<double>> MeasureFormant(const Engine::Test::MultiSine& tones, int band)
    {
        MeasuredEngine engine;
        EXPECT_TRUE(engine.IsReady());
        EXPECT_GT(engine.CopyValues(sRig->Controller()), 100);
        if (band > 0)
            for (const char* part : {"FREQ", "GAIN", "RES"})
            {
                const std::string product = "Formant" + std::to_string(band) + "_" +
                                            (std::string(part) == "FREQ"   ? "Frequency"
                                             : std::string(part) == "GAIN" ? "Gain"
                                                                           : "Resonance");
                EXPECT_TRUE(engine.Set("FORMANT" + std::to_string(band) + "_" + part, sRig->GetNormalised(product)));
            }
        Engine::FormantFilter& formant = engine.Core().Modules().formant;
        return engine.Measure(tones, formant.InputBinding(Engine::FormantFilter::kAudio),
                              Engine::CableSource::kFormant, [&](int voice) { return formant.Output(voice).data; }, 0);
    }
    /** Filter 1's type (0..6), mode (0..3), cutoff (Hz), resonance
        (normalised) and gain (normalised), as the host sets them. */
    static void SetFilter1(int type, int mode, double cutoffHz, float resonance, float gain,
                           const MultiModeBiquadScreen& screen)
    {
        sRig->SetNormalised("Filter1_Type", static_cast<float>(type) / 6.0f);
        sRig->SetNormalised("Filter1_Mode", static_cast<float>(mode) / 3.0f);
        sRig->SetNormalised("Filter1_Cutoff",
                            screen.GetCutoffMapping().PlainToNormalized(static_cast<float>(cutoffHz / 1000.0)));
        sRig->SetNormalised("Filter1_Resonance", resonance);
        sRig->SetNormalised("Filter1_Gain", gain);
    }
};

TEST_F(ProductResponses, TheInitSoundsWideOpenLowPassIsDrawnFlatAsItPlays)
{
    auto* screen = Find<MultiModeBiquadScreen>("Filter 1 Response");
    ASSERT_NE(screen, nullptr);
    SetFilter1(0, 0, 22045.0, 0.0f, 0.5f, *screen);
    EXPECT_FLOAT_EQ(sRig->GetNormalised("Filter1_Cutoff"), 1.0f) << "the Init sound's 22 kHz";
    const Curve curve = Drawn(*screen);
    const Engine::Test::MultiSine tones = TonesFor(curve);
    const auto measured = MeasureFilter1(tones);
    ASSERT_FALSE(measured.empty());
    std::size_t tone = 0;
    for (std::size_t i = 0; i < curve.frequencies.size(); ++i)
    {
        if (curve.frequencies[i] < kLowest || curve.frequencies[i] > kHighest)
            continue;
        ASSERT_TRUE(curve.values[i].has_value()) << curve.frequencies[i];
        EXPECT_NEAR(*curve.values[i], 0.0, 1.0) << "drawn at " << curve.frequencies[i] << " Hz";
        EXPECT_NEAR(20.0 * std::log10(std::abs(measured[tone++])), 0.0, 1.0) << "played at " << curve.frequencies[i];
    }
}

TEST_F(ProductResponses, EveryFilterTypeAndModeIsDrawnAsTheEnginePlaysItAtThreeCutoffsAndResonances)
{
    auto* screen = Find<MultiModeBiquadScreen>("Filter 1 Response");
    ASSERT_NE(screen, nullptr);
    // The shelves and the bell at +10.5 dB; the others take no gain.
    constexpr float kGain = 0.8f;
    const Engine::Test::MultiSine tones = TonesFor(Drawn(*screen));
    for (int mode = 0; mode < 4; ++mode)
        for (int type = 0; type < 7; ++type)
            for (const double cutoff : {100.0, 2000.0, 22000.0})
                for (const float resonance : {0.0f, 0.5f, 1.0f})
                {
                    // The ladder at full resonance oscillates by itself (the
                    // next test).
                    if (mode == 1 && resonance == 1.0f)
                        continue;
                    SCOPED_TRACE("type " + std::to_string(type) + ", mode " + std::to_string(mode) + ", cutoff " +
                                 std::to_string(cutoff) + ", resonance " + std::to_string(resonance));
                    SetFilter1(type, mode, cutoff, resonance, kGain, *screen);
                    const Curve curve = Drawn(*screen);
                    const auto measured = MeasureFilter1(tones);
                    ASSERT_FALSE(measured.empty()) << "a voice sounds";
                    int compared = 0;
                    const std::vector<std::string> differing = Disagreements(curve, measured, 1.5, &compared);
                    EXPECT_TRUE(differing.empty()) << ::testing::PrintToString(differing);
                    EXPECT_GT(compared, 0);
                }
}

TEST_F(ProductResponses, TheLadderAtFullResonanceIsDrawnPeakingWhereTheEngineOscillates)
{
    // At full resonance the ladder sings by itself, with or without input:
    // no tone passes it as through a linear filter, and the curve shows the
    // tone it sings.
    auto* screen = Find<MultiModeBiquadScreen>("Filter 1 Response");
    ASSERT_NE(screen, nullptr);
    for (const double cutoff : {100.0, 2000.0})
    {
        SCOPED_TRACE(cutoff);
        SetFilter1(0, 1, cutoff, 1.0f, 0.5f, *screen);
        const Curve curve = Drawn(*screen);
        std::size_t peak = 0;
        for (std::size_t i = 0; i < curve.values.size(); ++i)
            if (curve.values[i].value_or(-1000.0) > curve.values[peak].value_or(-1000.0))
                peak = i;
        MeasuredEngine engine;
        ASSERT_TRUE(engine.IsReady());
        engine.CopyValues(sRig->Controller());
        Engine::MultimodeFilter& filter = engine.Core().Modules().filters[0];
        const std::vector<float> sung =
            engine.Render(std::vector<float>(static_cast<std::size_t>(2 * kRate), 0.0f),
                          filter.InputBinding(Engine::MultimodeFilter::kAudio), Engine::CableSource::kFilter,
                          [&](int voice) { return filter.Output(voice).data; }, Engine::MultimodeFilter::kLatency);
        ASSERT_FALSE(sung.empty());
        // Its last second: the sign changes count the periods.
        int changes = 0;
        double level = 0.0;
        for (std::size_t n = sung.size() / 2 + 1; n < sung.size(); ++n)
        {
            changes += (sung[n] < 0.0f) != (sung[n - 1] < 0.0f) ? 1 : 0;
            level = std::max(level, static_cast<double>(std::fabs(sung[n])));
        }
        EXPECT_GT(level, 0.1) << "the ladder oscillates";
        const double sings = changes / 2.0;
        EXPECT_NEAR(std::log2(curve.frequencies[peak] / sings), 0.0, 1.0 / 3.0)
            << "drawn peaking at " << curve.frequencies[peak] << " Hz, singing at " << sings << " Hz";
    }
}

TEST_F(ProductResponses, TheFormantScreenDrawsEachVowelWithABandSetAsTheEnginePlaysIt)
{
    auto* screen = Find<FormantFilterScreen>("Formant Response");
    ASSERT_NE(screen, nullptr);
    const Engine::Test::MultiSine tones = TonesFor(Drawn(*screen));
    // Band 2 at 3 kHz (normalised 0.3665), +10.5 dB, quality 9.25.
    const auto setBand = [] {
        sRig->SetNormalised("Formant2_Frequency", 0.3665f);
        sRig->SetNormalised("Formant2_Gain", 0.8f);
        sRig->SetNormalised("Formant2_Resonance", 0.25f);
    };
    for (const float vowel : {0.1f, 0.5f, 0.9f})
    {
        SCOPED_TRACE("vowel " + std::to_string(vowel));
        sRig->SetNormalised("Formant_Vowel", vowel);
        setBand();
        const Curve curve = Drawn(*screen);
        EXPECT_NEAR(screen->GetFormantFrequencies()[1], 3000.0f, 30.0f) << "band 2 sets its formant";
        const auto measured = MeasureFormant(tones, 2);
        ASSERT_FALSE(measured.empty()) << "a voice sounds";
        int compared = 0;
        const std::vector<std::string> differing = Disagreements(curve, measured, 1.5, &compared);
        EXPECT_TRUE(differing.empty()) << ::testing::PrintToString(differing);
        EXPECT_GT(compared, 100);
    }
}

} // namespace
} // namespace Corvane::WrapperLib::Test
