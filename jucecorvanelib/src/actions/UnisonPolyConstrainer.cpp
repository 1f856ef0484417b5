/*
 * Limits polyphony so that unison voices times notes stays within the largest entry of a sorted
 * voice list. UpdateViewFromModel turns each parameter change into state (poly mode, unison count,
 * current and remembered polyphony), and EvaluateConstraint then lowers the polyphony if needed
 * and reports which items are possible. While a preset loads, the state is updated but nothing is
 * evaluated or written. The constructor checks the lists once, and the later arithmetic and
 * indexing rely on those checks.
 */
#include "jucecorvanelib/src/actions/UnisonPolyConstrainer.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/actions/ActionParameters.h"

#include "basictools/exception/CException.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/stl/StlUtils.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{
namespace
{
constexpr const char* kAtLeastOne = "[UnisonPolyConstrainer] Unison voices and poly-voices must be at least 1.";

// Positions of the parameters in mParamIds, so the order in which the element lists them matters.
// kPositions is the number required.
enum Position : std::size_t
{
    kPolyMode,
    kUnisonVoices,
    kPolyphony,
    kUnisonMode,
    kPositions
};
} // namespace

std::unique_ptr<UnisonPolyConstrainer> UnisonPolyConstrainer::Create(XmlNode& node, const std::string& title,
                                                                     DeclarativeUI::SShared& context)
{
    const DeclarativeUI::ParametersAttributes parameters(node, title, context, "param");
    const std::vector<int> ids = ActionParamList(parameters);
    std::vector<int> voices{1, 2, 3, 4, 5, 6, 7, 8, 16, 32};
    if (const XmlAttribute* list = XMLUtils::FindAttribute("poly-voices", &node, nullptr))
    {
        // A given list replaces the default one entirely. Entries below 1 pass this reading and
        // are rejected by the constructor.
        voices.clear();
        for (const std::string& piece : stlutils::Split(XMLUtils::ValueOf(*list), ","))
            voices.push_back(XMLUtils::ReadTextInRange<int>(piece, "poly-voices", context.GetDoubleConstants(),
                                                            INT_MIN, INT_MAX));
    }
    const bool invert =
        XMLUtils::GetBoolAttributeOr("invert-poly-mode", &node, nullptr, false, context.GetDoubleConstants());
    return std::make_unique<UnisonPolyConstrainer>(title, context.controllerGenerator, ids, invert, std::move(voices));
}

UnisonPolyConstrainer::UnisonPolyConstrainer(const std::string& title,
                                             DeclarativeUI::IParameterControllerGenerator* generator,
                                             const std::vector<int>& paramIds, bool invertPolyMode,
                                             std::vector<int> polyVoices)
    : ISmartComponentListener(title), IViewControlled(generator, paramIds, nullptr), mInvertPolyMode(invertPolyMode),
      mParamIds(paramIds), mPolyVoices(std::move(polyVoices))
{
    RegisterSignal("DisableItem", &mDisableItem);
    // A placeholder would stand for the first parameter and be written in its place.
    const auto known = std::count_if(mParamIds.begin(), mParamIds.end(), [](int id) { return id != -1; });
    if (known < static_cast<std::ptrdiff_t>(kPositions))
        CORVANE_THROW("[UnisonPolyConstrainer] expects 4 parameters, got " + std::to_string(known));
    const IParameterController& unison = GetParameterController(mParamIds[kUnisonVoices]);
    if (!unison.IsDiscrete())
        CORVANE_THROW("[UnisonPolyConstrainer] Unison voices parameter must be discrete.");
    // The parameter's discrete index is used directly as an index into mUnisonTable, so there must
    // be one text per item, and each text must read as an integer.
    const std::vector<std::string>& items = unison.GetItems();
    if (static_cast<int>(items.size()) != unison.GetNbItems())
        CORVANE_THROW("[UnisonPolyConstrainer] Unison voices list must have as many elements as unison voices "
                      "parameters discrete values.");
    for (const std::string& item : items)
    {
        const std::optional<long long> count = ReadIntegerText(std::string_view(item), INT_MIN, INT_MAX);
        if (!count)
            CORVANE_THROW("[UnisonPolyConstrainer] Error converting unison voices parameter list to number, ensure "
                          "strings can be cast to integers.");
        mUnisonTable.push_back(static_cast<int>(*count));
    }
    // Sorting makes front() the smallest and back() the largest polyphony, and gives
    // EvaluateConstraint the ascending order its search needs. Positions in this sorted list are
    // also the item indices of the polyphony parameter.
    std::sort(mPolyVoices.begin(), mPolyVoices.end());
    // A count of 0 would divide by zero and an empty list has no polyphony to choose.
    if (mPolyVoices.empty() || mPolyVoices.front() < 1 ||
        std::any_of(mUnisonTable.begin(), mUnisonTable.end(), [](int count) { return count < 1; }))
        CORVANE_THROW(kAtLeastOne);
    CheckParamNbValues(mParamIds[kPolyphony], static_cast<int>(mPolyVoices.size()));
}

// Without a generator or a preset manager nothing can be loading, so the answer is false.
bool UnisonPolyConstrainer::IsLoading() const
{
    IPresetManager* presets = GetGenerator() != nullptr ? GetGenerator()->GetPresetManager() : nullptr;
    return presets != nullptr && presets->IsBusyLoading();
}

// Turns a list position into the parameter's 0 to 1 value. In the default list of ten entries, 8
// voices sit at position 7, giving 7 / 9, about 0.78. A list with one entry gives 0 instead of
// dividing by zero.
void UnisonPolyConstrainer::WritePolyphony(std::size_t position)
{
    const std::size_t last = mPolyVoices.size() - 1;
    SetParamNormValue(mParamIds[kPolyphony],
                      last != 0 ? static_cast<float>(position) / static_cast<float>(last) : 0.0f, false);
}

void UnisonPolyConstrainer::UpdateViewFromModel(int paramId)
{
    if (paramId == -1)
        return;
    const IParameterController& changed = GetParameterController(paramId);
    if (paramId == mParamIds[kPolyMode])
    {
        const float value = changed.GetValue();
        // The two senses use different thresholds: normally any value above 0 is active, while
        // inverted the mode is active below 0.5. A value of 0.3 is therefore active in both.
        mPolyModeActive = mInvertPolyMode ? value < 0.5f : value > 0.0f;
        if (!IsLoading() && mPolyModeActive)
            EvaluateConstraint();
    }
    else if (paramId == mParamIds[kPolyphony])
    {
        const auto index = static_cast<std::size_t>(changed.GetDiscreteIndex());
        // Current and remembered value are set together before the constraint is evaluated, so a
        // value lowered right afterwards still has the chosen one to return to. The index is
        // clamped to the last entry.
        mCurrentPolyphony = mRememberedPolyphony = mPolyVoices[std::min(index, mPolyVoices.size() - 1)];
        mWaitingForPolyphony = false;
        if (!IsLoading() && mPolyModeActive)
            EvaluateConstraint();
    }
    else if (paramId == mParamIds[kUnisonVoices] || paramId == mParamIds[kUnisonMode])
    {
        const bool loading = IsLoading();
        if (paramId == mParamIds[kUnisonVoices])
        {
            const auto index = static_cast<std::size_t>(changed.GetDiscreteIndex());
            mUnisonCount = mUnisonTable[std::min(index, mUnisonTable.size() - 1)];
            // A count of 1 means unison is off. The unison mode parameter sets the same flag, so
            // whichever of the two changed last decides it.
            mUnisonOn = mUnisonCount != 1;
        }
        else
            mUnisonOn = changed.GetValue() > 0.5f;
        // Unison has gone off: bring back the polyphony that was in force before it was lowered.
        // This waits until a polyphony update has arrived, since before that both values are just
        // their initial 1.
        if (!mUnisonOn && !loading && !mWaitingForPolyphony && mCurrentPolyphony != mRememberedPolyphony)
        {
            mCurrentPolyphony = mRememberedPolyphony;
            const auto equal = std::find(mPolyVoices.begin(), mPolyVoices.end(), mRememberedPolyphony);
            WritePolyphony(equal != mPolyVoices.end() ? static_cast<std::size_t>(equal - mPolyVoices.begin())
                                                      : mPolyVoices.size() - 1);
        }
        if (!loading)
            EvaluateConstraint();
    }
}

// Finds the largest list entry not above the largest polyphony divided by the unison count. With
// the default list and 3 unison voices, 32 / 3 gives 10, so position 7 with 8 voices is chosen; a
// current polyphony of 16 is lowered to 8, and items 8 and 9 are reported as disabled. The
// division relies on the constructor having refused counts below 1.
void UnisonPolyConstrainer::EvaluateConstraint()
{
    const int maximum = mPolyVoices.back() / mUnisonCount;
    // Starts at the last entry, which stays the answer when the search finds no larger neighbour,
    // as with a unison count of 1.
    std::size_t position = mPolyVoices.size() - 1;
    int allowed = maximum;
    if (maximum < mPolyVoices.front())
    {
        // More unison voices than the largest polyphony: one note still plays.
        position = 0;
        // With the list 4, 8 and 4 unison voices, 8 / 4 = 2 lies below every entry, so the
        // smallest, 4, is allowed.
        allowed = mPolyVoices.front();
    }
    else
        for (std::size_t p = 0; p + 1 < mPolyVoices.size(); ++p)
            if (mPolyVoices[p] <= maximum && mPolyVoices[p + 1] > maximum)
            {
                position = p;
                allowed = mPolyVoices[p];
                break;
            }
    // The polyphony is lowered here but not raised. The value being replaced is stored first,
    // because the unison-off branch restores from it.
    if (mUnisonOn && allowed < mCurrentPolyphony)
    {
        mRememberedPolyphony = mCurrentPolyphony;
        mCurrentPolyphony = allowed;
        WritePolyphony(position);
    }
    // Every item is reported on each evaluation, so items disabled earlier are enabled again when
    // the limit rises or unison goes off.
    for (std::size_t j = 0; j < mPolyVoices.size(); ++j)
        mDisableItem(static_cast<int>(j), mUnisonOn && j > position ? 1 : 0);
}

} // namespace Corvane::JuceCorvaneLib
