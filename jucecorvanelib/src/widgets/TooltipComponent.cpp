/*
 * Shows one message beside a target widget, either drawn as a one-line speech bubble or handed to
 * a content component. SetContent picks the mode through mCurrent, a pointer into the cache of
 * contents, and ShowMessage checks it before choosing a path. Both paths set the size before they
 * call UpdatePosition, because the placement depends on width and height. UpdatePosition also
 * settles arrowOnRight, which Draw reads to put the arrow on the side facing the target.
 */
#include "jucecorvanelib/src/widgets/TooltipComponent.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::ParamInfo;
using DeclarativeUI::SmartComponent;

namespace
{
constexpr int kGap = 5;
constexpr float kCornerFactor = 0.15f;
constexpr float kLineHeightFactor = 1.5f;

// One set coordinate is enough: (5, INT_MAX) counts as a position, only (INT_MAX, INT_MAX) does
// not.
bool HasPopupPosition(juce::Point<int> p)
{
    return p.x != INT_MAX || p.y != INT_MAX;
}

// Null when the content is not a SmartComponent, so ShowInContent tests each receiver before use.
SmartComponent* FindReceiver(juce::Component& content, const std::string& name)
{
    auto* smart = dynamic_cast<SmartComponent*>(&content);
    return smart != nullptr ? smart->FindChildRecursive(name, true) : nullptr;
}
} // namespace

TooltipComponent::TooltipComponent(const std::string& name)
    : OpenGLRenderedSmartComponent(name), mTooltipMode(DeclarativeUI::UIBuilder::IsModeFilePresent("tooltip"))
{
    SetRoundedCorners(kAllSides);
}

TooltipComponent::~TooltipComponent()
{
    stopTimer();
}

void TooltipComponent::SetDefaultColours(juce::Colour text, juce::Colour bubble)
{
    mDefaultTextColour = text;
    mBubbleColour = bubble;
}

void TooltipComponent::SetContent(juce::Component* content)
{
    juce::Component* shown = GetContent();
    if (shown != nullptr && shown != content)
        shown->setVisible(false);
    // Cleared before the purge, since erasing the entry it points to would leave it dangling. With
    // null content it stays null, which is the bubble mode.
    mCurrent = nullptr;
    DropDeletedContents();
    if (content == nullptr)
        return;
    const std::string name = content->getName().toStdString();
    const auto found = mCache.find(name);
    if (found != mCache.end())
    {
        mCurrent = &found->second;
        mCurrent->content->setVisible(true);
        return;
    }
    ContentEntry entry;
    entry.content = content;
    entry.nameReceiver = FindReceiver(*content, name + "_param_name");
    entry.valueReceiver = FindReceiver(*content, name + "_param_value");
    content->setVisible(true);
    addChildComponent(content);
    // An unordered_map keeps its elements in place when it rehashes, so this pointer survives
    // later insertions and is lost only when its own entry is erased.
    mCurrent = &(mCache[name] = entry);
}

void TooltipComponent::ShowMessage(const std::vector<ParamInfo>& records)
{
    if (records.empty())
        return;
    const auto marked = std::find_if(records.begin(), records.end(), [](const ParamInfo& r) { return r.shown; });
    const ParamInfo& record = marked != records.end() ? *marked : records.front();
    // The weak pointer turns null once the content is deleted. The entry is then dropped and this
    // message falls through to the bubble.
    if (mCurrent != nullptr && mCurrent->content == nullptr)
    {
        mCurrent = nullptr;
        DropDeletedContents();
    }
    if (mCurrent != nullptr)
        ShowInContent(record);
    else
        ShowInBubble(record);
}

void TooltipComponent::ShowInContent(const ParamInfo& record)
{
    juce::Component& content = *mCurrent->content;
    setSize(content.getWidth(), content.getHeight());
    if (mCurrent->nameReceiver != nullptr)
        mCurrent->nameReceiver->SetText(record.name);
    if (mCurrent->valueReceiver != nullptr)
        mCurrent->valueReceiver->SetText(record.text);
    RefreshPopupPosition();
    UpdatePosition();
    // With mText empty, the next non-empty bubble text counts as changed and ShowInBubble does not
    // return early after a switch from content mode.
    mText.clear();
    SetText({});
    SetBackgroundColour(juce::Colour(0x00ffffffu));
    repaint();
}

void TooltipComponent::ShowInBubble(const ParamInfo& record)
{
    SetBackgroundColour(mBubbleColour);
    // Transparent white marks a record without its own colour. Both colours are set ahead of the
    // unchanged-text return, so they follow the record even when its text stays the same.
    SetTextColour(record.colour == juce::Colour(0x00ffffffu) ? mDefaultTextColour : record.colour);
    std::string text = record.text;
    if (mTooltipMode && !record.value.empty())
        text += " [" + record.paramName + ":" + record.value + "]";
    if (text == mText)
        return;
    // A bar that never sized its bubble still gets one line of its font.
    if (getHeight() <= 0)
        setSize(getWidth(), static_cast<int>(std::ceil(kLineHeightFactor * GetTextDrawable().GetInheritedFontSize())));
    const float h = static_cast<float>(getHeight());
    mHeight = h;
    mArrowInset = mArrowWidth = h / 3.0f;
    const float textWidth = GetTextDrawable().GetFont().getStringWidthFloat(juce::String(text));
    // The last third of the height is room for the arrow; the body is at least twice as wide as
    // high. With h = 30, a 60 pixel text gives max(60, 21 + 60) + 10 = 91, a 10 pixel text max(60,
    // 31) + 10 = 70.
    const float width = std::max(2.0f * h, 0.7f * h + std::ceil(textWidth)) + h / 3.0f;
    setSize(static_cast<int>(width), getHeight());
    // UpdatePosition keeps a bubble with arrowOnRight set on that side, so a changing text does
    // not make it jump. The flag is cleared here once, before the placement, to allow a new
    // choice.
    if (reevaluateSide)
    {
        reevaluateSide = false;
        arrowOnRight = false;
    }
    UpdatePosition();
    SetRoundedCornersSize(kCornerFactor * h);
    mText = text;
    SetText(text);
    repaint();
}

// Callers must null mCurrent first, as it may point to an entry erased here.
void TooltipComponent::DropDeletedContents()
{
    for (auto it = mCache.begin(); it != mCache.end();)
        it = it->second.content == nullptr ? mCache.erase(it) : std::next(it);
}

void TooltipComponent::RefreshPopupPosition()
{
    if (auto* smart = dynamic_cast<SmartComponent*>(target))
        popupPosition = smart->GetPopupPosition();
}

void TooltipComponent::UpdatePosition()
{
    juce::Component* parent = getParentComponent();
    if (parent == nullptr || target == nullptr)
        return;
    const juce::Rectangle<int> t = parent->getLocalArea(target->getParentComponent(), target->getBounds());
    const int w = getWidth();
    const int h = getHeight();
    const int parentWidth = parent->getWidth();
    if (HasPopupPosition(popupPosition))
    {
        // The bubble takes the position as an offset from the target's top left corner, scaled by
        // the GUI scale, and leaves arrowOnRight as it is.
        if (mCurrent == nullptr)
        {
            const float s = GetScale();
            setTopLeftPosition(t.getX() + static_cast<int>(static_cast<float>(popupPosition.x) * s),
                               t.getY() + static_cast<int>(static_cast<float>(popupPosition.y) * s));
            return;
        }
        const juce::Point<int> q = parent->getLocalPoint(target, popupPosition);
        const int right = q.x + static_cast<int>(offsetX);
        // Content that would cross the parent's right edge moves to the left. With q.x = 350, w =
        // 100, a target 80 wide, zero offsets and a parent 400 wide, 450 is too far, so left
        // becomes 350 - 80 - 100 = 170.
        const int left = right + w <= parentWidth ? right : q.x + static_cast<int>(offsetXLeft) - t.getWidth() - w;
        setTopLeftPosition(left, q.y - h / 2);
        return;
    }
    const int top = t.getY() + t.getHeight() / 2 + static_cast<int>(offsetY) - h / 2;
    int left = 0;
    // A target at x = 300, 80 wide, in a parent 400 wide has no room for a 91 pixel bubble with
    // zero offsets: 380 + 5 + 91 = 476. It goes left, to 300 - 5 - 91 = 204.
    if (arrowOnRight || t.getRight() + kGap + static_cast<int>(offsetX) + w > parentWidth)
    {
        arrowOnRight = true;
        left = t.getX() - kGap + static_cast<int>(offsetXLeft) - w;
    }
    else
    {
        arrowOnRight = onLeft;
        left = onLeft ? t.getRight() + kGap + static_cast<int>(offsetXLeft) - w
                      : t.getRight() + kGap + static_cast<int>(offsetX);
    }
    setTopLeftPosition(left, top);
}

void TooltipComponent::Draw(juce::Graphics& g)
{
    if (mCurrent != nullptr && mCurrent->content != nullptr)
    {
        SmartComponent::Draw(g);
        return;
    }
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    // Must match the h / 3 that ShowInBubble adds to the width, or the text loses room in the
    // body. For 91 by 30 with the arrow on the right, the body ends at 81 and the tip is at (91,
    // 15).
    const float a = h / 3.0f;
    juce::Path path;
    juce::Rectangle<float> body;
    if (arrowOnRight)
    {
        path.addTriangle(w, h / 2.0f, w - a, h - a, w - a, a);
        body = {0.0f, 0.0f, w - a, h};
    }
    else
    {
        path.addTriangle(0.0f, h / 2.0f, a, a, a, h - a);
        body = {a, 0.0f, w - a, h};
    }
    path.addRoundedRectangle(body, GetInheritedRoundedCornersSize());
    g.setColour(GetBackground().GetInheritedColour());
    g.fillPath(path);
    const TextDrawable& text = GetTextDrawable();
    g.setColour(text.GetInheritedTextColour());
    g.setFont(text.GetFont());
    g.drawText(juce::String(mText), body, juce::Justification::centred, true);
}

} // namespace Corvane::JuceCorvaneLib
