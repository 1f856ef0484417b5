#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/editors/CornerSizeLimits.h"

#include "basictools/xml/XmlDocument.h"

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** The corner ("resizablecornercomponent") that resizes its parent within
    limits, in both directions, one of them, or keeping the aspect ratio.
    Keeps itself at the parent's bottom-right corner. Message thread only. */
class ResizableCornerComponent : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    enum class Mode
    {
        Free,
        Uniform,
        Vertical,  ///< only the height changes
        Horizontal ///< only the width changes
    };
    /** Unscaled pixels. */
    struct Settings
    {
        std::string attachedComponent;
        Mode mode = Mode::Free;
        int minWidth = 0;
        int minHeight = 0;
        int maxHeight = CornerSizeLimits::kUnlimited;
    };

    ResizableCornerComponent(const std::string& name, Settings settings);
    ~ResizableCornerComponent() override;

    /** The "resizablecornercomponent" element. Throws CException. */
    static std::unique_ptr<ResizableCornerComponent> Create(XmlNode& node, const std::string& name,
                                                            DeclarativeUI::UIBuilder& builder);

    void UpdateAfterChildrenLoading() override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void Draw(juce::Graphics& g) override;
    void onSmartComponentResized(DeclarativeUI::SmartComponent* component) override;

    void SetDisplayAreas(CornerSizeLimits::DisplayAreas areas) { mDisplayAreas = std::move(areas); }
    const Settings& GetSettings() const { return mSettings; }
    const CornerSizeLimits& GetLimits() const { return mLimits; }

private:
    Settings mSettings;
    juce::Rectangle<int> mStartBounds;
    int mInitialWidth = 0;
    bool mDragging = false;
    CornerSizeLimits mLimits;
    juce::Component::SafePointer<juce::Component> mListenedParent;
    CornerSizeLimits::DisplayAreas mDisplayAreas = &CornerSizeLimits::DesktopAreas;
};

} // namespace Corvane::JuceCorvaneLib
