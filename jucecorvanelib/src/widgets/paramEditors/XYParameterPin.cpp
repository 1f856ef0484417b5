// The XY parameter pin: reading its element, placement with its timed
// glide, drags keeping the press offset, resets and the value record.
#include "jucecorvanelib/src/widgets/paramEditors/XYParameterPin.h"

#include "jucecorvanelib/src/widgets/paramEditors/XYParameterPinTimer.h"
#include "jucecorvanelib/src/widgets/paramEditors/XYPlacement.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/widgets/inputs/NodeReader.h"

#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/timing/CTiming.h"

#include <cstdio>
#include <set>

namespace Corvane::JuceCorvaneLib
{

namespace
{
/** The declared parameters in declaration order, each its own title; an
    untitled or repeated name gets a title of its position. */
DeclarativeUI::ParamListInfo InDeclarationOrder(DeclarativeUI::ParamListInfo info)
{
    info.names.resize(info.ids.size());
    std::set<std::string> seen;
    for (std::size_t i = 0; i < info.names.size(); ++i)
        if (info.names[i].empty() || !seen.insert(info.names[i]).second)
            info.names[i] = "#" + std::to_string(i);
    info.titles = info.names;
    return info;
}
} // namespace

std::unique_ptr<XYParameterPin> XYParameterPin::Create(XmlNode& node, const std::string& name,
                                                       DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const NodeReader r = NodeReader::For(node, context);
    const int glideMs = r.Int("time-ms", 0);
    const bool resetFromParent = r.Bool("reset-from-parent", false);
    DeclarativeUI::ParamListInfo info(DeclarativeUI::ParametersAttributes(node, name, context, "param"));
    auto pin = std::make_unique<XYParameterPin>(name, &builder, std::move(info), glideMs, resetFromParent);
    pin->InitMidiAssignables(builder.GetMidiConfigManager(), pin.get());
    return pin;
}

XYParameterPin::XYParameterPin(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                               DeclarativeUI::ParamListInfo info, int glideMs, bool resetFromParent)
    : SmartComponent(name),
      IViewControlledWithParamList(generator, this, InDeclarationOrder(std::move(info))),
      ISmartComponentListener(name + "_Listener"),
      mGlideMs(glideMs > 0 ? glideMs : 0),
      mResetFromParent(resetFromParent),
      mClock(&CTiming::SteadyNowNs)
{
    // A time of 0 or below never reaches the end of a glide: no glide.
    if (glideMs > 0)
        mTimer = std::make_unique<XYParameterPinTimer>(*this);
}

XYParameterPin::~XYParameterPin()
{
    if (mTimer != nullptr)
        mTimer->stopTimer();
    if (mListening && mParent != nullptr)
        mParent->RemoveListener(this);
}

void XYParameterPin::FindParent()
{
    mParent = dynamic_cast<SmartComponent*>(getParentComponent());
}

void XYParameterPin::InitAfterAllGUILoaded()
{
    FindParent();
    if (mParent != nullptr && mResetFromParent)
    {
        mParent->AddListener(this);
        mListening = true;
    }
}

void XYParameterPin::onSmartComponentDoubleClicked(SmartComponent* component, const juce::MouseEvent& e)
{
    if (component != nullptr && component == mParent)
        mouseDoubleClick(e);
}

bool XYParameterPin::IsGliding() const
{
    return mTimer != nullptr && mTimer->isTimerRunning();
}

void XYParameterPin::Place(bool glide)
{
    if (mParent == nullptr)
        FindParent();
    if (!HasBothParams())
        return;
    mX = GetParameterControllerAt(0).GetValue();
    mY = GetParameterControllerAt(1).GetValue();
    const juce::Point<int> target =
        mParent == nullptr ? juce::Point<int>()
                           : XYPlacement::PinPosition({mParent->getWidth(), mParent->getHeight()},
                                                      {getWidth(), getHeight()}, mX, mY);
    if (mGlideMs <= 0 || !glide || !mPlacedOnce || mTimer == nullptr)
    {
        mPlacedOnce = true;
        setBounds(target.x, target.y, getWidth(), getHeight());
        return;
    }
    mGlideStart = getPosition();
    mPlacedOnce = true;
    mGlideTarget = target;
    mGlideStartNs = mClock();
    if (mTimer->isTimerRunning())
        mTimer->stopTimer();
    mTimer->startTimer(XYParameterPinTimer::kIntervalMs);
}

void XYParameterPin::StepGlide()
{
    const std::int64_t elapsedMs = (mClock() - mGlideStartNs) / 1000000;
    const float f = static_cast<float>(elapsedMs) / static_cast<float>(mGlideMs);
    if (f >= 1.0f)
    {
        setBounds(mGlideTarget.x, mGlideTarget.y, getWidth(), getHeight());
        if (mTimer != nullptr)
            mTimer->stopTimer();
        return;
    }
    const auto mix = [f](int from, int to) {
        return static_cast<int>(static_cast<float>(from) * (1.0f - f) + static_cast<float>(to) * f);
    };
    setBounds(mix(mGlideStart.x, mGlideTarget.x), mix(mGlideStart.y, mGlideTarget.y), getWidth(), getHeight());
}

void XYParameterPin::mouseEnter(const juce::MouseEvent& e)
{
    SmartComponent::mouseEnter(e);
    Repaint();
}

void XYParameterPin::mouseExit(const juce::MouseEvent& e)
{
    SmartComponent::mouseExit(e);
    Repaint();
}

void XYParameterPin::mouseDown(const juce::MouseEvent& e)
{
    mDragStart = getPosition();
    SmartComponent::mouseDown(e);
}

void XYParameterPin::mouseDrag(const juce::MouseEvent& e)
{
    if (mParent == nullptr)
        FindParent();
    const int dx = juce::roundToInt(e.position.x - e.mouseDownPosition.x);
    const int dy = juce::roundToInt(e.position.y - e.mouseDownPosition.y);
    if (mParent != nullptr)
    {
        mX = XYPlacement::Fraction(static_cast<float>(mDragStart.x + dx),
                                   static_cast<float>(mParent->getWidth() - getWidth()));
        mY = 1.0f - XYPlacement::Fraction(static_cast<float>(mDragStart.y + dy),
                                          static_cast<float>(mParent->getHeight() - getHeight()));
    }
    if (HasBothParams())
    {
        GetParameterControllerAt(0).OnGuiValueChanged(mX, false);
        GetParameterControllerAt(1).OnGuiValueChanged(mY, false);
    }
    Place(false);
    SmartComponent::mouseDrag(e);
}

void XYParameterPin::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (!HasBothParams())
        return;
    if (GetMidiAssignable(ids[0]).IsBeingAssigned())
        return;
    IParameterController& x = GetParameterControllerAt(0);
    if (x.IsResetable())
    {
        IParameterController& y = GetParameterControllerAt(1);
        x.OnGuiValueChanged(x.GetDefaultValue(), false);
        y.OnGuiValueChanged(y.GetDefaultValue(), false);
        Place(false);
    }
    SmartComponent::mouseDoubleClick(e);
}

void XYParameterPin::parentSizeChanged()
{
    Place(false);
}

void XYParameterPin::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    Place(false);
}

void XYParameterPin::UpdateViewFromModel(int)
{
    Place(true);
}

juce::Point<int> XYParameterPin::GetPopupPosition() const
{
    const SmartComponent* parent = dynamic_cast<const SmartComponent*>(getParentComponent());
    if (parent == nullptr)
        return getPosition();
    const float s = GetScale() > 0.0f ? GetScale() : 1.0f;
    const juce::Component* root = getTopLevelComponent();
    const juce::Point<int> pin = getScreenPosition();
    const juce::Point<int> top = root->getScreenPosition();
    return {static_cast<int>(static_cast<float>(getWidth() + pin.x - top.x) / s),
            static_cast<int>(static_cast<float>(pin.y - top.y - getY()) / s)};
}

void XYParameterPin::AppendParamInfo(std::vector<DeclarativeUI::ParamInfo>& list) const
{
    IViewControlled::AppendParamInfo(list);
    if (list.empty())
        return;
    char text[30];
    SnprintfC(text, sizeof text, "X:%.3f, Y:%.3f", static_cast<double>(mX), static_cast<double>(mY));
    list.back().text = text;
    list.back().value.clear();
}

} // namespace Corvane::JuceCorvaneLib
