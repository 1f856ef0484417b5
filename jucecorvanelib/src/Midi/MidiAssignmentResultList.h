#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/Midi/MidiAssignmentRow.h"
#include "jucecorvanelib/src/Midi/MidiConfigManager.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/widgets/scrolling/ISRows.h"
#include "jucecorvanelib/src/widgets/scrolling/ResultList.h"

#include "basictools/xml/XmlDocument.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class Button;
class IMidiAssignmentManager;

namespace DeclarativeUI
{
class UIBuilder;
class SShared;
} // namespace DeclarativeUI

/** The editor's table of MIDI assignments: one row per assigned controller
    of the current configuration (controller-edit mode: the editable entries
    of the hardware controller's configuration) with in-place channel,
    controller and range controls, a right-click menu (absolute, relative,
    delete, change parameter), deletion keys and MIDI learn from a menu of
    parameters. It follows the manager's notices of its own bank.

    Files: MidiAssignmentResultList.cpp (construction, rows, notices,
    layout), MidiAssignmentResultListMenus.cpp (menus, mouse, keys,
    deletion, visibility). Message thread only. */
class MidiAssignmentResultList : public ResultList,
                                 public SRows<MidiAssignmentRow>,
                                 public DeclarativeUI::IViewControlled,
                                 public MidiConfigManager::IListener,
                                 public DeclarativeUI::ISmartComponentListener,
                                 public IPresetManager::IListener
{
public:
    struct Settings
    {
        int sliderMargin = 2;
        juce::Colour sliderTextColour{0xFFFFFFFFu};
        bool controllerEditMode = false;
        // Read and kept; the row sliders draw without them.
        juce::Colour sliderEmptyColour{0xA07FFF00u};
        juce::Colour sliderFillColour{0xFF00FFFFu};
        juce::Colour sliderBorderColour{0xFF000000u};
        float sliderBorderThickness = 1.0f;
        float sliderBackgroundTransparency = 0.0f;
    };

    static constexpr int kRowTimer = 2;
    static constexpr int kRowTimerMs = 50;
    static constexpr const char* kLearnButtonName = "Midi Assign From List";
    enum MenuItem
    {
        kAbsoluteItem = 1,
        kRelativeItem = 2,
        kDeleteItem = 3,
        kChangeParameterItem = 4
    };

    MidiAssignmentResultList(const std::string& name, const ResultListAttributes& attributes,
                             const Settings& settings, IPresetManager* presetManager,
                             IMidiAssignmentManager& manager, DeclarativeUI::IParameterControllerGenerator& generator,
                             DeclarativeUI::SShared& context);
    ~MidiAssignmentResultList() override;

    /** The "midiassignmentresultlist" creator: a plain component, logged,
        when the builder has no assignment manager. */
    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(XmlNode& node, const std::string& name,
                                                                 DeclarativeUI::UIBuilder& builder);
    static std::vector<ResultListColumn> MakeColumns(bool header);

    //--- Widget and result list
    void InitAfterAllGUILoaded() override;
    void UpdateChildrenBounds() override;
    void NotifyVisibilityChanged(bool showing) override;
    void mouseUp(const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void RowClicked(int kind, int row, int x, juce::ModifierKeys mods) override;
    void timerCallback(int timerId) override;
    void OnRowsChanged() override {}
    void UpdateViewFromModel(int /*paramId*/) override {}

    //--- The learn button
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    //--- Manager notices
    void OnMidiConfigChanged() override;
    void OnMidiSelectedParamChanged(std::int32_t paramId, bool fallback) override;
    void OnMidiAssignmentChanged(std::int32_t paramId, std::int32_t controller, std::int32_t channel, float min,
                                 float max, bool fallback) override;
    void OnMidiMinMaxChanged(std::int32_t controller, std::int32_t channel, float min, float max,
                             bool fallback) override;
    void OnFallbackMidiConfigChanged() override;

    //--- Preset manager
    void OnCurrentPresetChanged() override;
    bool BelongsToGui() const override { return true; }

    const std::vector<MidiAssignmentRow>& GetRows() const { return mRows; }
    const Settings& GetSettings() const { return mSettings; }
    bool IsControllerEditMode() const { return mSettings.controllerEditMode; }
    bool HasPendingReplacement() const { return mPending.has_value(); }

    /** Deletes the selected rows (normal mode only). */
    void DeleteSelectedRows();

private:
    struct PendingReplacement
    {
        // The row to replace, found again by what it showed when recorded.
        std::int32_t rowParamId = -1;
        std::int32_t rowController = -1;
        std::int32_t rowChannel = -1;
        std::unique_ptr<IParameterController> parameter;
        std::int32_t paramId = -1;
        std::int32_t controller = -1;
        std::int32_t channel = -1;
    };

    void RebuildAllRows();
    /** recycled: a row whose controls the new row takes over, when it has
        all four and none is running its own change. */
    MidiAssignmentRow MakeCompleteRow(std::unique_ptr<IParameterController> parameter, std::int32_t paramId,
                                      std::int32_t controller, std::int32_t channel,
                                      MidiAssignmentRow* recycled = nullptr);
    void CreateControls(MidiAssignmentRow& row, const IParameterController* parameter, std::int32_t paramId,
                        std::int32_t controller, std::int32_t channel);
    std::unique_ptr<IParameterController> MakeParameter(std::int32_t paramId);
    int FindRow(std::int32_t controller, std::int32_t channel) const;
    void LayOutRow(MidiAssignmentRow& row, int top, int rowHeight);
    void RemoveRowAt(int index);
    void ClearSelectionQuietly();
    void LayOutFully();
    void ShowRowMenu(int row, juce::Point<int> position);
    void ApplyRowMenu(int result, int row);
    void ChangeParameter(int row, std::int32_t chosen);
    /** Offers the learnable parameters of the first part; calls back with
        the chosen id (none: nothing is called). */
    void ChooseParameter(juce::Component* target, std::function<void(std::int32_t)> chosen);

    Settings mSettings;
    IPresetManager* mPresetManager;
    IMidiAssignmentManager& mManager;
    DeclarativeUI::IParameterControllerGenerator& mGenerator;
    DeclarativeUI::SShared& mContext;
    Button* mLearnButton = nullptr;
    std::optional<PendingReplacement> mPending;
    bool mInsideRowClick = false;
    bool mAlreadySelected = false;
    bool mFullLayout = false;
};

} // namespace Corvane::JuceCorvaneLib
