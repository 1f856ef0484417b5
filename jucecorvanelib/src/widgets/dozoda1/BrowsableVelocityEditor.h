#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class UIBuilder;
}
class Button;
class DeprecatedVelocityCurveEditor;
class IOkCancelDialog;
class VelocityCurvePopupMenu;

/** The older GUI files' "browsablevelocityeditor": a legacy velocity curve
    editor (the child "<name> Editor") with a list button ("<name> List
    Button") whose menu loads the ".vel" curves of the resources folders
    "resources/vel_profiles/Factory" and ".../User", deletes user curves and
    saves the current curve under a new name. Curve names are file stems;
    the user folder is only listed beside an existing factory folder.
    GUI thread only. */
class BrowsableVelocityEditor : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr const char* kExtension = "vel";
    static constexpr const char* kNameField = "velcurve";

    explicit BrowsableVelocityEditor(const std::string& name);
    ~BrowsableVelocityEditor() override;

    /** Reads "browser-text-color" and "browser-hover-color" (0 when absent). */
    static std::unique_ptr<BrowsableVelocityEditor> Create(XmlNode& node, const std::string& name,
                                                           DeclarativeUI::UIBuilder& builder);

    /** Binds both children (throws CException when one is missing or the
        editor is not a legacy velocity curve editor) and lists the curves. */
    void UpdateAfterChildrenLoading() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;

    /** "<resources folder>resources/vel_profiles/". */
    static std::filesystem::path GetBaseFolder();
    void RefreshCurveList();
    /** Loads "<name>.vel" of the user or factory folder into the editor. */
    void LoadProfile(const std::string& name, bool userCurve, int index);
    /** The save dialog's OK action: writes the curve as "<typed name>.vel"
        into the user folder. False for a refused name or a failed write. */
    bool SaveVelocityCurveFile(IOkCancelDialog& dialog);
    /** The menu of the list button, shown through the menu runner. */
    void OpenMenu();
    /** The modal save dialog; it is destroyed once closed. */
    void OpenSaveDialog();

    const std::vector<std::string>& GetCurveNames() const { return mCurveNames; }
    const std::vector<bool>& GetUserFlags() const { return mUserFlags; }
    const std::string& GetCurrentCurveName() const { return mCurrentCurveName; }
    int GetCurrentCurveIndex() const { return mCurrentCurveIndex; }
    DeprecatedVelocityCurveEditor* GetCurveEditor() const;
    Button* GetListButton() const;
    /** The save dialog while it is open. */
    IOkCancelDialog* GetSaveDialog() const { return mSaveDialog.get(); }
    juce::Colour GetBrowserTextColour() const { return mBrowserTextColour; }
    juce::Colour GetBrowserHoverColour() const { return mBrowserHoverColour; }

private:
    void ShowMenu(const std::shared_ptr<VelocityCurvePopupMenu>& menu);
    /** The current curve's place in the list as it is now; -1 when gone. */
    int FindCurrentCurve() const;
    void OnMenuResult(const std::shared_ptr<VelocityCurvePopupMenu>& menu, int result);

    juce::Component::SafePointer<juce::Component> mCurveEditor;
    juce::Component::SafePointer<juce::Component> mListButton;
    std::vector<std::string> mCurveNames;
    std::vector<bool> mUserFlags;
    std::string mCurrentCurveName;
    bool mCurrentCurveIsUser = false;
    int mCurrentCurveIndex = -1;
    float mItemHeightFactor = 0.0f;
    juce::Colour mBrowserTextColour{0u};
    juce::Colour mBrowserHoverColour{0u};
    std::unique_ptr<IOkCancelDialog> mSaveDialog;
};

} // namespace Corvane::JuceCorvaneLib
