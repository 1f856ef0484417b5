#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class UIBuilder;
}

/** A container of exactly one child that paints a soft drop shadow under
    the child's rectangle. Sizes are given in design pixels and kept as
    fractions of the wrapper's height once the child is loaded, so the
    shadow scales with the GUI. A child button's toggle state can gate the
    shadow. Message thread only. */
class Shadower : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    struct Settings
    {
        float radius = 4.0f;
        float offsetX = 2.0f;
        float offsetY = 2.0f;
        float alpha = 0.4f;
        bool clipShadow = false;
        /** 0 ignores a child button, 1 shadows while it is off, others while it is on. */
        int toggleMode = 1;
    };

    Shadower(const std::string& name, const Settings& settings);
    ~Shadower() override;

    static std::unique_ptr<Shadower> Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder);

    /** Turns the sizes into fractions of the height; throws CException
        unless there is exactly one child. */
    void UpdateAfterChildrenLoading() override;
    void Draw(juce::Graphics& g) override;

    void onSmartComponentToggled(DeclarativeUI::SmartComponent* child, bool on) override;
    void onSmartComponentShowingChanged(DeclarativeUI::SmartComponent* child, bool showing) override;
    void onSmartComponentResized(DeclarativeUI::SmartComponent*) override { repaint(); }
    void onSmartComponentMoved(DeclarativeUI::SmartComponent*) override { repaint(); }

    bool IsShadowShown() const { return mShown; }
    /** Fractions of the height once loaded, design pixels before. */
    const Settings& GetSettings() const { return mSettings; }
    /** The radius and offset drawn at the current height. */
    int GetDrawnRadius() const;
    juce::Point<int> GetDrawnOffset() const;

private:
    /** Whether the gate changed. */
    bool UpdateShadowVisibility(juce::Component& child);
    juce::Component* GetChild() const { return getNumChildComponents() == 1 ? getChildComponent(0) : nullptr; }

    Settings mSettings;
    bool mShown = true;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mWatched;
};

} // namespace Corvane::JuceCorvaneLib
