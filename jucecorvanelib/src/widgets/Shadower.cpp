/*
 * Draws a drop shadow behind a single child and keeps it in step with that child's visibility and
 * toggle state. Create reads the sizes in design pixels; UpdateAfterChildrenLoading divides them
 * by the current height and starts listening to the child. From then on the child's callbacks
 * update mShown or ask for a repaint, and Draw multiplies the fractions by the height of the
 * moment.
 */
#include "jucecorvanelib/src/widgets/Shadower.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/WidgetNames.h"

#include "basictools/exception/CException.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace ShadowerNames = WidgetNames::Shadower;

Shadower::Shadower(const std::string& name, const Settings& settings)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"), mSettings(settings)
{
}

Shadower::~Shadower()
{
    // The SafePointer turns null when the child is deleted, so the listener is removed only from a
    // child that still exists.
    if (mWatched != nullptr)
        mWatched->RemoveListener(this);
}

std::unique_ptr<Shadower> Shadower::Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    const auto& constants = context.GetDoubleConstants();
    auto number = [&](std::string_view attribute, float fallback) {
        return static_cast<float>(
            XMLUtils::GetComputedAttributeOr(attribute, &node, style, fallback, constants, 1e9));
    };
    Settings settings;
    settings.radius = number(ShadowerNames::kRadius, settings.radius);
    settings.offsetX = number(ShadowerNames::kOffX, settings.offsetX);
    settings.offsetY = number(ShadowerNames::kOffY, settings.offsetY);
    settings.alpha = number(ShadowerNames::kAlpha, settings.alpha);
    settings.clipShadow = XMLUtils::GetXmlBoolAttributeOr(ShadowerNames::kClipShadow, &node, style, settings.clipShadow);
    settings.toggleMode = XMLUtils::TruncateToInt(XMLUtils::GetComputedAttributeOr(
        ShadowerNames::kToggleMode, &node, style, settings.toggleMode, constants, 1e9));
    return std::make_unique<Shadower>(name, settings);
}

void Shadower::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    const float h = static_cast<float>(getHeight());
    if (h > 0.0f)
    {
        // Must run only once, as a second pass would divide the fractions again. A radius of 4 at
        // a height of 128 becomes 0.03125, which gives 8 at a height of 256.
        mSettings.radius /= h;
        mSettings.offsetX /= h;
        mSettings.offsetY /= h;
    }
    if (getNumChildComponents() != 1)
        throw CException("Shadower component " + getName().toStdString() + " must have only one child.",
                         "jucecorvanelib/src/widgets/Shadower", 0);
    if (auto* child = dynamic_cast<SmartComponent*>(getChildComponent(0)))
    {
        mWatched = child;
        child->AddListener(this);
    }
}

bool Shadower::UpdateShadowVisibility(juce::Component& child)
{
    bool shown = child.isVisible();
    // Mode 1 wants the button off, any other non-zero mode wants it on. A child that is no Button
    // follows visibility alone.
    if (const auto* button = dynamic_cast<const Button*>(&child); button != nullptr && mSettings.toggleMode != 0)
        shown = shown && (mSettings.toggleMode == 1 ? !button->GetToggleState() : button->GetToggleState());
    const bool changed = shown != mShown;
    mShown = shown;
    return changed;
}

void Shadower::onSmartComponentToggled(SmartComponent* child, bool)
{
    if (child == nullptr)
        return;
    UpdateShadowVisibility(*child);
    repaint();
}

void Shadower::onSmartComponentShowingChanged(SmartComponent* child, bool)
{
    // The child's own flag decides: a wrapper off the desktop never shows.
    if (child != nullptr && UpdateShadowVisibility(*child))
        repaint();
}

int Shadower::GetDrawnRadius() const
{
    // Cut to whole pixels, with 1 in place of 0 because DropShadow expects a radius above zero:
    // 0.03125 at a height of 16 is 0.5, cut to 0 and raised to 1.
    const int r = static_cast<int>(static_cast<float>(getHeight()) * mSettings.radius);
    return r == 0 ? 1 : r;
}

juce::Point<int> Shadower::GetDrawnOffset() const
{
    const float h = static_cast<float>(getHeight());
    return {static_cast<int>(h * mSettings.offsetX), static_cast<int>(h * mSettings.offsetY)};
}

void Shadower::Draw(juce::Graphics& g)
{
    SmartComponent::Draw(g);
    juce::Component* child = GetChild();
    if (!mShown || child == nullptr)
        return;
    const float alpha = mSettings.alpha;
    // Clamped before the cast so that the result fits in a byte; 0.4 becomes 102.
    const auto a = static_cast<juce::uint8>(alpha <= 0.0f ? 0 : alpha >= 1.0f ? 255 : std::lround(255.0f * alpha));
    const juce::DropShadow shadow(juce::Colours::black.withAlpha(a), GetDrawnRadius(), GetDrawnOffset());
    juce::Graphics::ScopedSaveState saved(g);
    // With the child's rectangle cut out, no shadow shows through a translucent child; the saved
    // state puts the clip back on return.
    if (mSettings.clipShadow)
        g.excludeClipRegion(child->getBounds());
    shadow.drawForRectangle(g, child->getBounds());
}

} // namespace Corvane::JuceCorvaneLib
