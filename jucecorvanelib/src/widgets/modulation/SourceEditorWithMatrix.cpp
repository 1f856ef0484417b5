/*
 * Edits modulation routings held as a grid of parameters, with a block of ids for each kind of
 * cell. CellId turns a kind, source and destination into an id, and the read and write helpers
 * point one shared getter at that id before using it. An id of -1 passes through them as a neutral
 * value or a skipped write, so most callers need no test of their own. BuildRoutings reports the
 * cells whose amount is not 0.5, and the assign, remove and cleanup methods change cells so that
 * the next build sees the new state.
 */
#include "jucecorvanelib/src/widgets/modulation/SourceEditorWithMatrix.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

#include "basictools/log/CLog.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Compared with == below, which works because 0.5 has an exact float form. The two starting
// amounts differ from it, so a new routing or sidechain is recognised as soon as it is written.
constexpr float kNoModulation = 0.5f;
constexpr float kNewRouting = 0.625f;
constexpr float kNewSidechain = 0.75f;

// The order must match the Title enum, whose values index ids and the parameter controllers.
const std::vector<std::string> kTitles{"first-amount",     "first-activated",           "first-sidechain",
                                       "first-sidechain-amount", "first-sidechain-activated", "current-mod-src",
                                       "current-mod-dest", "__param_getter__"};
} // namespace

SourceEditorWithMatrix::SourceEditorWithMatrix(const XmlNode& node, const std::string& name,
                                               DeclarativeUI::UIBuilder& builder,
                                               const DeclarativeUI::ParamListInfo& info)
    : SourceEditorBase(node, name, builder), IViewControlledWithParamList(&builder, this, info.AddExpectedNames(kTitles))
{
    CheckRequiredParam(kFirstAmount);
    if (IsBound(kCurrentModDest))
    {
        // One item of the parameter means that no destination is selected, so 5 items give 4
        // destinations. Without items nbDest becomes 0 and CellId rejects any destination.
        const int values = GetParameterControllerAt(kCurrentModDest).GetNbItems();
        nbDest = values > 0 ? static_cast<std::uint32_t>(values - 1) : 0;
    }
    BindGetter(ids[kFirstAmount]);
}

std::unique_ptr<SourceEditorWithMatrix> SourceEditorWithMatrix::Create(XmlNode& node, const std::string& name,
                                                                       DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::ParamListInfo info(DeclarativeUI::ParametersAttributes(node, name, builder.GetContext(), "param"));
    return std::make_unique<SourceEditorWithMatrix>(node, name, builder, info);
}

// With a first id of 1000 and 4 sources, source 2 of destination 1 is 1000 + 2 + 4 * 1 = 1006. The
// bounds matter because a source of 4 would otherwise land on source 0 of the next destination.
std::int32_t SourceEditorWithMatrix::CellId(Title kind, std::uint32_t source, std::uint32_t destination) const
{
    if (!IsBound(kind))
        return -1;
    if (source >= nbSrc)
    {
        CLOG("param", CLog::kError, "SourceEditorWithMatrix: out of range src index.");
        return -1;
    }
    if (destination >= nbDest)
    {
        CLOG("param", CLog::kError, "SourceEditorWithMatrix: out of range dest index.");
        return -1;
    }
    return ids[kind] + static_cast<std::int32_t>(source + nbSrc * destination);
}

// The getter is shared by all reads and writes, so its binding lasts only until the next call with
// another id. Fetch a value through Read again rather than relying on an earlier binding.
void SourceEditorWithMatrix::BindGetter(std::int32_t id)
{
    if (GetParamIdFromIdx(static_cast<int>(kGetter)) != id)
        SetParamIdForIndex(static_cast<int>(kGetter), id);
}

float SourceEditorWithMatrix::Read(std::int32_t id)
{
    if (id == -1)
        return kNoModulation;
    BindGetter(id);
    return GetParameterControllerAt(kGetter).GetValue();
}

int SourceEditorWithMatrix::ReadDiscreteIndex(std::int32_t id)
{
    if (id == -1)
        return 0;
    BindGetter(id);
    return GetParameterControllerAt(kGetter).GetDiscreteIndex();
}

void SourceEditorWithMatrix::Write(std::int32_t id, float value)
{
    if (id == -1)
        return;
    BindGetter(id);
    // A routing edit is a user edit: it reaches the host.
    GetParameterControllerAt(kGetter).OnGuiValueChanged(value, true);
}

// Lists routings in the order of srcDisplayed; a source missing from it is not reported even if
// its cell holds an amount.
std::vector<SourceRouting> SourceEditorWithMatrix::BuildRoutings(std::uint32_t destination)
{
    std::vector<SourceRouting> routings;
    for (std::uint8_t s : srcDisplayed)
    {
        const std::int32_t amountId = CellId(kFirstAmount, s, destination);
        if (amountId == -1 || Read(amountId) == kNoModulation)
            continue;
        SourceRouting routing;
        routing.source = s;
        routing.amountId = static_cast<std::uint32_t>(amountId);
        const std::int32_t activatedId = CellId(kFirstActivated, s, destination);
        routing.hasActivated = activatedId != -1;
        // An id of -1 turns into a large unsigned number here, so hasActivated must be tested
        // before this id is used.
        routing.activatedId = static_cast<std::uint32_t>(activatedId);
        const std::int32_t selectorId = CellId(kFirstSidechain, s, destination);
        const std::int32_t sidechainAmountId = CellId(kFirstSidechainAmount, s, destination);
        const int h = ReadDiscreteIndex(selectorId);
        // A sidechain needs both a selected source and an amount other than 0.5. Index 0 means
        // none, so index 3 names source 2.
        if (h != 0 && Read(sidechainAmountId) != kNoModulation)
        {
            routing.hasSidechain = true;
            routing.sidechainSource = static_cast<std::uint8_t>(h - 1);
            // Holds the selector's id, the same id AssignSidechain returns and RemoveSidechain
            // expects, not the id of the sidechain amount.
            routing.sidechainSourceId = selectorId;
            routing.sidechainAmountId = static_cast<std::uint32_t>(sidechainAmountId);
            if (IsBound(kFirstSidechainActivated))
            {
                routing.sidechainActivatedId =
                    static_cast<std::uint32_t>(CellId(kFirstSidechainActivated, s, destination));
                routing.hasSidechainActivated = true;
            }
        }
        routings.push_back(routing);
    }
    return routings;
}

// Without activation parameters a routing counts as active. So does a cell outside the matrix, as
// Read gives 0.5 for it and the test includes 0.5.
bool SourceEditorWithMatrix::IsRoutingActivated(std::uint8_t source, std::uint32_t destination)
{
    return !IsBound(kFirstActivated) || Read(CellId(kFirstActivated, source, destination)) >= 0.5f;
}

bool SourceEditorWithMatrix::IsSidechainActivated(std::uint8_t source, std::uint32_t destination)
{
    return !IsBound(kFirstSidechainActivated) || Read(CellId(kFirstSidechainActivated, source, destination)) >= 0.5f;
}

RoutingResult SourceEditorWithMatrix::AssignSource(std::uint8_t source, std::uint32_t destination)
{
    const std::int32_t id = CellId(kFirstAmount, source, destination);
    if (id == -1)
        return {};
    Write(id, kNewRouting);
    return {id, true};
}

RoutingResult SourceEditorWithMatrix::AssignSidechain(std::uint8_t rowSource, std::uint32_t destination,
                                                      std::uint8_t sidechainSource)
{
    const std::int32_t selectorId = CellId(kFirstSidechain, rowSource, destination);
    // The amount goes first, so it has already left 0.5 when the selector names a source and the
    // pair reads as a sidechain.
    Write(CellId(kFirstSidechainAmount, rowSource, destination), kNewSidechain);
    // Source 1 of 4 is written as 2 / 4 = 0.5; the value 0 is kept for no sidechain.
    Write(selectorId, nbSrc == 0 ? 0.0f : static_cast<float>(sidechainSource + 1) / static_cast<float>(nbSrc));
    if (IsBound(kFirstSidechainActivated))
        Write(CellId(kFirstSidechainActivated, rowSource, destination), 1.0f);
    return {selectorId, selectorId != -1};
}

void SourceEditorWithMatrix::RemoveRouting(std::int32_t amountId)
{
    Write(amountId, kNoModulation);
}

void SourceEditorWithMatrix::RemoveSidechain(std::int32_t sidechainId)
{
    Write(sidechainId, 0.0f);
}

// Resets the selector in two cases: its own amount is back at 0.5, or the routing it belongs to is
// gone. RemoveRouting touches only the amount cell, so the second case clears the sidechain left
// behind.
void SourceEditorWithMatrix::CleanupSidechain(std::uint8_t source, std::uint32_t destination)
{
    const std::int32_t selectorId = CellId(kFirstSidechain, source, destination);
    if (ReadDiscreteIndex(selectorId) != 0 && Read(CellId(kFirstSidechainAmount, source, destination)) == kNoModulation)
        RemoveSidechain(selectorId);
    if (Read(CellId(kFirstAmount, source, destination)) == kNoModulation)
        RemoveSidechain(selectorId);
}

// Selecting a source or a destination hides the editor and sets disabled, which makes Refresh
// return early. Clearing both selections only lifts the block; the editor appears again with a
// later Refresh.
void SourceEditorWithMatrix::UpdateViewFromModel(int paramId)
{
    if (!IsBound(kCurrentModSrc) || !IsBound(kCurrentModDest))
        return;
    if (paramId != ids[kCurrentModSrc] && paramId != ids[kCurrentModDest])
        return;
    const bool selected = GetParameterControllerAt(kCurrentModSrc).GetValue() > 0.0f ||
                          GetParameterControllerAt(kCurrentModDest).GetValue() > 0.0f;
    disabled = selected;
    if (selected)
        Hide();
}

} // namespace Corvane::JuceCorvaneLib
