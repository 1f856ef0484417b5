#include "jucecorvanelib/src/actions/SlidingTabbedGroupControlled.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/graphics/Easing.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/ButtonBase.h"
#include "jucecorvanelib/src/widgets/panels/BlurableComponent.h"

#include "basictools/exception/CException.h"

#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

std::unique_ptr<TabbedGroup> SlidingTabbedGroupControlled::Create(XmlNode& node, const std::string& title,
                                                                  DeclarativeUI::SShared& context)
{
    int paramId = -1;
    if (!FindGroupParameter(node, title, context, paramId))
        CORVANE_THROW("No parameter found for tabbed group " + title);
    auto group = std::make_unique<SlidingTabbedGroupControlled>(title, context.controllerGenerator, paramId);
    group->InitFromXML(node, context);
    return group;
}

SlidingTabbedGroupControlled::SlidingTabbedGroupControlled(const std::string& title,
                                                           DeclarativeUI::IParameterControllerGenerator* generator,
                                                           int paramId)
    : TabbedGroupControlled(title, generator, paramId)
{
}

SlidingTabbedGroupControlled::~SlidingTabbedGroupControlled()
{
    stopTimer();
}

void SlidingTabbedGroupControlled::InitFromXML(XmlNode& node, DeclarativeUI::SShared& context)
{
    TabbedGroupControlled::InitFromXML(node, context);
    const XmlNode* style = context.GetStyledNode(&node);
    const auto& constants = context.GetDoubleConstants();
    constexpr double kMax = std::numeric_limits<double>::max();
    mCircularOrder = XMLUtils::GetAttribute<double>("circular-order", &node, style, 0.0, constants, kMax) != 0.0;
    mHorizontalSliding =
        XMLUtils::GetAttribute<double>("horizontal-sliding", &node, style, 0.0, constants, kMax) != 0.0;
    mDuration = static_cast<int>(XMLUtils::GetAttribute<double>("time-ms", &node, style, 0.0, constants, kMax));
    mSteps = mDuration / kTickMs;
    if (const XmlAttribute* easing = XMLUtils::FindAttribute("easing", &node, style))
        mEasing = GetEasingFromString(XMLUtils::ValueOf(*easing));
}

SmartComponent* SlidingTabbedGroupControlled::PageComponent(int page) const
{
    if (!IsPage(page))
        return nullptr;
    const auto& controls = GetPage(page).controls;
    return controls.empty() ? nullptr : controls.front();
}

void SlidingTabbedGroupControlled::onAllGUILoaded()
{
    TabbedGroupControlled::onAllGUILoaded();
    for (const TabbedGroupPage& page : mPages)
        if (page.controls.size() > 1)
            CORVANE_THROW("SlidingTabbedGroupControlled can only deal with 1 component per controller. Name:" +
                          GetListenerName());
}

void SlidingTabbedGroupControlled::UpdateViewFromModel(int)
{
    if (IsFollowing())
        SelectTab(0, false);
}

void SlidingTabbedGroupControlled::SetTabs(int page) const
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (ButtonBase* tab = GetPage(i).tab)
            tab->SetToggleState(i == page);
}

void SlidingTabbedGroupControlled::SelectTab(int, bool)
{
    const int page = GetParameterPage();
    if (page == (isTimerRunning() ? mTarget : mShown))
    {
        mInitialised = true;
        return;
    }
    if (isTimerRunning())
    {
        StopMotionBlur(PageComponent(mShown));
        mShown = mTarget;
    }
    mTarget = page;
    if (!IsPage(mTarget) || !IsPage(mShown))
        return;
    SmartComponent* shown = PageComponent(mShown);
    if (shown != nullptr)
        shown->setVisible(true);
    for (int i = 0; i < GetPageCount(); ++i)
        if (SmartComponent* other = PageComponent(i); other != nullptr && other != shown && other->isVisible())
            other->setVisible(false);
    mStep = 0;
    const int count = GetPageCount();
    if (mCircularOrder)
    {
        const int forward = ((mTarget - mShown) % count + count) % count;
        mBackward = forward > count - forward;
    }
    else
        mBackward = mShown > mTarget;

    if (isTimerRunning())
    {
        SetTabs(mTarget);
        return;
    }
    if (mInitialised)
    {
        // The tabs follow a parameter moved elsewhere at once; the pages slide.
        SetTabs(mTarget);
        mLastEased = mBackward ? 0.0f : 1.0f;
        startTimer(kTickMs);
        return;
    }
    // The very first selection shows its page without sliding.
    mInitialised = true;
    for (int i = 0; i < count; ++i)
        if (SmartComponent* component = PageComponent(i))
            component->setVisible(i == mTarget);
    SetTabs(mTarget);
    mShown = mTarget;
}

void SlidingTabbedGroupControlled::SetMotionBlur(SmartComponent* component, float change) const
{
    auto* blurable = dynamic_cast<BlurableComponent*>(component);
    if (blurable == nullptr)
        return;
    const int mode = mHorizontalSliding ? BlurableComponent::kHorizontal : BlurableComponent::kVertical;
    const float radius =
        change * 0.04f * static_cast<float>(mHorizontalSliding ? blurable->getWidth() : blurable->getHeight());
    if (blurable->GetBlurMode() != mode || blurable->GetBlurRadius() != radius)
        blurable->SetBlur(change, mHorizontalSliding);
}

void SlidingTabbedGroupControlled::StopMotionBlur(SmartComponent* component) const
{
    if (auto* blurable = dynamic_cast<BlurableComponent*>(component);
        blurable != nullptr && blurable->GetBlurMode() != BlurableComponent::kNone)
        blurable->EndBlur();
}

void SlidingTabbedGroupControlled::timerCallback()
{
    ++mStep;
    SmartComponent* leaving = PageComponent(mShown);
    if (leaving == nullptr)
    {
        stopTimer();
        return;
    }
    SmartComponent* arriving = PageComponent(mTarget);
    const int w = leaving->getWidth();
    const int h = leaving->getHeight();
    if (mStep < mSteps)
    {
        const float eased = ComputeEasing(static_cast<float>(mStep) / static_cast<float>(mSteps), mEasing);
        const float fw = static_cast<float>(w) * eased;
        const float fh = static_cast<float>(h) * eased;
        const int x = static_cast<int>(mBackward ? fw : static_cast<float>(w) - fw);
        const int y = static_cast<int>(mBackward ? fh : static_cast<float>(h) - fh);
        if (arriving != nullptr)
        {
            const float change = std::fabs(eased - mLastEased);
            mLastEased = eased;
            SetMotionBlur(leaving, change);
            SetMotionBlur(arriving, change);
            const bool back = mBackward;
            if (mHorizontalSliding)
            {
                leaving->setTopLeftPosition(back ? x : x - w, 0);
                arriving->setTopLeftPosition(back ? x - w : x, 0);
            }
            else
            {
                leaving->setTopLeftPosition(0, back ? y : y - h);
                arriving->setTopLeftPosition(0, back ? y - h : y);
            }
            if (!leaving->isVisible())
                leaving->setVisible(true);
            if (!arriving->isVisible())
                arriving->setVisible(true);
        }
    }
    if (mStep == mSteps)
    {
        StopMotionBlur(leaving);
        StopMotionBlur(arriving);
        mSwitchVisible(mShown);
        mChangeFinishedForComponent(mShown);
        leaving->setVisible(false);
    }
    if (mStep > mSteps)
    {
        stopTimer();
        if (arriving != nullptr)
        {
            arriving->setTopLeftPosition(0, 0);
            // A slide shorter than one tick never showed the new page.
            if (!arriving->isVisible())
                arriving->setVisible(true);
            arriving->repaint();
        }
        if (mSteps == 0 && leaving != arriving)
            leaving->setVisible(false);
        mShown = mTarget;
        mChangeFinished();
    }
}

} // namespace Corvane::JuceCorvaneLib
