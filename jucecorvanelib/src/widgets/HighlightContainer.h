/*
 * Declares the container that ties a control, its label and an Edit button to four parameters:
 * three switches and a region of two floats. The public queries are computed from the parameter
 * values, except for the hover and highlight flags, which are cached between updates. The pointers
 * to the control, the label and the overlay do not own anything and are filled in at different
 * loading stages, so they can be null before that.
 */
#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/Button.h"

#include <boost/signals2/signal.hpp>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <utility>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class Highlightable;
class SShared;
class UIBuilder;
} // namespace DeclarativeUI
class HighlightOverlay;

/** Wraps one control and its label ("highlightcontainer") and shows the
    control's sound-design tip (its "highlighted-region"): colours the
    control's border or its label while tips are shown, offers an Edit
    button in editing mode and lights its background while hovered.
    Registered with the overlay for its lifetime. Message thread only. */
class HighlightContainer : public DeclarativeUI::SmartComponent,
                           public DeclarativeUI::IViewControlledWithParamList,
                           public DeclarativeUI::ISmartComponentListener
{
public:
    // Positions in the parameter id list; they must stay in step with the titles given to the
    // constructor.
    enum Role : std::size_t
    {
        kOn = 0,
        kEdit = 1,
        kHover = 2,
        kRegion = 3
    };
    // How the control itself is marked: kKnob leaves it to a Highlightable control, kBorder
    // recolours the border and kNone does nothing.
    enum class Method
    {
        kKnob,
        kBorder,
        kNone
    };
    // How the label follows the highlight: by its text colour, by its toggle state if it is a
    // button, or by being shown and hidden.
    enum class LabelMethod
    {
        kTextColour,
        kToggle,
        kOpenClose
    };
    // Defaults for absent attributes, except that SetAttributes replaces the names, the methods,
    // hoverOnly and editArea every time.
    struct Settings
    {
        juce::Colour highlightColour{0xffffff00u};
        juce::Colour highlightedBackground{0x90000000u};
        std::string comp;
        std::string label;
        Method method = Method::kKnob;
        LabelMethod labelMethod = LabelMethod::kTextColour;
        // When true, the on switch shows the tip only together with the edit switch; hovering
        // still shows it alone.
        bool hoverOnly = false;
        // Position and size of the Edit button. A negative part means the default used by
        // SetEnableArea.
        juce::Rectangle<int> editArea{6, 6, 24, 34};
    };
    // Carries 1 when a highlight appears and 0 when it goes.
    static constexpr const char* kHasHighlightSignal = "HasHighlight";
    static constexpr const char* kRemoveHighlightSlot = "RemoveHighlight";
    static constexpr const char* kEditGlyph = "\xee\xa5\xbd"; // U+E97D

    /** Throws "<name>: Missing required parameter ." without one of the
        three switches. */
    HighlightContainer(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                       DeclarativeUI::ParamListInfo info, DeclarativeUI::SShared* context);
    ~HighlightContainer() override;

    /** Throws CException for a bad method or a missing or mistyped overlay. */
    static std::unique_ptr<HighlightContainer> Create(XmlNode& node, const std::string& name,
                                                      DeclarativeUI::UIBuilder& builder);
    /** Reads the settings of the element and registers with the overlay. */
    virtual void SetAttributes(XmlNode& node, DeclarativeUI::UIBuilder& builder);

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void UpdateViewFromModel(int paramId) override;
    void resized() override;

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    void onSmartComponentToggled(DeclarativeUI::SmartComponent* component, bool on) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;

    virtual void UpdateBackground();
    // Also adds or removes the global mouse listener, so overrides should call this version.
    virtual void SetHovered(bool hovered);
    virtual void UpdateEditButton();

    bool IsRegionSet() const;
    bool IsTipShown() const;
    bool HasHighlight() const { return mHasHighlight; }
    bool IsHoveredByMouse() const { return mHovered; }
    // Min and max, or {-1, -1} when there is no region.
    std::pair<float, float> GetRegion() const;
    void RemoveHighlight();

    const Settings& GetSettings() const { return mSettings; }
    Button& GetEditButton() { return mEditButton; }
    DeclarativeUI::SmartComponent* GetHighlightedComponent() const { return mComp; }
    DeclarativeUI::SmartComponent* GetLabel() const { return mLabel; }
    /** Called by an overlay that goes first. */
    void ForgetOverlay(HighlightOverlay* overlay);

private:
    float ValueOf(std::size_t role) const;
    void UpdateHighlightDisplay();
    void UpdateHasHighlight();
    void SetEnableArea();
    void WriteRegion(float min, float max);
    void ListenToDescendants(juce::Component& parent, bool listen);
    // False for events that the global mouse listener delivers on behalf of other components.
    bool IsOwnEvent(const juce::MouseEvent& e) const { return e.eventComponent == this; }

    Settings mSettings;
    DeclarativeUI::SShared* mContext = nullptr;
    Button mEditButton;
    // Not owned; cleared by ForgetOverlay if the overlay is destroyed first.
    HighlightOverlay* mOverlay = nullptr;
    // Null until UpdateAfterChildrenLoading, which throws if it finds none.
    DeclarativeUI::SmartComponent* mComp = nullptr;
    // Optional; stays null if no component has the label's name.
    DeclarativeUI::SmartComponent* mLabel = nullptr;
    // The same control as mComp seen through another interface, set for kKnob only.
    DeclarativeUI::Highlightable* mHighlightable = nullptr;
    // The colour put back when the highlight ends; transparent if the control had no border.
    juce::Colour mRememberedBorder{0x00ffffffu};
    juce::Colour mRememberedText{0x00ffffffu};
    // Local mouse state, separate from the kHover parameter and reset when a parameter of this
    // container changes.
    bool mHovered = false;
    bool mHasHighlight = false;
    // Whether this is registered with the desktop; it can stay true after mHovered was reset.
    bool mGlobalListener = false;
    // True while the Edit button is being set from the model, so that its toggle is not written
    // back.
    bool mSyncingEditButton = false;
    boost::signals2::signal<void(int)> mHasHighlightSignal;
};

} // namespace Corvane::JuceCorvaneLib
