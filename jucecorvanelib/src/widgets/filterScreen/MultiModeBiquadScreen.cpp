/*
 * Turns a mode number, the cutoff and the resonance into one filter curve. A mode arrives from
 * XML, a parameter or the slot, and SetModeIndex derives from it the family and slope that the
 * formulas branch on; the Family and Slope parameters write those two fields directly.
 * ComputeResponse asks GetEngineType first, and only when that gives -1 does it use the
 * first-order, all-pass or second-order formulas here. A mode table, if set, translates Type and
 * Mode into a mode number beforehand.
 */
#include "jucecorvanelib/src/widgets/filterScreen/MultiModeBiquadScreen.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"
#include "basictools/mapping/PotardMappingFactory.h"
#include "basictools/xml/XmlAttributes.h"
#include "engine/include/FilterType.h"
#include "engine/include/MultimodeFilterDesign.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The order must match the Title enum from kType on, because ids is indexed by those enumerators.
const std::vector<std::string>& OwnTitles()
{
    static const std::vector<std::string> titles{"Type", "Family", "Slope", "Mode", "Gain"};
    return titles;
}
} // namespace

// The numbers carry meaning: SetModeIndex derives family and slope from their ranges, and without
// a mode table the Type index is itself the mode number.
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
                                             const DeclarativeUI::ParamListInfo& info, bool withQ, bool slotModeOnly,
                                             bool engineDesign)
    : IFilterScreen(name, generator, info.AddExpectedNames(OwnTitles())),
      mQMapping(MappingTools::CreatePotardMapping(4, 5.0f, 0.0f), 0.5f, 15.0f), mWithQ(withQ),
      mSlotModeOnly(slotModeOnly), mEngineDesign(engineDesign)
{
    // Registered in either configuration, but ignored without slotModeOnly. It requests the redraw
    // itself because it runs outside OnParameterChanged and has no changed flag to set.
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
    const bool engineDesign = flag("engine-design");
    auto screen = std::make_unique<MultiModeBiquadScreen>(name, GeneratorOf(builder), ReadParamList(node, name, builder),
                                                          withQ, slotModeOnly, engineDesign);
    if (const XmlAttribute* mode = node.first_attribute("mode"))
        screen->SetModeByName(std::string(XMLUtils::ValueOf(*mode)));
    // Read after "mode" because SetModeTable applies the table at once. The row and type indexes
    // start at 0, so the first name of the first row replaces a mode given above, even with
    // slotModeOnly.
    if (const XmlAttribute* table = node.first_attribute("modes"))
        screen->SetModeTable(std::string(XMLUtils::ValueOf(*table)));
    SetFilterScreenAttributes(*screen, node, builder);
    return screen;
}

// The current mode returns early and leaves family and slope as they are, so the initial values of
// the three fields have to agree: mode 1 is family 0, slope 0.
bool MultiModeBiquadScreen::SetModeIndex(int mode)
{
    if (mode == mMode)
        return false;
    mMode = mode;
    if (IsAdaptiveYAxis())
        SetAdaptationPending();
    // Mode 4 lies inside the range but is the first-order high-pass, so it is left out. In the
    // else branch mSlope keeps its last value.
    if (mode >= 1 && mode <= 16 && mode != 4)
    {
        // Families are 0 low-pass, 1 high-pass, 2 band-pass, 3 notch and 4 all-pass; the slope is
        // the distance from the family's first mode. Mode 7 (eHP36) gives family 1, first 5 and
        // slope 2, meaning three sections.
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

// Parses into a local list and stores it only at the end, so an exception leaves the previous
// table and mode in place. "eLP12, eHP12; eBP12" becomes the rows {1, 5} and {8}.
void MultiModeBiquadScreen::SetModeTable(const std::string& table)
{
    const auto trim = [](std::string text) {
        const auto first = text.find_first_not_of(" \t\r\n");
        const auto last = text.find_last_not_of(" \t\r\n");
        return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    };
    std::vector<std::vector<int>> rows;
    std::size_t rowStart = 0;
    // The <= gives one more pass when the text is empty or ends in a separator, as does the inner
    // loop for commas. That pass finds an empty name and throws, which guarantees ApplyModeTable
    // at least one row and one mode per row.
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
    // Clamping lets the last entry serve higher indexes: with rows {1, 5} and {8}, row 1 and type
    // 3 pick mode 8.
    const auto& row = mModeTable[static_cast<std::size_t>(std::clamp<int>(mModeRow, 0, static_cast<int>(mModeTable.size()) - 1))];
    return SetModeIndex(row[static_cast<std::size_t>(std::clamp<int>(mTypeIndex, 0, static_cast<int>(row.size()) - 1))]);
}

// Sets changed but never clears it, so an earlier true survives. The table branch must come before
// the plain Type branch, which would take the same index for a mode number.
void MultiModeBiquadScreen::OnParameterChanged(int paramId, bool& changed)
{
    if (paramId == ids[kGain])
    {
        const float gain = GetParameterController(paramId).GetMapping().NormalizedToPlain(ValueOf(paramId));
        if (gain != mGainDb)
        {
            mGainDb = gain;
            // The gain is stored in every mode, so a later switch to a shelf or the bell draws
            // with the current value; only those three modes redraw for it now.
            changed = changed || (mMode >= kLowShelf12 && mMode <= kBell12);
        }
    }
    else if (!mModeTable.empty() && (paramId == ids[kType] || paramId == ids[kMode]))
    {
        (paramId == ids[kType] ? mTypeIndex : mModeRow) = DiscreteIndexOf(paramId);
        // Under slotModeOnly the index is still recorded, but the mode stays as the slot left it.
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
        // mMode is not touched here, so curves chosen by mMode alone (first-order and engine ones)
        // keep their shape.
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

int MultiModeBiquadScreen::GetEngineType() const
{
    using Processor::FilterType;
    const auto code = [](FilterType type) { return static_cast<int>(type); };
    switch (mMode)
    {
    case kLowShelf12:
        return code(FilterType::LowShelf);
    case kHighShelf12:
        return code(FilterType::HighShelf);
    case kBell12:
        return code(FilterType::Bell);
    case kLadderLP24:
        return code(FilterType::LadderLowPass);
    case kCascadeHP24:
        return code(FilterType::CascadeHighPass);
    case kCascadeBP24:
        return code(FilterType::CascadeBandPass);
    case kCascadeBR24:
        return code(FilterType::CascadeBandReject);
    default:
        break;
    }
    // Modes from 17 on have returned by now, since this screen has no formula of its own for them.
    // Of the rest, only the single-section modes 1, 5, 8 and 11 can switch to the engine.
    if (!mEngineDesign)
        return -1;
    switch (mMode)
    {
    case 1:
        return code(FilterType::LowPass);
    case 5:
        return code(FilterType::HighPass);
    case 8:
        return code(FilterType::BandPass);
    case 11:
        return code(FilterType::Notch);
    default:
        return -1;
    }
}

void MultiModeBiquadScreen::ComputeEngineResponse(int type, const std::vector<float>& frequencies,
                                                  std::vector<float>& values) const
{
    namespace Design = Processor::MultimodeFilterDesign;
    Design::Settings settings;
    settings.type = type;
    settings.cutoff = GetCutoff();
    settings.resonance = GetResonance();
    settings.rawResonance = GetNormalisedResonance();
    settings.gainDb = mGainDb;
    const Design::Rates rates(kEngineSampleRate);
    // A digital response ends at half the rate: the axis's last frequencies
    // take the value just below it.
    const double highest = 0.499 * kEngineSampleRate;
    // The limit is 23952 Hz, so a point at 24000 Hz repeats the value found there.
    for (std::size_t i = 0; i < frequencies.size(); ++i)
        values[i] = static_cast<float>(
            Design::ResponseDb(settings, rates, std::min(static_cast<double>(frequencies[i]), highest)));
}

// values must already be as long as frequencies, since elements are assigned and not appended.
// Results are in dB, except for the all-pass formulas, which give radians.
void MultiModeBiquadScreen::ComputeResponse(const std::vector<float>& frequencies, std::vector<float>& values)
{
    SetShowPhase(mFamily == 4);
    const double fc = GetCutoff();
    const std::size_t n = frequencies.size();
    if (const int type = GetEngineType(); type >= 0)
    {
        // The Family parameter can hold 4 while mMode selects an engine shape, whose response is
        // in dB and not a phase.
        SetShowPhase(false);
        ComputeEngineResponse(type, frequencies, values);
        return;
    }
    if (mMode == 0 || mMode == 4)
    {
        for (std::size_t i = 0; i < n; ++i)
        {
            // At the cutoff g is 1 and both shapes give 10 log10(1 / 2), about -3.01 dB.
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
            // t is the tangent of half the total phase: h / u for one section, then the tangent
            // addition formula for two and three. With g = 0.5, mappedQ = 1 and one section, t =
            // 0.5 / 0.75 and the phase is about -1.176 rad. The arctangent keeps results within
            // -pi to pi, so steeper slopes wrap.
            const double t = mSlope == 0 ? h / u : mSlope == 1 ? l / m : (m * h + l * u) / (m * u - l * h);
            values[i] = static_cast<float>(-2.0 * std::atan(t));
        }
        return;
    }
    // The plain resonance as the filter takes it: no quality below 0.001.
    const double q = mWithQ ? std::max(static_cast<double>(GetResonance()), 0.001) : mappedQ;
    // Identical sections in series add their dB, hence 10 per section on a squared magnitude.
    const double k = mSlope == 1 ? 20.0 : mSlope == 2 ? 30.0 : 10.0;
    for (std::size_t i = 0; i < n; ++i)
    {
        const double g = frequencies[i] / fc;
        const double g2 = g * g;
        // At g = 1 this is 1 / q^2, so a low-pass with q = 2 reaches 6.02 dB with one section and
        // 18.06 dB with three.
        const double d = (1.0 - g2) * (1.0 - g2) + g2 / (q * q);
        double numerator = 1.0;
        double denominator = d;
        if (mFamily == 1)
            numerator = g2 * g2;
        else if (mFamily == 2)
        {
            // The extra q below makes the peak ratio q instead of q^2: 6.02 dB for q = 4 and one
            // section.
            numerator = g2;
            denominator = q * d;
        }
        else if (mFamily == 3)
            numerator = (g2 - 1.0) * (g2 - 1.0);
        values[i] = static_cast<float>(k * std::log10(numerator / denominator));
    }
}

} // namespace Corvane::JuceCorvaneLib
