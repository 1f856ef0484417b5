#pragma once

#include "basictools/xml/XmlDocument.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "wrapperlib/src/Macros/IMappingSelector.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{
class SShared;
}

namespace Corvane::WrapperLib
{

class ParamMappingMgr;

/** The small text widget that shows the destination of one mapping of a
    parameter and lets the user pick another from a popup menu. It keeps no
    mapping state: it registers with the mapping manager under its
    parameter, the manager sets its text and emits its signals, and every
    choice goes to the manager. Message thread. */
class ParamSelector : public JuceCorvaneLib::DeclarativeUI::SmartComponent, public IMappingSelector
{
public:
    struct Settings
    {
        std::string mParamName;
        bool mShowPopup = true;
        int mMappingIndex = -1;
        int mIndirection = 0;
        bool mShowPrefix = false;
        juce::Colour mArrowColour{0x00FFFFFFu};
    };

    /** Reads the element's attributes (or its predefined style's); the
        build's root must be the editor's root view. Throws CException. */
    static std::unique_ptr<ParamSelector> CreateParamSelector(XmlNode& element, const std::string& name,
                                                              ParamMappingMgr& mappingManager,
                                                              JuceCorvaneLib::DeclarativeUI::SShared& context);

    ParamSelector(const std::string& name, ParamMappingMgr& mappingManager, Settings settings);
    ~ParamSelector() override;

    //--- SmartComponent
    void mouseDown(const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    void DrawBorder(juce::Graphics& g) override;
    void UpdateChildrenBounds() override;

    //--- IMappingSelector
    void ShowMappingText(const std::string& text) override;
    int GetMappingIndex() const override { return mSettings.mMappingIndex; }
    bool ShowsPrefix() const override { return mSettings.mShowPrefix; }
    void ShowDestinationDefined(bool defined) override;
    void ShowAssociatedMacroDefined(bool defined) override { mSetAssociatedMacroDefined(defined ? 1 : 0); }
    void ShowIndicators(int discretizationSteps, bool bipolar) override;
    bool IsClickable() const override { return mClickable; }
    void EnableClicks(bool enable) override;

    /** Shows "-" and unmaps (the slot "Reset"). */
    void Reset();

    void SetShowArrow(bool show) { mShowArrow = show; }
    const Settings& GetSettings() const { return mSettings; }
    const juce::Path& GetArrowPath() const { return mArrowPath; }
    bool IsShowingArrow() const { return mShowArrow; }

    boost::signals2::signal<void(int)> mSetParamDefined;
    boost::signals2::signal<void(int)> mSetAssociatedMacroDefined;
    boost::signals2::signal<void(int)> mSetNbDiscretizationSteps;
    boost::signals2::signal<void(int)> mSetBipolar;
    boost::signals2::signal<void(int)> mEnableClick;

private:
    /** A selector standing for a macro opens the macro panel; true when it did. */
    bool OpenMacroPanel();
    void ShowPopup();
    void ApplyChoice(int result, const std::vector<std::pair<std::string, std::string>>& entries);

    ParamMappingMgr& mMappingMgr;
    Settings mSettings;
    bool mShowArrow = true;
    bool mClickable = true;
    juce::Path mArrowPath;
};

} // namespace Corvane::WrapperLib
