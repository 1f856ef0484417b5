/*
 * Computes the response curve of a four-formant filter screen in one of three ways: from the
 * engine's formant bank, from a vowel table parsed out of the element, or from five built-in
 * vowels. Parameter changes update the stored shift, quality, vowel position or bank and report
 * whether the curve must be rebuilt. The compute methods then read that state and leave the
 * formants they used in the arrays behind the getters. In engine mode order matters, since a vowel
 * and a band's parameters write the same formants.
 */
#include "jucecorvanelib/src/widgets/filterScreen/FormantFilterScreen.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"
#include "basictools/xml/XmlAttributes.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr int kVowels = 5;
using Row = std::array<float, FormantFilterScreen::kFormants>;
constexpr std::array<Row, kVowels> kFrequencies{{{650, 1080, 2650, 2900},
                                                 {400, 1620, 2400, 2800},
                                                 {290, 1870, 2800, 3250},
                                                 {400, 800, 2600, 2800},
                                                 {202, 1400, 2200, 3800}}};
constexpr std::array<Row, kVowels> kLevels{
    {{0, -6, -7, -8}, {0, -12, -9, -12}, {0, -15, -18, -20}, {0, -10, -12, -12}, {0, -12, -19, -20}}};
constexpr std::array<Row, kVowels> kBandwidths{{{80, 90, 120, 130},
                                                {40, 80, 100, 120},
                                                {40, 90, 100, 120},
                                                {40, 80, 100, 120},
                                                {40, 60, 100, 120}}};

// The order must match the Title enum, because ids is indexed by it. Band3_Gain, for instance,
// sits at kFirstBand + 2 * 3 + 1; the base's four titles go in front of these.
const std::vector<std::string>& FormantTitles()
{
    static const std::vector<std::string> titles = [] {
        std::vector<std::string> names{"FreqShift", "FreqShift_Cont", "Q", "Q_Cont", "Vowel"};
        for (int band = 1; band <= FormantFilterScreen::kFormants; ++band)
            for (const char* part : {"_Freq", "_Gain", "_Res"})
                names.push_back("Band" + std::to_string(band) + part);
        return names;
    }();
    return titles;
}
} // namespace

FormantFilterScreen::FormantFilterScreen(const std::string& name,
                                         DeclarativeUI::IParameterControllerGenerator* generator,
                                         const DeclarativeUI::ParamListInfo& info, bool engineDesign)
    : IFilterScreen(name, generator, info.AddExpectedNames(FormantTitles())), mEngineDesign(engineDesign)
{
}

std::unique_ptr<FormantFilterScreen> FormantFilterScreen::Create(XmlNode& node, const std::string& name,
                                                                 DeclarativeUI::UIBuilder& builder)
{
    const XmlAttribute* engine = XMLUtils::FindAttribute("engine-design", &node, nullptr);
    const bool engineDesign =
        engine != nullptr &&
        xml_tools::ReadBoolAttribute(engine, XMLUtils::NameOf(node), builder.GetContext().GetDoubleConstants());
    auto screen = std::make_unique<FormantFilterScreen>(name, GeneratorOf(builder), ReadParamList(node, name, builder),
                                                        engineDesign);
    if (const XmlAttribute* table = node.first_attribute("vowels"))
        screen->SetVowelTable(std::string(XMLUtils::ValueOf(*table)));
    SetFilterScreenAttributes(*screen, node, builder);
    return screen;
}

// Parses the whole text into a local list and takes it over only at the end, so a throw leaves the
// table in use unchanged. A table that parses holds at least one row, which ComputeTableResponse
// relies on.
void FormantFilterScreen::SetVowelTable(const std::string& table)
{
    // Keeps empty parts, so an empty text or a trailing ';' yields an empty row, which then fails
    // the count of four.
    const auto split = [](const std::string& text, char separator) {
        std::vector<std::string> parts;
        std::size_t start = 0;
        while (start <= text.size())
        {
            const std::size_t end = std::min(text.find(separator, start), text.size());
            parts.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return parts;
    };
    std::vector<Vowel> vowels;
    for (const std::string& row : split(table, ';'))
    {
        const std::vector<std::string> formants = split(row, ',');
        if (formants.size() != static_cast<std::size_t>(kFormants))
            CORVANE_THROW("FormantFilterScreen: a vowel of \"vowels\" needs 4 formants: " + row);
        Vowel vowel;
        for (std::size_t k = 0; k < formants.size(); ++k)
        {
            std::istringstream numbers(formants[k]);
            // The classic locale reads '.' as the decimal point whatever the global locale is.
            numbers.imbue(std::locale::classic());
            Formant& formant = vowel[k];
            std::string rest;
            // Reading one more word catches text after the third number, as in "650 0 8 x". The
            // frequency must be above zero because the response divides by it.
            if (!(numbers >> formant.frequency >> formant.gainDb >> formant.quality) || (numbers >> rest) ||
                !(formant.frequency > 0.0f) || !(formant.quality > 0.0f))
                CORVANE_THROW("FormantFilterScreen: a formant of \"vowels\" is \"<Hz> <dB> <quality>\", not: " +
                              formants[k]);
        }
        vowels.push_back(vowel);
    }
    mVowelTable = std::move(vowels);
    RequestCurveUpdate();
}

// Skips unbound slots (-1); the lowest band wins when a parameter is bound to several.
int FormantFilterScreen::BandOf(int paramId) const
{
    for (int band = 0; band < kFormants; ++band)
        for (int part = 0; part < kBandTitles; ++part)
            if (const int id = ids[static_cast<std::size_t>(kFirstBand + band * kBandTitles + part)];
                id != -1 && id == paramId)
                return band;
    return -1;
}

// Starts from the bank's present formant, so a setting without a bound parameter keeps its value.
// The answer compares the bank before and after the write, so it reflects what the bank stored
// rather than what was sent.
bool FormantFilterScreen::ApplyBand(int band)
{
    Processor::FormantFilterDesign::Formant formant = mBank.Band(band);
    const auto read = [&](int part, float& field, float scale) {
        const int id = ids[static_cast<std::size_t>(kFirstBand + band * kBandTitles + part)];
        if (id != -1)
            field = GetParameterController(id).GetMapping().NormalizedToPlain(ValueOf(id)) * scale;
    };
    // Only the frequency is scaled: with a cutoff-scale of 1000, a plain value of 1.2 becomes 1200
    // Hz.
    read(0, formant.frequency, GetCutoffScale());
    read(1, formant.gainDb, 1.0f);
    read(2, formant.quality, 1.0f);
    const auto before = mBank.Formants();
    mBank.SetBand(band, formant);
    const auto& after = mBank.Formants();
    return !std::equal(before.begin(), before.end(), after.begin(), [](const auto& a, const auto& b) {
        return a.frequency == b.frequency && a.gainDb == b.gainDb && a.quality == b.quality;
    });
}

bool FormantFilterScreen::ApplyVowel()
{
    return IsBound(kVowel) && mBank.SetVowel(ValueOf(ids[kVowel]));
}

// In engine mode the bound parameters are taken in one by one rather than through the base,
// because the order decides the result: the vowel goes last and can replace the formants the bands
// have just set.
void FormantFilterScreen::UpdateAfterChildrenLoading()
{
    if (!mEngineDesign)
    {
        IFilterScreen::UpdateAfterChildrenLoading();
        return;
    }
    for (const int title : {int{kCutoff}, int{kResonance}, int{kFreqShift}, int{kQ}})
        if (IsBound(title))
            UpdateViewFromModel(ids[static_cast<std::size_t>(title)]);
    // As the filter takes a stored sound: its bands, then its vowel.
    for (int band = 0; band < kFormants; ++band)
        ApplyBand(band);
    if (IsBound(kVowel))
        mVowel = ValueOf(ids[kVowel]) * 4.0f;
    ApplyVowel();
    // The results of ApplyBand and ApplyVowel are ignored above, so the rebuild is requested in
    // any case.
    RequestCurveUpdate();
}

// Only ever raises changed, so a true set by the caller stays. Band parameters count in engine
// mode alone; otherwise they fall through without effect.
void FormantFilterScreen::OnParameterChanged(int paramId, bool& changed)
{
    const auto store = [&](float& field, float value) {
        if (value != field)
        {
            field = value;
            changed = true;
        }
    };
    const auto plain = [&] { return GetParameterController(paramId).GetMapping().NormalizedToPlain(ValueOf(paramId)); };
    if (paramId == ids[kFreqShift])
        store(mShift, plain());
    else if (paramId == ids[kQ])
        store(mQ, plain());
    else if (paramId == ids[kVowel])
    {
        store(mVowel, ValueOf(paramId) * 4.0f);
        if (mEngineDesign && ApplyVowel())
            changed = true;
    }
    else if (const int band = BandOf(paramId); band >= 0 && mEngineDesign && ApplyBand(band))
        changed = true;
}

// Needs a non-empty table, as rows - 1 would wrap round at zero; ComputeResponse checks this. Rows
// are picked, not interpolated: with 5 rows, a value of 0.5 gives floor(2.5) = 2, and 1.0 gives 5,
// capped to 4.
void FormantFilterScreen::ComputeTableResponse(const std::vector<float>& frequencies, std::vector<float>& values)
{
    const std::size_t rows = mVowelTable.size();
    const float position = std::clamp(mVowel / 4.0f, 0.0f, 1.0f);
    const Vowel& vowel =
        mVowelTable[std::min(static_cast<std::size_t>(std::floor(static_cast<float>(rows) * position)), rows - 1)];
    // mShift and mQ start at 0, so an unbound parameter has to count as 1 or it would wipe out the
    // row's values.
    const float shift = IsBound(kFreqShift) ? mShift : 1.0f;
    const float scale = IsBound(kQ) ? mQ : 1.0f;
    std::array<double, kFormants> boost{};
    std::array<double, kFormants> sign{};
    for (std::size_t s = 0; s < static_cast<std::size_t>(kFormants); ++s)
    {
        mFrequencies[s] = vowel[s].frequency * shift;
        mQualities[s] = std::max(vowel[s].quality * scale, 0.01f);
        mGains[s] = std::pow(10.0f, 0.05f * vowel[s].gainDb);
        // A cut is computed as a boost of the same size and then negated: -6 dB gives a gain of
        // 0.501, a boost of 1.995 and sign -1.
        boost[s] = std::max(static_cast<double>(mGains[s]), 1.0 / static_cast<double>(mGains[s]));
        sign[s] = mGains[s] < 1.0f ? -1.0 : 1.0;
    }
    for (std::size_t n = 0; n < frequencies.size(); ++n)
    {
        double sum = 0.0;
        for (std::size_t s = 0; s < static_cast<std::size_t>(kFormants); ++s)
        {
            // A peaking section, its cut the inverse of its boost.
            const double g = frequencies[n] / static_cast<double>(mFrequencies[s]);
            const double g2 = g * g;
            const double q2 = static_cast<double>(mQualities[s]) * static_cast<double>(mQualities[s]);
            const double d = (1.0 - g2) * (1.0 - g2) + g2 / q2;
            // At the centre g is 1 and the ratio is boost squared, so the section gives its own
            // gain there. Adding the dB values multiplies the magnitudes, as sections in series
            // do.
            const double db = sign[s] * 10.0 * std::log10(((1.0 - g2) * (1.0 - g2) + boost[s] * boost[s] * g2 / q2) / d);
            mMagnitudes[s] = static_cast<float>(db);
            sum += db;
        }
        values[n] = static_cast<float>(sum);
    }
}

void FormantFilterScreen::ComputeEngineResponse(const std::vector<float>& frequencies, std::vector<float>& values)
{
    const auto& formants = mBank.Formants();
    for (std::size_t s = 0; s < static_cast<std::size_t>(kFormants); ++s)
    {
        mFrequencies[s] = formants[s].frequency;
        mQualities[s] = formants[s].quality;
        mGains[s] = std::pow(10.0f, 0.05f * formants[s].gainDb);
    }
    // A digital response ends at half the rate.
    const double highest = 0.499 * kEngineSampleRate;
    for (std::size_t n = 0; n < frequencies.size(); ++n)
        values[n] = static_cast<float>(20.0 * std::log10(std::abs(Processor::FormantFilterDesign::Response(
                                                   formants, kEngineSampleRate,
                                                   std::min(static_cast<double>(frequencies[n]), highest)))));
}

// Engine mode comes before a vowel table, and the built-in vowels serve when neither is given.
// Those are interpolated: position 2.25 gives i = 2, j = 3, t = 0.25 and a first formant of 290 +
// 110 * 0.25 = 317.5 Hz.
void FormantFilterScreen::ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values)
{
    if (mEngineDesign)
    {
        ComputeEngineResponse(frequencies, values);
        return;
    }
    if (!mVowelTable.empty())
    {
        ComputeTableResponse(frequencies, values);
        return;
    }
    const int i = std::clamp(static_cast<int>(std::floor(mVowel)), 0, kVowels - 1);
    // The wrap keeps j in range at the last vowel: position 4 gives i = 4, j = 0 and t = 0, so row
    // 0 adds nothing.
    const int j = (i + 1) % kVowels;
    const float t = mVowel - static_cast<float>(i);
    const auto lerp = [&](const std::array<Row, kVowels>& table, int k) {
        const float a = table[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)];
        const float b = table[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)];
        return a + (b - a) * t;
    };
    for (int k = 0; k < kFormants; ++k)
    {
        const std::size_t s = static_cast<std::size_t>(k);
        const float f = lerp(kFrequencies, k);
        mFrequencies[s] = mShift * f;
        mGains[s] = std::pow(10.0f, 0.05f * lerp(kLevels, k));
        // Uses the unshifted frequency, so a shift moves a peak without changing its quality: 650
        // / 80 = 8.125 for the first vowel's first formant, times mQ.
        mQualities[s] = mQ * f / lerp(kBandwidths, k);
    }
    for (std::size_t n = 0; n < frequencies.size(); ++n)
    {
        double sum = 0.0;
        for (std::size_t s = 0; s < static_cast<std::size_t>(kFormants); ++s)
        {
            const double p = frequencies[n] / static_cast<double>(mFrequencies[s]);
            const double q = mQualities[s];
            // A band-pass magnitude that equals the gain at p = 1, where the root is 1 / q.
            const double m = mGains[s] * p / (q * std::sqrt(p * p / (q * q) + (1.0 - p * p) * (1.0 - p * p)));
            mMagnitudes[s] = static_cast<float>(m);
            sum += m;
        }
        // The peaks are added as linear magnitudes, without phase, and then converted; a sum of 1
        // lands at 15 dB.
        values[n] = static_cast<float>(20.0 * std::log10(sum) + 15.0);
    }
}

} // namespace Corvane::JuceCorvaneLib
