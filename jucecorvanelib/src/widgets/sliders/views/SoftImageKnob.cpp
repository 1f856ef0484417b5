// The image knob: centre images in their rectangle, the tinted background
// image and the span hover image.

// GCC 12 with the sanitizers reports moved attribute values (a variant
// holding a string) as "may be used uninitialized"; they are initialised.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "jucecorvanelib/src/widgets/sliders/views/SoftImageKnob.h"

#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/HexColour.h"
#include "jucecorvanelib/src/widgets/sliders/views/KnobAttributeReader.h"

#include "basictools/exception/CException.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

// Extends the knob with pictures: a tinted background, an image shown while the ring is hovered,
// and a centre image with a hover variant. SetViewAttributes loads the images and stores the
// centre rectangle as written, in fractions or pixels; UpdateAfterChildrenLoading must follow it,
// as it turns that rectangle into final pixels using the component's and image's sizes.
// DrawBackground and DrawCenter then only read the results, together with the mouse zone. Slots
// and attribute setters can change colours and rectangle later and ask for a repaint.
SoftImageKnob::SoftImageKnob(const std::string& name, const ISliderAttribute& settings,
                             IParameterControllerGenerator* generator, const std::vector<int>& paramIds)
    : SoftKnob(name, settings, generator, paramIds)
{
}

SoftImageKnob::~SoftImageKnob() = default;

const AttributesDescription& SoftImageKnob::GetViewAttributesDescription() const
{
    return ImageKnobAttributesDescription();
}

const AttributesDescription& SoftImageKnob::ImageKnobAttributesDescription()
{
    // Built once, on the first call, and shared by all instances afterwards.
    static const AttributesDescription description = [] {
        using View = SoftImageKnob;
        // Works on a copy, so the knob's own attributes are kept here while the additions and the
        // new name do not show up in the base description.
        AttributesDescription d = KnobAttributesDescription();
        d.name = "softimageknob";
        for (const char* key : {"center-image", "center-hover-image", "span-hover-image"})
            AttributesHolder::AddImageAttribute(d, key);
        AddKnobField<View, juce::Colour>(d, "bg-image-color", AttributeType::kColour,
                                         AttributeValue(juce::Colour(kNotSet)),
                                         [](View& v) -> juce::Colour& { return v.mBgImageColour; });
        AddKnobField<View, juce::Colour>(d, "span-hover-image-color", AttributeType::kColour,
                                         AttributeValue(juce::Colour(kNotSet)),
                                         [](View& v) -> juce::Colour& { return v.mSpanHoverImageColour; });
        // The rectangle's sides are reached through accessor functions rather than as plain
        // fields, so these four entries need their own getter and setter. Both functions are
        // captured by value because the stored entries outlive this call; d is captured by
        // reference, as it is used only while building.
        const auto rectEntry = [&d](const std::string& name, double defaultValue, auto get, auto set) {
            AttributeDescriptor entry;
            entry.type = AttributeType::kDouble;
            entry.value = AttributeValue(defaultValue);
            entry.getter = [get](const AttributesHolder& h) {
                // The cast to a reference throws if the holder is not this view, so these entries
                // must only be used with a SoftImageKnob.
                return AttributeValue(static_cast<double>(get(dynamic_cast<const View&>(h).mCenterImageRect)));
            };
            entry.setter = [set](AttributesHolder& h, const AttributeValue& value) {
                // Writes the side directly, as pixels before zoom; the conversion in
                // UpdateAfterChildrenLoading is not run for it.
                View& view = dynamic_cast<View&>(h);
                set(view.mCenterImageRect, value.ToFloat());
                view.Repaint();
            };
            d.Add(name, std::move(entry));
        };
        using Rect = juce::Rectangle<float>;
        rectEntry("center-image-x", 0.0, [](const Rect& r) { return r.getX(); }, [](Rect& r, float v) { r.setX(v); });
        rectEntry("center-image-y", 0.0, [](const Rect& r) { return r.getY(); }, [](Rect& r, float v) { r.setY(v); });
        // A default size of -1 stands for the image's own width or height, filled in by
        // UpdateAfterChildrenLoading.
        rectEntry("center-image-w", -1.0, [](const Rect& r) { return r.getWidth(); },
                  [](Rect& r, float v) { r.setWidth(v); });
        rectEntry("center-image-h", -1.0, [](const Rect& r) { return r.getHeight(); },
                  [](Rect& r, float v) { r.setHeight(v); });
        return d;
    }();
    return description;
}

void SoftImageKnob::RegisterImageKnobSlots()
{
    RegisterSlot<void(const std::string&)>("SetBgImageColor", [this](const std::string& text) {
        mBgImageColour = ColourFromHexString(text);
        Repaint();
    });
    RegisterSlot<void(const std::string&)>("SetSpanHoverImageColor", [this](const std::string& text) {
        mSpanHoverImageColour = ColourFromHexString(text);
        // This colour is visible only while the ring is hovered. Otherwise it is just stored, and
        // the next hover picks it up.
        if (mMouseZone == MouseZone::Ring)
            Repaint();
    });
}

void SoftImageKnob::SetViewAttributes(XmlNode& element, SShared& context)
{
    SoftKnob::SetViewAttributes(element, context);
    RegisterImageKnobSlots();
    const XmlNode* node = &element;
    const XmlNode* style = context.GetStyledNode(node);
    const KnobAttributeReader r(node, style, context);
    const std::string name = getName().toStdString();
    // Names the attribute, the path and the component, so that a wrong path in a layout can be
    // found from the message alone.
    const auto fail = [&name](const std::string& attribute, const std::string& path) {
        CORVANE_THROW("Can't find " + attribute + " " + path + " for component " + name);
    };

    r.Colour("bg-image-color", mBgImageColour);
    const std::string centre = r.OptionalText("center-image").value_or("");
    if (!centre.empty() && !SetImage("center-image", centre, true))
        fail("center-image", centre);
    // Without a hover image of its own, a given centre image is stored under the hover key as
    // well. DrawCenter picks the key by hover state alone, so the picture would otherwise vanish
    // under the pointer.
    const std::string hover = r.OptionalText("center-hover-image").value_or("");
    if (!hover.empty() || centre.empty())
    {
        if (!SetImage("center-hover-image", hover, true))
            fail("center-hover-image", hover);
    }
    else
        SetImage("center-hover-image", centre, true);
    const std::string spanHover = r.OptionalText("span-hover-image").value_or("");
    if (!spanHover.empty() && !SetImage("span-hover-image", spanHover, true))
        fail("span-hover-image", spanHover);

    // One attribute with the relative prefix switches all four sides: if only
    // center-image-relative-x is given, center-image-w and its siblings are no longer read.
    mCenterImageRelative = XMLUtils::HasAttributeWithPrefix("center-image-relative-", node, style);
    const std::string prefix = mCenterImageRelative ? "center-image-relative-" : "center-image-";
    // The starting size means the whole component in relative mode (1.0) and the image's own size
    // in pixel mode (-1.0).
    const float size = mCenterImageRelative ? 1.0f : -1.0f;
    float x = 0.0f;
    float y = 0.0f;
    float w = size;
    float h = size;
    r.Float(prefix + "x", x);
    r.Float(prefix + "y", y);
    r.Float(prefix + "w", w);
    r.Float(prefix + "h", h);
    mCenterImageRect = {x, y, w, h};
    r.Colour("span-hover-image-color", mSpanHoverImageColour);
}

void SoftImageKnob::UpdateAfterChildrenLoading()
{
    SoftKnob::UpdateAfterChildrenLoading();
    const juce::Image image = GetImage("center-image");
    if (!image.isValid())
        return;
    juce::Rectangle<float>& r = mCenterImageRect;
    // Fractions become pixels of the component: x = 0.25 at a width of 200 gives 50. The result
    // overwrites the fractions, so this conversion belongs once after each SetViewAttributes.
    if (mCenterImageRelative)
    {
        const auto w = static_cast<float>(getWidth());
        const auto h = static_cast<float>(getHeight());
        r = {r.getX() * w, r.getY() * h, r.getWidth() * w, r.getHeight() * h};
        return;
    }
    // Each side is resolved separately: a given width of 40 with no height keeps 40 and takes the
    // image's height, without regard to proportions.
    if (r.getWidth() < 0.0f)
        r.setWidth(static_cast<float>(image.getWidth()));
    if (r.getHeight() < 0.0f)
        r.setHeight(static_cast<float>(image.getHeight()));
}

void SoftImageKnob::mouseEnter(const juce::MouseEvent& e)
{
    // The base handler goes first, so that the repaint shows the state it leaves behind.
    SoftKnob::mouseEnter(e);
    Repaint();
}

void SoftImageKnob::mouseExit(const juce::MouseEvent& e)
{
    SoftKnob::mouseExit(e);
    Repaint();
}

void SoftImageKnob::DrawBackground(juce::Graphics& g)
{
    const juce::Rectangle<float> bounds = getLocalBounds().toFloat();
    if (const juce::Image background = GetImage("bg-image"); background.isValid())
    {
        // Images are drawn with the opacity of the current fill, so it is reset here; a
        // translucent colour set earlier would make the picture fade.
        g.setOpacity(1.0f);
        g.drawImage(background, bounds, juce::RectanglePlacement::stretchToFit);
        if (mBgImageColour.getAlpha() != 0)
        {
            // The last argument makes the image act as a mask for the colour: a translucent tint
            // colours the picture, an opaque one covers it, and its transparent areas stay
            // untouched.
            g.setColour(mBgImageColour);
            g.drawImage(background, bounds, juce::RectanglePlacement::stretchToFit, true);
        }
    }
    if (mMouseZone != MouseZone::Ring)
        return;
    const juce::Image spanHover = GetImage("span-hover-image");
    if (!spanHover.isValid())
        return;
    // Three cases: an unset colour shows the image as it is, a given colour with alpha 0 shows
    // nothing, and any other colour is painted through the image's shape without the image itself.
    if (IsNotSet(mSpanHoverImageColour))
    {
        g.setOpacity(1.0f);
        g.drawImage(spanHover, bounds, juce::RectanglePlacement::stretchToFit);
    }
    else if (mSpanHoverImageColour.getAlpha() != 0)
    {
        g.setColour(mSpanHoverImageColour);
        g.drawImage(spanHover, bounds, juce::RectanglePlacement::stretchToFit, true);
    }
}

void SoftImageKnob::DrawCenter(juce::Graphics& g, bool centreHovered, bool /*enabled*/)
{
    // A knob disabled for the mouse gets no MIDI tint, on neither the image nor the value text.
    const juce::Colour overlay = IsDisabledForMouse() ? juce::Colour(kNotSet) : GetMidiOverlayColour();
    const juce::Image image = GetImage(centreHovered ? "center-hover-image" : "center-image");
    if (image.isValid())
    {
        const float zoom = GetZoom();
        // The stored rectangle is without zoom and is scaled afresh on each draw: 10, 10, 40, 40
        // at zoom 1.5 becomes 15, 15, 60, 60.
        const juce::Rectangle<float> target(mCenterImageRect.getX() * zoom, mCenterImageRect.getY() * zoom,
                                            mCenterImageRect.getWidth() * zoom, mCenterImageRect.getHeight() * zoom);
        g.setOpacity(1.0f);
        g.drawImage(image, target, juce::RectanglePlacement::stretchToFit);
        if (overlay.getAlpha() != 0)
        {
            g.setColour(overlay);
            g.drawImage(image, target, juce::RectanglePlacement::stretchToFit, true);
        }
    }
    // Text and value come after the image so that they lie on top, and they are drawn even when
    // there is no image.
    DrawCenterText(g);
    DrawCenterValue(g, overlay);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
