/*
 * Lays two draggable handles over a child component and keeps them in step with a start and a stop
 * parameter. Create resolves the parameters, UpdateAfterChildrenLoading then finds the child and
 * listens to its mouse events, and InitAfterAllGUILoaded fixes the width that the grab distance
 * scales with. A press near a handle selects its parameter, drags write to it, and positions are
 * computed from the controllers on each use instead of being cached. A change of a split parameter
 * is copied into the matching end of the range.
 */
#include "jucecorvanelib/src/widgets/keyboards/RangeSelector.h"

#include "jucecorvanelib/src/DeclarativeUI/IDrawableComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/graphics/CorvaneImageManager.h"
#include "jucecorvanelib/src/widgets/inputs/NodeReader.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/stl/CLocaleNumbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Height in pixels of both the drawn triangle and the strip at the top where a press can grab a
// handle.
constexpr int kGrabHeight = 10;

std::vector<int> BoundIds(const RangeSelector::Settings& s)
{
    // The order is a contract with ControllerOf, which looks controllers up by position: start 0,
    // stop 1, then split stop at 2. Split start is at 3, or at 2 when there is no split stop.
    std::vector<int> ids{s.startParamId, s.stopParamId};
    if (s.splitStopParamId)
        ids.push_back(*s.splitStopParamId);
    if (s.splitStartParamId)
        ids.push_back(*s.splitStartParamId);
    return ids;
}

std::string SixDecimals(float value)
{
    // The longest finite float takes 47 characters here (sign, 39 digits, point, six decimals), so
    // 64 are enough.
    char text[64];
    SnprintfC(text, sizeof text, "%.6f", static_cast<double>(value));
    return text;
}
} // namespace

// BoundIds reads settings before the move empties it, because base classes are initialised ahead
// of members.
RangeSelector::RangeSelector(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                             Settings settings)
    : SmartComponent(name), IViewControlled(generator, BoundIds(settings), this), mSettings(std::move(settings))
{
    // Values from a preset or the host must never keep the editor from
    // opening: they are reported and shown clamped.
    const float start = GetParameterControllerAt(0).GetValue();
    const float stop = GetParameterControllerAt(1).GetValue();
    if (stop < start)
        CLOG("gui", CLog::kWarning, "Value param ", mSettings.stopParamId, " is lower than value param ",
             mSettings.startParamId);
    // Written as a negated range test so that NaN, which fails every comparison, is logged too.
    for (const float value : {start, stop})
        if (!(value >= 0.0f && value <= 1.0f))
            CLOG("gui", CLog::kWarning, "Param Value should be normalized ", SixDecimals(value));
}

RangeSelector::~RangeSelector()
{
    // A child that is still alive must not keep a pointer to this listener. The SafePointer is
    // null if the child went first.
    if (mChild != nullptr)
        mChild->removeMouseListener(this);
}

std::unique_ptr<RangeSelector> RangeSelector::Create(XmlNode& node, const std::string& name,
                                                     DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const NodeReader r = NodeReader::For(node, context);
    bool internal = r.Int("internal", 0) > 0;
    auto required = [&](const char* attribute) {
        const std::optional<std::string> text = r.Expanded(attribute);
        if (!text)
            CORVANE_THROW("Attribute (" + std::string(attribute) + ") required not defined");
        return builder.GetParamIdFromName(name, *text, internal);
    };
    Settings settings;
    settings.startParamId = required("param-id-start");
    settings.stopParamId = required("param-id-stop");
    for (const char* attribute : {"selector-img-path1", "selector-img-path2"})
        if (const std::optional<std::string> image = r.Expanded(attribute))
            settings.handleImages.push_back(CorvaneImageManager::GetInstance().GetCachedImage(*image));
    if (const std::optional<std::string> split = r.Expanded("split-param-stop"))
        settings.splitStopParamId = builder.GetParamIdFromName(name, *split, internal);
    if (const std::optional<std::string> split = r.Expanded("split-param-start"))
        settings.splitStartParamId = builder.GetParamIdFromName(name, *split, internal);
    if (const std::optional<juce::Colour> colour = r.Colour("selector-color"))
        settings.handleColour = *colour;
    return std::make_unique<RangeSelector>(name, &builder, std::move(settings));
}

void RangeSelector::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    const std::string childName = getName().toStdString() + "_Child";
    SmartComponent* child = FindChildRecursive(childName, true);
    if (child == nullptr)
        CORVANE_THROW("Midi Zone should have a keyboard child name " + childName);
    // Detaches from the earlier child first, so a repeated call neither leaves a stale listener
    // nor registers twice.
    if (mChild != nullptr)
        mChild->removeMouseListener(this);
    mChild = child;
    // The true flag also delivers events from components nested in the child, so a press on any of
    // them reaches mouseDown.
    child->addMouseListener(this, true);
}

void RangeSelector::InitAfterAllGUILoaded()
{
    SmartComponent::InitAfterAllGUILoaded();
    // The width at this moment becomes the reference for which the grab distance is 10 pixels. The
    // minimum of 1 avoids a division by zero.
    mReferenceWidth = std::max(getWidth(), 1);
    // A layout before this point measured against a reference of 1 pixel;
    // left so, every press near the start would grab it until a resize.
    mGrabDistance = static_cast<float>(getWidth()) * 10.0f / static_cast<float>(mReferenceWidth);
}

void RangeSelector::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    // Scales with the width: a selector 400 pixels wide at start-up and later 800 grabs within 20
    // pixels instead of 10.
    mGrabDistance = static_cast<float>(getWidth()) * 10.0f / static_cast<float>(mReferenceWidth);
}

juce::Rectangle<int> RangeSelector::ChildArea() const
{
    // The child may sit deeper than one level, so its bounds are converted from its own parent's
    // coordinates to this component's.
    return mChild == nullptr ? juce::Rectangle<int>() : getLocalArea(mChild->getParentComponent(), mChild->getBounds());
}

IParameterController& RangeSelector::ControllerOf(int paramId) const
{
    // By list position: the ids may repeat, and a bare id resolves to the
    // current entry.
    std::size_t index = paramId == mSettings.startParamId ? 0 : 1;
    if (paramId != mSettings.startParamId && paramId != mSettings.stopParamId)
    {
        index = 2;
        if (mSettings.splitStartParamId && paramId == *mSettings.splitStartParamId && mSettings.splitStopParamId)
            index = 3;
    }
    return GetParameterControllerAt(index);
}

float RangeSelector::ValueOf(int paramId) const
{
    const float value = ControllerOf(paramId).GetValue();
    // NaN would pass through clamp unchanged and then be cast to int in HandleX. Infinities also
    // become 0, not the nearer end.
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

int RangeSelector::HandleX(int handle) const
{
    const juce::Rectangle<int> child = ChildArea();
    const float v = ValueOf(handle == 0 ? mSettings.startParamId : mSettings.stopParamId);
    // Width minus one puts value 1 on the child's last pixel column. A child at x 20, 101 wide,
    // with value 0.5 gives 100 × 0.5 + 20 = 70.
    return static_cast<int>(static_cast<float>(child.getWidth() - 1) * v + static_cast<float>(child.getX()));
}

void RangeSelector::DrawBorder(juce::Graphics& g)
{
    SmartComponent::DrawBorder(g);
    if (mChild == nullptr)
        return;
    const int start = HandleX(0);
    const int stop = HandleX(1);
    g.setColour(juce::Colour::fromRGBA(0x55, 0x55, 0x55, 128));
    g.fillRect(0, 0, start, getHeight());
    g.fillRect(stop, 0, getWidth() - stop, getHeight());
    for (int handle = 0; handle < 2; ++handle)
    {
        const int x = handle == 0 ? start : stop;
        const std::size_t index = static_cast<std::size_t>(handle);
        if (index < mSettings.handleImages.size() && mSettings.handleImages[index].isValid())
        {
            const juce::Image& image = mSettings.handleImages[index];
            // drawImage uses the alpha of the current colour, which the half-transparent shading
            // would otherwise pass on to the image.
            g.setOpacity(1.0f);
            // The start image extends right from its x and the stop image ends at its x, so both
            // lie inside the range. The inner max keeps the clamp limits in order when the image
            // is wider than the component.
            const int left = std::clamp(handle == 0 ? x : x - image.getWidth(), 0,
                                        std::max(getWidth() - image.getWidth(), 0));
            g.drawImage(image, left, 0, image.getWidth(), getHeight(), 0, 0, image.getWidth(), image.getHeight());
            continue;
        }
        g.setColour(mSettings.handleColour);
        juce::Path triangle;
        triangle.addTriangle(static_cast<float>(x - 7), 0.0f, static_cast<float>(x + 7), 0.0f,
                             static_cast<float>(x), static_cast<float>(kGrabHeight));
        g.fillPath(triangle);
        g.fillRect(x, 0, 1, getHeight());
    }
}

void RangeSelector::SetChildEditing(bool on)
{
    // Casting a null pointer gives null, so this does nothing when the child is gone or is not an
    // IDrawableComponent.
    if (auto* drawable = dynamic_cast<DeclarativeUI::IDrawableComponent*>(mChild.getComponent()))
        drawable->SetMouseEditingEnabled(on);
}

void RangeSelector::mouseDown(const juce::MouseEvent& e)
{
    mDragging = false;
    const juce::Rectangle<int> child = ChildArea();
    // Start is tested first and wins when both handles are in reach. With the two on the same
    // spot, a drag to the right still works because mouseDrag hands over to stop.
    for (const int paramId : {mSettings.startParamId, mSettings.stopParamId})
    {
        if (mDragging)
            break;
        const float handle = static_cast<float>(child.getWidth() - 1) * ValueOf(paramId) +
                             static_cast<float>(child.getX());
        if (std::abs(static_cast<float>(e.x) - handle) < mGrabDistance && e.y <= kGrabHeight)
        {
            mDraggedParamId = paramId;
            mDragging = true;
            // Keeps the child from reacting to the same gesture while a handle is dragged; mouseUp
            // turns its editing on again, whether or not a handle was grabbed.
            SetChildEditing(false);
        }
    }
}

void RangeSelector::mouseUp(const juce::MouseEvent&)
{
    mDragging = false;
    SetChildEditing(true);
}

void RangeSelector::Write(int paramId, float value)
{
    IParameterController& controller = ControllerOf(paramId);
    // Every write is a complete edit of its own, so a drag produces one begin and end pair per
    // mouse event.
    controller.BeginEdit();
    controller.OnGuiValueChanged(value, false);
    controller.EndEdit();
}

void RangeSelector::mouseDrag(const juce::MouseEvent& e)
{
    if (mDragging && mChild != nullptr)
    {
        const juce::Rectangle<int> child = ChildArea();
        // At least 1, so a child one pixel wide or less does not divide by zero.
        const float span = static_cast<float>(std::max(child.getWidth() - 1, 1));
        const float v = std::clamp(static_cast<float>(e.x - child.getX()) / span, 0.0f, 1.0f);
        // On crossing, the drag changes parameter and the passed handle stays at its last value.
        // With start 0.3 and stop 0.6, dragging start to 0.7 writes 0.7 to stop; dragging back
        // below start switches again. Equal values do not switch.
        if (mDraggedParamId == mSettings.startParamId && v > ValueOf(mSettings.stopParamId))
            mDraggedParamId = mSettings.stopParamId;
        else if (mDraggedParamId == mSettings.stopParamId && v < ValueOf(mSettings.startParamId))
            mDraggedParamId = mSettings.startParamId;
        CLOG("gui", CLog::kNotice, "Drag (", getName().toStdString(), ": val = ", v, " for param ",
             mDraggedParamId);
        Write(mDraggedParamId, v);
    }
    repaint();
}

void RangeSelector::UpdateViewFromModel(int paramId)
{
    // Split stop is tested first, so if both split parameters share an id only the stop end is
    // written.
    if (mSettings.splitStopParamId && paramId == *mSettings.splitStopParamId)
    {
        // Also redirects a drag in progress: the next mouseDrag continues with this end.
        mDraggedParamId = mSettings.stopParamId;
        Write(mSettings.stopParamId, ControllerOf(paramId).GetValue());
    }
    else if (mSettings.splitStartParamId && paramId == *mSettings.splitStartParamId)
    {
        mDraggedParamId = mSettings.startParamId;
        Write(mSettings.startParamId, ControllerOf(paramId).GetValue());
    }
    repaint();
}

} // namespace Corvane::JuceCorvaneLib
