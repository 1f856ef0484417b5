#pragma once

#include "jucecorvanelib/src/Undo/IUndoSystem.h"
#include "jucecorvanelib/src/widgets/WidgetCallbacks.h"
#include "jucecorvanelib/src/widgets/scrolling/ResultList.h"

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{
class IUndoSystemGetter;

/** Every state of the plug-in's history ("undosystemdisplaylist"), from
    "Initial State" to the newest step, with the current state selected;
    selecting one row moves the history there. Older states may be drawn
    darker. GUI thread only. */
class UndoSystemDisplayList : public ResultList, public UndoSystemDisplayRows, public IUndoSystem::Listener
{
public:
    UndoSystemDisplayList(const std::string& name, const ResultListAttributes& attributes, IUndoSystemGetter* getter,
                          bool textGradient);
    ~UndoSystemDisplayList() override;

    /** The creator of "undosystemdisplaylist". Throws CException. */
    static std::unique_ptr<UndoSystemDisplayList> Create(XmlNode& node, const std::string& name,
                                                         DeclarativeUI::UIBuilder& builder);

    /** The row's text colour: with the gradient, brightness from 60 % for
        the oldest row up to the base colour's for the newest. */
    juce::Colour GetRowTextColour(int row, juce::Colour base) const;
    /** Rows and selection from the history. */
    void Refresh();

    void NotifySelectionChanged(const std::vector<int>& rows) override;
    void AdjustRowColours(juce::Colour& primary, juce::Colour& secondary, int row) override;
    void OnRowsChanged() override;
    void OnUndoSystemChanged() override;

private:
    IUndoSystemGetter* mGetter;
    bool mTextGradient;
    bool mRefreshing = false;
};

} // namespace Corvane::JuceCorvaneLib
