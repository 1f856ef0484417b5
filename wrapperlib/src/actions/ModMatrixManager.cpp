/*
 * Translates a user-assigned modulation matrix into the engine's fixed grid of amount parameters.
 * Create reads the sizes, first ids and cell positions from XML, and the constructor checks them
 * and registers for the selectors, the cells and preset changes. A single parameter change goes
 * through OnParamChanged to the row, column or cell it concerns, while a preset change rebuilds
 * the whole grid. mRowSources and mColDests cache the decoded selectors and must be up to date
 * before UpdateEngineAmount runs, since it sums cells by them.
 */
#include "wrapperlib/src/actions/ModMatrixManager.h"

#include "basictools/exception/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"
#include "wrapperlib/src/actions/ActionCommon.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace Corvane::WrapperLib
{

namespace
{
namespace XMLUtils = JuceCorvaneLib::XMLUtils;

constexpr unsigned kModMatrixManagerLargestCount = std::numeric_limits<unsigned>::max();
constexpr float kNoModulation = 0.5f;

/** The id of the parameter named by the node's "param", as written. An
    unknown name would make every id range wrap. */
std::uint32_t ResolveParam(const XmlNode& node, const ParamIdResolver& resolver)
{
    const std::string name = XMLUtils::GetRequiredAttribute("param", &node, nullptr, {});
    const std::uint32_t id = resolver(name);
    if (id == kNoParamId)
        CORVANE_THROW("[ModMatrixManager] unknown param " + name);
    return id;
}

XmlNode& RequiredChild(XmlNode* node, const char* name)
{
    if (node == nullptr)
        CORVANE_THROW(std::string("[ModMatrixManager] node ") + name + " missing");
    return *node;
}
} // namespace

std::unique_ptr<ModMatrixManager> ModMatrixManager::Create(XmlNode& element, const ParamIdResolver& resolver,
                                                           BaseController& controller,
                                                           JuceCorvaneLib::DeclarativeUI::SShared& context)
{
    const auto& numbers = context.GetDoubleConstants();
    const auto count = [&](const char* name, const XmlNode& node) {
        return XMLUtils::GetRequiredAttributeAs<unsigned>(name, &node, nullptr, numbers, {}, kModMatrixManagerLargestCount);
    };
    Layout layout;
    layout.mRowCount = count("nb-rows", element);
    layout.mColCount = count("nb-cols", element);
    layout.mEngineSrcCount = count("engine-src", element);
    layout.mEngineDestCount = count("engine-dest", element);

    XmlNode* firstAmount = element.first_node("first_amount");
    XmlNode* firstGuiDest = element.first_node("first_gui_dest");
    XmlNode* firstGuiSrc = element.first_node("first_gui_src");
    // The pointers become references here, so a missing element throws with its name before
    // ResolveParam reads an attribute from it.
    XmlNode& amountNode = RequiredChild(firstAmount, "first_amount");
    XmlNode& srcNode = RequiredChild(firstGuiSrc, "first_gui_src");
    XmlNode& destNode = RequiredChild(firstGuiDest, "first_gui_dest");
    layout.mFirstAmountId = ResolveParam(amountNode, resolver);
    layout.mFirstGuiSrcId = ResolveParam(srcNode, resolver);
    layout.mFirstGuiDestId = ResolveParam(destNode, resolver);

    if (element.first_node("gui_amounts") == nullptr)
        CORVANE_THROW("[ModMatrixManager] must declare at least one gui_amounts node");

    AmountCells amountCells;
    CellAmounts cellAmounts;
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    ActionCommon::ForEachElement(element, [&](XmlNode& group) {
        if (ActionCommon::NameOf(group) != "gui_amounts")
            return;
        const std::uint32_t amounts = count("nb_amounts", group);
        const std::uint32_t first = ResolveParam(group, resolver);
        // An absent source_index or dest_index keeps the running position, which is shared by all
        // groups of the element.
        row = XMLUtils::GetAttribute<unsigned>("source_index", &group, nullptr, row, numbers, kModMatrixManagerLargestCount);
        col = XMLUtils::GetAttribute<unsigned>("dest_index", &group, nullptr, col, numbers, kModMatrixManagerLargestCount);
        for (std::uint32_t m = 0; m < amounts; ++m)
        {
            // Ids run on from the group's first one while the position moves along the row and
            // wraps. With 3 columns, first id 10 and a start at (0, 1), four amounts give 10 at
            // (0, 1), 11 at (0, 2), 12 at (1, 0) and 13 at (1, 1). try_emplace keeps the earlier
            // entry when an id or a cell is declared twice.
            amountCells.try_emplace(first + m, row, col);
            cellAmounts.try_emplace(row * layout.mColCount + col, first + m);
            if (++col == layout.mColCount)
            {
                col = 0;
                ++row;
            }
        }
        ++row;
    });
    return std::make_unique<ModMatrixManager>(layout, &controller, std::move(amountCells), std::move(cellAmounts));
}

ModMatrixManager::ModMatrixManager(const Layout& layout, BaseController* controller, AmountCells amountCells,
                                   CellAmounts cellAmounts)
    : mController(controller),
      mLayout(layout),
      mRowSources(layout.mRowCount),
      mColDests(layout.mColCount),
      mAmountCells(std::move(amountCells)),
      mCellAmounts(std::move(cellAmounts))
{
    // OnParamChanged and OnCurrentPresetChanged also test for a null controller, so such a manager
    // reacts to nothing.
    if (mController == nullptr)
    {
        mConstructed = true;
        return;
    }
    // Checked before any registration: a rejected manager leaves none behind.
    const std::uint64_t engineAmounts = std::uint64_t{layout.mEngineSrcCount} * layout.mEngineDestCount;
    // The product is formed in 64 bits because two 32-bit counts can exceed 32 bits: 70000 × 70000
    // is 4900000000.
    for (std::uint64_t i = 0; i < engineAmounts; ++i)
    {
        const auto id = static_cast<std::uint32_t>(layout.mFirstAmountId + i);
        // Engine amounts are derived values: OnCurrentPresetChanged rewrites them from the
        // selectors and cells, so a saved copy would be overwritten.
        if (mController->GetParameterDescriptor(id).HasFlag(ParamFlags::kSavedInPreset))
            CORVANE_THROW("[ModMatrixManager] engine amounts parameter must not be saved in preset. Use "
                          "notsedmodified=1");
    }
    for (std::uint32_t r = 0; r < layout.mRowCount; ++r)
        mController->RegisterController(layout.mFirstGuiSrcId + r, this);
    for (std::uint32_t c = 0; c < layout.mColCount; ++c)
        mController->RegisterController(layout.mFirstGuiDestId + c, this);
    for (const auto& entry : mAmountCells)
        mController->RegisterController(entry.first, this);
    if (JuceCorvaneLib::IPresetManager* presets = mController->GetPresetManager())
    {
        presets->AddListener(this);
        // Remembered so that the destructor removes the listener only if it was added.
        mListensToPresets = true;
    }
    // Set last: a notification that arrives during the registrations above is ignored by
    // OnParamChanged.
    mConstructed = true;
}

ModMatrixManager::~ModMatrixManager()
{
    // The manager is fetched from the controller again, so the controller must outlive this
    // object.
    if (mListensToPresets && mController != nullptr)
        if (JuceCorvaneLib::IPresetManager* presets = mController->GetPresetManager())
            presets->RemoveListener(this);
}

std::uint32_t ModMatrixManager::GetEngineAmountParamId(std::uint32_t source, std::uint32_t dest) const
{
    if (source >= mLayout.mEngineSrcCount)
        CORVANE_THROW("[ModMatrixManager] out of range src index.");
    if (dest >= mLayout.mEngineDestCount)
        CORVANE_THROW("[ModMatrixManager] out of range dest index.");
    // Sources vary fastest here: with 4 engine sources and first id 100, source 1 and destination
    // 2 give 100 + 2 × 4 + 1 = 109. The editor's cell index runs the other way, with columns
    // fastest, so the two formulas must not be swapped.
    return mLayout.mFirstAmountId + dest * mLayout.mEngineSrcCount + source;
}

std::optional<std::uint32_t> ModMatrixManager::SelectorToIndex(float value, std::uint32_t count)
{
    // One choice more than count, because the lowest stands for none. A count so large that the
    // signed result is zero or negative selects nothing.
    const auto choices = static_cast<std::int32_t>(count + 1);
    if (choices <= 0)
        return std::nullopt;
    // The range 0 to 1 is cut into equal steps. With count 3 there are 4 choices: 0.2 gives 0 and
    // so none, 0.25 gives 1 and index 0, 0.5 gives 2 and index 1.
    const float scaled = std::trunc(static_cast<float>(choices) * value);
    // NaN and negative values select none.
    if (!(scaled >= 1.0f))
        return std::nullopt;
    // A value of 1 scales to one step past the last choice and is held at count: with count 3, 4
    // becomes 3 and the index 2. Comparing as float first keeps large values out of the integer
    // cast.
    const auto k = scaled >= static_cast<float>(count) ? count : static_cast<std::uint32_t>(scaled);
    return k - 1;
}

void ModMatrixManager::OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t origin)
{
    // Single changes are skipped while a preset or state is applied, when selectors and cells may
    // be only partly updated; OnCurrentPresetChanged works from the complete set.
    if (!mConstructed || mController == nullptr || ActionCommon::IsApplyingPresetOrState(*mController) ||
        origin == ParamOrigin::kSilent || origin == ParamOrigin::kRefresh)
        return;
    // One unsigned comparison checks both ends of the range. With first id 200 and 8 rows, id 203
    // gives row 3, while id 199 wraps to 4294967295 and fails the test.
    if (id - mLayout.mFirstGuiSrcId < mLayout.mRowCount)
        OnRowSourceChanged(id - mLayout.mFirstGuiSrcId, value.GetFloat());
    else if (id - mLayout.mFirstGuiDestId < mLayout.mColCount)
        OnColDestChanged(id - mLayout.mFirstGuiDestId, value.GetFloat());
    else if (const auto cell = mAmountCells.find(id); cell != mAmountCells.end())
        UpdateEngineAmount(cell->second.first, cell->second.second);
}

void ModMatrixManager::WriteEngineAmount(std::uint32_t source, std::uint32_t dest, float value)
{
    mController->SetParamValue(ParamOrigin::kSystem, GetEngineAmountParamId(source, dest), ParamValue(value));
}

void ModMatrixManager::UpdateEngineAmount(std::uint32_t row, std::uint32_t col)
{
    // A cell declared beyond the matrix has no selectors.
    if (row >= mLayout.mRowCount || col >= mLayout.mColCount)
        return;
    // Copies of the selections; both are set from here on, so rows and columns without a selection
    // never match in the loops below.
    const std::optional<std::uint32_t> source = mRowSources[row];
    const std::optional<std::uint32_t> dest = mColDests[col];
    if (!source || !dest)
        return;
    // The total is rebuilt from every cell on the engine pair rather than adjusted by a
    // difference, so it does not depend on earlier values. Plain amounts 0.5 and 0.25 give (0.75 +
    // 1) × 0.5 = 0.875.
    float sum = 0.0f;
    for (std::uint32_t i = 0; i < mLayout.mRowCount; ++i)
    {
        if (mRowSources[i] != source)
            continue;
        for (std::uint32_t j = 0; j < mLayout.mColCount; ++j)
        {
            if (mColDests[j] != dest)
                continue;
            // The map may lack a cell, since the "gui_amounts" groups need not cover the whole
            // matrix.
            const auto cell = mCellAmounts.find(i * mLayout.mColCount + j);
            if (cell == mCellAmounts.end())
                continue;
            // Parameters hold normalised values, but amounts add up only in plain units, so each
            // goes through its own mapping first.
            const float normalised = mController->GetParamInterface(cell->second).GetValue().GetFloat();
            sum += mController->GetParameterDescriptor(cell->second).mMapping.NormalizedToPlain(normalised);
        }
    }
    const float amount = (sum + 1.0f) * 0.5f;
    // Sums beyond ±1 are held at the ends: 1.5 gives 1.25 and is written as 1. A NaN fails the
    // comparison and is written as 0.
    WriteEngineAmount(*source, *dest, amount >= 0.0f ? std::min(amount, 1.0f) : 0.0f);
}

void ModMatrixManager::OnRowSourceChanged(std::uint32_t row, float value)
{
    const std::optional<std::uint32_t> old = mRowSources[row];
    mRowSources[row] = SelectorToIndex(value, mLayout.mEngineSrcCount);
    // Counted after the new selection is stored, so the changed row counts only if it still
    // selects the old source. The result is used only when old is set.
    const auto stillUsed = std::count(mRowSources.begin(), mRowSources.end(), old);
    for (std::uint32_t c = 0; c < mLayout.mColCount; ++c)
    {
        if (!mColDests[c])
            continue;
        if (old)
        {
            if (stillUsed != 0)
            {
                // Other rows still feed the old source, so its amount is recomputed without the
                // changed row. If rows 0 and 2 select source 5 and row 0 moves to source 1, source
                // 5 keeps row 2's share.
                for (std::uint32_t r = 0; r < mLayout.mRowCount; ++r)
                    if (mRowSources[r] == old)
                        UpdateEngineAmount(r, c);
            }
            else
            {
                // No row feeds the old source any more, so no cell would ever recompute this pair;
                // it must be set back here or the last amount would stay active.
                WriteEngineAmount(*old, *mColDests[c], kNoModulation);
            }
        }
        if (mRowSources[row])
            UpdateEngineAmount(row, c);
    }
}

// Mirrors OnRowSourceChanged with the roles swapped: it walks the rows that have a source, first
// settles the pair with the old destination, then the pair with the new one. A change to one
// method usually needs its twin in the other.
void ModMatrixManager::OnColDestChanged(std::uint32_t col, float value)
{
    const std::optional<std::uint32_t> old = mColDests[col];
    mColDests[col] = SelectorToIndex(value, mLayout.mEngineDestCount);
    const auto stillUsed = std::count(mColDests.begin(), mColDests.end(), old);
    for (std::uint32_t r = 0; r < mLayout.mRowCount; ++r)
    {
        if (!mRowSources[r])
            continue;
        if (old)
        {
            if (stillUsed != 0)
            {
                for (std::uint32_t c = 0; c < mLayout.mColCount; ++c)
                    if (mColDests[c] == old)
                        UpdateEngineAmount(r, c);
            }
            else
            {
                WriteEngineAmount(*mRowSources[r], *old, kNoModulation);
            }
        }
        if (mColDests[col])
            UpdateEngineAmount(r, col);
    }
}

float ModMatrixManager::SelectorValue(std::uint32_t id) const
{
    // Reads through mController without a test, so callers must have excluded a null controller.
    return mController->GetParamInterface(id).GetValue().GetFloat();
}

void ModMatrixManager::OnCurrentPresetChanged()
{
    if (mController == nullptr)
        return;
    // Everything goes to neutral first, because the loop over the cells below writes only pairs
    // that are selected now; the others would keep amounts from the previous preset.
    for (std::uint32_t s = 0; s < mLayout.mEngineSrcCount; ++s)
        for (std::uint32_t d = 0; d < mLayout.mEngineDestCount; ++d)
            WriteEngineAmount(s, d, kNoModulation);
    // Both selector caches are refreshed before any cell is summed, as UpdateEngineAmount reads
    // the two together.
    for (std::uint32_t r = 0; r < mLayout.mRowCount; ++r)
        mRowSources[r] = SelectorToIndex(SelectorValue(mLayout.mFirstGuiSrcId + r), mLayout.mEngineSrcCount);
    for (std::uint32_t c = 0; c < mLayout.mColCount; ++c)
        mColDests[c] = SelectorToIndex(SelectorValue(mLayout.mFirstGuiDestId + c), mLayout.mEngineDestCount);
    // Cells that share an engine pair each write the same full total, so the map's unspecified
    // order does not matter.
    for (const auto& entry : mAmountCells)
        UpdateEngineAmount(entry.second.first, entry.second.second);
}

} // namespace Corvane::WrapperLib
