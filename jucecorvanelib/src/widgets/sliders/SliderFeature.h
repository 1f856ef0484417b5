#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/sliders/SliderRecords.h"

#include "basictools/xml/XmlDocument.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <climits>
#include <cstddef>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
struct AttributesDescription;
}

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class ISlider;
class ParametersAttributes;
class SShared;

/** One feature of a slider composition (fader, magnetism, modulation
    display ...). The slider owns its features in the order of its type and
    asks each hook in that order; every hook's default is "no opinion".
    GUI thread only. */
class SliderFeature
{
public:
    static constexpr int kNoPosition = INT_MAX;

    SliderFeature() = default;
    virtual ~SliderFeature();
    SliderFeature(const SliderFeature&) = delete;
    SliderFeature& operator=(const SliderFeature&) = delete;

    /** The owning slider; valid once the slider took the feature. */
    ISlider& GetSlider() { return *mSlider; }
    const ISlider& GetSlider() const { return *mSlider; }

    /** Where this feature's value popup appears; (INT_MAX, INT_MAX) = not set. */
    virtual juce::Point<int> GetPopupPosition() const { return {kNoPosition, kNoPosition}; }

    /** true consumes the event; paramId may be replaced with the parameter
        the slider then edits. */
    virtual bool HandleMouseEvent(int /*kind*/, const juce::MouseEvent& /*event*/, int& /*paramId*/)
    {
        return false;
    }
    virtual bool HandleMouseWheel(const juce::MouseEvent& /*event*/, const juce::MouseWheelDetails& /*wheel*/,
                                  int& /*paramId*/)
    {
        return false;
    }
    /** Per pixel; 1000 = no opinion, -1000 = the slider's sensitivity reversed. */
    virtual float GetDragSensitivity(const juce::MouseEvent& /*event*/, int /*paramId*/) { return 1000.0f; }
    virtual DraggedValue ComputeDraggedValue(float /*base*/, float /*delta*/, int /*paramId*/) { return {}; }
    virtual void Draw(juce::Graphics& /*g*/) {}
    virtual bool HitTest(int /*x*/, int /*y*/) { return true; }
    virtual void UpdateViewFromModel(int /*paramId*/) {}
    virtual void AppendParamInfo(std::vector<ParamInfo>& /*list*/) const {}
    /** Reads the feature's XML attributes, after the view's. */
    virtual void SetAttributes(XmlNode& /*node*/, const std::string& /*name*/, SShared& /*context*/) {}
    /** The creator's call: also gives the element's parameter attributes,
        whose titles (aligned with the slider's parameter list) name the
        feature's further parameters. Defaults to the reading above. */
    virtual void SetAttributes(XmlNode& node, const std::string& name, SShared& context,
                               const ParametersAttributes& /*params*/)
    {
        SetAttributes(node, name, context);
    }
    /** Called after the slider stored a new ghost value. */
    virtual void OnGhostValue(int /*paramId*/, float /*value*/) {}

private:
    friend class ISlider;
    ISlider* mSlider = nullptr;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
