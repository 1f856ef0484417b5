/*
 * Shows and hides a panel above its parent component, and looks after its place, the transparent
 * backdrop under it and the return of the keyboard focus. Setup runs in steps: attributes are
 * read, UpdateAfterChildrenLoading binds the parent and hangs the backdrop in it, and
 * InitAfterAllGUILoaded resolves position references. Show then records who had the focus and
 * which open panel lies below, and Hide uses both records to choose who gets the keyboard. The
 * parent and the focus holder are raw pointers, cleared by the deletion callback that comes with
 * listening to them. The position has a configured copy and a current one, which Hide resets.
 */
#include "jucecorvanelib/src/widgets/panels/ZTopLevelComponent.h"

#include "jucecorvanelib/src/DeclarativeUI/IAccessibilityLayer.h"
#include "jucecorvanelib/src/widgets/inputs/NodeReader.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/stl/StlUtils.h"

#include <exception>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

ZTopLevelComponent::ZTopLevelComponent(const std::string& name, std::uint8_t flags)
    : OpenGLRenderedSmartComponent(name),
      ISmartComponentListener(name),
      mTransparentPanel(name + "_TransparentPanel"),
      mFlags(flags)
{
    mTransparentPanel.AddListener(this);
    mTransparentPanel.SetClickOnMouseDown(true);
    setWantsKeyboardFocus(true);
}

ZTopLevelComponent::~ZTopLevelComponent()
{
    // Null if loading never bound a parent or if the parent was deleted first, since
    // onSmartComponentDeleted clears the pointer.
    if (mParent != nullptr)
        mParent->RemoveListener(this);
    ForgetFocusComponent();
    // The backdrop is a member and outlives this body, so it is unregistered while the panel can
    // still be called back.
    mTransparentPanel.RemoveListener(this);
}

std::unique_ptr<ZTopLevelComponent> ZTopLevelComponent::Create(XmlNode& node, const std::string& name,
                                                               DeclarativeUI::UIBuilder& builder)
{
    auto panel = std::make_unique<ZTopLevelComponent>(name, kCenterOnOpening);
    panel->SetTopLevelAttributes(node, name, builder);
    return panel;
}

void ZTopLevelComponent::SetFlag(Flags flag, bool on)
{
    // The operators work on int, hence the cast back. From 16, switching on kCloseOnEscape gives
    // 18; switching off kCenterOnOpening then gives 18 & ~16 = 2.
    mFlags = static_cast<std::uint8_t>(on ? (mFlags | flag) : (mFlags & ~flag));
}

void ZTopLevelComponent::SetTopLevelAttributes(const XmlNode& node, const std::string& name,
                                               DeclarativeUI::UIBuilder& builder)
{
    const NodeReader r = NodeReader::For(node, builder.GetContext());
    // The present state of each bit is the fallback, so a flag passed to the constructor survives
    // when its attribute is absent.
    const auto flag = [this, &r](const char* attribute, Flags bit) { SetFlag(bit, r.Bool(attribute, HasFlag(bit))); };
    flag("close-on-click", kCloseOnClick);
    flag("close-on-escape", kCloseOnEscape);
    flag("darkening-parent", kDarkeningParent);
    flag("center-on-opening", kCenterOnOpening);
    flag("capture-all-keys", kCaptureAllKeys);
    // Must come after the flags are read: the colour is looked up only once darkening is known to
    // be on.
    if (HasFlag(kDarkeningParent))
        mDarkeningColour = r.Colour("darkening-color").value_or(mDarkeningColour);
    const std::string references = r.Text("rf-container-ref");
    if (!references.empty())
    {
        // Names are separated by semicolons, so "a;b" yields two. Without the attribute the list
        // stays empty, which InitAfterAllGUILoaded takes as having no reference.
        mConfiguredPosition.referenceNames = stlutils::Split(references, ";");
        mConfiguredPosition.ReadAttributes(&node, r.style, name, builder.GetContext());
    }
    mDisableTransparentOverlay = r.Bool("disable-transparent-overlay", mDisableTransparentOverlay);
}

void ZTopLevelComponent::UpdateAfterChildrenLoading()
{
    // The cast also gives null when there is no parent at all, so both cases end in the exception.
    // The panel needs a SmartComponent here because it listens to it.
    auto* parent = dynamic_cast<SmartComponent*>(getParentComponent());
    if (parent == nullptr)
        CORVANE_THROW("The parent component of toplevel " + getName().toStdString() + " should be a smartcomponent");
    if (mParent != nullptr && mParent != parent)
        mParent->RemoveListener(this);
    mParent = parent;
    mParent->AddListener(this);
    // Closed until something opens it.
    setVisible(false);
    if (!mDisableTransparentOverlay)
    {
        mTransparentPanel.setVisible(false);
        // The backdrop becomes a sibling of this panel, not its child, so it can cover the whole
        // parent. Show checks whether it has a parent to learn if this step ran.
        mParent->addChildComponent(mTransparentPanel);
        mTransparentPanel.AttachOpenGLContext();
    }
}

void ZTopLevelComponent::InitAfterAllGUILoaded()
{
    if (mConfiguredPosition.referenceNames.empty())
        return;
    // The climb goes on to the top and skips ancestors of other types, so root ends as the
    // outermost SmartComponent, or this panel if there is none. References can then be found
    // outside the direct parent.
    SmartComponent* root = this;
    for (juce::Component* up = getParentComponent(); up != nullptr; up = up->getParentComponent())
        if (auto* smart = dynamic_cast<SmartComponent*>(up))
            root = smart;
    mConfiguredPosition.ResolveReferences(*root);
    // Copied after resolving, so that Hide can restore the configured position later without
    // resolving again.
    mReferencePosition = mConfiguredPosition;
    if (!mReferencePosition.references.empty() && mReferencePosition.changePosition)
        mReferencePosition.InitRefPosition(*this);
}

void ZTopLevelComponent::UpdateChildrenBounds()
{
    OpenGLRenderedSmartComponent::UpdateChildrenBounds();
    // An open panel goes through the whole of Show again, which also refits the backdrop and emits
    // OpenFinished once more. Slots on that signal must accept several calls per opening.
    if (isShowing())
        Show();
    else
        PlaceTopLevel();
}

// Drops the pointer together with the listener registration that protects it. Calling it with
// nothing remembered does nothing.
void ZTopLevelComponent::ForgetFocusComponent()
{
    if (mFocusComponent != nullptr)
        mFocusComponent->RemoveListener(this);
    mFocusComponent = nullptr;
}

void ZTopLevelComponent::Show()
{
    if (mParent == nullptr)
        return;
    // A focus inside the panel (a re-run of Show while open) is not the one
    // to give back when it closes.
    if (auto* focused = dynamic_cast<SmartComponent*>(juce::Component::getCurrentlyFocusedComponent());
        focused != nullptr && focused != this && !isParentOf(focused) && focused != mFocusComponent)
    {
        // The condition skips a component that is already remembered, so it is not registered
        // twice. A focused component that is not a SmartComponent leaves the earlier record in
        // place.
        ForgetFocusComponent();
        mFocusComponent = focused;
        mFocusComponent->AddListener(this);
    }
    // Show brings this panel to the front: whatever panel is open now lies below it.
    mCovered = FindOpenPanelBelow();
    mTransparentPanel.setSize(mParent->getWidth(), mParent->getHeight());
    // The top byte is alpha, so 0x00FFFFFF is fully transparent: the backdrop covers the parent
    // without changing how it looks.
    mTransparentPanel.SetOpenGLOverlayColour(HasFlag(kDarkeningParent) ? mDarkeningColour
                                                                       : juce::Colour(0x00FFFFFFu));
    if (mTransparentPanel.getParentComponent() != nullptr)
        mTransparentPanel.setVisible(true);
    setVisible(true);
    PlaceTopLevel();
    // The backdrop is raised before the panel so that the panel ends above it. Passing false
    // raises a component without moving the keyboard focus, which is taken separately below.
    if (mTransparentPanel.getParentComponent() != nullptr)
        mTransparentPanel.toFront(false);
    setAlwaysOnTop(true);
    toFront(false);
    if (isShowing())
        grabKeyboardFocus();
    // Null unless something asked for the signal. It fires last, when the panel is already
    // visible, placed and in front.
    if (mOpenFinished != nullptr)
        (*mOpenFinished)();
}

void ZTopLevelComponent::Hide()
{
    mTransparentPanel.setVisible(false);
    setAlwaysOnTop(false);
    // The safe pointer turns null if the covered panel was deleted meanwhile; one that was merely
    // closed is dropped by the visibility test.
    ZTopLevelComponent* covered = mCovered.getComponent();
    mCovered = nullptr;
    if (covered != nullptr && !covered->isVisible())
        covered = nullptr;
    // The pointer is copied first because ForgetFocusComponent clears the member.
    SmartComponent* focus = mFocusComponent;
    ForgetFocusComponent();
    // If the focus was in a field of the covered panel, or nowhere known, that panel decides
    // through TakeBackFocus. If it was outside that panel, the remembered component gets it back
    // directly.
    if (covered != nullptr && (focus == nullptr || focus == covered || covered->isParentOf(focus)))
    {
        // Opened from the panel below, which is still open: the user goes on there.
        covered->TakeBackFocus();
    }
    else if (focus != nullptr)
        focus->grabKeyboardFocus();
    else if (DeclarativeUI::IAccessibilityLayer* layer = GetAccessibilityLayer())
    {
        if (DeclarativeUI::IAccessibilityLayersManager* manager = layer->GetManager())
            if (SmartComponent* first = manager->GetFirstOrLastComponent(true))
                first->grabKeyboardFocus();
    }
    // JUCE moves the focus away from a component that is hidden while holding it, so the handover
    // above has to come first.
    setVisible(false);
    // Discards a reference set through SetReferencePosition, so the next opening starts from the
    // configured one.
    mReferencePosition = mConfiguredPosition;
}

ZTopLevelComponent* ZTopLevelComponent::FindOpenPanelBelow() const
{
    const juce::Component* parent = getParentComponent();
    if (parent == nullptr)
        return nullptr;
    // JUCE orders children from back to front, so counting down meets the topmost panel first.
    // This panel is skipped, which keeps the search valid when Show runs again.
    for (int i = parent->getNumChildComponents() - 1; i >= 0; --i)
        if (auto* panel = dynamic_cast<ZTopLevelComponent*>(parent->getChildComponent(i));
            panel != nullptr && panel != this && panel->isVisible())
            return panel;
    return nullptr;
}

void ZTopLevelComponent::TakeBackFocus()
{
    if (isShowing())
        grabKeyboardFocus();
}

// A reference takes precedence over centring; the flag matters only when no reference is resolved.
void ZTopLevelComponent::PlaceTopLevel()
{
    juce::Component* parent = getParentComponent();
    if (!mReferencePosition.references.empty() && parent != nullptr)
    {
        // The parent's size is a divisor below, so placement waits for a later call when the
        // parent has an area.
        if (parent->getWidth() <= 0 || parent->getHeight() <= 0)
            return;
        if (!mReferencePosition.explicitPosition)
        {
            // The result is kept as a fraction of the parent: an x of 200 in a parent 800 wide
            // becomes 0.25, and turns into 200 again below. An explicit position skips this, its x
            // and y being used as fractions already.
            mReferencePosition.ComputePosition(*this);
            mReferencePosition.x /= static_cast<float>(parent->getWidth());
            mReferencePosition.y /= static_cast<float>(parent->getHeight());
        }
        if (mReferencePosition.changePosition)
            setTopLeftPosition(static_cast<int>(static_cast<float>(parent->getWidth()) * mReferencePosition.x),
                               static_cast<int>(static_cast<float>(parent->getHeight()) * mReferencePosition.y));
        return;
    }
    if (HasFlag(kCenterOnOpening) && mParent != nullptr)
    {
        // Each half is truncated by itself: a parent 801 wide and a panel 300 wide give 400 - 150
        // = 250. A panel larger than its parent gets a negative offset.
        setTopLeftPosition(mParent->getWidth() / 2 - getWidth() / 2, mParent->getHeight() / 2 - getHeight() / 2);
        mTransparentPanel.setSize(mParent->getWidth(), mParent->getHeight());
    }
}

// Changes only the current copy. If the reference cannot be set up, the error is logged and the
// panel stays where it is.
void ZTopLevelComponent::SetReferencePosition(const std::string& name)
{
    mReferencePosition.referenceName = name;
    try
    {
        mReferencePosition.InitRefPosition(*this);
    }
    catch (const std::exception& e)
    {
        CLOG("[ZTopLevelComponent]", CLog::kError, "Can not set the reference position: ", e.what());
        return;
    }
    PlaceTopLevel();
}

bool ZTopLevelComponent::keyPressed(const juce::KeyPress& key)
{
    const juce::ModifierKeys modifiers = key.getModifiers();
    if (key.getKeyCode() == juce::KeyPress::escapeKey && !modifiers.isShiftDown() && !modifiers.isCtrlDown() &&
        !modifiers.isAltDown() && HasFlag(kCloseOnEscape))
    {
        Hide();
        return true;
    }
    // The base class is called before the flag is tested, so it sees the key even when all keys
    // are captured. Returning true then stops JUCE from offering the key to the parents.
    const bool used = OpenGLRenderedSmartComponent::keyPressed(key);
    return HasFlag(kCaptureAllKeys) || used;
}

void ZTopLevelComponent::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent&)
{
    // The panel also listens to its parent and to the focus holder, so clicks from them can arrive
    // here and must not close it.
    if (component != &mTransparentPanel || mDisableTransparentOverlay)
        return;
    CLOG("gui", CLog::kInfo, "Click on transparent panel ", getName().toStdString());
    if (HasFlag(kCloseOnClick))
        Hide();
}

void ZTopLevelComponent::onSmartComponentResized(SmartComponent* component)
{
    // Other components it listens to are ignored, among them the backdrop, which PlaceTopLevel
    // itself may resize.
    if (component == mParent)
        PlaceTopLevel();
}

void ZTopLevelComponent::onSmartComponentDeleted(SmartComponent* component)
{
    // Two separate tests, because the parent may also be the component that held the focus.
    if (component == mParent)
        mParent = nullptr;
    if (component == mFocusComponent)
        mFocusComponent = nullptr;
}

bool ZTopLevelComponent::TryRegisterSignal(const std::string& name)
{
    if (name == "OpenFinished")
    {
        // Made on the first request; later requests find it and do not register it again. The
        // panel keeps ownership and registers the raw pointer.
        if (mOpenFinished == nullptr)
        {
            mOpenFinished = std::make_unique<boost::signals2::signal<void()>>();
            RegisterSignal(name, mOpenFinished.get());
        }
        return true;
    }
    return OpenGLRenderedSmartComponent::TryRegisterSignal(name);
}

bool ZTopLevelComponent::TryRegisterSlot(const std::string& name)
{
    if (name == "SetReferencePosition")
    {
        RegisterSlot<void(const std::string&)>(name, [this](const std::string& text) { SetReferencePosition(text); });
        return true;
    }
    return OpenGLRenderedSmartComponent::TryRegisterSlot(name);
}

} // namespace Corvane::JuceCorvaneLib
