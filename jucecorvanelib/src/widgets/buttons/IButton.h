#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/ButtonBase.h"
#include "jucecorvanelib/src/widgets/ImageAlphaMask.h"

#include <boost/signals2/signal.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The parameter-bound on/off button ("ibutton"): shows an active look
    (drawables and images of their own) while on, writes its active or
    inactive value to its one parameter when the user switches it, follows
    the parameter when it changes elsewhere without writing back, and
    announces its state through "ToggledOn", "ToggledOff" and
    "ToggleStateChanged". Also unbound. Base of the composed buttons.
    GUI thread only. */
class IButton : public ButtonBase, public DeclarativeUI::IViewControlled
{
public:
    explicit IButton(const std::string& name);
    IButton(const std::string& name, int paramId, DeclarativeUI::IParameterControllerGenerator* generator);
    ~IButton() override;

    bool GetToggleState() const override { return mState; }
    void SetToggleState(bool on) override;
    /** The value the state writes. */
    virtual float GetValueForState(bool state) const;
    /** Whether the parameter's value shows the button on. */
    virtual bool IsOnForValue(int paramIndex) const;

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    bool hitTest(int x, int y) override;
    void InitAfterAllGUILoaded() override;
    void Draw(juce::Graphics& g) override;
    void PreDraw(juce::Graphics& g) override;
    void UpdateChildrenBounds() override;
    using SmartComponent::GetCurrentDrawable;
    ZDrawable& GetCurrentDrawable() override;
    std::string GetCurrentBackgroundImageKey() const override;
    /** Throws CException on equal values or a missing image. */
    void SetAttributes(const XmlNode* node, const XmlNode* styleNode, DeclarativeUI::SShared* context) override;
    bool TryRegisterSignal(const std::string& name) override;
    bool TryRegisterSlot(const std::string& name) override;
    const AttributesDescription& GetAttributesDescription() const override;
    static const AttributesDescription& IButtonDescription();
    void UpdateViewFromModel(int paramId) override;

    bool IsBound() const { return GetParamCount() != 0 && HasController(); }
    bool IsMonostable() const { return mMonostable; }
    void SetMonostable(bool on) { mMonostable = on; }
    float GetActiveValue() const { return mActiveValue; }
    float GetInactiveValue() const { return mInactiveValue; }
    ZDrawable& GetActiveDrawable() { return mActive; }
    ZDrawable& GetHoverActiveDrawable() { return mHoverActive; }
    ZDrawable& GetDisableActiveDrawable() { return mDisableActive; }
    /** Per effect of the stack: enabled while off, while on. */
    const std::vector<bool>& GetEffectsOff() const { return mEffectsOff; }
    const std::vector<bool>& GetEffectsOn() const { return mEffectsOn; }

protected:
    /** The image key by state and enabledness (hover aside), as the hit
        test sees it. */
    std::string HitImageKey() const;
    bool mMonostable = false;
    bool mState = false;
    bool mPressConsumed = false;
    float mActiveValue = 1.0f;
    float mInactiveValue = 0.0f;
    bool mInvert = false;
    ZDrawable mActive;
    ZDrawable mHoverActive;
    ZDrawable mDisableActive;
    std::vector<bool> mEffectsOff;
    std::vector<bool> mEffectsOn;
    bool mUpdatingFromModel = false;

private:
    void LinkDrawables();

    std::unique_ptr<boost::signals2::signal<void()>> mToggledOn;
    std::unique_ptr<boost::signals2::signal<void()>> mToggledOff;
    std::unique_ptr<boost::signals2::signal<void(int)>> mToggleStateChanged;
    ImageAlphaMask mHitAlpha;
    ImageAlphaMask mOverlayAlpha;
};

} // namespace Corvane::JuceCorvaneLib
