/*
 * Implements one node of the keyboard navigation tree and the walk that finds where Tab or
 * Shift+Tab leads. AddChild makes the layer a listener of its component; when that component gains
 * focus, the layer stores its position and its ancestors store the branch that leads to it.
 * NextComponent starts from these stored positions and moves through children, down into sublayers
 * or up to the parent, and at the top asks the manager. Enter flags make a layer begin at its edge
 * instead of at its stored position. Components are referenced, not owned.
 */
#include "jucecorvanelib/src/DeclarativeUI/AccessibilityLayer.h"

#include "jucecorvanelib/src/DeclarativeUI/AccessibilityLayersManager.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/exception/CException.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Gives -1 when the item is absent, so callers test the sign before they use the result as an
// index.
template <typename T>
int IndexOf(const std::vector<T*>& items, const T* item)
{
    const auto found = std::find(items.begin(), items.end(), item);
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

// A walk longer than this cannot end: the tree was changed under it.
constexpr int kMaxSteps = 100000;
} // namespace

AccessibilityLayer::AccessibilityLayer(const std::string& name, AccessibilityLayersManager* manager, bool keepFocus,
                                       std::int32_t order, std::string parentName,
                                       std::vector<std::string> childNames)
    : IAccessibilityLayer(name), mManager(manager), mKeepFocus(keepFocus), mOrder(order),
      mParentName(std::move(parentName)), mChildNames(std::move(childNames))
{
}

// Undoes what AddChild set up, so the components must still be alive here. The back pointer is
// cleared only if it still names this layer, since another layer may have taken the component
// over.
AccessibilityLayer::~AccessibilityLayer()
{
    for (SmartComponent* child : mChildren)
    {
        child->RemoveListener(this);
        child->setWantsKeyboardFocus(false);
        if (child->GetAccessibilityLayer() == this)
            child->SetAccessibilityLayer(nullptr);
    }
}

DeclarativeUI::IAccessibilityLayersManager* AccessibilityLayer::GetManager()
{
    return mManager;
}

void AccessibilityLayer::ResolveChildren(DeclarativeUI::SShared& context)
{
    for (const std::string& name : mChildNames)
    {
        SmartComponent* component = nullptr;
        // Built components come first; the root is tried by its own name only when the map has no
        // such entry.
        const auto found = context.components.find(name);
        if (found != context.components.end())
            component = found->second;
        else if (context.rootComponent != nullptr && context.rootComponent->getName().toStdString() == name)
            component = context.rootComponent;
        if (component == nullptr)
            CORVANE_THROW("[AccessibilityLayer] The component " + name + ", child of the accessibility layer " +
                          GetName() + " has not been found.");
        // The current size as index appends, so the order of the names becomes the Tab order.
        AddChild(component, static_cast<int>(mChildren.size()));
    }
}

bool AccessibilityLayer::AddChild(SmartComponent* component, int index)
{
    // An index equal to the count is valid and appends.
    if (component == nullptr || index < 0 || index > static_cast<int>(mChildren.size()))
        return false;
    if (IndexOf(mChildren, component) >= 0)
        CORVANE_THROW("[AccessibilityLayer] The component " + component->getName().toStdString() +
                      " is already a child of " + GetName());
    // The current child stays the same component; with none (an empty
    // layer) it stays where it is, not past the end.
    if (index <= mCurrentChild && mCurrentChild < static_cast<int>(mChildren.size()))
        ++mCurrentChild;
    // The insertion follows the adjustment, which needs the old size. With three children and
    // mCurrentChild at 1, inserting at 0 or 1 has made it 2, while inserting at 2 has left it at
    // 1.
    mChildren.insert(mChildren.begin() + index, component);
    component->SetAccessibilityLayer(this);
    component->AddListener(this);
    component->setWantsKeyboardFocus(true);
    return true;
}

void AccessibilityLayer::onSmartComponentFocusGained(SmartComponent* component)
{
    const int index = IndexOf(mChildren, component);
    if (index >= 0)
        mCurrentChild = index;
    // Every ancestor is pointed at the branch that now has the focus, so a walk that later climbs
    // to it continues from there. It stops at a parent that does not list the layer.
    for (AccessibilityLayer* layer = this; layer->mParent != nullptr; layer = layer->mParent)
    {
        const int position = IndexOf(layer->mParent->mSubLayers, layer);
        if (position < 0)
            break;
        layer->mParent->mCurrentSubLayer = position;
    }
}

void AccessibilityLayer::onSmartComponentDeleted(SmartComponent* component)
{
    if (component == nullptr)
        return;
    // Move the focus on before the component goes.
    if (component->hasKeyboardFocus(true))
        component->keyPressed(juce::KeyPress(juce::KeyPress::tabKey));
    component->setWantsKeyboardFocus(false);
    mChildren.erase(std::remove(mChildren.begin(), mChildren.end(), component), mChildren.end());
    if (component->GetAccessibilityLayer() == this)
        component->SetAccessibilityLayer(nullptr);
}

bool AccessibilityLayer::HasShowingChild() const
{
    return std::any_of(mChildren.begin(), mChildren.end(), [](SmartComponent* c) { return c->isShowing(); });
}

DeclarativeUI::SmartComponent* AccessibilityLayer::NextComponent(AccessibilityLayer* layer, bool forward)
{
    for (int step = 0; layer != nullptr && step < kMaxSteps; ++step)
    {
        AccessibilityLayer& l = *layer;
        const int childCount = static_cast<int>(l.mChildren.size());
        const int subCount = static_cast<int>(l.mSubLayers.size());
        // The layer has just been entered: the flag is used up, and the walk starts at the first
        // child going forward or the last going back.
        if (l.mEnterChildren && childCount > 0)
        {
            l.mEnterChildren = false;
            return forward ? l.mChildren.front() : l.mChildren.back();
        }
        if (l.mEnterSubLayers && subCount > 0)
        {
            l.mEnterSubLayers = false;
            AccessibilityLayer* sub = forward ? l.mSubLayers.front() : l.mSubLayers.back();
            // Looks into the sublayer at the edge and, if that has no components of its own, one
            // level deeper through a call with fresh flags. A sublayer with neither falls through
            // to the stored positions below.
            if (!sub->mChildren.empty())
                return forward ? sub->mChildren.front() : sub->mChildren.back();
            if (!sub->mSubLayers.empty())
            {
                AccessibilityLayer* inner = forward ? sub->mSubLayers.front() : sub->mSubLayers.back();
                inner->SetEnterFlags();
                return NextComponent(inner, forward);
            }
        }
        const int i = l.mCurrentChild;
        if (forward)
        {
            // The list may have become shorter since the position was stored, so the index is
            // checked against the count. With position 1 of three children, forward gives index 2
            // and backward index 0.
            if (i + 1 >= 0 && i + 1 < childCount)
                return l.mChildren[static_cast<std::size_t>(i + 1)];
            if (l.mCurrentSubLayer + 1 >= 0 && l.mCurrentSubLayer + 1 < subCount)
            {
                ++l.mCurrentSubLayer;
                layer = l.mSubLayers[static_cast<std::size_t>(l.mCurrentSubLayer)];
                // The flags make the neighbouring layer start at its edge, whatever position it
                // stored on an earlier visit.
                layer->SetEnterFlags();
                continue;
            }
        }
        else
        {
            if (i > 0 && i - 1 < childCount)
                return l.mChildren[static_cast<std::size_t>(i - 1)];
            if (l.mCurrentSubLayer > 0 && l.mCurrentSubLayer - 1 < subCount)
            {
                --l.mCurrentSubLayer;
                layer = l.mSubLayers[static_cast<std::size_t>(l.mCurrentSubLayer)];
                layer->SetEnterFlags();
                continue;
            }
        }
        // Wraps round inside the layer: with the flags set, the next step returns its first or
        // last child. The check for a showing child lets the walk leave a layer in which nothing
        // can be seen.
        if (l.mKeepFocus && l.HasShowingChild())
        {
            l.SetEnterFlags();
            continue;
        }
        if (l.mParent != nullptr)
        {
            // Unlike on the way down, no flags are set, so the parent goes on from its own stored
            // position.
            layer = l.mParent;
            continue;
        }
        // The top of the tree: the manager supplies the first component going forward or the last
        // going back.
        return l.mManager != nullptr ? l.mManager->GetFirstOrLastComponent(forward) : nullptr;
    }
    // Reached for a null layer or when the step limit runs out.
    return nullptr;
}

} // namespace Corvane::JuceCorvaneLib
