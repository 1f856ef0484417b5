/*
 * Places a bar and a tinted area along a track from a normalised value, and turns drags into steps
 * of a parameter. A drag never moves the bar directly: SetValueFromPosition writes the parameter,
 * and only UpdateViewFromModel changes mValue, which UpdateCursorPosition turns into rectangles
 * for Draw and hitTest. Mouse events arrive either on the component itself or, through the
 * listener callbacks, on the selector child, and both routes end in the same helpers. The selector
 * is looked up after the children have loaded; until then, or when there is none, mSelector is
 * null and is skipped.
 */
#include "jucecorvanelib/src/widgets/Cursor.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/widgets/PointerControl.h"

#include "basictools/exception/CException.h"
#include "basictools/xml/XmlAttributes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

Cursor::Cursor(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, int paramId)
    : SmartComponent(name), IViewControlled(generator, paramId, this), ISmartComponentListener(name)
{
}

Cursor::~Cursor() = default;

std::unique_ptr<DeclarativeUI::SmartComponent> Cursor::Create(XmlNode& node, const std::string& name,
                                                              DeclarativeUI::SShared& context)
{
    const DeclarativeUI::ParametersAttributes attributes(node, name, context, "param");
    // With several parameters listed the first one drives the cursor; the single index is used
    // only when the list is empty.
    const int id = !attributes.paramIndices.empty() ? attributes.paramIndices.front() : attributes.paramIndex;
    return std::make_unique<Cursor>(name, context.controllerGenerator, id);
}

void Cursor::SetAttributes(const XmlNode* node, const XmlNode* style, DeclarativeUI::SShared* context)
{
    if (node == nullptr || context == nullptr)
        return;
    const auto& constants = context->GetDoubleConstants();
    // The field's present value is passed as the fallback, so an attribute that is absent leaves
    // the default from Settings in place.
    const auto number = [&](std::string_view name, float& field) {
        field = static_cast<float>(XMLUtils::GetComputedAttributeOr(name, node, style, field, constants,
                                                                    std::numeric_limits<float>::max()));
    };
    const auto flag = [&](std::string_view name, bool& field) {
        if (const XmlAttribute* found = XMLUtils::FindAttribute(name, node, style))
            field = xml_tools::ReadBoolAttribute(found, XMLUtils::NameOf(*node), constants);
    };
    const auto colour = [&](std::string_view name, juce::Colour& field) {
        if (const XmlAttribute* found = XMLUtils::FindAttribute(name, node, style))
            field = ZColour::GetColourFromAttribute(found, *context);
    };
    flag("horizontal", mSettings.horizontal);
    number("margin-top", mSettings.marginTop);
    number("margin-bottom", mSettings.marginBottom);
    number("margin-left", mSettings.marginLeft);
    number("margin-right", mSettings.marginRight);
    number("cursor-thickness", mSettings.thickness);
    colour("cursor-color", mSettings.colour);
    number("cursor-corner-size", mSettings.cornerSize);
    flag("selector-hover-only", mSettings.hoverOnlySelector);
    flag("selector-clamp-to-edges", mSettings.clampToEdges);
    colour("upper-overlay-color", mSettings.overlayColour);
    const std::string name = getName().toStdString();
    // Checked after all attributes are read, since the direction may come from the style. An
    // explicit margin of 0 across the drag direction is accepted.
    if (mSettings.horizontal && (mSettings.marginTop > 0.0f || mSettings.marginBottom > 0.0f))
        CORVANE_THROW(name + ": you cannot use margin-top or margin-bottom attr if cursor drag direction is horizontal");
    if (!mSettings.horizontal && (mSettings.marginLeft > 0.0f || mSettings.marginRight > 0.0f))
        CORVANE_THROW(name + ": you cannot use margin-left or margin-right attr if cursor drag direction is vertical");
}

void Cursor::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    mSelector = FindChildRecursive(getName().toStdString() + kSelectorSuffix, true);
    if (mSelector != nullptr)
    {
        // Over the selector the mouse events belong to that child, so listening is what lets it be
        // dragged like the bar.
        mSelector->AddListener(this);
        if (mSettings.hoverOnlySelector)
            mSelector->Hide();
    }
    UpdateGeometry();
}

void Cursor::UpdateChildrenBounds()
{
    // UpdateCursorPosition reads the selector's size and centre, so the base class handles the
    // children first.
    SmartComponent::UpdateChildrenBounds();
    UpdateGeometry();
}

// Sets the bar's thickness and the extent across the track, which depend only on size and scale.
// Everything along the track depends on mValue and is left to UpdateCursorPosition, so a value
// change needs only that call.
void Cursor::UpdateGeometry()
{
    const float s = GetScale();
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const float t = s * mSettings.thickness;
    if (mSettings.horizontal)
    {
        mCursorRect.setSize(t, h);
        mOverlayRect.setHeight(h);
    }
    else
    {
        mCursorRect.setSize(w, t);
        mOverlayRect.setWidth(w);
    }
    UpdateCursorPosition();
}

void Cursor::UpdateCursorPosition()
{
    const float s = GetScale();
    const float t = s * mSettings.thickness;
    const bool clamp = mSettings.clampToEdges;
    // On a track shorter than the bar the low bound exceeds the high one. This form then returns
    // the low bound, where std::clamp would be undefined.
    const auto limit = [](float v, float low, float high) { return std::max(low, std::min(v, high)); };
    if (mSettings.horizontal)
    {
        const float d = s * mSettings.marginLeft;
        const float f = static_cast<float>(getWidth()) - s * mSettings.marginRight;
        // d and f are the track's ends in pixels and e is the value's place between them. Width
        // 200, scale 1, margins of 10 and value 0.25 give d = 10, f = 190 and e = 55.
        const float e = (f - d) * mValue + d;
        // Margins larger than the component put f before d; taking the smaller of e and f keeps
        // the overlay's width from going negative.
        mOverlayRect.setX(std::min(e, f));
        mOverlayRect.setY(0.0f);
        mOverlayRect.setWidth(f - std::min(e, f));
        // Clamping keeps the whole bar inside the track: with d = 10, f = 190 and a thickness of 5
        // its centre stays within 12.5 to 187.5. Otherwise half the bar may pass an end.
        const float centre = clamp ? limit(e, d + t / 2.0f, f - t / 2.0f) : e;
        mCursorRect.setPosition(centre - t / 2.0f, 0.0f);
        if (mSelector != nullptr)
        {
            const float half = static_cast<float>(mSelector->getWidth()) / 2.0f;
            // The selector is clamped by its own half width, so near an end its centre can differ
            // from the bar's. Only its position along the track changes.
            const int x = static_cast<int>(
                clamp ? limit(e, static_cast<float>(static_cast<int>(d + half)), static_cast<float>(static_cast<int>(f - half)))
                      : e);
            mSelector->setCentrePosition(x, mSelector->getBounds().getCentreY());
        }
    }
    else
    {
        const float d = s * mSettings.marginTop;
        const float f = static_cast<float>(getHeight()) - s * mSettings.marginBottom;
        // y grows downwards, so the value is inverted to put 1 at the top: height 100 without
        // margins and value 0.25 give e = 75.
        const float e = (f - d) * (1.0f - mValue) + d;
        mOverlayRect.setY(std::min(e, f));
        mOverlayRect.setX(0.0f);
        mOverlayRect.setHeight(f - std::min(e, f));
        const float centre = clamp ? limit(e, d + t / 2.0f, f - t / 2.0f) : e;
        mCursorRect.setPosition(0.0f, centre - t / 2.0f);
        if (mSelector != nullptr)
        {
            const float half = static_cast<float>(mSelector->getHeight()) / 2.0f;
            const int y = static_cast<int>(
                clamp ? limit(e, static_cast<float>(static_cast<int>(d + half)), static_cast<float>(static_cast<int>(f - half)))
                      : e);
            mSelector->setCentrePosition(mSelector->getBounds().getCentreX(), y);
        }
    }
}

void Cursor::Draw(juce::Graphics& g)
{
    // The overlay is filled first so that the bar lies on top of it.
    g.setColour(mSettings.overlayColour);
    g.fillRect(mOverlayRect);
    g.setColour(mSettings.colour);
    if (mSettings.cornerSize > 0.0f)
        g.fillRoundedRectangle(mCursorRect, GetScale() * mSettings.cornerSize);
    else
        g.fillRect(mCursorRect);
}

bool Cursor::hitTest(int x, int y)
{
    // Only the bar and the selector take the mouse; the rest of the track does not. The union is
    // one bounding rectangle, so a gap between the two also counts as a hit. An empty bar is left
    // out, because rounding it out to whole pixels could still give it an area.
    juce::Rectangle<int> area = mCursorRect.getSmallestIntegerContainer();
    if (mSelector != nullptr && !mSelector->getBounds().isEmpty())
        area = mCursorRect.isEmpty() ? mSelector->getBounds() : area.getUnion(mSelector->getBounds());
    return area.contains(x, y);
}

void Cursor::UpdateViewFromModel(int paramId)
{
    // Clamped so that the bar cannot leave the track, then compared exactly to avoid a repaint
    // when nothing moved.
    const float value = std::clamp(GetParameterController(paramId).GetValue(), 0.0f, 1.0f);
    if (value == mValue)
        return;
    mValue = value;
    UpdateCursorPosition();
    repaint();
}

void Cursor::SetValueFromPosition(float x, float y)
{
    const int id = GetParamIdFromIdx(0);
    IParameterController& controller = GetParameterController(id);
    // With fewer than two items there is no step to choose, and steps would not be a usable
    // divisor.
    const int n = controller.GetNbItems();
    if (n < 2)
        return;
    const float s = GetScale();
    const auto steps = static_cast<float>(n - 1);
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    // p is the pointer's distance from the value 0 end, counted in steps. Five items on a
    // horizontal track of 200 without margins make steps of 50, so x = 130 gives 2.6, which rounds
    // to step 3 and value 0.75.
    float p = 0.0f;
    if (mSettings.horizontal)
        p = (x - s * mSettings.marginLeft) / ((w - s * mSettings.marginLeft - s * mSettings.marginRight) / steps);
    else
        p = (h - s * mSettings.marginBottom - y) / ((h - s * mSettings.marginTop - s * mSettings.marginBottom) / steps);
    // A track of zero length divides by zero; the resulting infinity or NaN must not reach the
    // parameter.
    if (!std::isfinite(p))
        return;
    const float k = std::clamp(std::round(p), 0.0f, steps);
    const float value = k / steps;
    // Most small movements stay within one step, and returning here keeps them from opening an
    // edit. Each real change gets its own begin and end pair.
    if (value == controller.GetValue())
        return;
    controller.BeginEdit();
    SetParamNormValue(id, value, true);
    controller.EndEdit();
}

juce::MouseCursor Cursor::ResizeCursor() const
{
    return mSettings.horizontal ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::UpDownResizeCursor;
}

// Leaving the bar for the selector, or the reverse, also raises an exit event, so the selector is
// hidden only when the point, in this component's coordinates, is over neither.
void Cursor::HideSelectorUnlessOver(juce::Point<int> local)
{
    if (mSettings.hoverOnlySelector && mSelector != nullptr && !hitTest(local.x, local.y))
        mSelector->Hide();
}

void Cursor::PutPointerBack(const juce::MouseEvent& e)
{
    // Along the drag direction the pointer returns to the bar's centre, which may be far from
    // where the unbounded movement ended; across it, the release position is kept.
    const juce::Point<float> screen = e.getScreenPosition().toFloat();
    const juce::Point<float> bar = localPointToGlobal(mCursorRect.getCentre());
    const juce::Point<int> target = mSettings.horizontal
                                        ? juce::Point<int>(static_cast<int>(bar.x), juce::roundToInt(screen.y))
                                        : juce::Point<int>(juce::roundToInt(screen.x), static_cast<int>(bar.y));
    PointerControl::Get().RestorePosition(*this, e, target);
}

void Cursor::mouseEnter(const juce::MouseEvent& e)
{
    SmartComponent::mouseEnter(e);
    setMouseCursor(ResizeCursor());
    if (mSettings.hoverOnlySelector && mSelector != nullptr)
        mSelector->Show();
}

void Cursor::mouseExit(const juce::MouseEvent& e)
{
    SmartComponent::mouseExit(e);
    setMouseCursor(juce::MouseCursor::NormalCursor);
    HideSelectorUnlessOver(e.getEventRelativeTo(this).getPosition());
}

void Cursor::mouseDown(const juce::MouseEvent& e)
{
    SmartComponent::mouseDown(e);
    // Unbounded movement lets the drag go on past the screen's edge; mouseUp undoes its effect
    // through PutPointerBack.
    PointerControl::Get().SetUnboundedMovement(e, true);
}

void Cursor::mouseDrag(const juce::MouseEvent& e)
{
    const juce::MouseEvent local = e.getEventRelativeTo(this);
    SetValueFromPosition(local.position.x, local.position.y);
    SmartComponent::mouseDrag(e);
}

void Cursor::mouseUp(const juce::MouseEvent& e)
{
    SmartComponent::mouseUp(e);
    PutPointerBack(e);
}

void Cursor::onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    // The pointer shape is set on the selector itself, as the child under the mouse decides which
    // shape is shown.
    if (component == mSelector)
        component->setMouseCursor(ResizeCursor());
}

void Cursor::onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e)
{
    if (component != mSelector)
        return;
    component->setMouseCursor(juce::MouseCursor::NormalCursor);
    // The event is in the selector's coordinates, while hitTest expects this component's.
    HideSelectorUnlessOver(e.getEventRelativeTo(this).getPosition());
}

void Cursor::onSmartComponentMouseDown(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e)
{
    if (component == mSelector)
        PointerControl::Get().SetUnboundedMovement(e, true);
}

void Cursor::onSmartComponentMouseUp(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e)
{
    if (component == mSelector)
        PutPointerBack(e);
}

void Cursor::onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e)
{
    if (component != mSelector)
        return;
    // The selector moves along with the bar, so a position relative to it would not measure the
    // track; it is converted to this component first.
    const juce::MouseEvent local = e.getEventRelativeTo(this);
    SetValueFromPosition(local.position.x, local.position.y);
}

} // namespace Corvane::JuceCorvaneLib
