#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Slots.h"
#include "jucecorvanelib/src/graphics/IComponentFXOwner.h"
#include "jucecorvanelib/src/graphics/TintedSvgCache.h"
#include "jucecorvanelib/src/graphics/ZDrawable.h"

#include "basictools/xml/XmlDocument.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class BaseLookAndFeel;
class ComponentFXStack;
} // namespace Corvane::JuceCorvaneLib

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class IAccessibilityLayer;
class SShared;

/** The base of every widget, view and container built from the GUI XML.

    A toolkit component that is also its own composite drawable (with a
    hover and a disabled variant whose unset values fall back to it), owns
    the children the builder gives it as named children with the geometry
    they were declared with and lays them out again on every resize, turns
    mouse, key, focus and visibility events into listener calls, log lines
    and base signals, offers base slots and attribute slots by name, keeps a
    table of named images, paints itself from its drawables, images and
    effects, and takes part in the view's OpenGL walk.

    The toolkit's repaint() and child painting know nothing of painting
    bounds extended by effects, clipping to a parent's shape or buffered
    subtrees; project code calls Repaint(), which repaints the painting
    bounds, and the painting hooks below make the rest take effect.

    Sources: SmartComponent.cpp (children, layout, geometry, life cycle),
    SmartComponentEvents.cpp (listeners, mouse, keys, focus, visibility,
    Tab search), SmartComponentSignals.cpp (base signals and slots, attribute
    slots), SmartComponentAttributes.cpp (the "smartcomponent" description),
    SmartComponentPainting.cpp (painting, images, repaint handler, buffered
    image), SmartComponentOpenGL.cpp (the OpenGL walk).

    Message thread only, except the OpenGL walk and context callbacks (the
    view's OpenGL thread). */
class SmartComponent : public juce::Component,
                       public ZDrawable,
                       public IDrawable::RepaintHandler,
                       public Slots,
                       public Signals,
                       public IComponentFXOwner
{
public:
    /** How the parent places a child. */
    enum PositionMode : int
    {
        kFixed = 0,
        kRelative = 1,
        kScaled = 2,
        kDesktopScaled = 3
    };

    /** How a flex-box parent lays the component out. */
    struct FlexItem
    {
        std::int32_t alignSelf = 0;
        std::int32_t order = 0;
        std::int32_t flex = -1;
        std::int32_t minWidth = 0;
        std::int32_t maxWidth = -1;
        std::int32_t minHeight = 0;
        std::int32_t maxHeight = -1;
        std::int32_t marginLeft = -1;
        std::int32_t marginRight = -1;
        std::int32_t marginTop = -1;
        std::int32_t marginBottom = -1;
        bool forceScaleResize = true;
    };

    /** One owned child with its declared geometry: fractions of this
        component's size, and unscaled pixels. */
    struct NamedChild
    {
        std::string name;
        std::unique_ptr<SmartComponent> component;
        double fx = 0, fy = 0, fw = 0, fh = 0;
        double ax = 0, ay = 0, aw = 0, ah = 0;
        /** False while the fractions were taken from a parent without size. */
        bool relativeValid = true;
    };

    /** Opens URLs; the default browser unless a test replaces it. */
    using UrlLauncher = std::function<void(const std::string& url)>;
    static void SetUrlLauncher(UrlLauncher launcher);

    explicit SmartComponent(const std::string& name);
    ~SmartComponent() override;

    SmartComponent(const SmartComponent&) = delete;
    SmartComponent& operator=(const SmartComponent&) = delete;

    // -- Toolkit overrides (events in SmartComponentEvents.cpp) ---------------
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void setVisible(bool shouldBeVisible) override;
    /** Whether the component and its parents are visible up to a window on
        the desktop. Unlike isShowing(), asks the window system nothing (a
        minimised window counts as shown): a preset load changes the
        visibility of hundreds of components, and a question each would
        cost a round trip to the X server. */
    static bool IsShownOnDesktop(const juce::Component& component);
    void enablementChanged() override;
    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(FocusChangeType cause) override;
    void focusLost(FocusChangeType cause) override;
    void resized() override;
    void moved() override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // -- Painting hooks --------------------------------------------------------
    /** Drawn from a buffered image (own or an ancestor's). */
    virtual bool IsDrawnFromBuffer() const;
    /** The area this component paints, in its parent's coordinates: the
        bounds (or the extended painting area) united with the effects'. */
    virtual juce::Rectangle<int> GetPaintBounds() const;
    /** Answers true; only the root view decides otherwise. */
    virtual bool AnswersTrue() const { return true; }
    /** With "clip-children": the current drawable's shape that clips the
        children, in local coordinates. */
    virtual std::optional<juce::Path> GetClipPath() const;
    virtual void RefreshBufferedImages();
    /** Repaints the painting bounds (effects included) through the parent. */
    void Repaint();

    // -- Life-cycle and drawing virtuals ---------------------------------------
    virtual void RenderOpenGLHierarchy(juce::Point<int> origin);
    virtual void UpdateAfterChildrenLoading() {}
    virtual void InitAfterAllGUILoaded() {}
    virtual void UpdateLayout() {}
    void Draw(juce::Graphics& g) override;
    virtual void DrawDisabledOverlay(juce::Graphics& g);
    virtual void DrawBorder(juce::Graphics& g);
    virtual void PreDraw(juce::Graphics&) {}
    virtual void RenderOpenGL() {}
    virtual void OpenGLContextCreated();
    virtual void OpenGLContextClosing();
    virtual bool IsOpenGLRendered() const { return mOpenGLRendered; }
    virtual void AttachOpenGLContext();
    virtual void UpdateRenderStateFlags();
    virtual void UpdateDrawablesBounds();
    /** The own drawable and its hovered look over the area. */
    void SetOwnDrawablesBounds(juce::Rectangle<float> area);
    virtual void UpdateChildrenBounds();
    virtual void PropagateUpdate();
    virtual void SetSize(int w, int h);
    virtual void SetHeight(int h);
    virtual void SetWidth(int w);
    virtual int GetAvailableHeight() const;
    float GetScale() const override;
    virtual juce::Rectangle<int> GetScaledBounds() const;
    virtual void UpdateOnColorChanged() {}
    virtual void Show() { setVisible(true); }
    virtual void Hide() { setVisible(false); }
    virtual void OpenOrClose(int v);
    virtual void CloseOrOpen(int v);
    virtual ZDrawable& GetCurrentDrawable();
    const ZDrawable& GetCurrentDrawable() const override;
    virtual std::string GetCurrentBackgroundImageKey() const;
    virtual void SetUrl(const std::string& url);
    virtual bool IsSavingBounds() const { return mSavingBounds; }
    virtual void SetSavingBounds(bool saving) { mSavingBounds = saving; }
    virtual void NotifyVisibilityChanged(bool showing);
    virtual void SetAlpha(float alpha, bool recursive);
    virtual void SetReturnKeyClicks(bool clicks) { mReturnKeyClicks = clicks; }
    virtual void SetSnapshotImage(const juce::Image& image);
    bool IsHovered() const override;
    virtual void AddNamedChild(SmartComponent* child);
    virtual void DetachNamedChild(SmartComponent* child);
    virtual SmartComponent* DetachNamedChildByName(const std::string& name);
    virtual void DeleteNamedChild(SmartComponent* child);
    virtual void DeleteAllNamedChildren();
    virtual bool HasOpenGLContent() const;
    virtual void SizeToImage(const std::string& key);
    virtual juce::Point<int> GetPopupPosition() const { return mPopupPosition; }
    virtual void SetAccessibilityTexts(const std::string& title, const std::string& description,
                                       const std::string& help, bool notify);
    /** Called last by the generic attribute reader: a widget reads its own
        attributes here. */
    virtual void SetAttributes(const XmlNode* /*node*/, const XmlNode* /*styleNode*/, SShared* /*context*/) {}

    // -- Generic attributes (SmartComponentGenericAttributes.cpp) ---------------
    /** Applies the attributes every component node shares (geometry, images,
        states, tooltip, clipping, flex item, look and feel, effects, extra
        drawables), then the widget's own through SetAttributes. The
        component must already have its toolkit parent. Throws CException;
        what an earlier step applied stays. */
    static void GetSmartComponentAttribute(XmlNode& node, SmartComponent& component, SShared& context);
    /** A copy of an extra drawable of a known class; null for null. */
    static std::unique_ptr<IDrawable> CopyDrawable(const IDrawable* drawable);
    void ReadFlexItemAttributes(const XmlNode* node, const XmlNode* styleNode, SShared& context);
    void ReadLookAndFeelChild(const XmlNode* node, const XmlNode* styleNode, SShared& context);
    /** Takes an extra drawable over and paints it after the foreground. */
    void AddOwnedDrawable(std::unique_ptr<IDrawable> drawable)
    {
        AddAdditionalDrawable(drawable.get());
        mOwnedDrawables.push_back(std::move(drawable));
    }

    // -- Children ---------------------------------------------------------------
    /** Throws CException with message, else "[SmartComponent] Mandatory child
        <name> not found". */
    SmartComponent* GetRequiredChild(const std::string& name, bool recursive, const std::string& message = {});
    SmartComponent* FindChildRecursive(const std::string& name, bool recursive);
    /** Like FindChildRecursive; the child leaves its parent's named children
        and toolkit children, and the caller owns it. */
    SmartComponent* DetachChildRecursive(const std::string& name, bool recursive);
    SmartComponent* GetNamedChildAt(std::size_t index) const;
    std::size_t GetNamedChildCount() const { return mNamedChildren.size(); }
    const std::string& GetLastChildName() const { return mLastChildName; }
    bool IsResizing() const { return mPositionMode != kFixed; }
    bool UsesScale() const { return mPositionMode == kScaled; }
    bool UsesDesktopScale() const { return mPositionMode == kDesktopScaled; }
    int GetPositionMode() const { return mPositionMode; }
    void SetPositionMode(int mode) { mPositionMode = mode; }
    /** Records the child's geometry from pixels of this component. */
    void UpdateChildRelativeBounds(SmartComponent* child, int x, int y, int w, int h);
    /** Records this component's bounds in its nearest SmartComponent parent. */
    void NotifyParentOfBoundsChange();

    // -- Listeners (SmartComponentEvents.cpp) -----------------------------------
    void AddListener(ISmartComponentListener* listener);
    void RemoveListener(ISmartComponentListener* listener);
    void LogGuiEvent(const char* eventName, const juce::MouseEvent& e) const;
    void SetSignalSlotListener(IRegisterSignalSlotListener* listener) { mSignalSlotListener = listener; }
    /** Tab search through the accessibility layers; null when no component
        of the walk passes. */
    static SmartComponent* FindNextFocusableComponent(SmartComponent* component, bool forward);
    void SetAccessibilityLayer(IAccessibilityLayer* layer);
    IAccessibilityLayer* GetAccessibilityLayer() const { return mAccessibilityLayer; }

    // -- Signals and slots (SmartComponentSignals.cpp) ---------------------------
    bool TryRegisterSignal(const std::string& name) override;
    bool TryRegisterSlot(const std::string& name) override;
    /** "BgColor" → "bg-color", "URLPath" → "url-path". */
    static std::string AttributeNameFromSlotName(const std::string& name);

    // -- Named attributes (SmartComponentAttributes.cpp) -------------------------
    const AttributesDescription& GetAttributesDescription() const override;
    static const AttributesDescription& SmartComponentDescription();

    // -- Images and text (SmartComponentPainting.cpp) ----------------------------
    void SetText(const std::string& text) override;
    void RequestRepaint(IDrawable& drawable) override;
    bool SetImage(const std::string& key, const std::string& name, bool preload);
    bool SetImageFromFile(const std::string& key, const std::string& name);
    void RemoveImage(const std::string& key) { mImages.erase(key); }
    bool HasImage(const std::string& key) const { return mImages.count(key) != 0; }
    juce::Image GetImage(const std::string& key) const;
    bool GetImageSize(const std::string& key, int& width, int& height) const;
    bool GetImageStripInfo(const std::string& key, std::uint32_t frame, int& width, int& height) const;
    juce::Image GetStripImage(const std::string& key, std::uint32_t index) const;
    bool SetBackgroundAndHoverImages(const std::string& name);
    std::string GetImageName(const std::string& key) const;
    void TriggerOpenGLRepaint();
    juce::Image CreateBufferedImage();

    // -- Geometry helpers (SmartComponent.cpp) -----------------------------------
    void ApplyRotation(float degrees);
    void FitHeightToText(const std::string& text, int extra);
    void FitWidthToText();
    void CopyFrom(const SmartComponent& source);
    std::string Describe(int x, int y) const;
    void RestoreMousePosition(const juce::MouseEvent& e, std::optional<juce::Point<int>> position = std::nullopt);

    // -- Effects owner -----------------------------------------------------------
    juce::Component& GetComponent() override { return *this; }
    ComponentFXStack* GetFXStack() override { return mFXStack.get(); }
    void SetFXStack(std::unique_ptr<ComponentFXStack> stack) override;

    // -- Fields read and written by the attribute reader ------------------------
    ZDrawable& GetHoverDrawable() { return mHoverDrawable; }
    ZDrawable& GetDisabledDrawable() { return mDisabledDrawable; }
    /** This component or its parent is disabled. */
    bool IsDisabled() const;
    /** The component's own enabled flag, whatever its parents. */
    bool IsOwnEnabled() const { return mOwnEnabled; }
    IOpenGLRenderState* GetRenderState() const { return FindScaleSource(); }
    FlexItem& GetFlexItem() { return mFlexItem; }
    void SetHighlighted(bool on) { mHighlighted = on; }
    void SetOutlined(bool on) { mOutlined = on; }
    void SetExcludedRegion(std::array<float, 4> region) { mExcludedRegion = region; }
    void SetPaintArea(std::array<double, 4> area) { mPaintArea = area; }
    void SetDeclaredBounds(juce::Rectangle<int> bounds) { mDeclaredBounds = bounds; }
    juce::Rectangle<int> GetDeclaredBounds() const { return mDeclaredBounds; }
    void SetBufferToImage(bool on, bool needsRefresh)
    {
        mBufferToImage = on;
        mBufferNeedsRefresh = needsRefresh;
    }
    void SetDisableColour(juce::Colour colour) { mDisableColour = colour; }
    juce::Colour GetDisableColour() const { return mDisableColour; }
    void SetOpenGLOverlayColour(juce::Colour colour) { mOpenGLOverlayColour = colour; }
    const std::string& GetUrl() const { return mUrl; }
    void SetBgNoise(bool on, float alpha)
    {
        mBgNoise = on;
        mBgNoiseAlpha = alpha;
    }
    float GetRotation() const { return mRotation; }
    bool GetCheckBounds() const { return mCheckBounds; }
    void SetCheckBounds(bool on) { mCheckBounds = on; }
    void SetOpenGLRendered(bool on) { mOpenGLRendered = on; }
    bool GetReactWhenDisabled() const { return mReactWhenDisabled; }
    void SetReactWhenDisabled(bool on) { mReactWhenDisabled = on; }
    bool GetIgnoreAlphaHit() const { return mIgnoreAlphaHit; }
    void SetIgnoreAlphaHit(bool on) { mIgnoreAlphaHit = on; }
    float GetAlphaHitThreshold() const { return mAlphaHitThreshold; }
    void SetBgImageCorners(bool on) { mBgImageCorners = on; }
    void SetBgImageMargins(float x, float y)
    {
        mBgImageMarginX = x;
        mBgImageMarginY = y;
    }
    void SetClipChildren(bool clip, bool insideBorders)
    {
        mClipChildren = clip;
        mClipInsideBorders = insideBorders;
    }
    bool GetFitHeightToText() const { return mFitHeightToText; }
    bool GetFitWidthToText() const { return mFitWidthToText; }
    void SetFitHeightToText(bool on);
    void SetFitWidthToText(bool on);
    void SetFitPadding(int padding) { mFitPadding = padding; }
    void SetPopupPosition(juce::Point<int> position) { mPopupPosition = position; }
    struct TooltipSettings
    {
        int offsetXLeft = 0;
        int offsetX = 0;
        int offsetY = 0;
        bool onLeft = false;
        int delayMs = 350;
        juce::Component* container = nullptr;
        bool onlyParamName = false;
        std::string text;
    };
    TooltipSettings& GetTooltipSettings() { return mTooltip; }
    const TooltipSettings& GetTooltipSettings() const { return mTooltip; }
    void SetOwnLookAndFeel(std::unique_ptr<BaseLookAndFeel> lookAndFeel);
    BaseLookAndFeel* GetOwnLookAndFeel() const { return mOwnLookAndFeel.get(); }
    /** Painted after the foreground and resized with the component; not owned. */
    void AddAdditionalDrawable(IDrawable* drawable);
    const std::vector<IDrawable*>& GetAdditionalDrawables() const { return mAdditionalDrawables; }
    void SetClickOnMouseDown(bool on) { mClickOnMouseDown = on; }
    bool GetClickOnMouseDown() const { return mClickOnMouseDown; }
    /** Set while the builder's global component listener is installed. */
    void SetGlobalListenerFlag(bool on) { mGlobalListener = on; }
    bool GetGlobalListenerFlag() const { return mGlobalListener; }
    /** Set on the component the developer tools picked. */
    void SetDeveloperSelected(bool on) { mDeveloperSelected = on; }
    bool IsDeveloperSelected() const { return mDeveloperSelected; }
    std::uint32_t GetDebugFlags() const { return mDebugFlags; }
    void SetDebugFlags(std::uint32_t flags) { mDebugFlags = flags; }
    bool IsSimulatedHover() const { return mSimulatedHover; }
    /** The hovered state without a mouse-enter or -exit; repaints as the mouse would. */
    void SetSimulatedHover(bool on)
    {
        mSimulatedHover = on;
        if (IsRepaintingOnMouseActivity())
            Repaint();
    }
    /** The toolkit's repaint-on-mouse-activity flag, which it does not let
        read back. */
    void SetRepaintsOnMouseActivity(bool on)
    {
        mRepaintOnMouseActivity = on;
        setRepaintsOnMouseActivity(on);
    }
    bool IsRepaintingOnMouseActivity() const { return mRepaintOnMouseActivity; }
    bool GetRequestedVisible() const { return mRequestedVisible; }
    const std::vector<NamedChild>& GetNamedChildren() const { return mNamedChildren; }

protected:
    /** The base signals, in their registration order. */
    enum BaseSignal : int
    {
        kComponentChanged,
        kMouseDown,
        kMouseDownVoid,
        kMouseUpVoid,
        kMouseClick,
        kMouseDoubleClickVoid,
        kMouseHover,
        kIsVisible,
        kIsNotVisible,
        kSwitchToVisible,
        kSwitchToNotVisible,
        kHeightChanged,
        kWidthChanged,
        kComponentDraggedY,
        kTextChanged,
        kTextChangedVoid,
        kVisibilityChanged,
        kIsShown,
        kEnablementChanged,
        kNewTooltipMessage,
        kBaseSignalCount
    };
    /** Emit the base signal if something asked for it. */
    void EmitBase(BaseSignal signal);
    void EmitBase(BaseSignal signal, int value);
    void EmitBase(BaseSignal signal, const std::string& value);
    bool HasBaseSignal(BaseSignal signal) const;
    /** The end of a children placement: drawables, rotation, font scale, then
        the height and width signals. For widgets that place children their
        own way. */
    void FinishChildrenPlacement();

    /** Calls call(listener) on every listener in address order. A listener
        removed (or destroyed) during the walk is not called again; the set
        is compacted once the outermost walk ends. Stops when the component
        itself is deleted by a listener. */
    template <typename Call>
    void NotifyListeners(Call&& call)
    {
        juce::Component::SafePointer<juce::Component> self(this);
        ++mNotifyDepth;
        for (auto it = mListeners.begin(); it != mListeners.end(); ++it)
        {
            ISmartComponentListener* listener = *it;
            if (IsRemovedDuringWalk(listener))
                continue;
            call(listener);
            if (self == nullptr)
                return;
        }
        if (--mNotifyDepth == 0)
            CompactListeners();
    }
    bool IsRemovedDuringWalk(ISmartComponentListener* listener) const;
    void CompactListeners();
    /** Whether the component is allowed to react while disabled. */
    bool IsAllowed() const { return !IsDisabled() || mReactWhenDisabled; }
    juce::MouseEvent DefaultMouseEvent();
    static void OpenUrl(const std::string& url);
    void SimulateClick();
    /** Reduces the clip to every ancestor's clipping shape. */
    void ClipToAncestors(juce::Graphics& g) const;
    void PaintChildrenOuterEffects(juce::Graphics& g);
    /** Saves the state and excludes the excluded region; false (nothing
        saved) without one. */
    bool ExcludeRegion(juce::Graphics& g) const;
    void SetHoverColour(juce::Colour colour);
    bool RegisterBaseSlot(const std::string& name);
    bool TryRegisterAttributeSlot(const std::string& name);
    /** Writes the named attribute from a slot; logs and writes nothing when
        it is missing or read-only. */
    void SetAttributeValue(const std::string& slotName, const std::string& attribute, const AttributeValue& value);
    void RepaintIfChanged(bool changed)
    {
        if (changed)
            Repaint();
    }

    bool mHighlighted = false;
    bool mOutlined = false;
    FlexItem mFlexItem;
    IAccessibilityLayer* mAccessibilityLayer = nullptr;
    std::unique_ptr<ComponentFXStack> mFXStack;
    std::array<float, 4> mExcludedRegion{};
    std::array<double, 4> mPaintArea{};
    juce::Rectangle<int> mDeclaredBounds;
    bool mBufferToImage = false;
    bool mBufferNeedsRefresh = false;
    bool mParentBuffered = false;
    juce::Image mBufferImage;
    juce::Image mSnapshotImage;
    ZDrawable mHoverDrawable;
    ZDrawable mDisabledDrawable;
    juce::Colour mDisableColour{0xD4555555u};
    juce::Colour mOpenGLOverlayColour{0x00FFFFFFu};
    std::string mUrl;
    bool mBgNoise = false;
    float mBgNoiseAlpha = 1.0f;
    float mRotation = 0.0f;
    bool mCheckBounds = true;
    bool mSavingBounds = true;
    bool mOpenGLRendered = false;
    bool mSimulatedHover = false;
    bool mRequestedVisible = true;
    bool mReactWhenDisabled = false;
    bool mIgnoreAlphaHit = false;
    float mAlphaHitThreshold = 64.0f / 255.0f;
    bool mBgImageCorners = false;
    float mBgImageMarginX = 0.0f;
    float mBgImageMarginY = 0.0f;
    bool mClipChildren = false;
    bool mClipInsideBorders = false;
    bool mFitHeightToText = false;
    bool mFitWidthToText = false;
    int mFitPadding = 0;
    juce::Point<int> mPopupPosition{INT_MAX, INT_MAX};
    TooltipSettings mTooltip;
    std::unordered_map<std::string, std::string> mImages;
    std::unique_ptr<BaseLookAndFeel> mOwnLookAndFeel;
    std::vector<IDrawable*> mAdditionalDrawables;
    bool mReturnKeyClicks = true;
    bool mClickOnMouseDown = false;
    bool mGlobalListener = false;
    bool mDeveloperSelected = false;
    std::set<ISmartComponentListener*> mListeners;
    IRegisterSignalSlotListener* mSignalSlotListener = nullptr;
    std::vector<NamedChild> mNamedChildren;
    int mPositionMode = kRelative;
    std::string mLastChildName;
    std::uint32_t mDebugFlags = 0;
    bool mOwnEnabled = true;
    bool mRepaintOnMouseActivity = false;
    /** Recoloured copies of the SVG images this component paints. */
    TintedSvgCache mTintedSvgs;

private:
    struct BaseSignals;
    std::unique_ptr<BaseSignals> mBaseSignals;
    /** Listeners removed while a notification walks the set. */
    std::vector<ISmartComponentListener*> mRemovedDuringWalk;
    std::vector<std::unique_ptr<IDrawable>> mOwnedDrawables;
    int mNotifyDepth = 0;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
