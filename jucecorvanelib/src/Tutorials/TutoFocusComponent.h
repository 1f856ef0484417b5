#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/Tutorials/Tutorial.h"
#include "jucecorvanelib/src/widgets/GLGeometry.h"
#include "jucecorvanelib/src/widgets/panels/OpenGLRenderedSmartComponent.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class ZoomableComponent;

namespace DeclarativeUI
{
class SShared;
class UIBuilder;
}

/** The "tuto_focus_component": the overlay a running tutorial lays over the
    editor. It darkens everything but the step's focus areas (its focus
    components, its zones and the open top-level panels), draws a band
    around them, badges each zone with its id, shows a zone's tooltips while
    the pointer rests on it, and lets clicks through only inside the focus
    areas. It follows the scrolling viewport it is given.

    The mask and band are painted with the badges into the component's
    image, which the view's OpenGL pass draws as one texture (the software
    path paints it directly). Message thread only. */
class TutoFocusComponent : public OpenGLRenderedSmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    /** A zone of the step in overlay coordinates. */
    struct Zone
    {
        std::string id;
        juce::Rectangle<int> file;
        juce::Rectangle<int> scaled;
        juce::Rectangle<int> current;
        std::string parentName;
        int offsetY = 0;
        juce::Component* parent = nullptr;
    };
    struct Tooltip
    {
        std::string id;
        std::string text;
        juce::Rectangle<int> file;
        bool attached = false;
        std::string parentName;
        juce::Rectangle<int> box;
    };

    TutoFocusComponent(const std::string& name, DeclarativeUI::SShared* context);
    ~TutoFocusComponent() override;

    /** Reads "focus-color" and "viewport"; an unknown viewport or a failed
        scroll connection throws CException. */
    static std::unique_ptr<TutoFocusComponent> Create(XmlNode& node, const std::string& name,
                                                      DeclarativeUI::UIBuilder& builder);

    // -- For the tutorial engine -------------------------------------------------------
    /** Watches every top-level panel below the build's root. */
    void RegisterTopLevelComponents();
    /** Stops tracking a panel: the tutorial's own panel is never a panel a
        step opens, nor one a step change closes. */
    void ForgetTopLevelComponent(DeclarativeUI::SmartComponent* panel);
    void SetStepZones(const std::vector<TutoZone>& zones,
                      const std::unordered_map<std::string, std::vector<TutoTooltip>>& tooltips);
    void SetFocusComponents(const std::set<DeclarativeUI::SmartComponent*>& components);
    /** Hides every open top-level panel it tracks. */
    void HideTopLevelComponents();
    /** Recomputes the focus rectangles, outlines and mask (visible only). */
    void Rebuild();

    // -- SmartComponent and toolkit ------------------------------------------------------
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void visibilityChanged() override;
    bool hitTest(int x, int y) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void Draw(juce::Graphics& g) override;
    void UpdateChildrenBounds() override;

    // -- Watched components ---------------------------------------------------------------
    void onSmartComponentResized(DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentMoved(DeclarativeUI::SmartComponent* component) override;
    bool onSmartComponentSetVisible(DeclarativeUI::SmartComponent* component, bool visible) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    // -- State, for the engine and tests --------------------------------------------------
    const std::vector<juce::Rectangle<int>>& GetFocusRectangles() const { return mFocus; }
    const std::vector<juce::Rectangle<int>>& GetMaskRectangles() const { return mMask; }
    const PolylineList& GetOutline() const { return mOutline; }
    const std::vector<Zone>& GetZones() const { return mZones; }
    const std::vector<Tooltip>* GetTooltips(const std::string& id) const;
    /** The zones that get a badge now. */
    std::vector<const Zone*> GetBadgedZones() const;
    const std::set<DeclarativeUI::SmartComponent*>& GetFocusComponents() const { return mFocusComponents; }
    const std::set<DeclarativeUI::SmartComponent*>& GetTopLevelComponents() const { return mTopLevels; }
    juce::Colour GetHighlightColour() const { return mHighlight; }
    juce::Colour GetTextColour() const { return mTextColour; }
    bool IsShowingTooltips() const { return mShowTooltips; }
    bool IsCurrentZoneOnly() const { return mCurrentZoneOnly; }
    const std::string& GetCurrentZoneId() const { return mCurrentZoneId; }
    bool NeedsRebuild() const { return mNeedsRebuild; }
    ZoomableComponent* GetViewportComponent() const { return mViewport; }

private:
    struct Placed
    {
        const std::string* id = nullptr;
        juce::Rectangle<int>* rect = nullptr;
        const std::string* parentName = nullptr;
        juce::Component* parent = nullptr;
        int offsetY = 0;
        const juce::Rectangle<int>* file = nullptr;
        const juce::Rectangle<int>* scaled = nullptr;
    };

    void Rescale();
    void RebuildGeometry();
    void MarkDirty();
    void Watch(DeclarativeUI::SmartComponent* component);
    void Unwatch(DeclarativeUI::SmartComponent* component);
    bool IsRequestedVisible(DeclarativeUI::SmartComponent* component) const;
    juce::Component* ViewportAncestor(DeclarativeUI::SmartComponent* component);
    void Place(Placed& record, bool addScroll);
    juce::Rectangle<int> InOverlay(const juce::Component& component) const;
    int VerticalViewPosition() const;
    void LayoutTooltips(const Zone& zone);
    juce::Font BadgeFont(float height) const;

    DeclarativeUI::SShared* mContext = nullptr;
    juce::Colour mMaskColour{0x64000000u};
    juce::Colour mHighlight{0xFFFFFF00u};
    juce::Colour mTextColour{0xFF000000u};
    juce::Colour mSavedKeyboardColour;
    std::string mFontName = "Inter-Regular.ttf";
    juce::Font mFont;
    float mBadgeFontHeight = 40.0f;
    float mTooltipFontHeight = 34.0f;

    std::set<DeclarativeUI::SmartComponent*> mFocusComponents;
    std::set<DeclarativeUI::SmartComponent*> mTopLevels;
    std::map<DeclarativeUI::SmartComponent*, bool> mVisibilityRequests;
    std::vector<juce::Rectangle<int>> mFocus;
    std::vector<juce::Rectangle<int>> mMask;
    PolylineList mOutline;
    std::vector<Zone> mZones;
    std::unordered_map<std::string, std::vector<Tooltip>> mTooltips;
    std::unordered_map<std::string, juce::Component*> mViewportAncestors;
    float mLastScale = 1.0f;
    bool mNeedsRebuild = false;
    bool mShowTooltips = false;
    bool mCurrentZoneOnly = false;
    std::string mCurrentZoneId;
    int mScrollOffset = 0;
    DeclarativeUI::SmartComponent* mKeyboard = nullptr;
    DeclarativeUI::SmartComponent* mSidePanel = nullptr;
    ZoomableComponent* mViewport = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
