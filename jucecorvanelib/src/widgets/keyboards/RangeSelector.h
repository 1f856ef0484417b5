#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/xml/XmlDocument.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** Two handles over the child "<name>_Child" ("rangeselector") bound to
    the normalised start and stop of a range; the child outside the range
    is shaded. Handles never cross: a drag past the other handle moves that
    one. Optional split parameters push their values into the range's ends.
    GUI thread only. */
class RangeSelector : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    struct Settings
    {
        int startParamId = -1;
        int stopParamId = -1;
        std::optional<int> splitStopParamId;
        std::optional<int> splitStartParamId;
        /** By handle: the first given image is the start handle's. */
        std::vector<juce::Image> handleImages;
        juce::Colour handleColour{0x00FFFFFFu};
    };

    /** Stored values out of order or out of 0 … 1 are logged and shown
        clamped; nothing is written before the user drags. */
    RangeSelector(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                  Settings settings);
    ~RangeSelector() override;

    /** The "rangeselector" element's selector. Throws CException. */
    static std::unique_ptr<RangeSelector> Create(XmlNode& node, const std::string& name,
                                                 DeclarativeUI::UIBuilder& builder);

    /** Binds the child; throws CException without it. */
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void UpdateChildrenBounds() override;
    void DrawBorder(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void UpdateViewFromModel(int paramId) override;

    /** The handle's x for its parameter's value (0 start, 1 stop). */
    int HandleX(int handle) const;
    bool IsDragging() const { return mDragging; }
    int GetDraggedParamId() const { return mDraggedParamId; }
    float GetGrabDistance() const { return mGrabDistance; }

private:
    IParameterController& ControllerOf(int paramId) const;
    /** The parameter's value limited to 0 … 1. */
    float ValueOf(int paramId) const;
    void Write(int paramId, float value);
    juce::Rectangle<int> ChildArea() const;
    void SetChildEditing(bool on);

    Settings mSettings;
    juce::Component::SafePointer<juce::Component> mChild;
    bool mDragging = false;
    int mDraggedParamId = 0;
    int mReferenceWidth = 1;
    float mGrabDistance = 10.0f;
};

} // namespace Corvane::JuceCorvaneLib
