#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/Button.h"

#include <memory>
#include <string>
#include <unordered_set>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** A momentary button ("circularbutton") that steps one discrete
    parameter through its values on each click, forward or backward,
    wrapping or stopping at the ends and jumping over skipped values. It
    shows only its pressed look, never the parameter's value. GUI thread
    only. */
class CircularButton : public Button, public DeclarativeUI::IViewControlled
{
public:
    /** Throws CException when the skipped values leave no value. */
    CircularButton(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, int paramId,
                   int step, bool wrap, std::unordered_set<int> skipped);

    static std::unique_ptr<CircularButton> Create(XmlNode& node, const std::string& name,
                                                  DeclarativeUI::UIBuilder& builder);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void Draw(juce::Graphics& g) override;
    bool TryRegisterSlot(const std::string& name) override;
    void UpdateViewFromModel(int) override {}

    /** One click's step: writes the next free value inside a gesture. */
    void Advance();
    void SetValueSkipped(int index, bool skipped);
    const std::unordered_set<int>& GetSkipped() const { return mSkipped; }

private:
    int Limit(int index, int n) const;

    int mStep;
    bool mWrap;
    bool mPressConsumed = false;
    std::unordered_set<int> mSkipped;
    ImageAlphaMask mOverlayAlpha;
};

} // namespace Corvane::JuceCorvaneLib
