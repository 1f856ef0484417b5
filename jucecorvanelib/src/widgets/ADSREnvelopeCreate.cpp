// ADSREnvelope: the "adsrenvelope" element's attributes.
#include "jucecorvanelib/src/widgets/ADSREnvelope.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include "basictools/exception/CException.h"
#include "basictools/math/ArithmeticExpression.h"
#include "basictools/xml/XmlAttributes.h"

#include <climits>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

// Builds an envelope from one element in three steps: it reads settings into locals, constructs
// the object, then fills the object's fields. Lookups consult the node together with its style,
// and numeric ones are given the context's constants. The shift-drag flag has to be read before
// construction because the constructor takes it, while the other settings are assigned afterwards.
// An unknown feedback type throws after construction, and the unique_ptr then destroys the
// half-configured envelope.
std::unique_ptr<ADSREnvelope> ADSREnvelope::Create(XmlNode& node, const std::string& name,
                                                   DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    const auto& constants = context.GetDoubleConstants();
    const auto find = [&](const char* attribute) { return XMLUtils::FindAttribute(attribute, &node, style); };
    const auto flag = [&](const char* attribute, bool fallback) {
        const XmlAttribute* found = find(attribute);
        return found == nullptr ? fallback : xml_tools::ReadIntAttribute(found, XMLUtils::NameOf(node), constants);
    };
    const auto number = [&](const char* attribute, float fallback) {
        return XMLUtils::GetAttribute<float>(attribute, &node, style, fallback, constants,
                                             std::numeric_limits<float>::max());
    };
    // An absent attribute leaves the field untouched, so the initialisers in the class act as the
    // default colours.
    const auto colour = [&](const char* attribute, juce::Colour& field) {
        if (const XmlAttribute* found = find(attribute))
            field = ZColour::GetColourFromAttribute(found, context);
    };

    // An element without an index yields -1, which replaces the member's initial 0 below. An
    // expression with a fraction is truncated to an int.
    int index = -1;
    if (const XmlAttribute* found = find("index"))
        index = XMLUtils::TruncateToInt(ArithmeticExpression::Evaluate(XMLUtils::ValueOf(*found), constants));

    int sustainStyle = kSustainNone;
    float sustainSize = 0.0f;
    const XmlAttribute* sustain = find("sustain-style");
    // A missing attribute counts as "none". Text other than "img" or "line" also ends as
    // kSustainNone without an error, unlike an unknown feedback type, which throws.
    const std::string sustainText =
        sustain == nullptr ? std::string("none") : context.ExpandConstants(XMLUtils::ValueOf(*sustain));
    if (sustainText == "img")
        sustainStyle = kSustainImage;
    else if (sustainText == "line")
    {
        sustainStyle = kSustainLine;
        // The size is read for the line style only and stays 0 for the others.
        sustainSize = static_cast<float>(XMLUtils::GetComputedAttributeOr(
            "sustain-size", &node, style, 1.0, constants, std::numeric_limits<double>::max()));
    }

    const bool usingRates = flag("using-rates", false);
    const bool linearTime = flag("linear-time", true);
    const bool shiftDrag = flag("shift-drag-enable", false);
    const bool drawGlow = flag("draw-glow", true);
    const bool fillBelow = flag("fill-below", true);
    // The default here is false although the field starts as true. The unconditional assignment
    // below makes false win for envelopes built from an element.
    const bool prettyAlpha = flag("pretty-alpha", false);
    const bool bipolar = flag("bipolar", false);
    const float lineThickness = number("line-thickness", 4.0f);
    const float prettyAlphaAmount = number("pretty-alpha-amount", 0.3f);

    DeclarativeUI::ParamListInfo info(DeclarativeUI::ParametersAttributes(node, name, context, "param"));
    auto envelope = std::make_unique<ADSREnvelope>(name, &builder, info, shiftDrag);
    ADSREnvelope& e = *envelope;
    DraggablePoint::GetDraggablePointAttribute(e.pointAttributes, node, context);

    e.mIndex = index;
    e.sustainStyle = sustainStyle;
    e.sustainSize = sustainSize;
    e.usingRates = usingRates;
    e.linearTime = linearTime;
    e.drawGlow = drawGlow;
    e.fillBelow = fillBelow;
    e.prettyAlpha = prettyAlpha;
    e.bipolar = bipolar;
    e.lineThickness = lineThickness;
    e.prettyAlphaAmount = prettyAlphaAmount;

    colour("default-color", e.defaultColour);
    colour("hl-color", e.highlightColour);
    if (find("fake-decay-release-curve") != nullptr)
        e.fakeDecayReleaseCurve = static_cast<float>(XMLUtils::GetComputedAttributeOr(
            "fake-decay-release-curve", &node, style, 0.0, constants, std::numeric_limits<double>::max()));
    // Zero counts as not set: CurveValueOfSegment then falls back to fakeDecayReleaseCurve for the
    // release.
    e.fakeReleaseCurve = static_cast<float>(XMLUtils::GetComputedAttributeOr(
        "fake-release-curve", &node, style, 0.0, constants, std::numeric_limits<double>::max()));
    // A plain decimal, wholly a number, read the same way whatever the
    // process locale.
    e.widgetsScale = static_cast<float>(XMLUtils::GetPlainNumberAttributeOr(
        "widgets-scale", &node, style, e.widgetsScale, DraggablePoint::kMinWidgetsScale,
        DraggablePoint::kMaxWidgetsScale));
    e.allowCurveEdition = flag("allow-curve-edition", false);
    colour("grid-color", e.gridColour);
    // SetGrid refuses 0, so an attribute of 0 leaves the initial count of 1 and the grid drawing
    // never divides by zero.
    e.SetGrid(XMLUtils::GetAttribute<unsigned>("horizontal-grid", &node, style, 1u, constants, UINT_MAX),
              XMLUtils::GetAttribute<unsigned>("vertical-grid", &node, style, 1u, constants, UINT_MAX));
    // Alpha is 0, so the handle colour stays fully transparent unless "seg-pt-color" supplies
    // another.
    e.handleColour = juce::Colour(0x00FFFFFFu);
    colour("seg-pt-color", e.handleColour);
    colour("feedback-color", e.feedbackColour);
    e.feedbackWidth = number("feedback-width", e.feedbackWidth);
    // Both size defaults depend on widgetsScale, so it must be read before them. A scale of 0.5
    // gives a feedback point of 12.8 and a point size of 32.
    e.feedbackPointSize = number("feedback-point-size", e.widgetsScale * 25.6f);
    e.pointSize = number("point-size", e.widgetsScale * 64.0f);

    // Without the attribute, or when its text expands to nothing, the type stays kNoFeedback and
    // Draw paints the envelope. The three known names switch to the OpenGL path.
    if (const XmlAttribute* type = find("feedback-type"))
    {
        const std::string text = context.ExpandConstants(XMLUtils::ValueOf(*type));
        if (text == "smooth-scanner")
            e.mFeedbackType = kSmoothScanner;
        else if (text == "hard-scanner")
            e.mFeedbackType = kHardScanner;
        else if (text == "vertical-bar")
            e.mFeedbackType = kVerticalBar;
        else if (!text.empty())
            CORVANE_THROW("[ADSR] Unknown feedback type " + text);
    }
    return envelope;
}

} // namespace Corvane::JuceCorvaneLib
