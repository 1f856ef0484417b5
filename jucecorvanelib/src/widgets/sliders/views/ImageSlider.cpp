// The image-strip view: reading the strips and the frame table, choosing
// the frame, drawing with tints, markers and the alpha hit test.
#include "jucecorvanelib/src/widgets/sliders/views/ImageSlider.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/CorvaneImageManager.h"
#include "jucecorvanelib/src/widgets/sliders/SliderAttributeRegistration.h"

#include "basictools/exception/CException.h"
#include "basictools/math/ArithmeticExpression.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/stl/StlUtils.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
// Shows a parameter as one frame of an image strip. SetViewAttributes records the strip files in
// mImages and reads the frame counts, marker geometry and optional table. UpdateViewStep then
// stores the frame, numbered from 1, in mCurrentFrame and asks for the repaint. DrawView and
// ViewHitTest read that stored frame and do not compute it again, so a change that affects the
// choice must go through an update to become visible. Markers come from a strip of their own with
// a separate count, but share the tinting code.
std::string WithoutExtension(const std::string& name)
{
    const std::size_t dot = name.find_last_of('.');
    const std::size_t slash = name.find_last_of("/\\");
    // A dot before the last slash belongs to a folder, so "v1.2/knob" has no extension and is
    // returned whole.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return name;
    return name.substr(0, dot);
}

// Keeps the dot, so WithoutExtension(name) + ExtensionOf(name) is the name again.
std::string ExtensionOf(const std::string& name)
{
    return name.substr(WithoutExtension(name).size());
}

std::string Prefixed(const std::string& name, const std::string& message)
{
    return name.empty() ? message : name + ": " + message;
}
} // namespace

ImageSlider::ImageSlider(const std::string& name, const ISliderAttribute& settings,
                         IParameterControllerGenerator* generator, const std::vector<int>& paramIds)
    : ISlider(name, settings, generator, paramIds)
{
    // The picture changes with the frame only, not with every value.
    mRepaintOnValueChange = false;
}

std::optional<int> ImageSlider::FrameCountFromName(const std::string& fileName)
{
    const std::string stem = WithoutExtension(fileName);
    const std::size_t underscore = stem.find_last_of('_');
    if (underscore == std::string::npos)
        return std::nullopt;
    const std::string rest = stem.substr(underscore + 1);
    // Only a digit or sign may start the count, so "knob_big.png" carries none. The cast to
    // unsigned char is needed because isdigit is undefined for negative char values.
    if (rest.empty() || !(std::isdigit(static_cast<unsigned char>(rest[0])) || rest[0] == '-' || rest[0] == '+'))
        return std::nullopt;
    // The limits are those of int, which lets the result be narrowed below without loss.
    const std::optional<long long> value = ReadIntegerText(std::string_view(rest), INT_MIN, INT_MAX);
    if (!value)
        return std::nullopt;
    return static_cast<int>(*value);
}

const AttributesDescription& ImageSlider::Description()
{
    static const AttributesDescription description = [] {
        using SliderAttributes::AddViewMember;
        AttributesDescription d = ISlider::SliderAttributesDescription();
        d.name = "imageslider";
        // The 1 here is the described default, not a fallback when reading: SetViewAttributes
        // throws if neither the attribute nor the file name gives a count.
        AddViewMember(d, "image-nb", AttributeType::kInt, &ImageSlider::mFrameCount, 1);
        AddViewMember(d, "marker-image-nb", AttributeType::kInt, &ImageSlider::mMarkerFrameCount, 0);
        AddViewMember(d, "marker-x", AttributeType::kInt, &ImageSlider::mMarkerX, 0);
        AddViewMember(d, "marker-y", AttributeType::kInt, &ImageSlider::mMarkerY, 0);
        AddViewMember(d, "marker-w", AttributeType::kInt, &ImageSlider::mMarkerW, 0);
        AddViewMember(d, "marker-h", AttributeType::kInt, &ImageSlider::mMarkerH, 0);
        return d;
    }();
    return description;
}

// On failure mImages is left as it was. An empty name counts as a failure.
bool ImageSlider::LoadStrip(const std::string& key, const std::string& name)
{
    if (name.empty())
        return false;
    std::string file;
    if (!CorvaneImageManager::GetInstance().FindImageFile(name, file, true, true))
        return false;
    mImages[key] = file;
    return true;
}

void ImageSlider::SetViewAttributes(XmlNode& element, SShared& context)
{
    const XmlNode* node = &element;
    const XmlNode* style = context.GetStyledNode(node);
    const auto& numbers = context.GetDoubleConstants();
    const std::string name = getName().toStdString();
    // Keeps an absent attribute apart from an empty one: without hover-image there is no hover
    // strip, while an empty hover-image fails in LoadStrip and throws.
    const auto text = [&](std::string_view attribute) -> std::optional<std::string> {
        const XmlAttribute* found = XMLUtils::FindAttribute(attribute, node, style);
        if (found == nullptr)
            return std::nullopt;
        return context.ExpandConstants(XMLUtils::ValueOf(*found));
    };
    const auto integer = [&](std::string_view attribute, int fallback) {
        return XMLUtils::TruncateToInt(
            XMLUtils::GetAttribute<double>(attribute, node, style, fallback, numbers, INT_MAX));
    };
    const auto frameCount = [&](std::string_view attribute, const std::string& file) {
        int count = integer(attribute, -1);
        // -1 stands for "not given", so writing -1 in the element also falls back to the file
        // name. An explicit 0 is kept.
        if (count == -1)
        {
            const std::optional<int> fromName = FrameCountFromName(file);
            if (!fromName)
                CORVANE_THROW(Prefixed(name, "Attribute (" + std::string(attribute) + ") required not defined"));
            count = *fromName;
        }
        return count;
    };

    const std::string image = context.ExpandConstants(XMLUtils::GetRequiredAttribute("image", node, style, name));
    // Must be set before SizeToImage, which chooses its method by the frame count.
    mFrameCount = frameCount("image-nb", image);
    if (!LoadStrip("image", image))
        CORVANE_THROW("Can't find image strip " + image + " for slider " + name);
    SizeToImage("image");

    if (const auto hover = text("hover-image"))
    {
        if (!LoadStrip("hover-image", *hover))
            CORVANE_THROW("Can't find (hover) image strip " + *hover + " for slider " + name);
        mHasHoverImage = true;
    }

    if (const auto marker = text("marker-image"))
    {
        if (!LoadStrip("marker-image", *marker))
            CORVANE_THROW("Can't find marker image strip " + *marker + " for slider " + name);
        mMarkerFrameCount = frameCount("marker-image-nb", *marker);
        mMarkerX = integer("marker-x", 0);
        mMarkerY = integer("marker-y", 0);
        int width = 0;
        int height = 0;
        CorvaneImageManager& images = CorvaneImageManager::GetInstance();
        // The default marker size is read from a name with 1 put before the extension: "m_4.png"
        // asks for "m_41.png". If no size is found it is 0 x 0, and marker-w and marker-h can
        // still replace either side.
        const std::string first = images.GetImagePath(WithoutExtension(*marker) + "1" + ExtensionOf(*marker));
        if (!images.GetImageSize(first, width, height, true))
            width = height = 0;
        mMarkerW = integer("marker-w", width);
        mMarkerH = integer("marker-h", height);
    }

    if (const auto table = text("image-mapping-table"); table && !table->empty())
    {
        std::vector<float> values;
        // Each piece is evaluated as an expression with the numeric constants, so entries need not
        // be plain numbers.
        for (const std::string& piece : stlutils::Split(*table, ",", true))
            values.push_back(static_cast<float>(ArithmeticExpression::Evaluate(piece, numbers)));
        auto mapping = std::make_unique<MappingTools::TablePotardMapping>(std::move(values));
        // Read back from the mapping because the local vector has been moved from.
        const std::vector<float>& stored = mapping->GetValues();
        if (stored.front() < 0.0f || stored.back() > 1.0f)
            CORVANE_THROW("Can't read attribute image-mapping-table (must be bounded between 0 and 1) for slider " +
                          name);
        // Stored only after the range check, so a rejected table never becomes the view's table.
        mFrameTable = std::move(mapping);
    }
}

void ImageSlider::SizeToImage(const std::string& key)
{
    // Fewer than two frames is sized as a plain image by the base class.
    if (mFrameCount < 2)
    {
        ISlider::SizeToImage(key);
        return;
    }
    int width = 0;
    int height = 0;
    if (!GetImageStripInfo("image", 1, width, height))
        return;
    // Only a side that is still unset takes the frame's size: a component 0 x 30 with a 64 x 64
    // frame becomes 64 x 30.
    setBounds(getX(), getY(), getWidth() <= 0 ? width : getWidth(), getHeight() <= 0 ? height : getHeight());
}

int ImageSlider::ComputeFrameIndex() const
{
    const int n = mFrameCount;
    const int painted = GetPaintedParamId();
    const float v = painted == -1 ? 0.0f : GetDisplayedValue(painted);
    float t = v;
    if (mFrameTable != nullptr)
    {
        const std::vector<float>& values = mFrameTable->GetValues();
        const auto m = static_cast<float>(values.size() - 1);
        const float p = std::clamp((m - 1.0f) * v, 0.0f, m - 1.0f);
        const auto k = static_cast<std::size_t>(p);
        t = values[k] + (p - static_cast<float>(k)) * (values[k + 1] - values[k]);
    }
    // Also protects the clamp below, whose upper bound would be under its lower one.
    if (n < 1)
        return 1;
    // Each frame covers an equal share of the range. With 4 frames, t = 0.25 gives frame 2; t = 1
    // gives index 4, which the clamp brings back to 3, so frame 4.
    const int f = std::clamp(static_cast<int>(static_cast<float>(n) * t), 0, n - 1);
    return f + 1;
}

void ImageSlider::UpdateViewStep(int paramId)
{
    ISlider::UpdateViewStep(paramId);
    if (paramId != GetPaintedParamId())
        return;
    // A count of 0 repaints at every update of the painted parameter, even though DrawView paints
    // no frame for it. Negative counts take the other branch, where ComputeFrameIndex returns 1.
    if (mFrameCount == 0)
    {
        mCurrentFrame = 1;
        Repaint();
    }
    else if (const int frame = ComputeFrameIndex(); frame != mCurrentFrame)
    {
        mCurrentFrame = frame;
        Repaint();
    }
}

void ImageSlider::SetParamIdxToPaint(std::int64_t index)
{
    // Stored before the refresh, so that the painted parameter is looked up with the new index.
    mParamIdxToPaint = index;
    UpdateViewFromModel(GetPaintedParamId());
}

void ImageSlider::mouseEnter(const juce::MouseEvent& e)
{
    ISlider::mouseEnter(e);
    // Tracked even without a hover strip; the repaint is needed only when the strip changes the
    // picture.
    mHovered = true;
    if (mHasHoverImage)
        Repaint();
}

void ImageSlider::mouseExit(const juce::MouseEvent& e)
{
    ISlider::mouseExit(e);
    mHovered = false;
    if (mHasHoverImage)
        Repaint();
}

bool ImageSlider::ViewHitTest(int x, int y)
{
    if (!ISlider::ViewHitTest(x, y))
        return false;
    const juce::Image frame = GetStripImage("image", static_cast<std::uint32_t>(mCurrentFrame));
    // Without a usable frame the whole area accepted by the base class counts as hit. The size
    // check also keeps the divisions below from dividing by zero.
    if (!frame.isValid() || getWidth() <= 0 || getHeight() <= 0)
        return true;
    // Maps component pixels to frame pixels, because the frame is drawn stretched: x = 40 in a
    // component 100 wide is column 20 of a frame 50 wide.
    const auto px = static_cast<int>(static_cast<double>(frame.getWidth()) / getWidth() * x);
    const auto py = static_cast<int>(static_cast<double>(frame.getHeight()) / getHeight() * y);
    if (px < 0 || py < 0 || px >= frame.getWidth() || py >= frame.getHeight())
        return false;
    // Alpha must reach 64 of 255, about a quarter, so faint edges and soft shadows let the mouse
    // through.
    return frame.getPixelAt(px, py).getAlpha() > 63;
}

void ImageSlider::DrawView(juce::Graphics& g)
{
    if (mFrameCount <= 0)
        return;
    // JUCE draws images with the context's current opacity, so an opaque colour is set to show the
    // frame at full strength.
    g.setColour(juce::Colour(0xFFFFFFFFu));
    const std::string key = mHasHoverImage && mHovered ? "hover-image" : "image";
    const juce::Image frame = GetStripImage(key, static_cast<std::uint32_t>(mCurrentFrame));
    if (!frame.isValid())
        return;
    const int painted = GetPaintedParamId();
    // The fallback colour has zero alpha, which DrawFrameWithTints skips. Testing for -1 here
    // avoids asking for the MIDI state of a parameter that does not exist.
    const juce::Colour overlay = (IsDisabled() && !GetReactWhenDisabled()) || painted == -1
                                     ? juce::Colour(0x00FFFFFFu)
                                     : GetMidiAssignable(painted).GetMidiAssignOverlayColour();
    DrawFrameWithTints(g, frame, getLocalBounds(), overlay);
}

void ImageSlider::Tint(juce::Graphics& g, const juce::Image& frame, juce::Rectangle<int> r, juce::Colour colour)
{
    g.setColour(colour);
    // The last argument makes JUCE use the image's alpha as a mask for the current colour, so
    // transparent pixels stay untouched and the colour's alpha sets the tint's strength.
    g.drawImage(frame, r.toFloat(), juce::RectanglePlacement::stretchToFit, true);
}

void ImageSlider::DrawFrameWithTints(juce::Graphics& g, const juce::Image& frame, juce::Rectangle<int> r,
                                     juce::Colour overlay)
{
    // Has to come before the tints: Tint changes the context's colour, and with it the opacity the
    // caller chose for the frame.
    g.drawImage(frame, r.toFloat(), juce::RectanglePlacement::stretchToFit, false);
    if (overlay.getAlpha() != 0)
        Tint(g, frame, r, overlay);
    const FilledDrawable& hover = GetHoverDrawable().GetBackground();
    // Needs a colour set on the hover drawable itself; an inherited one alone adds no tint. The
    // false argument leaves out the mouse being over a child component.
    if (!IsDisabled() && isMouseOver(false) && hover.HasOwnColour() && hover.GetInheritedColour().getAlpha() != 0)
        Tint(g, frame, r, hover.GetInheritedColour());
    const juce::Colour foreground = GetForeground().GetInheritedColour();
    if (foreground.getAlpha() != 0)
        Tint(g, frame, r, foreground);
    if (IsDisabled() && GetDisableColour().getAlpha() != 0)
        Tint(g, frame, r, GetDisableColour());
}

juce::Rectangle<int> ImageSlider::GetMarkerRect() const
{
    const float zoom = GetZoom();
    // Each number is scaled and cut toward zero on its own: 5 at zoom 1.5 becomes 7.
    return {static_cast<int>(static_cast<float>(mMarkerX) * zoom), static_cast<int>(static_cast<float>(mMarkerY) * zoom),
            static_cast<int>(static_cast<float>(mMarkerW) * zoom), static_cast<int>(static_cast<float>(mMarkerH) * zoom)};
}

void ImageSlider::DrawValueMarker(juce::Graphics& g, float value, juce::Colour colour, juce::Colour overlay,
                                  int /*paramId*/)
{
    const int count = mMarkerFrameCount;
    if (count < 1)
        return;
    // For the frame itself only this colour's alpha matters, as its opacity; the hue does not tint
    // it.
    g.setColour(colour);
    // Same equal shares as ComputeFrameIndex, without the table: 4 frames and value 0.5 give frame
    // 3.
    const int frameIndex = std::clamp(static_cast<int>(static_cast<float>(count) * value), 0, count - 1) + 1;
    const juce::Image frame = GetStripImage("marker-image", static_cast<std::uint32_t>(frameIndex));
    if (frame.isValid())
        DrawFrameWithTints(g, frame, GetMarkerRect(), overlay);
}

void ImageSlider::RepaintValueMarkers(float /*a*/, float /*b*/)
{
    // The marker's place does not depend on the value, only its frame does, so one rectangle
    // covers both the old and the new marker.
    repaint(GetMarkerRect());
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
