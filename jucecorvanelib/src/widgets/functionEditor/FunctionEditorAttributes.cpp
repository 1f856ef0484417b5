/*
 * Fills the function editor's settings from one XML element. The loop pin settings are read first,
 * then a reader made for the same node and context supplies the rest. Each lookup is given the
 * field's present value to fall back on, so an absent attribute keeps what the object already
 * held. The reads run in sequence and two depend on earlier ones: the selected fill colour on the
 * point colour, and the feedback point size on the feedback type.
 */
#include "jucecorvanelib/src/widgets/functionEditor/FunctionEditorAttributes.h"

#include "jucecorvanelib/src/widgets/inputs/NodeReader.h"

#include "basictools/exception/CException.h"

#include <climits>

namespace Corvane::JuceCorvaneLib
{

void FunctionEditorAttributes::ReadFunctionEditorAttributes(const XmlNode& node, DeclarativeUI::SShared& context)
{
    ReadLooperPinAttributes(node, context);
    const NodeReader r = NodeReader::For(node, context);
    auto colour = [&r](const char* name, juce::Colour& target) { target = r.Colour(name).value_or(target); };
    edgeContinuity = r.Bool("edge-continuity", edgeContinuity);
    resetValue = r.Float("reset-value", resetValue);
    colour("point-color", pointColour);
    colour("unselected-fill-point-color", unselectedFillPointColour);
    // Must follow the point-color read: an element that sets just point-color gets selected points
    // filled with that same colour, whatever this field held before.
    selectedFillPointColour = pointColour;
    colour("selected-fill-point-color", selectedFillPointColour);
    colour("point-specific-color", pointSpecificColour);
    colour("curve-color", curveColour);
    colour("grid-color", gridColour);
    colour("feedback-color", feedbackColour);
    pointSize = r.Int("point-size", pointSize);
    pointBorderSize = r.Float("point-border-size", pointBorderSize);
    selectedPointCircleAround = r.Bool("selected-point-circle-around", selectedPointCircleAround);
    segmentHandleSize = r.Int("segment-handle-size", segmentHandleSize);
    pointsLimit = XMLUtils::GetAttribute<unsigned>("points-limit", &r.node, r.style, pointsLimit,
                                                   context.GetDoubleConstants(), UINT_MAX);
    maxTension = r.Float("max-tension", maxTension);
    stereoFeedback = r.Bool("stereo-feedback", stereoFeedback);
    feedbackWidth = r.Float("feedback-width", feedbackWidth);
    midiCurve = r.Bool("midi-curve", midiCurve);
    const std::string type = r.Text("feedback-type");
    // Absent or empty text keeps the current type. Any other unknown word throws, and by then the
    // fields above have already been changed.
    if (type == "smooth-scanner")
        feedbackType = kSmoothScanner;
    else if (type == "hard-scanner")
        feedbackType = kHardScanner;
    else if (type == "vertical-bar")
        feedbackType = kVerticalBar;
    else if (type == "point")
        feedbackType = kPointFeedback;
    else if (!type.empty())
        CORVANE_THROW("[FunctionEditor] Unknown feedback type " + type);
    // In the other modes this attribute is not looked up, so the size keeps its value.
    if (feedbackType == kPointFeedback)
        feedbackPointSize = r.Int("feedback-point-size", feedbackPointSize);
    isSamplePath = r.Bool("is-sample-path", isSamplePath);
}

} // namespace Corvane::JuceCorvaneLib
