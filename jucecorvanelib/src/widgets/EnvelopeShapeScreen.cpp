/*
 * Turns a shape index and a bend value into a polyline, and hands the finished geometry from the
 * message thread to the OpenGL thread. Parameter and size changes mark the curve dirty and trigger
 * an async update, which rebuilds the geometry through the derived class's ShapeValue and
 * publishes a frame. RenderOpenGL copies that frame under mRenderLock and draws the copy. Dragging
 * writes a parameter and leaves the curve alone; the curve follows when env-type or env-param
 * reports a change.
 */
#include "jucecorvanelib/src/widgets/EnvelopeShapeScreen.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/IOpenGLRenderState.h"
#include "jucecorvanelib/src/graphics/ZDrawable.h"
#include "jucecorvanelib/src/widgets/PointerControl.h"
#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

#include "basictools/exception/CException.h"
#include "basictools/stl/StlUtils.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr float kDragPixelsPerUnit = 600.0f;

const std::vector<std::string>& ShapeTitles()
{
    // The order must match the Title enum, whose values index ids.
    static const std::vector<std::string> titles{"env-type", "env-param", "env-param-cont"};
    return titles;
}
} // namespace

EnvelopeShapeScreen::EnvelopeShapeScreen(const std::string& name,
                                         DeclarativeUI::IParameterControllerGenerator* generator,
                                         const DeclarativeUI::ParamListInfo& info, std::vector<int> shapeOrder,
                                         int fillAlpha)
    : SmartComponent(name), IViewControlledWithParamList(generator, this, info.AddExpectedNames(ShapeTitles())),
      mShapeOrder(std::move(shapeOrder)), mFillAlpha(fillAlpha)
{
    SetOpenGLRendered(true);
}

EnvelopeShapeScreen::~EnvelopeShapeScreen()
{
    // A pending update left to run would reach the pure virtual ShapeValue on a destroyed object,
    // and juce::AsyncUpdater expects none to be pending when it is destroyed.
    cancelPendingUpdate();
}

std::vector<int> EnvelopeShapeScreen::ReadShapeOrder(XmlNode& node, DeclarativeUI::SShared& context, int maxEntries,
                                                     const std::string& error, const char* location)
{
    const XmlAttribute* attribute = XMLUtils::FindAttribute("shape-order", &node, context.GetStyledNode(&node));
    if (attribute == nullptr)
        return {};
    std::vector<int> order;
    // Constants are expanded before the split, so one constant may hold the whole list. The text
    // "2,0,5" gives {2, 0, 5}; the entries are not compared with the number of shapes, only their
    // count is limited.
    for (const std::string& part : stlutils::Split(context.ExpandConstants(XMLUtils::ValueOf(*attribute)), ","))
        order.push_back(
            XMLUtils::ReadTextInRange<int>(part, "shape-order", context.GetDoubleConstants(), INT_MIN, INT_MAX));
    if (order.empty() || order.size() > static_cast<std::size_t>(maxEntries))
        throw CException(error + std::to_string(maxEntries) +
                             " shape indexes separated by ',' in the shape-order attribute",
                         location, __LINE__);
    return order;
}

void EnvelopeShapeScreen::UpdateAfterChildrenLoading()
{
    for (const int title : {kEnvType, kEnvParam})
        if (ids[static_cast<std::size_t>(title)] != -1)
            UpdateViewFromModel(ids[static_cast<std::size_t>(title)]);
    // Set even if the calls above found no change: an env-param of 0 equals the initial mEnvParam
    // and would not mark the curve dirty by itself.
    mCurveDirty = true;
    triggerAsyncUpdate();
}

void EnvelopeShapeScreen::UpdateChildrenBounds()
{
    LayOutVertically();
    // The margin on both sides is at least one pixel. At scale 1 and width 206 the curve starts at
    // 3 and is 200 wide; a very narrow view gives a width of 0 or less, which BuildGeometry draws
    // as a flat line.
    const float m = std::max(3.0f * GetScale(), 1.0f);
    mCurveStart = m;
    mCurveWidth = static_cast<float>(getWidth()) - 2.0f * m;
    mCurveDirty = true;
    triggerAsyncUpdate();
}

void EnvelopeShapeScreen::UpdateViewFromModel(int paramId)
{
    // Unbound parameters hold -1 in ids, so a paramId of -1 would otherwise match one of them.
    if (paramId == -1)
        return;
    if (paramId == ids[kEnvParam])
    {
        const float value = GetParameterController(paramId).GetValue();
        if (value != mEnvParam)
        {
            mEnvParam = value;
            mCurveDirty = true;
        }
    }
    else if (paramId == ids[kEnvType])
    {
        const int n = GetParameterController(paramId).GetDiscreteIndex();
        // A shorter order than the parameter's list draws no shape rather
        // than reading past the list.
        const int shape = n >= 0 && static_cast<std::size_t>(n) < mShapeOrder.size()
                              ? mShapeOrder[static_cast<std::size_t>(n)]
                              : -1;
        if (shape != mShapeIndex)
        {
            // Stored before LayOutVertically, so that an override which reads GetShapeIndex sees
            // the new shape.
            mShapeIndex = shape;
            mCurveDirty = true;
            LayOutVertically();
        }
    }
    if (mCurveDirty)
        triggerAsyncUpdate();
}

void EnvelopeShapeScreen::BuildGeometry()
{
    mCurveDirty = false;
    const int W = std::max(getWidth(), 0);
    // One point per pixel plus one for the right edge: a width of 206 gives 207 points, and a
    // width of 0 still gives one.
    mPoints.resize(static_cast<std::size_t>(W + 1));
    for (int i = 0; i <= W; ++i)
    {
        const float x = static_cast<float>(i);
        float s = 0.0f;
        // Pixels in the margins keep s = 0 and lie on the baseline. With start 3 and width 200,
        // pixel 103 asks for the shape at 0.5. The width test also prevents a division by zero.
        if (mCurveWidth > 0.0f && x >= mCurveStart && x <= mCurveStart + mCurveWidth)
            s = ShapeValue(mShapeIndex, (x - mCurveStart) / mCurveWidth, i);
        mPoints[static_cast<std::size_t>(i)] = {x, s * mCurveRange + mCurveOffset};
    }
    BuildThickPolyline(mPoints, mLineStrip, 3.0f * GetScale());
    mFillOutline = mPoints;
    // The margins put the first and last points on the baseline, so the outline closes along it.
    mFillOutline.push_back({0.0f, mCurveOffset});
}

void EnvelopeShapeScreen::handleAsyncUpdate()
{
    UpdateFrame();
}

void EnvelopeShapeScreen::UpdateFrame()
{
    // Geometry is built before the lock is taken, so the OpenGL thread waits for the copying and
    // not for the shape calculation. The colour is fetched on each call, even when the curve is
    // unchanged.
    if (mCurveDirty || mLineStrip.empty())
        BuildGeometry();
    const juce::Colour colour = GetCurrentDrawable().GetBackground().GetInheritedColour();
    std::lock_guard<std::mutex> lock(mRenderLock);
    mPublished.valid = true;
    mPublished.width = static_cast<float>(getWidth());
    mPublished.height = static_cast<float>(getHeight());
    mPublished.top = mCurveOffset + mCurveRange;
    mPublished.bottom = mCurveOffset;
    mPublished.colour = colour;
    mPublished.lineStrip = mLineStrip;
    mPublished.fillOutline = mFillOutline;
    TriggerOpenGLRepaint();
}

void EnvelopeShapeScreen::RenderOpenGL()
{
    IOpenGLRenderState* state = GetRenderState();
    if (state == nullptr)
        return;
    {
        std::lock_guard<std::mutex> lock(mRenderLock);
        if (!mPublished.valid)
            return;
        mFrame.valid = true;
        mFrame.width = mPublished.width;
        mFrame.height = mPublished.height;
        mFrame.top = mPublished.top;
        mFrame.bottom = mPublished.bottom;
        mFrame.colour = mPublished.colour;
        // assign reuses the capacity mFrame already has, so frames that do not grow need no new
        // allocation while the lock is held.
        mFrame.lineStrip.assign(mPublished.lineStrip.begin(), mPublished.lineStrip.end());
        mFrame.fillOutline.assign(mPublished.fillOutline.begin(), mPublished.fillOutline.end());
    }
    using namespace juce::gl;
    const Frame& f = mFrame;
    state->GetShaderProgram("common/Default");
    GLSetOrthoProjection(f.width, f.height, 1.0f);
    const juce::Colour c = f.colour;
    // The cast picks the 0 to 255 overload of withAlpha over the float one. The fill fades from
    // mFillAlpha at value 1 to transparent at the baseline, and is drawn first so that the line
    // lies on top.
    GLFillWithVerticalGradient(f.fillOutline, f.width, f.top, c.withAlpha(static_cast<juce::uint8>(mFillAlpha)),
                               f.bottom, c.withAlpha(static_cast<juce::uint8>(0)));
    glColor4f(c.getFloatRed(), c.getFloatGreen(), c.getFloatBlue(), c.getFloatAlpha());
    GLDrawTriangleStrip(f.lineStrip);
    CheckOpenGLErrors();
}

void EnvelopeShapeScreen::mouseDown(const juce::MouseEvent& e)
{
    // A drag cut off without its release (the editor closed) ends first.
    mDrag.Release(*this);
    mDrag.Press(e.mouseDownPosition.roundToInt());
    PointerControl::Get().SetUnboundedMovement(e, true);
}

void EnvelopeShapeScreen::mouseDrag(const juce::MouseEvent& e)
{
    // The target is env-param-cont, which UpdateViewFromModel does not handle; the drawn curve
    // moves when env-param changes.
    mDrag.Write(*this, ids[kEnvParamCont], mDrag.DragVertically(e.getPosition()), kDragPixelsPerUnit, false);
}

void EnvelopeShapeScreen::mouseUp(const juce::MouseEvent& e)
{
    // Ends the drag begun in mouseDown before the pointer, set to unbounded movement there, is
    // restored.
    mDrag.Release(*this);
    PointerControl::Get().RestorePosition(*this, e, localPointToGlobal(e.position).roundToInt());
}

} // namespace Corvane::JuceCorvaneLib
