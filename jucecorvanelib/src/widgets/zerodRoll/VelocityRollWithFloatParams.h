#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/widgets/zerodRoll/ZerodRoll.h"
#include "jucecorvanelib/src/widgets/zerodRoll/ZerodRollWithFloatParams.h"

#include <boost/signals2/signal.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class ISlider;
}

/** The velocity lane ("velocityroll") under the float-parameter zerod roll:
    every playing voice is one of its child sliders (named
    <roll>_Slider_S<step>_I<voice>), bound to the voice's velocity, sized by
    the note's length and coloured by velocity; silent voices are hidden.
    Clicking a slider reports it as "CurentNoteChanged"(step, voice);
    "SetEditedNote" outlines the one the zerod roll reports; a drag on one
    selected slider drags every selected slider.

    Message thread only. */
class VelocityRollWithFloatParams : public ZerodRoll, public DeclarativeUI::ISmartComponentListener
{
public:
    VelocityRollWithFloatParams(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                const DeclarativeUI::ParamListInfo& info, std::uint32_t steps, std::uint32_t voices,
                                bool edit);
    ~VelocityRollWithFloatParams() override;

    /** Throws CException. */
    static std::unique_ptr<VelocityRollWithFloatParams> Create(XmlNode& node, const std::string& name,
                                                               DeclarativeUI::UIBuilder& builder);

    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void WriteParameters() override;
    /** The grids stay local: the voices are the zerod roll's to write. */
    void WriteGrid(int) override {}
    juce::Colour GetNoteColour(float value) const override;
    void UpdateViewFromModel(int paramId) override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseDown(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;

    void UpdateSlider(int index);
    void SelectSlider(int step, int voice);
    void DeselectAllSliders();

    DeclarativeUI::ISlider* GetSlider(int step, int voice) const;
    const std::vector<std::pair<int, int>>& GetSelectedSliders() const { return mSelected; }
    const VoiceTitleLayout& GetLayout() const { return mLayout; }

private:
    enum class ForwardKind
    {
        Down,
        Drag,
        Up
    };
    int IndexOf(const DeclarativeUI::SmartComponent* component) const;
    float ValueAt(int position) const;
    void ForwardEvent(ForwardKind kind, DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e);

    std::uint32_t mVoices;
    VoiceTitleLayout mLayout;
    std::vector<DeclarativeUI::ISlider*> mSliders;
    /** (step, voice) of the outlined sliders. */
    std::vector<std::pair<int, int>> mSelected;
    std::vector<juce::Point<float>> mPressPoints;
    bool mForwarding = false;
    boost::signals2::signal<void(int, int)> mNoteChanged;
};

} // namespace Corvane::JuceCorvaneLib
