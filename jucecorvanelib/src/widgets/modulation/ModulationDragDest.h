#pragma once

#include "jucecorvanelib/src/DeclarativeUI/MouseEnterGroup.h"
#include "jucecorvanelib/src/widgets/modulation/IModulationEditor.h"

#include "basictools/xml/XmlDocument.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class SmartComponent;
class UIBuilder;
class WithModulationDisplay;
} // namespace DeclarativeUI
class SourceEditorBase;

/** What makes a component a modulation destination: it accepts dragged
    sources (creating a routing while one hovers), opens the source editor
    of its destination while hovered, and shows a routing on the
    modulation-display sliders below it. GUI thread only. */
class ModulationDragDest : public juce::DragAndDropTarget,
                           public DeclarativeUI::MouseEnterGroup,
                           public IModulationEditor::OwnerComp
{
public:
    /** Reads "dest-index" and "source-editor-name"; a null owner throws. */
    ModulationDragDest(DeclarativeUI::SmartComponent* owner, const XmlNode& node, DeclarativeUI::UIBuilder& builder);
    ~ModulationDragDest() override;

    /** Once the whole GUI is built: finds the source editor and the sliders,
        and registers with the editor. */
    void InitSourceEditorRef();

    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragMove(const SourceDetails&) override {}
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;
    bool shouldDrawDragImageWhenOver() override { return true; }
    virtual void HideRouting();

    void ShowRouting(std::uint32_t amountId, std::optional<std::uint32_t> activatedId, juce::Colour colour,
                     bool bipolar);

    void OnMouseEnterGroup(const juce::MouseEvent& e) override;
    void OnMouseExitGroup(const juce::MouseEvent& e) override;

    bool IsHovered() const override { return mHovered; }
    bool IsGroupHovered() const { return mHovered; }
    std::uint32_t GetIndex() const override { return mDestIndex; }
    juce::Rectangle<int> GetBoundsInEditorParent() const override;
    DeclarativeUI::SmartComponent* GetOwnerComponent() override { return mOwner; }

    SourceEditorBase* GetSourceEditor() const { return mSourceEditor; }
    const std::vector<DeclarativeUI::WithModulationDisplay*>& GetSliders() const { return mSliders; }

protected:
    /** The mouse group's signal of the component, when it has one. */
    virtual void OnHoverChanged(bool /*over*/) {}

private:
    DeclarativeUI::SmartComponent* mOwner;
    DeclarativeUI::UIBuilder& mBuilder;
    std::string mSourceEditorName;
    std::uint32_t mDestIndex = 0;
    SourceEditorBase* mSourceEditor = nullptr;
    bool mHovered = false;
    std::vector<DeclarativeUI::WithModulationDisplay*> mSliders;
};

} // namespace Corvane::JuceCorvaneLib
