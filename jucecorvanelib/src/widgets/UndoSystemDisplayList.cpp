#include "jucecorvanelib/src/widgets/UndoSystemDisplayList.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Undo/IUndoSystemGetter.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/log/CLog.h"

#include <algorithm>
#include <climits>
#include <exception>

namespace Corvane::JuceCorvaneLib
{

UndoSystemDisplayList::UndoSystemDisplayList(const std::string& name, const ResultListAttributes& attributes,
                                             IUndoSystemGetter* getter, bool textGradient)
    : ResultList(name, attributes, this), mGetter(getter), mTextGradient(textGradient)
{
    mRows.emplace_back();
    if (mGetter != nullptr)
        mGetter->AddListener(this);
    ResultListColumn column;
    column.widthFraction = 1.0f;
    column.marginFraction = 0.005f;
    column.justification = 33;
    SetColumns({column});
    SetExtraRows(0);
    SetMarqueeEnabled(true);
    Refresh();
}

UndoSystemDisplayList::~UndoSystemDisplayList()
{
    if (mGetter != nullptr)
        mGetter->RemoveListener(this);
}

std::unique_ptr<UndoSystemDisplayList> UndoSystemDisplayList::Create(XmlNode& node, const std::string& name,
                                                                     DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const ResultListAttributes attributes = GetResultListAttribute(node, builder, name);
    const int gradient = XMLUtils::GetAttribute<int>("text-gradient", &node, context.GetStyledNode(&node), 1,
                                                     context.GetDoubleConstants(), INT_MAX);
    return std::make_unique<UndoSystemDisplayList>(name, attributes, dynamic_cast<IUndoSystemGetter*>(&builder),
                                                   (gradient & 0xFF) != 0);
}

void UndoSystemDisplayList::Refresh()
{
    IUndoSystem* history = mGetter != nullptr ? mGetter->GetUndoSystem() : nullptr;
    const std::size_t current = history != nullptr ? history->GetPosition() : 0;
    const std::size_t size = history != nullptr ? history->GetTransactionCount() : 0;
    mRows.resize(size + 1);
    for (std::size_t i = 0; i <= size; ++i)
        mRows[i].text = history != nullptr ? history->GetTransactionName(i) : std::string("Initial State");
    {
        // Showing the current state is no request to move there.
        const juce::ScopedValueSetter<bool> refreshing(mRefreshing, true);
        SetSelection({static_cast<int>(current)}, false);
    }
    ResetHover();
    UpdateChildrenBounds();
    repaint();
    mListChanged();
    if (GetContainer() != nullptr)
        ScrollToRow(static_cast<int>(current > 2 ? current - 2 : 0));
}

void UndoSystemDisplayList::NotifySelectionChanged(const std::vector<int>& rows)
{
    ResultList::NotifySelectionChanged(rows);
    if (mRefreshing || rows.size() != 1 || mGetter == nullptr)
        return;
    IUndoSystem* history = mGetter->GetUndoSystem();
    if (history == nullptr)
        return;
    try
    {
        history->JumpTo(static_cast<std::size_t>(rows.front()));
    }
    catch (const std::exception& e)
    {
        CLOG("gui", CLog::kError, getName().toStdString(), ": moving the history to state ", rows.front(),
             " failed: ", e.what());
    }
}

juce::Colour UndoSystemDisplayList::GetRowTextColour(int row, juce::Colour base) const
{
    if (!mTextGradient)
        return base;
    const int count = GetNbRows();
    const float factor = count > 1 ? 0.6f + 0.4f * static_cast<float>(row) / static_cast<float>(count - 1) : 1.0f;
    return base.withBrightness(std::min(base.getBrightness() * factor, 1.0f));
}

void UndoSystemDisplayList::AdjustRowColours(juce::Colour& primary, juce::Colour&, int row)
{
    primary = GetRowTextColour(row, primary);
}

void UndoSystemDisplayList::OnRowsChanged()
{
    ResetHover();
    UpdateChildrenBounds();
    repaint();
    mListChanged();
}

void UndoSystemDisplayList::OnUndoSystemChanged()
{
    Refresh();
}

} // namespace Corvane::JuceCorvaneLib
