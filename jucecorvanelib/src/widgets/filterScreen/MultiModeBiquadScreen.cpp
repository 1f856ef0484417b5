#include "jucecorvanelib/src/widgets/filterScreen/MultiModeBiquadScreen.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"
#include "basictools/mapping/PotardMappingFactory.h"
#include "basictools/xml/XmlAttributes.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace Corvane::JuceCorvaneLib
{

namespace
{
const std::vector<std::string>& OwnTitles()
{
    static const std::vector<std::string> titles{"Type", "Family", "Slope", "Mode", "Gain"};
    return titles;
}
} // namespace

const std::map<std::string, int>& MultiModeBiquadScreen::Modes()
{
    static const std::map<std::string, int> modes{
        {"eLP6", 0},     {"eLP12", 1},     {"eLP24", 2},       {"eLP36", 3},       {"eHP6", 4},     {"eHP12", 5},
        {"eHP24", 6},    {"eHP36", 7},     {"eBP12", 8},       {"eBP24", 9},       {"eBP36", 10},   {"eNotch12", 11},
        {"eNotch24", 12}, {"eNotch36", 13}, {"eAllPass12", 14}, {"eAllPass24", 15}, {"eAllPass36", 16},
        {"eLowShelf12", kLowShelf12}, {"eHighShelf12", kHighShelf12}, {"eBell12", kBell12},
        {"eLadderLP24", kLadderLP24}, {"eCascadeHP24", kCascadeHP24}, {"eCascadeBP24", kCascadeBP24},
        {"eCascadeBR24", kCascadeBR24}};
    return modes;
}

MultiModeBiquadScreen::MultiModeBiquadScreen(const std::string& name,
                                             DeclarativeUI::IParameterControllerGenerator* generator,
                                             const DeclarativeUI::ParamListInfo& info, bool withQ, bool slotModeOnly)
    : IFilterScreen(name, generator, info.AddExpectedNames(OwnTitles())),
      mQMapping(MappingTools::CreatePotardMapping(4, 5.0f, 0.0f), 0.5f, 15.0f), mWithQ(withQ),
      mSlotModeOnly(slotModeOnly)
{
    RegisterSlot<void(const std::string&)>("SetMode", [this](const std::string& mode) {
        if (!mSlotModeOnly)
            return;
        SetModeByName(mode);
        RequestCurveUpdate();
    });
}

std::unique_ptr<MultiModeBiquadScreen> MultiModeBiquadScreen::Create(XmlNode& node, const std::string& name,
                                                                     DeclarativeUI::UIBuilder& builder)
{
    const auto& constants = builder.GetContext().GetDoubleConstants();
    const auto flag = [&](const char* attribute) {
        const XmlAttribute* found = XMLUtils::FindAttribute(attribute, &node, nullptr);
        return found != nullptr && xml_tools::ReadBoolAttribute(found, XMLUtils::NameOf(node), constants);
    };
    const bool withQ = flag("with-q");
    const bool slotModeOnly = flag("slotModeOnly");
    auto screen = std::make_unique<MultiModeBiquadScreen>(name, GeneratorOf(builder),
                                                          ReadParamList(node, name, builder), withQ, slotModeOnly);
    if (const XmlAttribute* mode = node.first_attribute("mode"))
        screen->SetModeByName(std::string(XMLUtils::ValueOf(*mode)));
    if (const XmlAttribute* table = node.first_attribute("modes"))
        screen->SetModeTable(std::string(XMLUtils::ValueOf(*table)));
    SetFilterScreenAttributes(*screen, node, builder);
    return screen;
}

bool MultiModeBiquadScreen::SetModeIndex(int mode)
{
    if (mode == mMode)
        return false;
    mMode = mode;
    if (IsAdaptiveYAxis())
        SetAdaptationPending();
    if (mode >= 1 && mode <= 16 && mode != 4)
    {
        mFamily = mode <= 3 ? 0 : mode <= 7 ? 1 : mode <= 10 ? 2 : mode <= 13 ? 3 : 4;
        const int first = mFamily == 0 ? 1 : mFamily == 1 ? 5 : mFamily == 2 ? 8 : mFamily == 3 ? 11 : 14;
        mSlope = mode - first;
    }
    else
        // First-order modes use neither; the notch family keeps the phase display off.
        mFamily = 3;
    return true;
}

bool MultiModeBiquadScreen::SetModeByName(const std::string& name)
{
    const auto found = Modes().find(name);
    if (found == Modes().end())
        CORVANE_THROW("Unknown filter mode " + name);
    return SetModeIndex(found->second);
}

void MultiModeBiquadScreen::SetModeTable(const std::string& table)
{
    const auto trim = [](std::string text) {
        const auto first = text.find_first_not_of(" \t\r\n");
        const auto last = text.find_last_not_of(" \t\r\n");
        return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    };
    std::vector<std::vector<int>> rows;
    std::size_t rowStart = 0;
    while (rowStart <= table.size())
    {
        const std::size_t rowEnd = std::min(table.find(';', rowStart), table.size());
        const std::string row = table.substr(rowStart, rowEnd - rowStart);
        std::vector<int> modes;
        std::size_t start = 0;
        while (start <= row.size())
        {
            const std::size_t end = std::min(row.find(',', start), row.size());
            const std::string name = trim(row.substr(start, end - start));
            const auto found = Modes().find(name);
            if (found == Modes().end())
                CORVANE_THROW(name.empty() ? std::string("Empty filter mode in \"modes\": ") + table
                                           : "Unknown filter mode " + name);
            modes.push_back(found->second);
            start = end + 1;
        }
        rows.push_back(std::move(modes));
        rowStart = rowEnd + 1;
    }
    mModeTable = std::move(rows);
    ApplyModeTable();
}

bool MultiModeBiquadScreen::ApplyModeTable()
{
    if (mModeTable.empty())
        return false;
    const auto& row = mModeTable[static_cast<std::size_t>(std::clamp<int>(mModeRow, 0, static_cast<int>(mModeTable.size()) - 1))];
    return SetModeIndex(row[static_cast<std::size_t>(std::clamp<int>(mTypeIndex, 0, static_cast<int>(row.size()) - 1))]);
}

void MultiModeBiquadScreen::OnParameterChanged(int paramId, bool& changed)
{
    if (paramId == ids[kGain])
    {
        const float gain = GetParameterController(paramId).GetMapping().NormalizedToPlain(ValueOf(paramId));
        if (gain != mGainDb)
        {
            mGainDb = gain;
            changed = changed || (mMode >= kLowShelf12 && mMode <= kBell12);
        }
    }
    else if (!mModeTable.empty() && (paramId == ids[kType] || paramId == ids[kMode]))
    {
        (paramId == ids[kType] ? mTypeIndex : mModeRow) = DiscreteIndexOf(paramId);
        if (!mSlotModeOnly && ApplyModeTable())
            changed = true;
    }
    else if (paramId == ids[kType])
    {
        if (!mSlotModeOnly && SetModeIndex(DiscreteIndexOf(paramId)))
            changed = true;
    }
    else if (paramId == ids[kFamily] || paramId == ids[kSlope])
    {
        int& field = paramId == ids[kFamily] ? mFamily : mSlope;
        const int index = DiscreteIndexOf(paramId);
        if (index != field)
        {
            field = index;
            if (IsAdaptiveYAxis())
                SetAdaptationPending();
            changed = true;
        }
    }
}

void MultiModeBiquadScreen::ComputeExtraResponse(const std::vector<float>& frequencies, std::vector<float>& values,
                                                 double q) const
{
    using Complex = std::complex<double>;
    const double fc = GetCutoff();
    const double r = GetNormalisedResonance();
    const double a = std::pow(10.0, mGainDb / 20.0);
    const double boost = std::max(a, 1.0 / a);
    // A cut is the boost's inverse, as the filter designs it.
    const double sign = a < 1.0 ? -1.0 : 1.0;
    // The ladder's loop gain from the resonance, short of self-oscillation.
    const double k = std::min(q, 3.94);
    const double lowEdge = fc * std::pow(8.0, -r);
    const double highEdge = fc * std::pow(8.0, r);
    for (std::size_t i = 0; i < frequencies.size(); ++i)
    {
        const double f = frequencies[i];
        const double g = f / fc;
        const double g2 = g * g;
        const double d = (1.0 - g2) * (1.0 - g2) + g2 / (q * q);
        double value = 0.0;
        switch (mMode)
        {
        case kLowShelf12:
            value = sign * 10.0 * std::log10(((boost - g2) * (boost - g2) + boost * g2 / (q * q)) / d);
            break;
        case kHighShelf12:
            value = sign * 10.0 * std::log10(((1.0 - boost * g2) * (1.0 - boost * g2) + boost * g2 / (q * q)) / d);
            break;
        case kBell12:
            value = sign * 10.0 * std::log10(((1.0 - g2) * (1.0 - g2) + boost * boost * g2 / (q * q)) / d);
            break;
        case kLadderLP24:
        {
            const double re = 1.0 - 6.0 * g2 + g2 * g2 + k;
            const double im = 4.0 * g - 4.0 * g * g2;
            value = -10.0 * std::log10(re * re + im * im);
            break;
        }
        case kCascadeHP24:
            value = 40.0 * std::log10(g2 / (1.0 + g2));
            break;
        case kCascadeBP24:
        {
            const double high = f / lowEdge;
            const double low = f / highEdge;
            value = 40.0 * std::log10(high * high / (1.0 + high * high) / (1.0 + low * low));
            break;
        }
        default:
        {
            // Low-pass at the lower edge and high-pass at the upper, summed.
            const Complex low = 1.0 / (1.0 + Complex(0.0, f / lowEdge));
            const Complex stage = Complex(0.0, f / highEdge);
            const Complex high = stage / (1.0 + stage);
            value = 20.0 * std::log10(std::abs(std::pow(low, 4) + std::pow(high, 4)));
            break;
        }
        }
        values[i] = static_cast<float>(value);
    }
}

void MultiModeBiquadScreen::ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values)
{
    SetShowPhase(mFamily == 4);
    const double fc = GetCutoff();
    const std::size_t n = frequencies.size();
    // The plain resonance as the filter takes it: no quality below 0.001.
    const double plainQ = std::max(static_cast<double>(GetResonance()), 0.001);
    if (mMode >= kLowShelf12)
    {
        SetShowPhase(false);
        ComputeExtraResponse(frequencies, values, mWithQ ? plainQ : mQMapping.NormalizedToPlain(GetNormalisedResonance()));
        return;
    }
    if (mMode == 0 || mMode == 4)
    {
        for (std::size_t i = 0; i < n; ++i)
        {
            const double g = frequencies[i] / fc;
            const double numerator = mMode == 0 ? 1.0 : g * g;
            values[i] = static_cast<float>(10.0 * std::log10(numerator / (g * g + 1.0)));
        }
        return;
    }
    const double mappedQ = mQMapping.NormalizedToPlain(GetNormalisedResonance());
    if (mFamily == 4)
    {
        for (std::size_t i = 0; i < n; ++i)
        {
            const double g = frequencies[i] / fc;
            const double h = g / mappedQ;
            const double u = 1.0 - g * g;
            const double l = 2.0 * u * h;
            const double m = u * u - h * h;
            const double t = mSlope == 0 ? h / u : mSlope == 1 ? l / m : (m * h + l * u) / (m * u - l * h);
            values[i] = static_cast<float>(-2.0 * std::atan(t));
        }
        return;
    }
    const double q = mWithQ ? plainQ : mappedQ;
    const double k = mSlope == 1 ? 20.0 : mSlope == 2 ? 30.0 : 10.0;
    for (std::size_t i = 0; i < n; ++i)
    {
        const double g = frequencies[i] / fc;
        const double g2 = g * g;
        const double d = (1.0 - g2) * (1.0 - g2) + g2 / (q * q);
        double numerator = 1.0;
        double denominator = d;
        if (mFamily == 1)
            numerator = g2 * g2;
        else if (mFamily == 2)
        {
            numerator = g2;
            denominator = q * d;
        }
        else if (mFamily == 3)
            numerator = (g2 - 1.0) * (g2 - 1.0);
        values[i] = static_cast<float>(k * std::log10(numerator / denominator));
    }
}

} // namespace Corvane::JuceCorvaneLib
