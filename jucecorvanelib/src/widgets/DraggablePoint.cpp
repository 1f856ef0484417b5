/*
 * A round or square handle that reports mouse actions to its owner and draws itself from a set of
 * look attributes. Pressing stores the centre, dragging offers the owner a clamped position
 * measured from it, and the owner decides whether to move the point through the centre setters.
 * Entering and leaving set two flags that a timer works off by changing the diameter step by step,
 * and Draw uses that diameter. Sizes are scaled by the component's height over kReferenceSize.
 */
#include "jucecorvanelib/src/widgets/DraggablePoint.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include "basictools/xml/XmlAttributes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Marks a colour as not given; DrawBody compares the full ARGB value and falls back to the point
// colour.
constexpr juce::uint32 kNotSet = 0x00FFFFFFu;
constexpr float kRingDiameter = 23.4f;

// Clamps before the cast, since a byte would wrap: 256 would turn into 0.
juce::Colour WithAlphaByte(juce::Colour colour, int alpha)
{
    return colour.withAlpha(static_cast<juce::uint8>(std::clamp(alpha, 0, 255)));
}
} // namespace

// The size is set before the centre, because the corner is worked out from the width. The owner
// may be null; otherwise it is held as a plain pointer and must stay valid while the point can
// receive mouse events.
DraggablePoint::DraggablePoint(const std::string& name, Owner* owner, int index, int x, int y)
    : SmartComponent(name), mOwner(owner), mIndex(index)
{
    setBounds(getX(), getY(), kReferenceSize, kReferenceSize);
    SetCenterPosition(static_cast<float>(x), static_cast<float>(y));
    SetTextDisplay(false);
    if (mOwner != nullptr)
        ApplyPointAttributes(mOwner->pointAttributes);
}

DraggablePoint::~DraggablePoint()
{
    stopTimer();
}

// Looks attributes up on the node and its style. The point and fill colours keep their incoming
// values when absent, so the caller can preset them; the other fields, apart from the shape, are
// overwritten with the defaults given here.
void DraggablePoint::GetDraggablePointAttribute(DraggablePointAttributes& attributes, const XmlNode& node,
                                                DeclarativeUI::SShared& context)
{
    const XmlNode* style = context.GetStyledNode(&node);
    const auto find = [&](const char* name) { return XMLUtils::FindAttribute(name, &node, style); };
    const auto text = [&](const char* name) -> std::string {
        const XmlAttribute* attribute = find(name);
        return attribute == nullptr ? std::string() : context.ExpandConstants(XMLUtils::ValueOf(*attribute));
    };
    const auto flag = [&](const char* name) {
        const XmlAttribute* attribute = find(name);
        return attribute != nullptr &&
               xml_tools::ReadIntAttribute(attribute, XMLUtils::NameOf(node), context.GetDoubleConstants());
    };
    const auto number = [&](const char* name, float fallback) {
        return XMLUtils::GetAttribute<float>(name, &node, style, fallback, context.GetDoubleConstants(),
                                             std::numeric_limits<float>::max());
    };
    const auto colour = [&](const char* name, juce::Colour fallback) {
        const XmlAttribute* attribute = find(name);
        return attribute == nullptr ? fallback : ZColour::GetColourFromAttribute(attribute, context);
    };

    const XmlAttribute* shapeAttribute = find("pt-shape");
    const std::string shapeName = shapeAttribute == nullptr ? std::string("circle") : text("pt-shape");
    // A missing attribute means circle, while an unknown name leaves the incoming shape as it was.
    if (shapeName == "circle")
        attributes.shape = 0;
    else if (shapeName == "square")
        attributes.shape = 1;

    attributes.pointColour = colour("pt-color", attributes.pointColour);
    attributes.fillColour = colour("pt-fill-color", attributes.fillColour);
    attributes.circleColour = colour("circled-pt-color", juce::Colour(kNotSet));
    attributes.shadowColour = colour("pt-shadow-color", juce::Colour(0xFF000000u));
    attributes.dotColour = colour("pt-dot-color", juce::Colour(0x00000000u));
    attributes.imagePath = text("pt-img");
    attributes.filled = flag("pt-fill");
    attributes.circled = flag("circled-pt");
    attributes.showImage = flag("diplay-pt-img");
    attributes.showOnlyOnHover = flag("display-pt-on-hover");
    attributes.shadow = flag("display-pt-shadow");
    attributes.flatDesign = flag("flat-design");
    attributes.shadowSize = number("pt-shadow-size", 1.5f);
    attributes.shadowX = number("pt-shadow-x", 0.0f);
    attributes.shadowY = number("pt-shadow-y", 0.0f);
    attributes.borderThickness = number("pt-border-thickness", 2.0f);
    attributes.dotSize = number("pt-dot-size", 0.0f);
}

// Replaces the whole look; an empty image path leaves an image set earlier in place.
void DraggablePoint::ApplyPointAttributes(const DraggablePointAttributes& attributes)
{
    look = attributes;
    if (!attributes.imagePath.empty())
        SetImage("bg-image", attributes.imagePath, true);
    Repaint();
}

// Uses the width for both axes, as the point is square. With a width of 30, the centre (50, 40)
// puts the corner at (35, 25).
void DraggablePoint::SetCenterPosition(float x, float y)
{
    const float w = static_cast<float>(getWidth());
    setBounds(static_cast<int>(x - w / 2.0f), static_cast<int>(y - w / 2.0f), getWidth(), getHeight());
}

// Subtracts the same integer half that CurrentCentre adds, so a centre set here reads back
// exactly, even for odd widths.
void DraggablePoint::SetCenterX(int x)
{
    setBounds(x - getWidth() / 2, getY(), getWidth(), getHeight());
}

void DraggablePoint::SetCenterY(int y)
{
    setBounds(getX(), y - getWidth() / 2, getWidth(), getHeight());
}

// Limits a position to the owner's area if the owner is itself a component, otherwise to the
// parent's; with neither it is returned unchanged. Both ends are allowed: in a width of 200, 230
// becomes 200 and -5 becomes 0.
juce::Point<int> DraggablePoint::ClampToOwner(juce::Point<int> position) const
{
    const auto* owner = dynamic_cast<const juce::Component*>(mOwner);
    if (owner == nullptr)
        owner = getParentComponent();
    if (owner == nullptr)
        return position;
    return {std::clamp(position.x, 0, owner->getWidth()), std::clamp(position.y, 0, owner->getHeight())};
}

juce::Point<int> DraggablePoint::CurrentCentre() const
{
    return {getX() + getWidth() / 2, getY() + getWidth() / 2};
}

// Ignores the coordinates, so the whole square takes the mouse, including the corners outside a
// drawn circle.
bool DraggablePoint::hitTest(int, int)
{
    return isEnabled() || GetReactWhenDisabled();
}

void DraggablePoint::StartAnimation()
{
    // Starting a running timer would restart its interval and delay the next step.
    if (!isTimerRunning())
        startTimer(kHoverTickMs);
}

// The flags are set after the owner's hook returns, so the owner must not delete the point from
// that hook; the same holds for mouseExit.
void DraggablePoint::mouseEnter(const juce::MouseEvent& e)
{
    SmartComponent::mouseEnter(e);
    mPointerOver = true;
    if (mOwner != nullptr)
        mOwner->OnPointMouseEnter(*this, mIndex, e);
    mGrowing = true;
    // Coming back before the shrink ended: the point grows and stays grown.
    mShrinking = false;
    StartAnimation();
}

void DraggablePoint::mouseExit(const juce::MouseEvent& e)
{
    SmartComponent::mouseExit(e);
    mPointerOver = false;
    if (mOwner != nullptr)
        mOwner->OnPointMouseExit(*this, mIndex, e);
    // Growing is not cancelled here: the timer finishes it first and then shrinks, so a brief pass
    // still plays the full pulse.
    mShrinking = true;
    StartAnimation();
}

void DraggablePoint::mouseDown(const juce::MouseEvent& e)
{
    // Becomes null if the point is deleted during the base handler; members must not be touched
    // after that.
    juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::mouseDown(e);
    if (self == nullptr)
        return;
    mMouseDownCentre = CurrentCentre();
    if (mOwner != nullptr)
        mOwner->OnPointMouseDown(*this, mIndex, ClampToOwner(mMouseDownCentre), e);
}

void DraggablePoint::mouseDrag(const juce::MouseEvent& e)
{
    juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::mouseDrag(e);
    if (self == nullptr || mOwner == nullptr)
        return;
    // The offset is the total since the press, not the last step, and is added to the stored
    // centre. With the command modifier it is quartered for fine moves: 40 pixels become 10, and 3
    // become 0 through truncation.
    const int dx = juce::roundToInt(e.position.x - e.mouseDownPosition.x);
    const int dy = juce::roundToInt(e.position.y - e.mouseDownPosition.y);
    const float factor = e.mods.isCommandDown() ? 0.25f : 1.0f;
    const juce::Point<int> position{mMouseDownCentre.x + static_cast<int>(static_cast<float>(dx) * factor),
                                    mMouseDownCentre.y + static_cast<int>(static_cast<float>(dy) * factor)};
    mOwner->OnPointDragged(*this, mIndex, ClampToOwner(position), e);
}

void DraggablePoint::mouseUp(const juce::MouseEvent& e)
{
    juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::mouseUp(e);
    if (self == nullptr || mOwner == nullptr)
        return;
    // Reports where the point now stands, not where the pointer is, so the owner gets the result
    // of its own moves.
    mOwner->OnPointMouseUp(*this, mIndex, ClampToOwner(CurrentCentre()), e);
}

void DraggablePoint::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (mOwner != nullptr)
        mOwner->OnPointDoubleClicked(*this, mIndex, e);
}

void DraggablePoint::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    juce::Component::SafePointer<juce::Component> self(this);
    // JUCE's base handler passes the wheel event on to the parent, so the parent sees it before
    // the owner's hook runs.
    juce::Component::mouseWheelMove(e, wheel);
    if (self != nullptr && mOwner != nullptr)
        mOwner->OnPointMouseWheel(*this, mIndex, e, wheel);
}

void DraggablePoint::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    // A layout change puts the diameter back to its resting size at the new scale; a running
    // animation goes on from there.
    mDiameter = static_cast<float>(getHeight()) / static_cast<float>(kReferenceSize) * kRestingDiameter;
}

// Changes the diameter by one pixel per tick, whatever the scale, and stops exactly at the scaled
// limit. Growing takes precedence over shrinking, and the timer ends only when neither is pending.
void DraggablePoint::timerCallback()
{
    const float s = static_cast<float>(getHeight()) / static_cast<float>(kReferenceSize);
    if (mGrowing)
    {
        mDiameter += 1.0f;
        if (mDiameter > kHoverDiameter * s)
        {
            mDiameter = kHoverDiameter * s;
            mGrowing = false;
        }
    }
    else if (mShrinking)
    {
        mDiameter -= 1.0f;
        if (mDiameter < kRestingDiameter * s)
        {
            mDiameter = kRestingDiameter * s;
            mShrinking = false;
        }
    }
    if (!mGrowing && !mShrinking)
        stopTimer();
    Repaint();
}

void DraggablePoint::Draw(juce::Graphics& g)
{
    const bool over = IsPointerOver();
    if (look.showOnlyOnHover && !over)
        return;
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float d = mDiameter;
    const float s = h / static_cast<float>(kReferenceSize);
    // Inset that centres the body: a width of 30 and a diameter of 12 give 9.
    const float o = (w - d) / 2.0f;
    const float b = look.borderThickness * s;

    if (look.shadow && look.pointColour.getAlpha() != 0)
    {
        // Shadow offset and reach are multiples of the current diameter, so the shadow grows with
        // the point. At d = 10, an offset of 0.5 shifts it by 5 pixels and a size of 1.5 lets it
        // fade out at 15. Only the part inside the component's bounds is filled.
        const juce::Point<float> centre{w / 2.0f + d * look.shadowX, h / 2.0f + d * look.shadowY};
        g.setGradientFill(juce::ColourGradient(look.shadowColour, centre, look.shadowColour.withAlpha(juce::uint8{0}),
                                               centre.translated(d * look.shadowSize, 0.0f), true));
        g.fillRect(getLocalBounds());
    }

    DrawBody(g, o, d, b);

    if (GetInheritedTextDisplay())
    {
        g.setColour(look.pointColour);
        g.setFont(0.8f * d);
        g.drawFittedText(GetText(), getLocalBounds(), juce::Justification::centred, 1);
    }
}

void DraggablePoint::DrawBody(juce::Graphics& g, float o, float d, float b)
{
    const bool over = IsPointerOver();
    const float w = static_cast<float>(getWidth());
    const float s = static_cast<float>(getHeight()) / static_cast<float>(kReferenceSize);
    const juce::Colour outline = look.pointColour;
    // An unfilled point still gets a translucent body, with alpha 76 at rest and 153 under the
    // pointer; this replaces the colour's own alpha.
    juce::Colour fill = look.fillColour.getARGB() != kNotSet ? look.fillColour : look.pointColour;
    if (!look.filled)
        fill = WithAlphaByte(fill, over ? 153 : 76);
    const juce::Image image = GetImage("bg-image");

    if (look.shape == 1)
    {
        // A valid image replaces the square's outline and fill whether or not showImage is set;
        // the circle below requires that flag.
        if (image.isValid())
        {
            g.drawImage(image, juce::Rectangle<int>(static_cast<int>(o), static_cast<int>(o), static_cast<int>(d),
                                                    static_cast<int>(d))
                                   .toFloat());
            return;
        }
        g.setColour(outline);
        g.drawRect(juce::Rectangle<float>(o, o, d, d), b);
        g.setColour(fill);
        g.fillRect(juce::Rectangle<float>(o + b / 2.0f, o + b / 2.0f, d - b, d - b));
        return;
    }
    if (look.shape != 0)
        return;

    if (image.isValid() && look.showImage)
    {
        // The image circle reaches one border width beyond the body on each side: d = 12 and b = 2
        // give 16.
        const float D = d + 2.0f * b;
        const float start = (w - D) / 2.0f;
        // Restores the clip region at the end of this block, so the ring drawn later is not cut to
        // the image circle.
        juce::Graphics::ScopedSaveState state(g);
        juce::Path clip;
        clip.addEllipse(start, start, D, D);
        g.reduceClipRegion(clip);
        const float corner = std::floor(start);
        const float side = std::ceil(D);
        g.drawImage(image, juce::Rectangle<float>(corner, corner, side, side));
    }
    else
    {
        g.setColour(fill);
        // The outline is stroked centred on the circle's edge. The inset fill ends at the stroke's
        // inner side, while the flat design fills the full circle beneath it.
        if (look.flatDesign)
            g.fillEllipse(o, o, d, d);
        else
            g.fillEllipse(o + b / 2.0f, o + b / 2.0f, d - b, d - b);
        if (look.dotSize > 0.0f && look.dotColour.getAlpha() != 0)
        {
            const float dot = d * look.dotSize;
            g.setColour(look.dotColour);
            g.fillEllipse((w - dot) / 2.0f, (static_cast<float>(getHeight()) - dot) / 2.0f, dot, dot);
        }
        g.setColour(outline);
        g.drawEllipse(o, o, d, d, b);
    }

    if (look.circled)
    {
        // The ring has 60 percent of its base colour's alpha, so 255 becomes 153. Its diameter
        // follows the component's height but not the hover animation.
        const juce::Colour base = look.circleColour.getARGB() != kNotSet ? look.circleColour : outline;
        const int alpha = std::min(255, juce::roundToInt(static_cast<float>(base.getAlpha()) * 0.6f));
        const float ring = kRingDiameter * s;
        g.setColour(WithAlphaByte(base, alpha));
        g.drawEllipse((w - ring) / 2.0f, (static_cast<float>(getHeight()) - ring) / 2.0f, ring, ring,
                      b * 2.0f / 3.0f);
    }
}

} // namespace Corvane::JuceCorvaneLib
