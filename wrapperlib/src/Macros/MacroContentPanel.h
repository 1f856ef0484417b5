#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "wrapperlib/src/Macros/IMacroPanel.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class ButtonBase;
}
namespace Corvane::JuceCorvaneLib::DeclarativeUI
{
class IViewControlled;
}
namespace Corvane::JuceCorvaneLib
{
class IMappingCurveEditor;
}

namespace Corvane::WrapperLib
{

using JuceCorvaneLib::IMappingCurveEditor;
class ParamMappingMgr;

/** The editor's view of the edited macro's mappings: one row per mapping
    holder of its family, with the destination's name on a toggle button,
    range sliders and the curve editor bound to the mapping's parameters.
    The rows are selected with the mouse and Ctrl+A, deleted with Delete,
    Backspace or the right-click menu; the add-destination button starts and
    ends the mapping-assign mode. It owns no mapping data: everything is read
    from and written to the mapping manager. Message thread. */
class MacroContentPanel : public JuceCorvaneLib::DeclarativeUI::SmartComponent,
                          public JuceCorvaneLib::DeclarativeUI::ISmartComponentListener,
                          public IMacroPanel
{
public:
    using SmartComponent = JuceCorvaneLib::DeclarativeUI::SmartComponent;
    using IViewControlled = JuceCorvaneLib::DeclarativeUI::IViewControlled;
    using NamedComponents = std::unordered_map<std::string, SmartComponent*>;

    MacroContentPanel(const std::string& name, ParamMappingMgr& mappingManager);
    ~MacroContentPanel() override;

    /** The GUI's table of named components; without it the panel searches
        the component tree from its top. */
    void SetNamedComponents(const NamedComponents* components) { mNamedComponents = components; }

    //--- SmartComponent
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;
    /** Finds the controls by name; throws CException when one is missing. */
    void InitAfterAllGUILoaded() override;
    void NotifyVisibilityChanged(bool showing) override;

    //--- ISmartComponentListener
    void onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDeleted(SmartComponent* component) override;

    //--- IMacroPanel
    void UpdatePanel() override;
    void RebindControls(std::uint32_t slot) override;
    void UpdateMacroEnables() override;
    void EmitOpenEditViewPanel(int slot) override { mOpenEditViewPanel(slot); }
    void EmitOpenMacroPanel() override { mOpenMacroPanel(); }
    void EmitCloseMacroPanel() override { mCloseMacroPanel(); }

    /** Ends the mapping-assign mode and refreshes (the slot "QuitAssignMode"). */
    void QuitAssignMode();

    std::size_t GetRowCount() const { return mRows.size(); }
    std::size_t GetMacroCount() const { return mMacros.size(); }
    bool IsInitialised() const { return mInitialised; }
    int GetCurrentRow() const { return mCurrentRow; }

    boost::signals2::signal<void()> mOpenMacroPanel;
    boost::signals2::signal<void()> mCloseMacroPanel;
    boost::signals2::signal<void(int)> mOpenEditViewPanel;

private:
    /** The minimum-curve parameter of the row whose envelope editor holds the
        component; -1 when none does. */
    int EnvelopeRowParamId(const juce::Component* component) const;
    struct MacroRow
    {
        JuceCorvaneLib::ButtonBase* mButton = nullptr;
        IViewControlled* mMinSlider = nullptr;
        IViewControlled* mMaxSlider = nullptr;
        IViewControlled* mMacroViewSlider = nullptr;
        IMappingCurveEditor* mMacroEnv = nullptr;
        juce::Component::SafePointer<juce::Component> mEnvComponent;
    };
    struct MacroControls
    {
        IViewControlled* mMacroKnob = nullptr;
        IViewControlled* mNameBox = nullptr;
        SmartComponent* mToolbarSlider = nullptr;
        SmartComponent* mInfoKnob = nullptr;
    };

    SmartComponent* FindNamed(const std::string& name) const;
    void StartAssignMode();
    /** Leaves the assign mode: the add-destination button goes off. */
    void EndAssignMode();
    void DeleteMapping(std::uint32_t source, std::size_t index);
    void OnRowClicked(std::size_t row, const juce::MouseEvent& e);
    void DeleteFromMenu(std::size_t row);
    /** The row count the edited macro's family in the slot fills; 0 without family. */
    std::size_t FilledRows(std::uint32_t slot) const;
    /** Binds the row's range, view slider and curve to mapping j of the slot's family. */
    void BindRow(MacroRow& row, std::uint32_t slot, std::size_t j);
    std::uint32_t RowDestination(std::uint32_t slot, std::size_t j) const;
    void ForgetEnvelopeListeners();
    /** Shows the curve of the selected row (the first when none is), and of
        no row without a destination. */
    void ShowCurrentEnvelope();

    ParamMappingMgr& mMappingMgr;
    const NamedComponents* mNamedComponents = nullptr;
    bool mInitialised = false;
    bool mUpdating = false;
    JuceCorvaneLib::ButtonBase* mAddDestination = nullptr;
    int mCurrentRow = -1;
    std::vector<MacroRow> mRows;
    std::vector<MacroControls> mMacros;

};

} // namespace Corvane::WrapperLib
