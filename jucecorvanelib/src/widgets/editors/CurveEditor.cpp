/*
 * Holds a working copy of the curve parameter's floats, turns it into drawable paths and keeps its
 * undo and redo history. A model change enters through UpdateViewFromModel, which reads the data,
 * rebuilds the paths and records a history step; edits leave through SendCurve. Two flags, one for
 * drags and one for undo or redo, stop the editor's own writes from being recorded as new steps.
 * Reading and path building wait until the children are loaded.
 */
#include "jucecorvanelib/src/widgets/editors/CurveEditor.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/BaseLookAndFeel.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The oldest snapshots are dropped from the front, so the newest one is at the back, where Undo
// and Redo take it.
void PushBounded(std::deque<CurveEditor::Snapshot>& history, CurveEditor::Snapshot snapshot)
{
    history.push_back(std::move(snapshot));
    while (history.size() > CurveEditor::kMaxHistory)
        history.pop_front();
}
} // namespace

CurveEditor::CurveEditor(const std::string& name, const std::vector<int>& paramIds,
                         const std::vector<std::string>& titles, const Attributes& attributes,
                         DeclarativeUI::IParameterControllerGenerator* generator)
    : CurveSmallView(name, paramIds, titles, attributes.colour, generator), mAttributes(attributes)
{
}

std::unique_ptr<CurveEditor> CurveEditor::Create(XmlNode& node, const std::string& name,
                                                 DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    const XmlNode* style = context.GetStyledNode(&node);
    Attributes attributes;
    if (const XmlAttribute* colour = XMLUtils::FindAttribute("color", &node, style))
        attributes.colour = ZColour::GetColourFromAttribute(colour, context);
    attributes.glowSize = XMLUtils::GetAttribute<float>("glow-size", &node, style, 1.0f, FLT_MAX);
    attributes.alphaValue = XMLUtils::GetAttribute<float>("alpha-value", &node, style, 1.0f, FLT_MAX);
    return std::make_unique<CurveEditor>(name, params.paramIndices, params.entries, attributes, &builder);
}

// mLoaded must be set before the last call, since UpdateViewFromModel stops early without it. With
// valid data that call also records the loaded curve as the first undo entry, the baseline Undo
// can return to. The height taken here is the reference for Scale.
void CurveEditor::UpdateAfterChildrenLoading()
{
    CurveSmallView::UpdateAfterChildrenLoading();
    mReferenceHeight = static_cast<float>(getHeight());
    mLoaded = true;
    UpdateViewFromModel(CurveId());
}

bool CurveEditor::TryRegisterSlot(const std::string& name)
{
    if (name == "SetActive")
        RegisterSlot<void(int)>(name, [this](int tool) { SetActive(tool); });
    else if (name == "Undo")
        RegisterSlot<void()>(name, [this] { Undo(); });
    else if (name == "Redo")
        RegisterSlot<void()>(name, [this] { Redo(); });
    else
        return DeclarativeUI::SmartComponent::TryRegisterSlot(name);
    return true;
}

// Copies as many floats as there are points, so the caller must have checked IsCurveParamDataValid
// first. The preview only grows here and keeps its values, so a reread during a drag does not wipe
// it.
void CurveEditor::ReadCurve()
{
    const auto data = GetParameterController(CurveId()).GetDataValue();
    mCurve.assign(static_cast<std::size_t>(GetPointCount()), 0.0f);
    std::memcpy(mCurve.data(), data.data, mCurve.size() * sizeof(float));
    if (mPreview.size() < mCurve.size())
        mPreview.resize(mCurve.size(), 0.0f);
}

void CurveEditor::SendCurve(bool notify)
{
    std::vector<std::uint8_t> bytes(mCurve.size() * sizeof(float));
    std::memcpy(bytes.data(), mCurve.data(), bytes.size());
    SetParamData(CurveId(), bytes, notify);
}

// A change of another parameter also rereads the curve, but PushUndoState ignores an unchanged
// curve, so it adds no step.
void CurveEditor::UpdateViewFromModel(int paramId)
{
    CurveSmallView::UpdateViewFromModel(paramId);
    if (!mLoaded)
        return;
    if (IsCurveParamDataValid())
    {
        ReadCurve();
        BuildPaths();
        if (!mWrittenDuringDrag && !mUndoRedoRunning)
            PushUndoState();
    }
    // Cleared on each update after loading, so the flag set by Undo or Redo does not suppress
    // later changes.
    mUndoRedoRunning = false;
    Repaint();
}

void CurveEditor::UpdateChildrenBounds()
{
    CurveSmallView::UpdateChildrenBounds();
    if (mLoaded)
    {
        // Calls the base version on purpose: a resize needs new paths, but must not reread the
        // curve or record an undo step.
        CurveSmallView::UpdateViewFromModel(CurveId());
        BuildPaths();
    }
}

void CurveEditor::PushUndoState()
{
    if (!IsCurveParamDataValid())
        return;
    // Leaving before the redo history is cleared matters: an update that repeats the current curve
    // after an undo keeps the redo steps.
    if (!mUndo.empty() && mUndo.back() == mCurve)
        return;
    PushBounded(mUndo, mCurve);
    // The redo history then holds the current curve alone.
    mRedo.clear();
    mRedo.push_back(mCurve);
}

// The back of mUndo is the curve now shown, so two entries are needed to go back. With A, B in
// mUndo, B moves to mRedo, A stays at the back and is sent.
void CurveEditor::Undo()
{
    if (mUndo.size() < 2)
        return;
    // Set before SendCurve, so that an update arriving from that write is not recorded as a new
    // edit.
    mUndoRedoRunning = true;
    PushBounded(mRedo, mUndo.back());
    mUndo.pop_back();
    mCurve = mUndo.back();
    SendCurve(true);
}

void CurveEditor::Redo()
{
    if (mRedo.empty())
        return;
    mUndoRedoRunning = true;
    mCurve = mRedo.back();
    mRedo.pop_back();
    PushBounded(mUndo, mCurve);
    SendCurve(true);
}

// Stroke widths follow the height: loaded at 200 and now 300 high gives 1.5, so a 3 pixel line is
// drawn 4.5 wide. Before a reference height is known the factor is 1.
float CurveEditor::Scale() const
{
    return mReferenceHeight > 0.0f ? static_cast<float>(getHeight()) / mReferenceHeight : 1.0f;
}

void CurveEditor::BuildPaths()
{
    mPath.clear();
    mAreaPath.clear();
    mPreviewPath.clear();
    const std::size_t n = mCurve.size();
    if (n == 0)
        return;
    if (mPreview.size() < n)
        mPreview.resize(n, 0.0f);
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const int steps = GetQuantisationSteps();
    // Quantisation makes neighbouring points share one source value. With 16 steps q is 3, so
    // indexes 0 to 2 read point 0 and 3 to 5 read point 3; with 0 steps each index reads itself.
    const float q = steps != 0 ? 48.0f / static_cast<float>(steps) : 1.0f;
    const int wholeQ = std::max(1, static_cast<int>(q));
    const bool preview = mPreviewShown || mTool == kAfterExponential;
    // Maps 1 to the top, 0 to the middle and -1 to the bottom, on whole pixels: at height 100 a
    // value of 0.5 lands at 25.
    const auto pixelY = [h](float v) {
        const float y = std::trunc((1.0f - v) * h / 2.0f);
        return std::clamp(y < 1.0f ? 0.0f : y, 0.0f, h);
    };
    // The area starts and ends on the zero line, so the fill lies between that line and the curve.
    mAreaPath.startNewSubPath(0.0f, h / 2.0f);
    for (std::size_t i = 0; i < n; ++i)
    {
        const auto index = static_cast<int>(i);
        // The first index is left out, matching the range mouseUp copies into the curve, so what
        // is shown is what gets committed.
        const bool inPreview = preview && index > mFirst && index <= mLast;
        const auto read = static_cast<std::size_t>(std::min<float>(
            static_cast<float>(n - 1), std::trunc(static_cast<float>(index / wholeQ) * q)));
        const float v = inPreview ? mPreview[i] : mCurve[read];
        const juce::Point<float> p(static_cast<float>(i) * w / static_cast<float>(n), pixelY(v));
        if (i == 0)
            mPath.startNewSubPath(p);
        else
            mPath.lineTo(p);
        mAreaPath.lineTo(p);
        if (inPreview)
        {
            if (mPreviewPath.isEmpty())
                mPreviewPath.startNewSubPath(p);
            else
                mPreviewPath.lineTo(p);
        }
    }
    mAreaPath.lineTo(static_cast<float>(n - 1) * w / static_cast<float>(n), h / 2.0f);
    mAreaPath.closeSubPath();
}

void CurveEditor::Draw(juce::Graphics& g)
{
    const float s = Scale();
    const juce::Colour colour = GetColour();
    // A disabled editor or parent gets a faint flat drawing without glow, preview or trails.
    if (!isEnabled() || (getParentComponent() != nullptr && !getParentComponent()->isEnabled()))
    {
        g.setColour(colour.withAlpha(static_cast<std::uint8_t>(13)));
        g.strokePath(mPath, juce::PathStrokeType(6.0f * s));
        g.fillPath(mAreaPath);
        return;
    }
    auto* look = dynamic_cast<BaseLookAndFeel*>(&getLookAndFeel());
    const auto glowing = [&](const juce::Path& path, juce::Colour c) {
        if (path.isEmpty())
            return;
        // The glow needs BaseLookAndFeel; under another look and feel a plain stroke of the same
        // width is used.
        if (look != nullptr)
            look->DrawGlowingStroke(g, path, 3.0f * s, mAttributes.glowSize * 50.0f * s, c);
        else
        {
            g.setColour(c);
            g.strokePath(path, juce::PathStrokeType(3.0f * s));
        }
    };
    glowing(mPath, colour);
    const float alpha = mAttributes.alphaValue * 0.3f * 255.0f;
    // Capped before the cast, because a value above 255 would wrap to a faint alpha. An alphaValue
    // of 1 gives 77.
    const int areaAlpha = alpha <= 0.0f ? 0 : std::min(255, static_cast<int>(std::lround(alpha)));
    g.setColour(colour.withAlpha(static_cast<std::uint8_t>(areaAlpha)));
    g.fillPath(mAreaPath);
    glowing(mPreviewPath, mPreviewColour);
    // Where the play position just passed, lit in the second colour.
    if (const juce::Path& tracking = GetTrackingPath(); !tracking.isEmpty())
    {
        g.setColour(GetTrailColour());
        g.fillPath(tracking);
        glowing(tracking, GetTrailColour());
    }
    // Each further trail is fainter, at 1, 0.8, 0.64 and so on, so the first path in the list is
    // the strongest.
    float trailAlpha = 1.0f;
    for (const juce::Path& trail : GetTrailPaths())
    {
        g.setColour(GetTrailColour().withMultipliedAlpha(trailAlpha));
        g.strokePath(trail, juce::PathStrokeType(6.0f * s));
        trailAlpha *= 0.8f;
    }
}

} // namespace Corvane::JuceCorvaneLib
