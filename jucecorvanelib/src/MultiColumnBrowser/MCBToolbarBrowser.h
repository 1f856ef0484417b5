#pragma once

#include "jucecorvanelib/src/MultiColumnBrowser/IMCBBrowser.h"
#include "jucecorvanelib/src/Preset/PresetDataId.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class IPresetManager;
class PresetBrowserController;

/** The preset toolbar's two-column browser: column 0 lists "All", "Filter"
    (while the preset browser filters) and one group per type or subtype of
    the current instrument, column 1 the presets of the chosen group.
    Choosing a preset makes it the browser's current one and brings the type
    and subtype filters in line with its group. Message thread only. */
class MCBToolbarBrowser : public IMCBBrowser
{
public:
    static constexpr const char* kNoController = "The preset Browser Controller hasn't been created yet";

    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(XmlNode& node, const std::string& name,
                                                                 DeclarativeUI::UIBuilder& builder);

    MCBToolbarBrowser(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder);
    ~MCBToolbarBrowser() override;

    /** Throws std::runtime_error without a browser controller. */
    void SelectNode(MCBTreeNode* node, bool preselect) override;
    MCBTreeNode* GetInitialNode() override;
    void CreateDataTree() override;
    bool RemoveNodeData(MCBTreeNode*) override { return false; }
    void SaveSelection() override {}

    std::int32_t GetInstrumentType() const { return mInstrumentType; }
    std::int32_t GetPresetMode() const { return mPresetMode; }
    const std::string& GetCurrentColumnName() const { return mCurrentColumnName; }
    const std::vector<std::string>& GetSubtypeTypes() const { return mSubtypeTypes; }

private:
    PresetBrowserController& Controller() const;
    bool IsFiltered(PresetBrowserController& controller) const;
    /** The group names after "All" and "Filter", in order, repeats kept. */
    std::vector<std::string> GroupNames(PresetBrowserController& controller) const;
    void FillFilterGroup(PresetBrowserController& controller, MCBTreeNode& group);
    MCBTreeNode* FindInGroup(MCBTreeNode* group, const std::string& presetName, bool selectGroup);

    IPresetManager* mPresetManager = nullptr;
    std::int32_t mInstrumentType = 0;
    std::int32_t mPresetMode = 2;
    std::vector<std::string> mSubtypeTypes;
    std::string mCurrentColumnName;
    /** The "All" group's presets; its nodes point into it. */
    std::vector<PresetDataId> mPresets;
    /** Positions in mPresets in the list's order. */
    std::vector<std::size_t> mOrder;
    /** The "Filter" group's own copy of the results: the controller's
        result list is rebuilt by every refresh. A deque keeps the nodes'
        pointers valid while it is refilled. */
    std::deque<PresetDataId> mFilterPresets;
};

} // namespace Corvane::JuceCorvaneLib
