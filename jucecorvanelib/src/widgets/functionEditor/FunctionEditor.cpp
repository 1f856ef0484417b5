// The function editor's construction, layout, parameters, slots and the
// editing operations its gestures and menus share.
#include "jucecorvanelib/src/widgets/functionEditor/FunctionEditor.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetFamilyTables.h"
#include "jucecorvanelib/src/Samples/ISamplesManager.h"
#include "jucecorvanelib/src/graphics/HexColour.h"
#include "jucecorvanelib/src/widgets/CopyBlockComponent.h"
#include "jucecorvanelib/src/widgets/MiniFileBrowser.h"
#include "jucecorvanelib/src/widgets/MsegCursorImages.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/stl/StlUtils.h"
#include "basictools/timing/CTiming.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace Corvane::JuceCorvaneLib
{

namespace
{
/** Sets a flag for a scope and restores the previous value. */
class FlagScope
{
public:
    // Restoring the previous value instead of false lets scopes nest: an inner one ends without
    // clearing a flag that an outer one set.
    FlagScope(bool& flag, bool value) : mFlag(flag), mPrevious(flag) { mFlag = value; }
    ~FlagScope() { mFlag = mPrevious; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& mFlag;
    bool mPrevious;
};
} // namespace

// Sets up everything that does not need the scale or the child components; those parts follow in
// UpdateAfterChildrenLoading. The point list gets its own copy of the attributes it works with, so
// later changes to the grid or the geometry have to be passed on to it.
FunctionEditor::FunctionEditor(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                               DeclarativeUI::ParamListInfo info, const FunctionEditorAttributes& attributes,
                               const DraggablePointAttributes& pointStyle, DeclarativeUI::SShared* context)
    : SmartComponent(name),
      FunctionEditorAttributes(attributes),
      IViewControlledWithParamList(generator, this,
                                   info.AddExpectedNames(DeclarativeUI::WidgetFamilyTables::GetFunctionDataEditorTitles())),
      mContext(context),
      mClock(&CTiming::SteadyNowNs)
{
    pointAttributes = pointStyle;
    mSustainColour = pointColour;
    mLoopColour = pointColour;
    // A starting guess: a reset value in the middle means a bipolar function. A change of the
    // kBipolar parameter overrides it.
    mBipolar = resetValue == 0.5f;

    mPoints.pointSize = pointSize;
    mPoints.handleSize = segmentHandleSize;
    mPoints.scale = 1.0f;
    mPoints.periodic = edgeContinuity;
    mPoints.maxTension = maxTension;
    mPoints.gridX = mGridX;
    mPoints.gridY = mGridY;
    SetScreenProperty(static_cast<float>(getWidth()), static_cast<float>(getHeight()),
                      static_cast<float>(pointSize) * 0.5f);

    // Defaults for an editor without grid parameters: 1 to 12, 16, 24 and 32 across and 1 to 24
    // upwards. ReadGridChoices replaces them where a parameter is declared.
    for (int i = 1; i <= 12; ++i)
        mGridXChoices.push_back(static_cast<std::uint8_t>(i));
    for (int i : {16, 24, 32})
        mGridXChoices.push_back(static_cast<std::uint8_t>(i));
    for (int i = 1; i <= 24; ++i)
        mGridYChoices.push_back(static_cast<std::uint8_t>(i));
    ReadGridChoices(kHorizontalGrid, mGridXChoices);
    ReadGridChoices(kVerticalGrid, mGridYChoices);

    // Its own texture keeps the points above the curve the editor renders.
    mPointsContainer = std::make_unique<OpenGLRenderedSmartComponent>(name + "PtsContainer");
    // The container covers the editor, so it lets clicks through to it, while the points and
    // handles inside still receive theirs.
    mPointsContainer->setInterceptsMouseClicks(false, true);
    addAndMakeVisible(*mPointsContainer);
    setWantsKeyboardFocus(true);
    setMouseCursor(juce::MouseCursor::CrosshairCursor);
    SetOpenGLRendered(true);

    // Both additional roles are needed for the second feedback position, so creation fails if
    // either is missing. The role number is also the index into the table of titles.
    if (stereoFeedback)
        for (int role : {kFeedbackPhaseAdditional, kFeedbackNextSegmentIndexAdditional})
            if (!HasRole(role))
                CORVANE_THROW("Mandatory param " +
                              DeclarativeUI::WidgetFamilyTables::GetFunctionDataEditorTitles()[static_cast<std::size_t>(role)] +
                              " not found ");

    // Built again once the look and feel is final; a draw mode set before then has a cursor.
    BuildDrawCursor();
    // The pins have to exist from here on, since SetFunctionMode and PlacePins use them without a
    // check. They become children in UpdateAfterChildrenLoading.
    mPins[0] = std::make_unique<LooperPin>(name + "StartPin", 0, this);
    mPins[1] = std::make_unique<LooperPin>(name + "EndPin", 1, this);
}

FunctionEditor::~FunctionEditor()
{
    // The selections and mCurrentPoint are plain pointers to components that mPoints owns, so they
    // are dropped before it destroys them.
    mSelectedPoints.clear();
    mSelectedSegments.clear();
    mCurrentPoint = nullptr;
    mPoints.clear();
}

// Returns -1 for a role outside the list. The callers take a negative id as "not declared": Value
// and Discrete then answer 0, and WriteIndex does nothing.
int FunctionEditor::RoleId(int role) const
{
    return role >= 0 && static_cast<std::size_t>(role) < ids.size() ? ids[static_cast<std::size_t>(role)] : -1;
}

float FunctionEditor::Value(int role) const
{
    const int id = RoleId(role);
    return id >= 0 ? GetParameterController(id).GetValue() : 0.0f;
}

int FunctionEditor::Discrete(int role) const
{
    const int id = RoleId(role);
    return id >= 0 ? GetParameterController(id).GetDiscreteIndex() : 0;
}

void FunctionEditor::WriteIndex(int role, std::uint32_t index)
{
    const int id = RoleId(role);
    if (id < 0)
        return;
    // Maps 0 to pointsLimit - 1 onto 0 to 1: with a limit of 31, index 3 is written as 3 / 30 =
    // 0.1. A limit of 1 would divide by zero, so it writes 0.
    const double value =
        pointsLimit <= 1 ? 0.0 : static_cast<double>(index) / static_cast<double>(pointsLimit - 1);
    SetParamNormValue(id, value, true);
}

void FunctionEditor::ReadGridChoices(int role, std::vector<std::uint8_t>& choices)
{
    const int id = RoleId(role);
    if (id < 0)
        return;
    // The names of the parameter's items are the grid values, limited to 0 to 255 because a choice
    // is stored in one byte. A parameter without items leaves the list empty, which
    // UpdateViewFromModel checks for.
    const auto& items = GetParameterController(id).GetItems();
    choices.clear();
    for (const auto& item : items)
        choices.push_back(static_cast<std::uint8_t>(RequireIntegerText(item, "grid value name", 0, 255)));
}

void FunctionEditor::SetScreenProperty(float width, float height, float margin)
{
    // The editor and its point list each keep the geometry. Both must change together, or the list
    // would turn values into other pixels than the editor does.
    ScreenProperty::SetScreenProperty(width, height, margin);
    mPoints.SetScreenProperty(width, height, margin);
}

// -- Layout ---------------------------------------------------------------------------------

void FunctionEditor::UpdateAfterChildrenLoading()
{
    // The constructor used the unscaled point size for the margin; it is set again here with the
    // scale. The pins take their size from the drawable height, so they come after it.
    const float s = GetScale();
    SetScreenProperty(static_cast<float>(getWidth()), static_cast<float>(getHeight()),
                      s * static_cast<float>(pointSize) * 0.5f);
    BuildDrawCursor();
    const int pin = static_cast<int>(GetDrawableHeight() * pinSize);
    for (auto& p : mPins)
    {
        p->setSize(pin, pin);
        addChildComponent(*p);
        p->setVisible(mFunctionMode == 2);
        p->toBack();
    }
    // The first child of each type wins. The pointers do not own the children, and resetting them
    // first drops what an earlier load found.
    mCopyBlock = nullptr;
    mFileBrowser = nullptr;
    for (auto* child : getChildren())
    {
        if (mCopyBlock == nullptr)
            mCopyBlock = dynamic_cast<CopyBlockComponent*>(child);
        if (mFileBrowser == nullptr)
            mFileBrowser = dynamic_cast<MiniFileBrowser*>(child);
    }
}

// The order matters: the geometry first, then the points, whose pixels derive from it, then the
// handles between the points, and last the pins, which stand at point positions.
void FunctionEditor::UpdateChildrenBounds()
{
    const float s = GetScale();
    SetScreenProperty(static_cast<float>(getWidth()), static_cast<float>(getHeight()),
                      s * static_cast<float>(pointSize) * 0.5f);
    mPoints.scale = s;
    const int p = static_cast<int>(static_cast<float>(pointSize) * s);
    const int h = static_cast<int>(static_cast<float>(segmentHandleSize) * s);
    for (auto& e : mPoints)
    {
        e.point->setSize(p, p);
        // x and y stay the same; setting them again recomputes the pixel position for the new
        // size.
        e.SetNormalizedPosition(e.x, e.y);
        e.segment->setSize(h, h);
    }
    mPoints.PlaceAllSegmentHandles();
    mPointsContainer->setBounds(0, 0, getWidth(), getHeight());
    SmartComponent::UpdateChildrenBounds();
    const int pin = static_cast<int>(GetDrawableHeight() * pinSize);
    // The sizes come before PlacePins, which subtracts the end pin's width to find its left edge.
    for (auto& pinComponent : mPins)
        pinComponent->setSize(pin, pin);
    PlacePins();
    if (!mPoints.empty())
        MarkCurveChanged();
}

void FunctionEditor::NotifyVisibilityChanged(bool showing)
{
    SmartComponent::NotifyVisibilityChanged(showing);
    // The container draws into a texture of its own, so it is asked to repaint separately when the
    // editor is shown.
    if (showing)
        mPointsContainer->repaint();
}

// The start pin has its left edge on the loop start and the end pin its right edge on the sustain
// point, so both lie inside the loop: a sustain point at x = 200 puts a 12 pixel pin at 188. An
// index with no point yet leaves its pin where it is.
void FunctionEditor::PlacePins()
{
    const int top = static_cast<int>(screenMargin);
    if (mLoopStartIndex < Count())
        mPins[0]->setTopLeftPosition(static_cast<int>(mPoints[mLoopStartIndex].screenX), top);
    if (mSustainIndex < Count())
        mPins[1]->setTopLeftPosition(
            static_cast<int>(mPoints[mSustainIndex].screenX - static_cast<float>(mPins[1]->getWidth())), top);
}

void FunctionEditor::BuildDrawCursor()
{
    const juce::Image image =
        MsegCursorImages::Make(MsegCursorImages::kDrawing, juce::Colours::black, getLookAndFeel());
    // The hot spot is the lower left pixel of the image, so that corner marks the place where
    // drawing happens.
    mDrawCursor = juce::MouseCursor(image, 0, MsegCursorImages::kSize - 1);
}

// -- Parameters -----------------------------------------------------------------------------

void FunctionEditor::UpdateViewFromModel(int paramId)
{
    // While this is set, AddPointAtScreen neither snaps nor moves the indices, and SetSustainIndex
    // leaves the loop start alone. A value coming from the model must not set off such edits.
    FlagScope updating(mUpdatingFromModel, true);
    int role = -1;
    // Roles that are not declared have the id -1, so a negative paramId must not match them. If
    // one parameter serves several roles, the last one is taken.
    for (int r = 0; r < kRoleCount; ++r)
        if (RoleId(r) == paramId && paramId >= 0)
            role = r;
    switch (role)
    {
    case kHorizontalGrid:
    case kVerticalGrid:
    {
        auto& choices = role == kHorizontalGrid ? mGridXChoices : mGridYChoices;
        if (!choices.empty())
        {
            const int n = static_cast<int>(choices.size());
            // Splits 0 to 1 into n equal steps. With the 15 default horizontal choices, 0.5 gives
            // int(7.5) = 7, which is the grid value 8; 1.0 would give 15 and is held at 14, the
            // value 32.
            const int index = std::clamp(static_cast<int>(static_cast<float>(n) * Value(role)), 0, n - 1);
            (role == kHorizontalGrid ? mGridX : mGridY) = choices[static_cast<std::size_t>(index)];
            mPoints.gridX = mGridX;
            mPoints.gridY = mGridY;
        }
        Repaint();
        break;
    }
    case kSnapToGrid:
        mPoints.snap = Value(role) >= 0.5f;
        break;
    case kTensionMode:
        mPoints.tensionMode = Value(role) > 0.5f;
        // The tension mode changes the shape between the points, so the handles on the segments
        // move although no point does.
        mPoints.PlaceAllSegmentHandles();
        MarkCurveChanged();
        break;
    case kFeedbackPhase:
    case kFeedbackNextSegmentIndex:
        // Phase and index are both read whichever of them changed, so the frame is published with
        // the current pair.
        mFeedbackPhase = Value(kFeedbackPhase);
        mFeedbackIndex = Discrete(kFeedbackNextSegmentIndex);
        PublishFrame();
        break;
    case kFeedbackPhaseAdditional:
    case kFeedbackNextSegmentIndexAdditional:
        if (stereoFeedback)
        {
            mFeedbackPhase2 = Value(kFeedbackPhaseAdditional);
            mFeedbackIndex2 = Discrete(kFeedbackNextSegmentIndexAdditional);
            PublishFrame();
        }
        break;
    case kBipolar:
        mBipolar = Value(role) >= 0.5f;
        PublishFrame();
        Repaint();
        break;
    case kSustainPoint:
    case kLoopStartPoint:
        UpdateIndexFromParameter(role);
        break;
    case kDrawMode:
        mDrawMode = Discrete(role);
        setMouseCursor(mDrawMode != 0 ? mDrawCursor : juce::MouseCursor::CrosshairCursor);
        break;
    default:
        break;
    }
}

void FunctionEditor::UpdateIndexFromParameter(int role)
{
    if (!HasRole(role))
        return;
    // Assigns the index directly instead of through SetSustainIndex or SetLoopStartIndex, which
    // would write the value back to the parameter it came from. A negative index becomes 0 before
    // the conversion to unsigned.
    const auto index = static_cast<std::uint32_t>(std::max(0, Discrete(role)));
    (role == kSustainPoint ? mSustainIndex : mLoopStartIndex) = index;
    PlacePins();
    Repaint();
    RefreshPointStyles();
}

// -- Slots and signals ----------------------------------------------------------------------

bool FunctionEditor::TryRegisterSlot(const std::string& name)
{
    // The registered function outlives this call, so it takes a copy of apply and leaves out name,
    // which is only a reference. Text is turned into a colour in this one place for all colour
    // slots.
    auto colourSlot = [this, &name](auto apply) {
        RegisterSlot<void(const std::string&)>(name, [this, apply](const std::string& text) {
            apply(ColourFromHexString(text));
            Repaint();
        });
        return true;
    };
    if (name == "DoubleCurve")
        RegisterSlot<void()>(name, [this] { DoubleCurve(); });
    else if (name == "Shift")
    {
        // Shifting carries points around the edge, which needs a periodic function; otherwise the
        // slot is reported as not available.
        if (!edgeContinuity)
            return false;
        // -1 shifts left, any other number right.
        RegisterSlot<void(int)>(name, [this](int v) { ShiftFunction(v == -1); });
    }
    else if (name == "Clear")
        RegisterSlot<void()>(name, [this] { Reset(true); });
    else if (name == "SetFunctionMode")
        RegisterSlot<void(int)>(name, [this](int mode) { SetFunctionMode(mode); });
    else if (name == "MirrorVertical")
        RegisterSlot<void()>(name, [this] { MirrorVertical(); });
    else if (name == "MirrorHorizontal")
        RegisterSlot<void()>(name, [this] { MirrorHorizontalAndNotify(); });
    else if (name == "SetCurrentPresetRelativeToPresetRootFolder")
        RegisterSlot<void(const std::string&)>(
            name, [this](const std::string& text) { SetCurrentPresetRelativeToPresetRootFolder(text); });
    else if (name == "SetCurveColor")
        return colourSlot([this](juce::Colour c) {
            curveColour = c;
            // Each segment holds its own copy of the colour, so the existing ones are changed too;
            // AdoptCreated passes the new colour to later ones.
            for (auto& e : mPoints)
                e.segment->colour = c;
            PublishFrame();
        });
    else if (name == "SetPointColor")
        return colourSlot([this](juce::Colour c) {
            pointColour = c;
            // Setting the same mode again derives the sustain and loop colours anew, since they
            // are copies of this colour in some modes.
            SetFunctionMode(mFunctionMode);
        });
    else if (name == "SetSpecificPointColor")
        return colourSlot([this](juce::Colour c) {
            pointSpecificColour = c;
            SetFunctionMode(mFunctionMode);
        });
    else if (name == "SetLoopColor")
        return colourSlot([this](juce::Colour c) { loopColour = c; });
    else if (name == "SetPinColor")
        return colourSlot([this](juce::Colour c) { pinColour = c; });
    else
        return SmartComponent::TryRegisterSlot(name);
    return true;
}

bool FunctionEditor::TryRegisterSignal(const std::string& name)
{
    if (name != "FunctionReset")
        return SmartComponent::TryRegisterSignal(name);
    // The signal is created at the first request, and further requests get the same one, so
    // earlier connections stay valid.
    if (mFunctionReset == nullptr)
        mFunctionReset = std::make_unique<boost::signals2::signal<void()>>();
    RegisterSignal<void()>(name, mFunctionReset.get());
    return true;
}

// Joins the text to the root folder and stores the whole path, not the relative one. Each refusal
// is logged and leaves the parameter as it was; if the parameter is not declared, the answer is
// false without a log entry.
bool FunctionEditor::SetCurrentPresetRelativeToPresetRootFolder(const std::string& text)
{
    namespace fs = std::filesystem;
    const int id = RoleId(kCurrentPresetPath);
    if (id < 0)
        return false;
    auto refuse = [&text] {
        CLOG("gui", CLog::kError, "[FunctionEditor] SetCurrentPresetRelativeToPresetRootFolder: refused path ", text);
        return false;
    };
    std::string root;
    if (isSamplePath)
    {
        if (mContext != nullptr && mContext->samplesManager != nullptr)
            root = mContext->samplesManager->GetSamplesFolder();
    }
    else if (mContext != nullptr)
        root = mContext->resourcesFolder;
    if (root.empty())
        return refuse();
    std::string relative = text;
    // Backslashes become slashes so that the path splits into the same folders on every platform.
    std::replace(relative.begin(), relative.end(), '\\', '/');
    const fs::path rel = fs::u8path(relative);
    // Joining an absolute path to the base would replace the base, so such text is refused before
    // the join.
    if (relative.empty() || rel.is_absolute() || rel.has_root_name() || rel.has_root_directory())
        return refuse();
    fs::path base = fs::u8path(root).lexically_normal();
    // A root written as "/res/" keeps an empty last part after normalising, which would count as a
    // folder in the comparison below; "/res" is used instead. A plain "/" is left as it is.
    if (base.filename().empty() && base.has_parent_path() && base != base.root_path())
        base = base.parent_path();
    const fs::path joined = (base / rel).lexically_normal();
    // The result must lie below the base: with "/res", the text "a/../../x" becomes "/x", which is
    // "../x" seen from the base and is refused. "a/.." gives ".", the base itself, and is refused
    // as well. The comparison works on the text and does not look at the disk.
    const fs::path inside = joined.lexically_relative(base);
    if (inside.empty() || inside == "." || *inside.begin() == "..")
        return refuse();
    const std::string written = joined.generic_u8string();
    // The limit counts UTF-8 bytes, not characters; a path that does not fit is refused rather
    // than cut. A negative data size counts as 0.
    if (written.size() > static_cast<std::size_t>(std::max(0, GetParameterController(id).GetDataSize())))
        return refuse();
    SetParamText(id, written, true);
    return true;
}

// -- Editing --------------------------------------------------------------------------------

void FunctionEditor::MarkCurveChanged()
{
    mCurveChanged = true;
    PublishFrame();
}

// New components come from the point list without colours or a parent. The segment goes to the
// back so that a point stays on top where its handle overlaps it. The container shows them but the
// list keeps owning them.
void FunctionEditor::AdoptCreated(const FunctionPoints::PairList& created)
{
    for (const auto& [point, segment] : created)
    {
        point->look.pointColour = pointColour;
        segment->colour = curveColour;
        mPointsContainer->addAndMakeVisible(*point);
        mPointsContainer->addAndMakeVisible(*segment);
        segment->toBack();
    }
    mPoints.UpdateWrapSegmentVisibility();
}

void FunctionEditor::Reset(bool withDefaultPoints)
{
    // The selections are emptied directly, without ClearSelection, because the components whose
    // look it would restore are destroyed just below.
    mSelectedPoints.clear();
    mSelectedSegments.clear();
    for (auto& e : mPoints)
    {
        mPointsContainer->removeChildComponent(e.point.get());
        mPointsContainer->removeChildComponent(e.segment.get());
    }
    mPoints.clear();
    mCurrentPoint = nullptr;
    if (withDefaultPoints)
    {
        // One write for the whole reset, after the indices are settled.
        FlagScope batch(mBatch, true);
        float b = resetValue;
        // A reset value of 0 would be the lowest value of a bipolar function, so the middle is
        // used instead.
        if (b == 0.0f && HasRole(kBipolar) && Value(kBipolar) > 0.5f)
            b = 0.5f;
        if (midiCurve)
            b = 0.0f;
        const float m = screenMargin;
        const float dh = GetDrawableHeight();
        const float w = screenWidth;
        // A periodic function starts with one point in the middle, others with a point at each
        // edge. With midiCurve the two go from 0 to 1, a rising line; otherwise both have the
        // height b.
        AddPointAtScreen(edgeContinuity ? static_cast<float>(static_cast<int>(w * 0.5f)) : 0.0f,
                         static_cast<float>(static_cast<int>(dh * (1.0f - b) + m)), true);
        if (!edgeContinuity)
        {
            const float e = midiCurve ? 1.0f : b;
            AddPointAtScreen(w, dh * (1.0f - e) + m, true);
        }
    }
    // During an update from the model the indices belong to their parameters, so they are not set
    // back to 0.
    if (!mUpdatingFromModel)
    {
        SetSustainIndex(0);
        SetLoopStartIndex(0);
    }
    RefreshPointStyles();
    OnFunctionChanged();
    mPoints.UpdateWrapSegmentVisibility();
    MarkCurveChanged();
}

// Returns null at the limit and also forgets the current point, so that a gesture does not go on
// with an older one.
DraggablePoint* FunctionEditor::AddPointAtScreen(float x, float y, bool noSnap)
{
    if (Count() >= pointsLimit)
    {
        mCurrentPoint = nullptr;
        return nullptr;
    }
    // Points from the model are not snapped, otherwise loading a function would change it.
    const auto pair = mPoints.InsertPointAtScreen(x, y, this, this, noSnap || mUpdatingFromModel);
    mCurrentPoint = pair.first;
    AdoptCreated({pair});
    MarkCurveChanged();
    if (!mUpdatingFromModel)
    {
        const auto index = static_cast<std::uint32_t>(pair.first->GetIndex());
        // A point inserted at or before a marked one moves it up by one, and its index follows:
        // with the sustain point at 3, a new point 2 makes it 4. The first point of an empty
        // function moves nothing.
        if (index <= mSustainIndex && Count() > 1)
            SetSustainIndex(mSustainIndex + 1);
        if (index <= mLoopStartIndex && Count() > 1)
            SetLoopStartIndex(mLoopStartIndex + 1);
        if (!mBatch)
            OnFunctionChanged();
    }
    return pair.first;
}

void FunctionEditor::RemovePointAt(std::uint32_t index)
{
    const std::uint32_t n = Count();
    // The two end points of an edge-to-edge function cannot be removed, because it has to span the
    // whole width.
    if (index >= n || (!edgeContinuity && (index == 0 || index + 1 == n)))
        return;
    auto& entry = mPoints[index];
    DraggablePoint* point = entry.point.get();
    BendableSegment* segment = entry.segment.get();
    mPointsContainer->removeChildComponent(point);
    mPointsContainer->removeChildComponent(segment);
    // Every plain pointer to the pair is dropped before the list destroys it.
    Deselect(point);
    Deselect(segment);
    if (mCurrentPoint == point)
        mCurrentPoint = nullptr;
    // A function is not left empty: removing its last point brings back the default shape. Reset
    // settles the indices and notifies, so nothing is left to do here.
    if (n <= 1)
    {
        Reset(true);
        return;
    }
    mPoints.RemovePoint(index);
    if (mSustainIndex != 0)
    {
        // If the loop covers two neighbouring points and its end is removed, the indices stay: for
        // a loop from 2 to 3, the former point 4 is now number 3 and becomes the end. This needs a
        // following point, which Count(), taken after the removal, confirms.
        const bool loopEndMovesOn = mFunctionMode == 2 && index == mSustainIndex &&
                                    mLoopStartIndex + 1 == mSustainIndex && index < Count();
        if (!loopEndMovesOn)
        {
            if (index <= mSustainIndex)
                SetSustainIndex(mSustainIndex - 1);
            if (mSustainIndex != 0 && index <= mLoopStartIndex && mLoopStartIndex > 0)
                SetLoopStartIndex(mLoopStartIndex - 1);
        }
    }
    if (!mBatch)
    {
        OnFunctionChanged();
        MarkCurveChanged();
    }
    PlacePins();
    Repaint();
}

void FunctionEditor::DeleteSelectedPoints()
{
    while (!mSelectedPoints.empty())
    {
        DraggablePoint* first = mSelectedPoints.front();
        // The index is read anew in each pass, since a removal renumbers the points behind it.
        RemovePointAt(static_cast<std::uint32_t>(first->GetIndex()));
        // An end point of an edge-to-edge function stays: drop it from the selection.
        Deselect(first);
    }
    ClearSelection();
}

bool FunctionEditor::IsSelected(const DraggablePoint* point) const
{
    return std::find(mSelectedPoints.begin(), mSelectedPoints.end(), point) != mSelectedPoints.end();
}

bool FunctionEditor::IsSelected(const BendableSegment* segment) const
{
    return std::find(mSelectedSegments.begin(), mSelectedSegments.end(), segment) != mSelectedSegments.end();
}

void FunctionEditor::Deselect(const DraggablePoint* point)
{
    mSelectedPoints.erase(std::remove(mSelectedPoints.begin(), mSelectedPoints.end(), point), mSelectedPoints.end());
}

void FunctionEditor::Deselect(const BendableSegment* segment)
{
    mSelectedSegments.erase(std::remove(mSelectedSegments.begin(), mSelectedSegments.end(), segment),
                            mSelectedSegments.end());
}

void FunctionEditor::ClearSelection()
{
    // Points and segments keep their selected look themselves, so it is taken back before the
    // lists that name them are emptied.
    for (auto* s : mSelectedSegments)
    {
        s->colour = curveColour;
        s->showOnlyOnHover = true;
        s->repaint();
    }
    for (auto* p : mSelectedPoints)
    {
        p->look.circled = false;
        p->repaint();
    }
    mSelectedPoints.clear();
    mSelectedSegments.clear();
    RefreshPointStyles();
}

// Mode 1 uses the sustain point, mode 2 the sustain point and the loop start as the ends of a
// loop. A missing parameter throws before anything has changed, so the previous mode stays intact.
void FunctionEditor::SetFunctionMode(int mode)
{
    if (mode == 1 && !HasRole(kSustainPoint))
        CORVANE_THROW("[FunctionEditor] Must declare parameter sustain-point to use the envelope mode");
    if (mode == 2 && (!HasRole(kSustainPoint) || !HasRole(kLoopStartPoint)))
        CORVANE_THROW("[FunctionEditor] Must declare parameters sustain-point and loopstart-point to use the "
                      "loopable envelope mode");
    mFunctionMode = mode;
    // A marker that the mode does not use gets the ordinary point colour and so disappears among
    // the others, while its index is kept.
    mSustainColour = mode != 0 ? pointSpecificColour : pointColour;
    mLoopColour = mode == 2 ? pointSpecificColour : pointColour;
    RefreshPointStyles();
    for (auto& pin : mPins)
        pin->setVisible(mode == 2);
    PlacePins();
    Repaint();
}

juce::Colour FunctionEditor::IndexColour(std::uint32_t index) const
{
    // The sustain point is tested first, so its colour wins when both indices are the same, as
    // they are at 0 after a reset.
    if (index == mSustainIndex)
        return mSustainColour;
    if (index == mLoopStartIndex)
        return mLoopColour;
    return pointColour;
}

void FunctionEditor::RefreshPointStyles()
{
    for (auto& e : mPoints)
    {
        e.point->look.pointColour = IndexColour(e.index);
        e.point->look.filled = true;
        e.point->look.fillColour = unselectedFillPointColour;
        e.point->look.borderThickness = pointBorderSize;
        e.point->repaint();
    }
}

void FunctionEditor::SetSustainIndex(std::uint32_t index)
{
    if (index >= pointsLimit || !HasRole(kSustainPoint))
        return;
    mSustainIndex = index;
    WriteIndex(kSustainPoint, index);
    PlacePins();
    Repaint();
    // Keeps the loop start below the sustain point, or both at 0: moving the sustain point to 2
    // with a loop start of 3 sets the loop start to 1. That value is not above the sustain point,
    // so the call does not come back here.
    if (mSustainIndex <= mLoopStartIndex && !mUpdatingFromModel)
        SetLoopStartIndex(index == 0 ? 0 : index - 1);
    RefreshPointStyles();
}

void FunctionEditor::SetLoopStartIndex(std::uint32_t index)
{
    if (index >= pointsLimit || !HasRole(kLoopStartPoint))
        return;
    // Moving the loop start past the loop end swaps their parts: with a loop from 2 to 4, a start
    // of 6 gives 4 to 6. The old end is saved first, because SetSustainIndex overwrites it and
    // compares the new one with the loop start.
    if (mFunctionMode == 2 && index > mSustainIndex)
    {
        mLoopStartIndex = mSustainIndex;
        SetSustainIndex(index);
    }
    else
        mLoopStartIndex = index;
    WriteIndex(kLoopStartPoint, mLoopStartIndex);
    PlacePins();
    Repaint();
    RefreshPointStyles();
}

void FunctionEditor::DoubleCurve()
{
    // Doubling is refused if the result would exceed the limit: with a limit of 31, 15 points are
    // still doubled and 16 are not.
    if (Count() > pointsLimit / 2)
        return;
    AdoptCreated(mPoints.Duplicate(this, this));
    OnFunctionChanged();
    MarkCurveChanged();
}

void FunctionEditor::ShiftFunction(bool left)
{
    const int w = mPoints.Shift(left);
    const auto n = static_cast<std::int64_t>(Count());
    // Without points the remainder below would divide by zero.
    if (n > 0)
    {
        // The flag stops SetSustainIndex from pulling the loop start along; it is rotated by its
        // own line right after.
        FlagScope updating(mUpdatingFromModel, true);
        // Shift returns by how much the indices move, and they wrap around the count: with 4
        // points, index 0 and a move of -1 become (0 + 4 - 1) % 4 = 3. The signed type and the
        // second remainder keep the result from going negative.
        SetSustainIndex(static_cast<std::uint32_t>(((static_cast<std::int64_t>(mSustainIndex) + n + w) % n + n) % n));
        SetLoopStartIndex(
            static_cast<std::uint32_t>(((static_cast<std::int64_t>(mLoopStartIndex) + n + w) % n + n) % n));
    }
    RefreshPointStyles();
    OnFunctionChanged();
    MarkCurveChanged();
    PlacePins();
    Repaint();
}

void FunctionEditor::MirrorVertical()
{
    // A y of 0.2 becomes 0.8. x stays, so the order of the points and the two indices remain
    // valid.
    for (auto& e : mPoints)
        e.SetNormalizedPosition(e.x, 1.0f - e.y);
    mPoints.PlaceAllSegmentHandles();
    OnFunctionChanged();
    MarkCurveChanged();
    Repaint();
}

void FunctionEditor::MirrorHorizontalAndNotify()
{
    // Mirroring in x turns the ascending order round, so it cannot be done point by point as in
    // MirrorVertical and is left to the list.
    mPoints.MirrorHorizontal();
    OnFunctionChanged();
    MarkCurveChanged();
    Repaint();
}

} // namespace Corvane::JuceCorvaneLib
