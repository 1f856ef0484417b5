#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** A bank of image sliders, one per parameter ("organ-wavedrawer"): a
    press or drag sets the slider nearest the mouse to the mouse height, so
    one stroke shapes the bank; Ctrl keeps editing the slider the stroke
    began on. Lower sliders sit slightly further right (up to 1.5 %).
    A parameter count unlike "nb-sliders" shows the sliders at mid height
    and ignores the mouse. Message thread only. */
class OrganWaveDrawer : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    OrganWaveDrawer(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                    const std::vector<int>& paramIds, int sliderCount, std::string image);
    /** Destroyed mid-stroke, the stroke's gestures end. */
    ~OrganWaveDrawer() override;

    /** Throws CException for a missing "image" or "nb-sliders". */
    static std::unique_ptr<OrganWaveDrawer> Create(XmlNode& node, const std::string& name,
                                                   DeclarativeUI::UIBuilder& builder);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    /** Hidden mid-stroke, the stroke's gestures end and its later moves are
        ignored until the next press. */
    void NotifyVisibilityChanged(bool showing) override;
    /** Builds the sliders; throws CException for a strip entry it cannot load. */
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void UpdateViewFromModel(int paramId) override;

    /** The slider whose origin lies nearest a mouse position in the widget. */
    int NearestSlider(juce::Point<float> mouse) const;
    const std::vector<int>& GetOrigins() const { return mOrigins; }
    SmartComponent* GetSlider(int index) const;
    bool IsUnbound() const { return mUnbound; }
    int GetLockedSlider() const { return mLocked; }

private:
    bool IgnoresMouse() const { return mUnbound || !mBuilt; }
    void Place(int index);
    void Stroke(const juce::MouseEvent& e, bool press);
    void EndStroke();

    std::vector<int> mIds;
    int mCount;
    bool mBuilt = false;
    bool mUnbound;
    int mReferenceWidth = 0;
    std::string mImage;
    std::vector<SmartComponent*> mSliders;
    std::vector<int> mOrigins;
    int mLocked = -1;
    bool mStroking = false;
};

} // namespace Corvane::JuceCorvaneLib
