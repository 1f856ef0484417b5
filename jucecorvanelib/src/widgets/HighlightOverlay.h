#pragma once

#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/panels/OpenGLRenderedSmartComponent.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class SShared;
class UIBuilder;
} // namespace DeclarativeUI
class HighlightContainer;

/** Dims the whole GUI ("highlight_overlay") except the containers that
    carry a tip and the listed LEDs. Containers register while they are
    built and leave when they go; the LEDs are held weakly. Message thread
    only. */
class HighlightOverlay : public OpenGLRenderedSmartComponent
{
public:
    static constexpr const char* kName = "Highlight Overlay";
    static constexpr const char* kOtherName = "SD Tips Overlay";

    HighlightOverlay(const std::string& name, std::vector<std::string> ledNames, DeclarativeUI::SShared* context);
    ~HighlightOverlay() override;

    /** Throws "highlight_overlay: must be named Highlight Overlay". */
    static std::unique_ptr<HighlightOverlay> Create(XmlNode& node, const std::string& name,
                                                    DeclarativeUI::UIBuilder& builder);

    void Register(HighlightContainer* container);
    void Unregister(HighlightContainer* container);
    std::size_t GetContainerCount() const { return mContainers.size(); }

    /** Resolves the LEDs (mandatory components). */
    void InitAfterAllGUILoaded() override;
    void Draw(juce::Graphics& g) override;
    void Show() override;
    void Hide() override;

    /** The overlay's area in its own coordinates less every showing
        container with a tip and every showing LED. */
    juce::RectangleList<int> SubtractHighlightedAreas() const;

    /** Visible up to the top of its tree, and not minimised on the desktop. */
    static bool IsShowingInTree(const juce::Component& component);

private:
    std::vector<HighlightContainer*> mContainers;
    std::vector<std::string> mLedNames;
    std::vector<juce::Component::SafePointer<juce::Component>> mLeds;
    DeclarativeUI::SShared* mContext = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
