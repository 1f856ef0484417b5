// BasicMultiPointEnvelopEditor: the parameter block and its roles, the
// element's attributes, the statuses of stacked editors, slots and signals.
#include "jucecorvanelib/src/widgets/BasicMultiPointEnvelopEditor.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include "basictools/exception/CException.h"
#include "basictools/math/ArithmeticExpression.h"
#include "basictools/xml/XmlAttributes.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace
{
bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

/** n of a name made of prefix and a decimal number; −1 otherwise. */
int NumberAfter(const std::string& name, const char* prefix)
{
    const std::string p(prefix);
    // At most nine digits are accepted, so n can't overflow an int. With the prefix "RandX",
    // "RandX12" gives 12, while "RandX" and "RandX1a" give −1.
    if (name.compare(0, p.size(), p) != 0 || name.size() == p.size() || name.size() - p.size() > 9)
        return -1;
    int n = 0;
    for (std::size_t i = p.size(); i < name.size(); ++i)
    {
        if (name[i] < '0' || name[i] > '9')
            return -1;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}
} // namespace

BasicMultiPointEnvelopEditor::NotBendableSegment::NotBendableSegment(const std::string& name,
                                                                     IMultiPointEnvelopeEditor* editor, int index)
    : IMultiPointEnvelopeEditor::BendableSegment(name, editor, index)
{
    // Clicks pass through to the component behind, for the segment and its children alike, so it
    // can't be dragged to bend it.
    setInterceptsMouseClicks(false, false);
}

BasicMultiPointEnvelopEditor::BasicMultiPointEnvelopEditor(const std::string& name,
                                                           DeclarativeUI::IParameterControllerGenerator* generator,
                                                           const DeclarativeUI::ParamListInfo& info)
    : IMultiPointEnvelopeEditor(name),
      IViewControlled(generator, std::vector<int>(info.ids.begin(), info.ids.end()), this), mIds(info.ids),
      mNames(info.names)
{
    // One name per id, so that a position in the block indexes both lists.
    mNames.resize(mIds.size());
    // −1 marks a role no parameter has taken; the reads then fall back to 0 and Write does
    // nothing.
    mRoles.fill(-1);
    setMouseCursor(juce::MouseCursor::CrosshairCursor);

    RegisterSlot<void(int)>("ShowRandom", [this](int value) {
        const bool show = value != 0;
        // An unchanged state returns early, which spares the rebuild of the children.
        if (show == mRandomDisplay)
            return;
        mRandomDisplay = show;
        RebuildChildren(false);
    });
    RegisterSlot<void()>("LastPtPositionAsked", [this] { SendLastPointPosition(); });
    // Sent to stacked editors together, so each one picks out its own status. The slot counts
    // editors from 0 and mEditorNumber from 1: editor 0 addresses number 1.
    RegisterSlot<void(int, int)>("Status", [this](int editor, int status) {
        if (editor + 1 == mEditorNumber)
            SetStatus(status);
    });
    RegisterSlot<void(double, double)>("SetGridSize", [this](double size, double rows) { SetGridSize(size, rows); });
    RegisterSlot<void()>("ResetEditedPoint", [this] { SetEditedPoint(0, true); });
    RegisterSlot<void(int)>("SetEditedPoint", [this](int index) { SetEditedPoint(index, true); });
    // While this flag is up, Write drops whatever it is given.
    RegisterSlot<void(int)>("UpdatingParamBlock", [this](int value) { mUpdatingParamBlock = value > 0; });
    RegisterSignal("SendLastPtPosition", &mSendLastPtPosition);
    RegisterSignal("IsFirstPointSelected", &mIsFirstPointSelected);
    RegisterSignal("IsLastPointSelected", &mIsLastPointSelected);
    SetStatus(3);
}

BasicMultiPointEnvelopEditor::~BasicMultiPointEnvelopEditor() = default;

std::unique_ptr<BasicMultiPointEnvelopEditor> BasicMultiPointEnvelopEditor::Create(XmlNode& node,
                                                                                   const std::string& name,
                                                                                   DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    DeclarativeUI::ParamListInfo info(DeclarativeUI::ParametersAttributes(node, name, context, "param"));
    auto editor = std::make_unique<BasicMultiPointEnvelopEditor>(name, &builder, info);
    // Has to follow the construction: the roles and the position tables are filled here, and the
    // parameters can't be read by point before that.
    editor->SetEnvelopeEditorAttributes(node, context);
    return editor;
}

// -- The block ----------------------------------------------------------------------------

int BasicMultiPointEnvelopEditor::IdAt(int position) const
{
    return position >= 0 && static_cast<std::size_t>(position) < mIds.size()
               ? mIds[static_cast<std::size_t>(position)]
               : -1;
}

// A position outside the block or without a controller reads as 0, so callers may pass the −1 of
// an unassigned role straight in.
float BasicMultiPointEnvelopEditor::ValueAt(int position) const
{
    if (position < 0 || static_cast<std::size_t>(position) >= GetParamCount())
        return 0.0f;
    const auto& entry = GetParam(static_cast<std::size_t>(position));
    return entry.controller != nullptr ? entry.controller->GetValue() : 0.0f;
}

int BasicMultiPointEnvelopEditor::DiscreteAt(int position) const
{
    if (position < 0 || static_cast<std::size_t>(position) >= GetParamCount())
        return 0;
    const auto& entry = GetParam(static_cast<std::size_t>(position));
    return entry.controller != nullptr ? entry.controller->GetDiscreteIndex() : 0;
}

// The Write… methods below all end here, so a role or random value the block doesn't have is
// skipped without a check of their own.
void BasicMultiPointEnvelopEditor::Write(int position, float value)
{
    // By position: an unresolved id (−1) must not reach another entry.
    if (position < 0 || static_cast<std::size_t>(position) >= GetParamCount())
        return;
    // While the block is rebound the points re-read one by one: the rules
    // they pass through on the way are no edit of the new block.
    if (mUpdatingParamBlock)
        return;
    const auto& entry = GetParam(static_cast<std::size_t>(position));
    // Internal parameters' ids have the top bit set: negative as an int.
    if (entry.controller != nullptr && entry.paramId != -1)
        entry.controller->OnGuiValueChanged(value, false);
}

// Finds what a parameter is for from its name. Apart from the first test these are substring
// matches, so the first one that fits wins and the order matters. If two names give the same role,
// the later position replaces the earlier one.
void BasicMultiPointEnvelopEditor::AssignRole(const std::string& name, int position)
{
    int role = -1;
    if (name == "EnvelopLastActivePointIndex")
        role = kLastActivePoint;
    else if (Contains(name, "Edited Point"))
        role = kEditedPoint;
    else if (Contains(name, "Edited X"))
        role = kEditedX;
    else if (Contains(name, "Edited Y"))
        role = kEditedY;
    else if (Contains(name, "Feedback Current Phase"))
        role = kPhaseSegment;
    else if (Contains(name, "Current Phase Position"))
        role = kPhasePosition;
    else if (Contains(name, "Bipolar"))
        role = kBipolar;
    else if (Contains(name, "Added Point"))
        role = kAddedPoint;
    else if (Contains(name, "Removed Point"))
        role = kRemovedPoint;
    else if (Contains(name, "LinkFirstAndLast"))
        role = kLink;
    else if (Contains(name, "Scale"))
        role = kScale;
    else if (Contains(name, "Snap To Grid"))
        role = kSnap;
    if (role >= 0)
    {
        mRoles[static_cast<std::size_t>(role)] = position;
        return;
    }
    // The random names are checked against mMaxPoints and mHasLevel, so both have to be set before
    // names are assigned.
    const int N = mMaxPoints;
    const int randomX = NumberAfter(name, "RandX");
    const int randomY = mHasLevel ? NumberAfter(name, "RandY") : -1;
    if (randomX < 0 && randomY < 0)
        return;
    // Created at the first random name. Entries no name fills keep −1 and read as 0.
    if (mRandom.empty())
        mRandom.assign(static_cast<std::size_t>(mHasLevel ? 2 * N : N), -1);
    const int n = randomX >= 0 ? randomX : randomY;
    if (n < 1 || n > N)
        return;
    // The names count from 1 and the table from 0. With levels x and y alternate: "RandX3" goes to
    // entry 4 and "RandY3" to entry 5. Without levels "RandX3" goes to entry 2.
    const int entry = mHasLevel ? 2 * (n - 1) + (randomX >= 0 ? 0 : 1) : n - 1;
    mRandom[static_cast<std::size_t>(entry)] = position;
}

// Points the editor at another curve by swapping the ids behind its positions; the tables and
// roles stay as they are. The list holds two ids per point and, at its end, the id of the last
// active point.
void BasicMultiPointEnvelopEditor::SetCurveParams(const std::vector<int>& paramIds)
{
    if (paramIds.empty())
        return;
    const auto rebind = [this](int position, int id) {
        if (position >= 0 && static_cast<std::size_t>(position) < GetParamCount())
            SetParamIdForIndex(position, id);
    };
    const std::size_t perPoint = mHasLevel ? 2 : 1;
    // The last id is left out of the pairs: 9 ids make 4 points, or fewer if the table is shorter.
    // The ids come in pairs even without levels; the second of each pair is then passed over.
    const std::size_t points = std::min((paramIds.size() - 1) / 2, mPointTable.size() / perPoint);
    for (std::size_t i = 0; i < points; ++i)
        for (std::size_t axis = 0; axis < perPoint; ++axis)
            rebind(mPointTable[perPoint * i + axis], paramIds[2 * i + axis]);
    if (HasRole(kLastActivePoint))
        rebind(RolePosition(kLastActivePoint), paramIds.back());
    // As during a block switch: the controllers re-read their values and
    // the edited point follows without writing to the new curve.
    const bool updating = mUpdatingParamBlock;
    mUpdatingParamBlock = true;
    ReinitControllers();
    // Restores the earlier state and doesn't just clear the flag, so a call made during a block
    // switch leaves that switch still protected from writes.
    mUpdatingParamBlock = updating;
    Repaint();
}

// Lays down where each value sits in the block. With levels and 4 points, x and y alternate at
// positions 0 to 7 and the three tensions follow at 8 to 10.
void BasicMultiPointEnvelopEditor::InitParamIndices()
{
    const int N = mMaxPoints;
    mPointTable.clear();
    mTensionTable.clear();
    for (int i = 0; i < N; ++i)
    {
        if (mHasLevel)
        {
            mPointTable.push_back(2 * i);
            mPointTable.push_back(2 * i + 1);
        }
        else
            mPointTable.push_back(i);
    }
    if (mHasTension)
        for (int j = 0; j + 1 < N; ++j)
            mTensionTable.push_back(2 * N + j);
    // 0.5 is the value of an unbent segment, see WriteSegmentTensionParam. The lower bound of 0
    // matters because the check for at least 2 points comes only after this call.
    mTensionValues.assign(static_cast<std::size_t>(std::max(N - 1, 0)), 0.5f);
}

void BasicMultiPointEnvelopEditor::SetEnvelopeEditorAttributes(const XmlNode& node, DeclarativeUI::SShared& context)
{
    // Comes first because the steps below build on mMaxPoints, mHasLevel and mSegmentColour, which
    // aren't set here.
    IMultiPointEnvelopeEditor::SetEnvelopeEditorAttributes(node, context);

    const XmlNode* style = context.GetStyledNode(&node);
    const auto& constants = context.GetDoubleConstants();
    const auto find = [&](const char* attribute) { return XMLUtils::FindAttribute(attribute, &node, style); };
    const auto boolean = [&](const char* attribute, bool fallback) {
        return XMLUtils::GetBoolAttributeOr(attribute, &node, style, fallback, constants);
    };
    const auto colour = [&](const char* attribute) {
        const XmlAttribute* found = find(attribute);
        // A missing colour is fully transparent.
        return found != nullptr ? ZColour::GetColourFromAttribute(found, context) : juce::Colour(0x00000000u);
    };
    const auto real = [&](const char* attribute, float fallback) {
        return static_cast<float>(XMLUtils::GetAttribute<double>(attribute, &node, style, fallback, constants,
                                                                 std::numeric_limits<double>::max()));
    };

    for (std::size_t p = 0; p < mNames.size(); ++p)
    {
        AssignRole(mNames[p], static_cast<int>(p));
        // A block with a snap parameter must state its grid size; without the attribute the editor
        // isn't built.
        if (Contains(mNames[p], "Snap To Grid") && find("grid-size") == nullptr)
            CORVANE_THROW(XMLUtils::RequiredAttributeMessage("grid-size", {}));
    }

    if (const XmlAttribute* index = find("index"))
        mEditorNumber = XMLUtils::TruncateToInt(ArithmeticExpression::Evaluate(XMLUtils::ValueOf(*index), constants));
    if (const XmlAttribute* image = find("sustain-point-img"))
        mSustainImagePath = context.ExpandConstants(XMLUtils::ValueOf(*image));
    mHasTension = boolean("has-tension", true);
    const juce::Colour display = colour("display-color");
    const juce::Colour highlight = colour("hl-color");
    // SetStatus overwrites mSegmentColour, so the configured colour is kept apart to be put back
    // with status 3.
    mStatus3Colour = mSegmentColour;
    mDisplayColour = display;
    mHighlightColour = highlight;
    mLinkFirstLast = boolean("link-first-last", false);
    mInsetPoints = boolean("inset-points", false);
    mZeroFirstLast = boolean("zero-first-last", false);
    mZeroLastY = boolean("zero-last-y", false);
    mRandomDisplay = boolean("show-random", false);
    mDisplayGrid = boolean("display-grid", true);
    if (const XmlAttribute* magnetism = find("magnetism"))
    {
        const double value = ArithmeticExpression::Evaluate(XMLUtils::ValueOf(*magnetism), constants);
        // A value outside 0 to 0.5 is ignored and the earlier magnetism stays.
        if (value >= 0.0 && value <= 0.5)
            mMagnetism = static_cast<float>(value);
    }
    mDisplayFeedbackLine = boolean("display-feedback-line", false);

    // This test relies on the roles assigned in the loop above. Without a snap parameter the size
    // attributes aren't read at all.
    if (!HasRole(kSnap))
        mGridColumns = mGridRows = -1;
    else
    {
        mGridColumns = XMLUtils::GetAttribute<int>("grid-size", &node, style, -1, constants, INT_MAX);
        mGridRows = XMLUtils::GetAttribute<int>("grid-size-y", &node, style, -1, constants, INT_MAX);
    }
    mGridAlpha = real("grid-color-alpha", 0.08f);
    mSnapAlphaFactor = real("grid-color-alpha-snap-to-grid-factor", 2.5f);
    mQuarterLineFactor = real("grid-color-alpha-quarter-line-factor", 2.8f);
    if (const XmlAttribute* invert = find("invert-link-param"))
        mInvertLink = xml_tools::ReadIntAttribute(invert, XMLUtils::NameOf(node), constants) != 0;

    // Has to come after has-tension is read, as the tension table is filled only when that is set.
    InitParamIndices();
    if (mMaxPoints < 2)
        throw std::logic_error("BasicMultiPointEnvelopEditor needs at least 2 points");
}

int BasicMultiPointEnvelopEditor::GetNbActivePointsFromParam()
{
    // The parameter holds the index of the last active point, hence the 1. If the role is missing,
    // the result is 1 point.
    return DiscreteAt(RolePosition(kLastActivePoint)) + 1;
}

float BasicMultiPointEnvelopEditor::GetPointXParamValue(int i)
{
    const int entry = mHasLevel ? 2 * i : i;
    return entry >= 0 && static_cast<std::size_t>(entry) < mPointTable.size()
               ? ValueAt(mPointTable[static_cast<std::size_t>(entry)])
               : 0.0f;
}

float BasicMultiPointEnvelopEditor::GetPointYParamValue(int i)
{
    // Without levels the points all sit at half height.
    if (!mHasLevel)
        return 0.5f;
    const int entry = 2 * i + 1;
    return entry >= 0 && static_cast<std::size_t>(entry) < mPointTable.size()
               ? ValueAt(mPointTable[static_cast<std::size_t>(entry)])
               : 0.0f;
}

float BasicMultiPointEnvelopEditor::GetSegmentTensionParamValue(int i)
{
    if (!mHasTension)
        return 0.5f;
    // The fallback is 0.5 and not 0, because 0.5 means no bend and 0 would be the strongest bend
    // one way.
    return i >= 0 && static_cast<std::size_t>(i) < mTensionTable.size()
               ? ValueAt(mTensionTable[static_cast<std::size_t>(i)])
               : 0.5f;
}

float BasicMultiPointEnvelopEditor::GetRandomXParamValue(int i)
{
    const int position = RandomPosition(mHasLevel ? 2 * i : i);
    return position >= 0 ? ValueAt(position) : 0.0f;
}

float BasicMultiPointEnvelopEditor::GetRandomYParamValue(int i)
{
    if (!mHasLevel)
        return 0.0f;
    const int position = RandomPosition(2 * i + 1);
    return position >= 0 ? ValueAt(position) : 0.0f;
}

float BasicMultiPointEnvelopEditor::GetXParamValueById(int id)
{
    const int position = GetParamIdxFromId(id);
    return ValueAt(position);
}

float BasicMultiPointEnvelopEditor::GetYParamValueById(int id)
{
    return GetXParamValueById(id);
}

// Writes the point's position to its own parameters. If it is the edited point, the "Edited X" and
// "Edited Y" parameters get the same values, so they don't fall behind during a drag.
void BasicMultiPointEnvelopEditor::WritePointParams(int i)
{
    if (i < 0 || i >= mMaxPoints)
        return;
    const auto at = static_cast<std::size_t>(i);
    Write(mPointTable[mHasLevel ? 2 * at : at], mX[at]);
    if (mHasLevel)
        Write(mPointTable[2 * at + 1], mY[at]);
    if (i == mEditedPoint)
    {
        Write(RolePosition(kEditedX), mX[at]);
        Write(RolePosition(kEditedY), mY[at]);
    }
}

void BasicMultiPointEnvelopEditor::WriteLastActivePointParam()
{
    const int N = mMaxPoints;
    // Scales the last active index to 0 … 1: 5 active points out of 9 give 4 / 8 = 0.5. The test
    // for N == 1 avoids a division by 0.
    Write(RolePosition(kLastActivePoint),
          N == 1 ? 0.0f : static_cast<float>(mNbPoints - 1) / static_cast<float>(N - 1));
}

void BasicMultiPointEnvelopEditor::WriteSegmentTensionParam(int i)
{
    if (i < 0 || i >= static_cast<int>(mSegments.size()) || static_cast<std::size_t>(i) >= mTensionValues.size())
        return;
    const float T = mMaxTension;
    // Maps a tension of −T … T to 0 … 1: with T = 2, a tension of −1 gives 0.25 and 0 gives 0.5. A
    // T of 0 would divide by 0.
    const float value = T == 0.0f ? 0.0f : (GetSegment(i).GetTension() + T) / (2.0f * T);
    // Kept even when the block has no tension parameter to write to.
    mTensionValues[static_cast<std::size_t>(i)] = value;
    if (mHasTension && static_cast<std::size_t>(i) < mTensionTable.size())
        Write(mTensionTable[static_cast<std::size_t>(i)], value);
}

void BasicMultiPointEnvelopEditor::WriteRandomParams(int i)
{
    if (i < 0 || i >= mMaxPoints)
        return;
    const auto at = static_cast<std::size_t>(i);
    Write(RandomPosition(mHasLevel ? 2 * i : i), mRX[at]);
    if (mHasLevel)
        Write(RandomPosition(2 * i + 1), mRY[at]);
}

void BasicMultiPointEnvelopEditor::WriteAddedPointParam(int i)
{
    const int N = mMaxPoints;
    // Sends i + 1 on the scale of the last active point: with N = 5, i = 1 gives 2 / 4 = 0.5.
    // WriteRemovedPointParam uses the same scale.
    Write(RolePosition(kAddedPoint), N == 1 ? 0.0f : static_cast<float>(i + 1) / static_cast<float>(N - 1));
}

void BasicMultiPointEnvelopEditor::WriteRemovedPointParam(int i)
{
    const int N = mMaxPoints;
    Write(RolePosition(kRemovedPoint), N == 1 ? 0.0f : static_cast<float>(i + 1) / static_cast<float>(N - 1));
}

bool BasicMultiPointEnvelopEditor::CanRemoveLastPoint()
{
    // Each of these settings ties the last point to a place or to the first point, so removing it
    // would hand that rule to its neighbour.
    return !mConstrainedLastPoint && !mLinkFirstLast && !mZeroFirstLast && !mZeroLastY;
}

std::unique_ptr<IMultiPointEnvelopeEditor::BendableSegment> BasicMultiPointEnvelopEditor::CreateSegment(
    const std::string& name, int i)
{
    if (!mHasTension)
        return std::make_unique<NotBendableSegment>(name, this, i);
    return IMultiPointEnvelopeEditor::CreateSegment(name, i);
}

// The point at the start of the bent segment has the same index as the segment and becomes the
// edited point.
void BasicMultiPointEnvelopEditor::OnSegmentTensionChanged(int i)
{
    IMultiPointEnvelopeEditor::OnSegmentTensionChanged(i);
    SetEditedPoint(i, true);
    mRestoredPoint = i;
}

void BasicMultiPointEnvelopEditor::UpdatePointPosition(int i)
{
    IMultiPointEnvelopeEditor::UpdatePointPosition(i);
    const int n = mNbPoints - 1;
    // The number of segments must match the number of points; otherwise an index below could miss
    // the list. n < 1 would also make the remainders divide by 0.
    if (i < 0 || i > n || n < 1 || static_cast<int>(mSegments.size()) != n)
        return;
    // Updates the segments on both sides of the point, wrapping at the ends. With n = 4, point 0
    // updates segments 3 and 0, and so does point 4. The added n is needed because −1 % 4 is −1 in
    // C++.
    UpdateSegmentPosition(((i - 1) % n + n) % n);
    UpdateSegmentPosition(i % n);
}

void BasicMultiPointEnvelopEditor::EmitPointMoved(int i)
{
    // Points past the last active one move without a signal.
    if (i <= mNbPoints - 1)
        IMultiPointEnvelopeEditor::EmitPointMoved(i);
}

// Sets the layer, colours and mouse handling of one editor in a stack. Status 0 sends it to the
// back without a fill; the others bring it to the front. Only status 3 takes the mouse and draws
// the glow. An unlisted status keeps the last colours.
void BasicMultiPointEnvelopEditor::SetStatus(int status)
{
    mStatus = status;
    if (status != 0)
        toFront(false);
    else
        toBack();
    SetChildrenInteractive(status == 3);
    mDrawGlow = status == 3;
    mDrawFill = status != 0;
    switch (status)
    {
    case 0:
        // 51 of 255 is 20 percent opacity. mFillAlpha can stay as it is, since mDrawFill is off.
        mSegmentColour = mHighlightColour.withAlpha(static_cast<juce::uint8>(51));
        break;
    case 1:
        mSegmentColour = mDisplayColour;
        mFillAlpha = mAlphaMultiplier * 0.2f;
        break;
    case 2:
        mSegmentColour = mHighlightColour;
        mFillAlpha = mAlphaMultiplier * 0.2f;
        break;
    case 3:
        mSegmentColour = mStatus3Colour;
        mFillAlpha = mAlphaMultiplier * 0.1f;
        break;
    default:
        break;
    }
    // With any other status clicks fall through, children included, so an editor lying on top
    // doesn't block the one that is being edited.
    setInterceptsMouseClicks(status == 3, status == 3);
    Repaint();
}

void BasicMultiPointEnvelopEditor::SendLastPointPosition()
{
    // Only an editor that is shown and has status 2 or 3 answers, so hidden or background editors
    // of the stack stay silent. The width test guards the division below.
    if ((mStatus != 2 && mStatus != 3) || !isVisible() || mNbPoints == 0 || getWidth() == 0)
        return;
    const DraggablePoint& last = GetPoint(mNbPoints - 1);
    // The right edge of the last point as a fraction of the width: x 290 and a point 10 wide in
    // 400 pixels send 0.75.
    mSendLastPtPosition(static_cast<double>(last.getX() + last.getWidth()) / static_cast<double>(getWidth()));
}

void BasicMultiPointEnvelopEditor::SetGridSize(double size, double)
{
    static constexpr int kColumns[] = {128, 64, 32};
    // Splits 0 … 1 into three steps: 0.5 gives index 1 and 64 columns. 1.0 would give index 3, and
    // the clamp brings it back to 2, which is 32 columns. The second argument is not used, so
    // mGridRows keeps its value.
    const int index = std::clamp(static_cast<int>(static_cast<float>(size) * 3.0f), 0, 2);
    mGridColumns = kColumns[index];
    Repaint();
}

} // namespace Corvane::JuceCorvaneLib
