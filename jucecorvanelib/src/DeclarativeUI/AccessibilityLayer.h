#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IAccessibilityLayer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

class AccessibilityLayersManager;

/** One node of the keyboard navigation tree: components in Tab order and
    nested layers. A listener of its components, it follows the keyboard
    focus wherever it moves and finds the next or previous component for Tab
    and Shift+Tab. Built, linked and owned by the manager; message thread
    only. */
class AccessibilityLayer : public DeclarativeUI::IAccessibilityLayer
{
public:
    using SmartComponent = DeclarativeUI::SmartComponent;

    AccessibilityLayer(const std::string& name, AccessibilityLayersManager* manager, bool keepFocus,
                       std::int32_t order, std::string parentName, std::vector<std::string> childNames);
    ~AccessibilityLayer() override;

    /** Turns the child names into components; a name that is neither a
        built component nor the root throws CException. */
    void ResolveChildren(DeclarativeUI::SShared& context);
    /** False for a null component or an index outside 0..count; a
        component already in the layer throws CException. */
    bool AddChild(SmartComponent* component, int index);
    /** The Tab step from layer: the next (forward) or previous component. */
    static SmartComponent* NextComponent(AccessibilityLayer* layer, bool forward);

    // -- IAccessibilityLayer ----------------------------------------------------
    SmartComponent* GetNextComponent(bool forward) override { return NextComponent(this, forward); }
    DeclarativeUI::IAccessibilityLayersManager* GetManager() override;
    void onSmartComponentFocusGained(SmartComponent* component) override;
    void onSmartComponentDeleted(SmartComponent* component) override;

    const std::string& GetName() const { return GetListenerName(); }
    const std::vector<SmartComponent*>& GetChildren() const { return mChildren; }
    const std::vector<AccessibilityLayer*>& GetSubLayers() const { return mSubLayers; }
    std::vector<AccessibilityLayer*>& SubLayers() { return mSubLayers; }
    AccessibilityLayer* GetParentLayer() const { return mParent; }
    void SetParentLayer(AccessibilityLayer* parent) { mParent = parent; }
    const std::string& GetParentName() const { return mParentName; }
    std::int32_t GetOrder() const { return mOrder; }
    bool KeepsFocus() const { return mKeepFocus; }

private:
    bool HasShowingChild() const;
    void SetEnterFlags()
    {
        mEnterChildren = true;
        mEnterSubLayers = true;
    }

    AccessibilityLayersManager* mManager;
    std::vector<SmartComponent*> mChildren;
    std::vector<AccessibilityLayer*> mSubLayers;
    bool mKeepFocus;
    std::int32_t mOrder;
    std::string mParentName;
    std::vector<std::string> mChildNames;
    AccessibilityLayer* mParent = nullptr;
    std::int32_t mCurrentSubLayer = 0;
    std::int32_t mCurrentChild = 0;
    bool mEnterChildren = false;
    bool mEnterSubLayers = false;
};

} // namespace Corvane::JuceCorvaneLib
