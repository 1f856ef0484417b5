// SmartComponent: construction and destruction, named children, layout,
// rotation, transparency, fitting to the text, copying and description.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponentBaseSignals.h"
#include "jucecorvanelib/src/graphics/BaseLookAndFeel.h"
#include "jucecorvanelib/src/graphics/ComponentFXStack.h"
#include "jucecorvanelib/src/graphics/IOpenGLRenderState.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
// The one launcher shared by all components. It is built on the first call, and returning a
// reference lets SetUrlLauncher replace it in place.
SmartComponent::UrlLauncher& Launcher()
{
    static SmartComponent::UrlLauncher launcher = [](const std::string& url) {
        juce::URL(juce::String(url)).launchInDefaultBrowser();
    };
    return launcher;
}

/** Truncation toward zero after adding the rounding term. */
int Truncate(double value)
{
    // Callers add 0.5 first, so positive values round to nearest: 12.6 becomes 13.1, then 13.
    // Negative values are cut toward zero: -2.6 becomes -2.1, then -2.
    return static_cast<int>(value);
}

// Starts at the parent, so the component itself is not a candidate, and passes over plain toolkit
// components in between. Null when no ancestor is a SmartComponent.
SmartComponent* NearestSmartParent(const juce::Component& component)
{
    for (juce::Component* parent = component.getParentComponent(); parent != nullptr;
         parent = parent->getParentComponent())
    {
        if (auto* smart = dynamic_cast<SmartComponent*>(parent))
            return smart;
    }
    return nullptr;
}
} // namespace

// Replaces the launcher for the whole process. The default is not kept, so a caller that wants it
// back has to install an equivalent.
void SmartComponent::SetUrlLauncher(UrlLauncher launcher)
{
    Launcher() = std::move(launcher);
}

void SmartComponent::OpenUrl(const std::string& url)
{
    // Calling an empty std::function throws, so with an empty launcher installed the request is
    // dropped.
    if (Launcher())
        Launcher()(url);
}

// The name goes both to the toolkit component and to the drawable base. The hover and disabled
// drawables get this component as parent, for their unset values, and as repaint handler, so a
// change in any of the three drawables is reported to the same place.
SmartComponent::SmartComponent(const std::string& name)
    : juce::Component(juce::String(name)), mBaseSignals(std::make_unique<BaseSignals>())
{
    ZDrawable::SetName(name);
    ZDrawable::SetRepaintHandler(this);
    mHoverDrawable.SetParent(static_cast<ZDrawable*>(this));
    mDisabledDrawable.SetParent(static_cast<ZDrawable*>(this));
    mHoverDrawable.SetRepaintHandler(this);
    mDisabledDrawable.SetRepaintHandler(this);
    SetRepaintsOnMouseActivity(false);
}

SmartComponent::~SmartComponent()
{
    // Listeners first, so none of them sees a half-destroyed component.
    const std::set<ISmartComponentListener*> listeners = mListeners;
    // Walks a copy of the set, so a callback that changes mListeners does not invalidate the
    // iteration.
    for (ISmartComponentListener* listener : listeners)
    {
        listener->onSmartComponentDeleted(this);
        // Takes this component out of the listener's own record, so that no pointer to it stays
        // behind there.
        listener->mWatched.erase(this);
    }
    mListeners.clear();
    // The toolkit must stop using the look and feel before the member that owns it is destroyed.
    // The comparison leaves alone a different one installed since.
    if (mOwnLookAndFeel != nullptr && &getLookAndFeel() == mOwnLookAndFeel.get())
        setLookAndFeel(nullptr);
    mBaseSignals.reset();
    for (NamedChild& child : mNamedChildren)
        child.component.reset();
    mNamedChildren.clear();
    mFXStack.reset();
}

// Takes ownership and destroys the previous stack; null leaves the component without effects.
void SmartComponent::SetFXStack(std::unique_ptr<ComponentFXStack> stack)
{
    mFXStack = std::move(stack);
}

// The old look and feel is detached from the toolkit before the assignment below destroys it. With
// null the component goes back to the look and feel it inherits from its parents.
void SmartComponent::SetOwnLookAndFeel(std::unique_ptr<BaseLookAndFeel> lookAndFeel)
{
    if (mOwnLookAndFeel != nullptr && &getLookAndFeel() == mOwnLookAndFeel.get())
        setLookAndFeel(nullptr);
    mOwnLookAndFeel = std::move(lookAndFeel);
    if (mOwnLookAndFeel != nullptr)
        setLookAndFeel(mOwnLookAndFeel.get());
}

void SmartComponent::AddAdditionalDrawable(IDrawable* drawable)
{
    if (drawable == nullptr)
        return;
    // The drawable gets the scale source this component has at this moment. Its bounds are not set
    // here; they come with the next UpdateDrawablesBounds.
    drawable->SetScaleSource(GetScaleSource());
    mAdditionalDrawables.push_back(drawable);
}

// -- Named children -------------------------------------------------------------

void SmartComponent::AddNamedChild(SmartComponent* child)
{
    // Takes ownership, so a child must not be added twice: two records would each delete it. Only
    // the record is made here; adding the child to the toolkit's children is a separate step.
    if (child == nullptr)
        return;
    NamedChild record;
    // The name is copied now, and lookups compare with this copy, so renaming the component later
    // does not change the name it is found under.
    record.name = child->getName().toStdString();
    // Fractions of the current size: in a parent 200 wide, a child at x 50 gets fx 0.25, and once
    // the parent is 300 wide UpdateChildrenBounds places it at 75.
    const float inverseW = 1.0f / static_cast<float>(getWidth());
    const float inverseH = 1.0f / static_cast<float>(getHeight());
    record.fx = static_cast<double>(static_cast<float>(child->getX()) * inverseW);
    record.fy = static_cast<double>(static_cast<float>(child->getY()) * inverseH);
    record.fw = static_cast<double>(static_cast<float>(child->getWidth()) * inverseW);
    record.fh = static_cast<double>(static_cast<float>(child->getHeight()) * inverseH);
    // With a parent width of 0 the inverse is infinite: x 50 gives infinity and x 0 gives NaN.
    // Both fail isfinite, which keeps such fractions out of the layout.
    record.relativeValid = std::isfinite(record.fx) && std::isfinite(record.fy) && std::isfinite(record.fw) &&
                           std::isfinite(record.fh);
    // Pixels are taken as they stand, as unscaled values; UpdateChildRelativeBounds, by contrast,
    // divides by the scale first.
    record.ax = child->getX();
    record.ay = child->getY();
    record.aw = child->getWidth();
    record.ah = child->getHeight();
    record.component.reset(child);
    // Must come before the push_back, which moves the name out of the record.
    mLastChildName = record.name;
    mNamedChildren.push_back(std::move(record));
}

// Gives up ownership without deleting: the caller must now destroy the child. The toolkit's parent
// link is left as it is; DetachChildRecursive removes that too.
void SmartComponent::DetachNamedChild(SmartComponent* child)
{
    auto found = std::find_if(mNamedChildren.begin(), mNamedChildren.end(),
                              [child](const NamedChild& record) { return record.component.get() == child; });
    if (found == mNamedChildren.end())
        return;
    (void)found->component.release();
    mNamedChildren.erase(found);
}

// Searches the direct children only and takes the first record with the name. The caller owns the
// result, which is still a toolkit child of this component.
SmartComponent* SmartComponent::DetachNamedChildByName(const std::string& name)
{
    auto found = std::find_if(mNamedChildren.begin(), mNamedChildren.end(),
                              [&name](const NamedChild& record) { return record.name == name; });
    if (found == mNamedChildren.end())
        return nullptr;
    SmartComponent* child = found->component.release();
    mNamedChildren.erase(found);
    return child;
}

void SmartComponent::DeleteNamedChild(SmartComponent* child)
{
    auto found = std::find_if(mNamedChildren.begin(), mNamedChildren.end(),
                              [child](const NamedChild& record) { return record.component.get() == child; });
    if (found == mNamedChildren.end())
        return;
    // The child is moved out and its record erased first, so its destructor runs at the end of the
    // method, when mNamedChildren is complete again and no longer lists it.
    std::unique_ptr<SmartComponent> owned = std::move(found->component);
    mNamedChildren.erase(found);
}

void SmartComponent::DeleteAllNamedChildren()
{
    // Components are destroyed while the records still stand, so code that walks the vector
    // meanwhile finds null pointers, which walks such as PropagateUpdate skip, and not a vector in
    // the middle of being cleared.
    for (NamedChild& child : mNamedChildren)
        child.component.reset();
    mNamedChildren.clear();
}

// Index in the order the children were added; null past the end.
SmartComponent* SmartComponent::GetNamedChildAt(std::size_t index) const
{
    return index < mNamedChildren.size() ? mNamedChildren[index].component.get() : nullptr;
}

namespace
{
// Checks all children of one level before going deeper, so a direct child wins over a namesake
// nested in an earlier sibling. Below that the search is depth first: the whole subtree of one
// child comes before the next child. On a match parentOut receives the component whose list holds
// the record, and it stays untouched on a miss.
SmartComponent* FindIn(const std::vector<SmartComponent::NamedChild>& children, const std::string& name,
                       bool recursive, SmartComponent** parentOut, SmartComponent* self)
{
    for (const SmartComponent::NamedChild& child : children)
    {
        if (child.name == name)
        {
            if (parentOut != nullptr)
                *parentOut = self;
            return child.component.get();
        }
    }
    if (!recursive)
        return nullptr;
    for (const SmartComponent::NamedChild& child : children)
    {
        if (child.component == nullptr)
            continue;
        if (SmartComponent* found =
                FindIn(child.component->GetNamedChildren(), name, true, parentOut, child.component.get()))
            return found;
    }
    return nullptr;
}
} // namespace

// A miss is logged at info level and answered with null, so callers must test the result;
// GetRequiredChild is the variant that throws.
SmartComponent* SmartComponent::FindChildRecursive(const std::string& name, bool recursive)
{
    SmartComponent* found = FindIn(mNamedChildren, name, recursive, nullptr, this);
    if (found == nullptr)
        CLOG("gui", CLog::kInfo, "Child ", name, " not found for component ", getName().toStdString(),
             " - recursive search : ", recursive ? 1 : 0);
    return found;
}

// Searches through FindChildRecursive, so a miss is logged before the exception is thrown. The
// returned pointer is never null.
SmartComponent* SmartComponent::GetRequiredChild(const std::string& name, bool recursive, const std::string& message)
{
    SmartComponent* child = FindChildRecursive(name, recursive);
    if (child == nullptr)
        throw CException(message.empty() ? "[SmartComponent] Mandatory child " + name + " not found" : message,
                         "GetRequiredChild", 0);
    return child;
}

SmartComponent* SmartComponent::DetachChildRecursive(const std::string& name, bool recursive)
{
    SmartComponent* parent = nullptr;
    SmartComponent* found = FindIn(mNamedChildren, name, recursive, &parent, this);
    if (found == nullptr)
    {
        CLOG("gui", CLog::kInfo, "Child ", name, " not found for component ", getName().toStdString(),
             " - recursive search : ", recursive ? 1 : 0);
        return nullptr;
    }
    // Both links are cut on the direct holder, which may be a nested component and not this one.
    // Ownership is released first; the toolkit link goes afterwards, while the caller's pointer is
    // still valid.
    parent->DetachNamedChild(found);
    parent->removeChildComponent(parent->getIndexOfChildComponent(found));
    return found;
}

// -- Layout ---------------------------------------------------------------------

void SmartComponent::UpdateChildrenBounds()
{
    // Places each named child from its recorded geometry, not from its current bounds, so rounding
    // errors do not add up over repeated resizes.
    const double width = getWidth();
    const double height = getHeight();
    for (NamedChild& child : mNamedChildren)
    {
        SmartComponent* component = child.component.get();
        if (component == nullptr)
            continue;
        // The mode is the child's own setting, so children of one parent can follow different
        // rules.
        switch (component->mPositionMode)
        {
        case kRelative:
            // Fractions taken from a parent without size are meaningless until
            // the child's geometry is recorded again.
            if (child.relativeValid)
                component->setBounds(Truncate(width * child.fx + 0.5), Truncate(height * child.fy + 0.5),
                                     Truncate(width * child.fw + 0.5), Truncate(height * child.fh + 0.5));
            break;
        case kScaled:
        {
            // At scale 1.5 a recorded x of 11 gives 16.5 + 0.5, so 17.
            const double s = GetScale();
            component->setBounds(Truncate(s * child.ax + 0.5), Truncate(s * child.ay + 0.5),
                                 Truncate(s * child.aw + 0.5), Truncate(s * child.ah + 0.5));
            break;
        }
        case kDesktopScaled:
        {
            const IOpenGLRenderState* state = GetRenderState();
            // Equals half of the desktop-scaled value, rounded: with d = 2 a recorded 30 gives (60
            // + 1) * 0.5 = 30.5, so 30. Without a render state d is 1 and the same 30 gives 15.
            const double d = state != nullptr ? state->GetDesktopScale() : 1.0;
            component->setBounds(Truncate((d * child.ax + 1) * 0.5), Truncate((d * child.ay + 1) * 0.5),
                                 Truncate((d * child.aw + 1) * 0.5), Truncate((d * child.ah + 1) * 0.5));
            break;
        }
        // Fixed children, and those with a mode outside the enum, keep their bounds.
        default:
            break;
        }
    }
    FinishChildrenPlacement();
}

void SmartComponent::FinishChildrenPlacement()
{
    UpdateDrawablesBounds();
    // The rotation turns about the centre, which moves with the size, so the transform is computed
    // anew after each placement.
    ApplyRotation(mRotation);
    if (mOwnLookAndFeel != nullptr)
        mOwnLookAndFeel->SetFontScale(GetScale());
    // The signals go out last, so receivers meet a finished layout. Nothing here checks whether
    // the size really changed.
    EmitBase(kHeightChanged, getHeight());
    EmitBase(kWidthChanged, getWidth());
}

// Rewrites the records only and moves nothing; the new geometry takes effect at the next
// UpdateChildrenBounds. A component that is not a named child here changes nothing.
void SmartComponent::UpdateChildRelativeBounds(SmartComponent* child, int x, int y, int w, int h)
{
    const double s = GetScale();
    const juce::Rectangle<float> r = GetDrawingBounds();
    for (NamedChild& record : mNamedChildren)
    {
        if (record.component.get() != child)
            continue;
        // Both forms are kept up to date, so the child can change its position mode later without
        // being recorded again. A drawing area without size gives non-finite fractions, which
        // clear relativeValid.
        record.fx = x / static_cast<double>(r.getWidth());
        record.fy = y / static_cast<double>(r.getHeight());
        record.fw = w / static_cast<double>(r.getWidth());
        record.fh = h / static_cast<double>(r.getHeight());
        record.relativeValid = std::isfinite(record.fx) && std::isfinite(record.fy) && std::isfinite(record.fw) &&
                               std::isfinite(record.fh);
        // Scale is divided out here and multiplied back in at placement: x 30 at scale 1.5 is
        // stored as 20 and comes out as 40 at scale 2.
        record.ax = x / s;
        record.ay = y / s;
        record.aw = w / s;
        record.ah = h / s;
    }
}

void SmartComponent::NotifyParentOfBoundsChange()
{
    if (SmartComponent* parent = NearestSmartParent(*this))
        parent->UpdateChildRelativeBounds(this, getX(), getY(), getWidth(), getHeight());
}

void SmartComponent::UpdateDrawablesBounds()
{
    // Local coordinates: the origin is this component's own top left corner, whatever its position
    // in the parent.
    const juce::Rectangle<float> area(0.0f, 0.0f, static_cast<float>(getWidth()), static_cast<float>(getHeight()));
    SetOwnDrawablesBounds(area);
    for (IDrawable* drawable : mAdditionalDrawables)
        drawable->SetBounds(area);
}

void SmartComponent::SetOwnDrawablesBounds(juce::Rectangle<float> area)
{
    ZDrawable::SetBounds(area);
    // The hovered look covers the same area: without it a component drew
    // nothing of its own (no ground, no border) while the pointer rested on it.
    mHoverDrawable.SetBounds(area);
}

// The base version has no work of its own and only passes the call down, so an override must call
// it, or walk the children itself, for the update to reach them.
void SmartComponent::PropagateUpdate()
{
    for (NamedChild& child : mNamedChildren)
        if (child.component != nullptr)
            child.component->PropagateUpdate();
}

void SmartComponent::SetSize(int w, int h)
{
    setBounds(getX(), getY(), w, h);
}

void SmartComponent::SetHeight(int h)
{
    setBounds(getX(), getY(), getWidth(), h);
}

void SmartComponent::SetWidth(int w)
{
    setBounds(getX(), getY(), w, getHeight());
}

int SmartComponent::GetAvailableHeight() const
{
    // Without a window and without a parent there is no screen position to ask for, so the
    // component's own position picks the display.
    const juce::Point<int> topLeft = isOnDesktop() || getParentComponent() != nullptr ? getScreenPosition()
                                                                                        : getPosition();
    const juce::Displays::Display* display =
        juce::Desktop::getInstance().getDisplays().getDisplayForPoint(topLeft, false);
    // With no display known the height counts as unlimited.
    if (display == nullptr)
        return INT_MAX;
    return display->userArea.getHeight() - getY();
}

// Falls back to 1 as long as no render state is found, so callers can multiply and divide without
// a test.
float SmartComponent::GetScale() const
{
    const IOpenGLRenderState* state = GetRenderState();
    return state != nullptr ? state->GetViewScale() : 1.0f;
}

juce::Rectangle<int> SmartComponent::GetScaledBounds() const
{
    return getBounds().transformedBy(juce::AffineTransform::scale(GetScale()));
}

// Zero and negative values hide; CloseOrOpen is the exact reverse and shows for them.
void SmartComponent::OpenOrClose(int v)
{
    if (v > 0)
        Show();
    else
        Hide();
}

void SmartComponent::CloseOrOpen(int v)
{
    if (v > 0)
        Hide();
    else
        Show();
}

bool SmartComponent::IsDisabled() const
{
    if (!juce::Component::isEnabled())
        return true;
    const juce::Component* parent = getParentComponent();
    return parent != nullptr && !parent->isEnabled();
}

bool SmartComponent::IsHovered() const
{
    return isMouseOver(false) || mSimulatedHover;
}

// Disabled takes precedence over hovered, and the component itself is the normal look. The
// reference points into this component and must not outlive it.
ZDrawable& SmartComponent::GetCurrentDrawable()
{
    if (IsDisabled())
        return mDisabledDrawable;
    if (IsHovered())
        return mHoverDrawable;
    return *this;
}

const ZDrawable& SmartComponent::GetCurrentDrawable() const
{
    // Goes through the virtual non-const version, so a subclass that overrides only that one
    // changes both.
    return const_cast<SmartComponent*>(this)->GetCurrentDrawable();
}

void SmartComponent::SetUrl(const std::string& url)
{
    mUrl = url;
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
}

void SmartComponent::SetAlpha(float alpha, bool recursive)
{
    // Rounds to one of 256 steps and clamps: 0.2 gives 51, while 1.5 gives 382 and is held at 255.
    const int a = std::clamp(static_cast<int>(std::nearbyint(alpha * 255.0f)), 0, 255);
    // The toolkit stores 255 - a and tells the component only on a change.
    setAlpha(static_cast<float>(a) / 255.0f);
    if (recursive)
        for (NamedChild& child : mNamedChildren)
            if (child.component != nullptr)
                child.component->SetAlpha(alpha, true);
}

void SmartComponent::SetSnapshotImage(const juce::Image& image)
{
    if (image == mSnapshotImage)
        return;
    mSnapshotImage = image;
}

// A visible child brings in its whole subtree, a hidden one leaves it out. The component's own
// visibility is not tested, only that of its descendants.
bool SmartComponent::HasOpenGLContent() const
{
    if (IsOpenGLRendered())
        return true;
    for (const NamedChild& child : mNamedChildren)
        if (child.component != nullptr && child.component->isVisible() && child.component->HasOpenGLContent())
            return true;
    return false;
}

// Fills in missing dimensions only: a component of 0 x 20 with an image of 64 x 32 becomes 64 x
// 20. When the image size cannot be had, the bounds stay.
void SmartComponent::SizeToImage(const std::string& key)
{
    int width = 0;
    int height = 0;
    if (!GetImageSize(key, width, height))
        return;
    setBounds(getX(), getY(), getWidth() <= 0 ? width : getWidth(), getHeight() <= 0 ? height : getHeight());
}

void SmartComponent::SetAccessibilityTexts(const std::string& title, const std::string& description,
                                           const std::string& help, bool notify)
{
    setTitle(juce::String(title));
    setDescription(juce::String(description));
    setHelpText(juce::String(help));
    // One title event announces all three texts. The handler can be null, in which case the texts
    // are stored without an announcement.
    if (notify)
        if (juce::AccessibilityHandler* handler = getAccessibilityHandler())
            handler->notifyAccessibilityEvent(juce::AccessibilityEvent::titleChanged);
}

// -- Geometry helpers -------------------------------------------------------------

void SmartComponent::ApplyRotation(float degrees)
{
    // Stored even when it is zero, because FinishChildrenPlacement applies mRotation again after
    // each placement.
    mRotation = degrees;
    if (degrees == 0.0f)
    {
        // Clears a transform left by an earlier angle, and spares untransformed components the
        // call.
        if (isTransformed())
            setTransform(juce::AffineTransform());
        return;
    }
    // The pivot is the centre in the parent's coordinates, the space in which the toolkit applies
    // a component's transform. The halves are whole pixels: a width of 5 adds 2.
    const float cx = static_cast<float>(getX() + getWidth() / 2);
    const float cy = static_cast<float>(getY() + getHeight() / 2);
    // The toolkit expects radians; the factor converts, so 90 degrees become about 1.5708.
    setTransform(juce::AffineTransform::rotation(degrees * 0.017453294f, cx, cy));
}

// Height and width fitting exclude each other: turning one on turns the other off, while turning
// one off leaves the other alone. Nothing is resized until a Fit method is called.
void SmartComponent::SetFitHeightToText(bool on)
{
    mFitHeightToText = on;
    if (on)
        mFitWidthToText = false;
}

void SmartComponent::SetFitWidthToText(bool on)
{
    mFitWidthToText = on;
    if (on)
        mFitHeightToText = false;
}

void SmartComponent::FitHeightToText(const std::string& text, int extra)
{
    const TextDrawable& textPart = GetTextDrawable();
    if (!mFitHeightToText || textPart.GetInheritedLayoutMode() != TextDrawable::kMultiLine)
        return;
    // Empty text still takes the height of one line, so the component does not collapse.
    const float textHeight =
        text.empty() ? textPart.GetFont().getHeight() : textPart.GetTextBounds(text, false).getHeight();
    // With extra 4, a text height of 17.2 and padding 3 this gives 4 + 18 + 6 = 28. Rounding up
    // keeps the last pixel row from being cut.
    const int height = extra + static_cast<int>(std::ceil(textHeight)) + 2 * mFitPadding;
    // The parent's record is updated before the resize; with the old one, the parent's next layout
    // could put the former height back.
    if (SmartComponent* parent = NearestSmartParent(*this))
        parent->UpdateChildRelativeBounds(this, getX(), getY(), getWidth(), height);
    SetHeight(height);
}

void SmartComponent::FitWidthToText()
{
    if (!mFitWidthToText)
        return;
    // A space on either side leaves a margin that grows with the font, in addition to the fixed
    // padding.
    const juce::String spaced = " " + juce::String(GetText()) + " ";
    const int textWidth = static_cast<int>(std::ceil(GetTextDrawable().GetFont().getStringWidthFloat(spaced)));
    const int width = textWidth + 2 * mFitPadding;
    if (SmartComponent* parent = NearestSmartParent(*this))
        parent->UpdateChildRelativeBounds(this, getX(), getY(), width, getHeight());
    SetWidth(width);
}

void SmartComponent::CopyFrom(const SmartComponent& source)
{
    // The source's size is taken only when this component has no area yet; the position is kept in
    // either case.
    if (getWidth() < 1 || getHeight() < 1)
        setBounds(getX(), getY(), source.getWidth(), source.getHeight());
    // A scale source already found here is kept; the source's is taken over only when there is
    // none.
    if (FindScaleSource() == nullptr && source.FindScaleSource() != nullptr)
        ZDrawable::SetScaleSource(source.FindScaleSource());
    // The drawable's values only: geometry and visibility stay this component's.
    for (const auto& [name, descriptor] : ZDrawable::Description().attributes)
    {
        if ((descriptor.flags & AttributeFlags::kNotCopied) != 0)
            continue;
        const AttributeValue theirs = descriptor.getter(static_cast<const ZDrawable&>(source));
        const AttributeValue mine = descriptor.getter(static_cast<const ZDrawable&>(*this));
        // Setters run only for values that differ, so equal attributes cause no side effects.
        // Values of different kinds count as different and are not compared further.
        if (!(mine.IsSameKind(theirs) && mine == theirs))
            descriptor.setter(static_cast<ZDrawable&>(*this), theirs);
    }
    // Without effects on the source nothing is copied, and any effects this component already has
    // stay.
    if (source.mFXStack != nullptr)
        source.mFXStack->CopyTo(*this);
}

// The position comes from the caller, the sizes from the components, as in "Component knob
// (x:3,y:4)(w:40,h:40) Parent panel (w:200,h:100)". The parent part is left out when there is
// none.
std::string SmartComponent::Describe(int x, int y) const
{
    std::string text = "Component " + getName().toStdString() + " (x:" + std::to_string(x) +
                       ",y:" + std::to_string(y) + ")" + "(w:" + std::to_string(getWidth()) +
                       ",h:" + std::to_string(getHeight()) + ")";
    if (const juce::Component* parent = getParentComponent())
        text += " Parent " + parent->getName().toStdString() + " (w:" + std::to_string(parent->getWidth()) +
                ",h:" + std::to_string(parent->getHeight()) + ")";
    return text;
}

void SmartComponent::RestoreMousePosition(const juce::MouseEvent& e, std::optional<juce::Point<int>> position)
{
    // The event is const, so the calls go to a copy; a copied source still refers to the same
    // pointer device.
    juce::MouseInputSource source = e.source;
    // Unbounded movement ends before the pointer is placed, so the new position applies to a
    // normal, visible pointer.
    source.enableUnboundedMouseMovement(false);
    // Without a given position the pointer goes to the event's point, converted to screen
    // coordinates and rounded to whole pixels.
    const juce::Point<float> target =
        position.has_value() ? position->toFloat() : localPointToGlobal(e.position).roundToInt().toFloat();
    source.setScreenPosition(target);
}

// Keeps a plain pointer and takes no ownership, so the layer must outlive its use here. Null
// removes the layer but leaves the keyboard focus setting as it was.
void SmartComponent::SetAccessibilityLayer(IAccessibilityLayer* layer)
{
    mAccessibilityLayer = layer;
    if (layer != nullptr)
        setWantsKeyboardFocus(true);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
