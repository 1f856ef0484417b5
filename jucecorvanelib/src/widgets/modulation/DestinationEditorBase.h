#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/widgets/modulation/IModulationEditor.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class IViewControlled;
class SoftBar;
} // namespace DeclarativeUI
class SourceEditorBase;
class ZoomableComponent;

struct DestinationEditorAttributes
{
    /** Unscaled pixels from the owner's left edge. */
    int offsetXFromSource = 0;
    std::vector<std::string> destNames;
    std::string sourceEditorName;
};

/** One routing of the owner source, as the model reports it. */
struct DestinationRow
{
    std::uint32_t amountId = 0;
    /** −1 when the routing has no switch. */
    std::int32_t onOffId = -1;
    std::uint32_t destinationIndex = 0;
    std::string name;
    /** −1: no sidechain (neither editor has one); its widgets stay empty. */
    std::int32_t sidechainSourceId = -1;
    std::int32_t sidechainAmountId = -1;
};

/** The pop-up editor opened over a modulation source: one row per
    destination the source drives (name, amount bar, optional switch and
    sidechain), grouped by the destination groups of its XML; hovering a row
    shows that routing on the destination's sliders through the source
    editor. The subclasses read the rows from their parameter model.
    GUI thread only. */
class DestinationEditorBase : public IModulationEditor,
                              public DeclarativeUI::ISmartComponentListener,
                              public DestinationEditorAttributes
{
public:
    /** The widgets of one row. */
    struct RowWidgets
    {
        DeclarativeUI::SmartComponent* container = nullptr;
        DeclarativeUI::SmartComponent* text = nullptr;
        DeclarativeUI::SoftBar* amount = nullptr;
        DeclarativeUI::IViewControlled* offOn = nullptr;
        DeclarativeUI::SmartComponent* sidechainSourceComponent = nullptr;
        DeclarativeUI::IViewControlled* sidechainSource = nullptr;
        DeclarativeUI::SoftBar* sidechainAmount = nullptr;
        DeclarativeUI::SmartComponent* sidechainAmountBorder = nullptr;
    };

    /** Reads the attributes and the "content" / "dest-group" children;
        throws CException on a short "dest-names" list. */
    DestinationEditorBase(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder);
    ~DestinationEditorBase() override;

    virtual std::vector<DestinationRow> BuildRows(std::uint32_t source) = 0;
    virtual std::int32_t GetSourceOffOnId(std::uint32_t source) = 0;

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void Refresh() override;
    void setVisible(bool visible) override;
    void UpdateSidechainDisplay(std::size_t row);
    void HoverRow(const DeclarativeUI::SmartComponent* bar, bool on);

    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* child, const juce::MouseEvent& e) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* child, const juce::MouseEvent& e) override;
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* child, const juce::MouseEvent& e) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* child, const juce::MouseEvent& e) override;

    const std::vector<RowWidgets>& GetRowWidgets() const { return mRowWidgets; }
    const std::vector<DestinationRow>& GetRows() const { return mRows; }
    const std::map<std::uint8_t, std::string>& GetGroupNames() const { return mGroupNames; }
    const std::map<std::uint32_t, std::set<std::uint8_t>>& GetDestinationGroups() const { return mDestGroups; }
    SourceEditorBase* GetSourceEditor() const { return mSourceEditor; }
    void SetDestName(const std::string& name, int index);

private:
    void ReadGroups(XmlNode& node, DeclarativeUI::SShared& context);
    void FireGroups(int on, std::uint32_t destination);
    void FireAllGroupsOff();
    void SidechainChanged(const DeclarativeUI::SmartComponent* control);

    DeclarativeUI::UIBuilder& mBuilder;
    std::vector<RowWidgets> mRowWidgets;
    std::vector<DestinationRow> mRows;
    DeclarativeUI::IViewControlled* mGlobalOffOn = nullptr;
    std::vector<ZoomableComponent*> mZoomables;
    SourceEditorBase* mSourceEditor = nullptr;
    std::map<std::uint8_t, std::string> mGroupNames;
    std::map<std::uint32_t, std::set<std::uint8_t>> mDestGroups;

    boost::signals2::signal<void(int, int)> mAmountIsHovered;
    boost::signals2::signal<void(int, int)> mDestIsEdited;
    boost::signals2::signal<void(int, int)> mGroupIsEdited;
    boost::signals2::signal<void(int, int)> mDestSwitchModId;
};

} // namespace Corvane::JuceCorvaneLib
