#pragma once

#include "jucecorvanelib/src/DeclarativeUI/WindowAttributes.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/panels/ZTopLevelComponent.h"

namespace Corvane::JuceCorvaneLib
{

/** A top-level panel with a title bar and a close button, drawn inside the
    editor over its parent (not a window of the system). The title bar's
    height is kept as a ratio of the window's, so it scales with the GUI.
    Message thread only. */
class ZWindow : public ZTopLevelComponent
{
public:
    ZWindow(const std::string& name, const DeclarativeUI::WindowAttributes& attributes);
    ~ZWindow() override;

    /** The "window" row: the title is required. */
    static std::unique_ptr<ZWindow> Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder);
    static DeclarativeUI::WindowAttributes ReadAttributes(const XmlNode& node, const std::string& name,
                                                          DeclarativeUI::SShared& context);

    void UpdateAfterChildrenLoading() override;
    void Draw(juce::Graphics& g) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;

    Button* GetCloseButton() const { return mCloseButton; }
    const std::string& GetTitle() const { return mTitle; }
    float GetTitleRatio() const { return mTitleRatio; }
    /** The title bar's height at the current size. */
    int GetTitleBarHeight() const { return static_cast<int>(static_cast<float>(getHeight()) * mTitleRatio); }

private:
    std::string mTitle;
    int mTitleHeight = 26;
    float mTitleRatio = 0.0f;
    bool mShowCloseButton = true;
    Button* mCloseButton = nullptr;
    /** Until the button joins the named children. */
    std::unique_ptr<Button> mOwnedCloseButton;
    float mTitleTextX = -1.0f;
    juce::Colour mTitleBackgroundColour;
    juce::Colour mTitleTextColour;
    juce::Colour mTitleSeparatorColour;
};

} // namespace Corvane::JuceCorvaneLib
