#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/generalSliders/SliderAttribute.h"
#include "jucecorvanelib/src/widgets/generalSliders/SliderTimerReset.h"

#include <boost/signals2/signal.hpp>

#include <functional>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class ParametersAttributes;
class SShared;
class UIBuilder;
} // namespace DeclarativeUI

/** The general, self-contained slider ("knob", "fader"): one component bound
    to one parameter, drawn as an image-strip knob, a fader cursor, a bar, a
    fader with bar, draggable text or an icon riding on the value ("style").
    Everything it draws and drags is the display value: the parameter's value
    on its discrete grid, reversed with "style-reverse".

    Sources: Slider.cpp (construction, values, texts, reset glide),
    SliderMouse.cpp (press, drag, release, double click, the text editor),
    SliderDrawing.cpp (painting, cursor geometry, hit test),
    SliderAttributes.cpp (reading the element, creation).
    Message thread only. */
class Slider : public DeclarativeUI::SmartComponent,
               public DeclarativeUI::IViewControlled,
               public juce::TextEditor::Listener
{
public:
    enum Style : int
    {
        kRotaryKnob = 0,
        kVerticalFader = 1,
        kVerticalBar = 2,
        kVerticalFaderAndBar = 3,
        kHorizontalFader = 4,
        kHorizontalBar = 5,
        kHorizontalFaderAndBar = 6,
        kDraggableText = 7,
        kDraggableIcon = 8
    };
    static constexpr juce::uint32 kNoColour = 0x00FFFFFFu;

    /** Puts the pointer back on the screen after an unbounded drag. */
    using PointerRestorer = std::function<void(const juce::MouseEvent&, juce::Point<int> screen)>;

    Slider(const std::string& name, const SSliderAttribute& settings,
           DeclarativeUI::IParameterControllerGenerator* generator, int paramId);
    ~Slider() override;

    // -- Creation (SliderAttributes.cpp) ---------------------------------------
    /** The "knob" and "fader" elements. Throws CException. */
    static std::unique_ptr<Slider> Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder);
    static SSliderAttribute ReadAttributes(XmlNode& node, const std::string& name, DeclarativeUI::SShared& context);
    /** Loads the image path under "image": a plain image below two frames,
        else a strip; what names the widget in the messages ("slider"). */
    void LoadImage(const SSliderAttribute& settings, const std::string& what);
    /** Loads a strip file under the key; false when it cannot be found. */
    bool LoadStrip(const std::string& key, const std::string& path);
    /** Applies the parameter attributes (a list replaces the single id),
        binds the MIDI learn state and the parameter tooltip. */
    void BindParameters(XmlNode& node, DeclarativeUI::UIBuilder& builder,
                        const DeclarativeUI::ParametersAttributes& params);

    // -- Values (Slider.cpp) -----------------------------------------------------
    /** Writes a display-space value to the parameter. */
    virtual void SetValue(float x);
    /** Pixels for the whole range; sets the fine mode. */
    virtual float GetSensitivity(const juce::MouseEvent& e);
    /** The display transform of a normalised value. */
    float GetDisplayValue(float normalised) const;
    /** The display value of the current parameter. */
    float GetDisplayValue() const;
    /** The fine remainder of the plain value of a display value. */
    float RemainderOf(float display) const;
    virtual void SetGhostValue(float value);
    std::string GetValueText() const { return GetParamValueText(-1); }

    // -- Toolkit and widget overrides (SliderMouse.cpp) ------------------------------
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void inputAttemptWhenModal() override;
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;
    void textEditorFocusLost(juce::TextEditor& editor) override;
    void ShowTextEditor();
    void HideTextEditor();
    /** Where the pointer goes after an unbounded drag, in component pixels. */
    juce::Point<int> GetHandlePosition() const;
    void SetPointerRestorer(PointerRestorer restorer) { mPointerRestorer = std::move(restorer); }
    /** A container drawing over several sliders (a step sequencer) takes the
        drags: a disabled drag only reaches the listeners. */
    void SetDragDisabled(bool disabled) { mDragDisabled = disabled; }
    bool IsDragDisabled() const { return mDragDisabled; }
    void SetUnboundedDrag(bool unbounded) { mUnboundedDrag = unbounded; }
    bool IsUnboundedDrag() const { return mUnboundedDrag; }
    /** A press sets the value at the pressed position. */
    void SetFollowMouse(bool follow) { mFollowMouse = follow; }
    bool IsFollowingMouse() const { return mFollowMouse; }
    /** The container's edit gesture on the parameter: opened only when no
        gesture is open (the slider's own press opens one, and its release
        closes it), closed only when open. */
    void BeginGestureFromContainer();
    void EndGestureFromContainer();

    // -- Drawing (SliderDrawing.cpp) ------------------------------------------------
    void Draw(juce::Graphics& g) override;
    bool hitTest(int x, int y) override;
    juce::Rectangle<int> GetCursorBounds(const juce::Image& cursor, float v) const;
    void DrawCursor(juce::Graphics& g, float v);
    void DrawFrame(juce::Graphics& g, const std::string& key);

    // -- Building and layout ---------------------------------------------------------
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void SizeToImage(const std::string& key) override;
    bool TryRegisterSignal(const std::string& name) override;

    // -- Parameter binding ---------------------------------------------------------------
    void UpdateViewFromModel(int paramId) override;
    std::string GetParamValueText(int paramId) const override;

    // -- State read by the variants and tests ------------------------------------------------
    int GetStyle() const { return mStyle; }
    int GetFrameCount() const { return mFrameCount; }
    int GetCurrentFrame() const { return mCurrentFrame; }
    int GetGhostFrame() const { return mGhostFrame; }
    float GetGhostValue() const { return mGhostValue; }
    int GetDiscreteCount() const { return mDiscreteCount; }
    int GetDiscretizationSteps() const { return mDiscretizationSteps; }
    bool IsReversed() const { return mReverse; }
    bool IsFineModeActive() const { return mFineMode; }
    float GetFineRemainder() const { return mFineRemainder; }
    float GetDragBase() const { return mDragBase; }
    int GetReferenceHeight() const { return mReferenceHeight; }
    const WrapperLib::ParamValueMapping& GetMapping() const { return mMapping; }
    juce::TextEditor* GetTextEditor() const { return mTextEditor.get(); }
    SliderTimerReset& GetTimerReset() { return mTimerReset; }
    bool IsVerticalStyle() const;
    bool IsHorizontalStyle() const;

protected:
    /** Disabled without taking input while disabled. */
    bool IsIgnoringMouse() const { return !IsAllowed(); }
    /** An assignment mode of the parameter takes the mouse. */
    bool IsAssigning();
    /** The discrete count of the current parameter, checking the offset. */
    void ReadDiscreteCount();
    /** The MIDI overlay over an image: redrawn through its alpha. */
    void OverlayImage(juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area);
    void OverlayRectangle(juce::Graphics& g, juce::Rectangle<int> area);
    /** The image filled through its alpha with a colour. */
    static void FillThroughAlpha(juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area,
                                 juce::Colour colour);
    juce::Colour GetHoverColour() const;
    bool IsHoverTinted() const;
    juce::Colour ForegroundColour() const;
    bool HasForegroundColour() const;

    int mStyle = kRotaryKnob;
    bool mReverse = false;
    bool mCircular = false;
    int mCursorSize = 0;
    int mFrameCount = 0;
    bool mFineTune = true;
    bool mFollowMouse = false;
    bool mUnboundedDrag = true;
    bool mDragDisabled = false;
    int mDiscreteValueOffset = 0;
    float mOrigin = 0.0f;
    bool mShowGhost = false;
    float mInnerWidth = 1.0f;
    int mShift = 0;
    int mCroppingMin = 0;
    int mCroppingMax = 0;
    int mDiscreteCount = -1;
    int mDiscretizationSteps = -1;
    WrapperLib::ParamValueMapping mMapping;

    float mDragBase = 0.0f;
    juce::Point<float> mLastPointer;
    bool mMoved = false;
    bool mFineMode = false;
    float mFineRemainder = 0.0f;
    bool mEditBegun = false;

    int mCurrentFrame = 1;
    int mGhostFrame = 1;
    float mGhostValue = -1.0f;
    int mReferenceHeight = 0;

    std::unique_ptr<juce::TextEditor> mTextEditor;
    juce::Colour mFocusedBackground{kNoColour};
    juce::Colour mFocusedBorder{kNoColour};
    bool mTypeValue = false;

private:
    friend class SliderTimerReset;
    void WritePointerBack(const juce::MouseEvent& e);
    juce::Point<float> ScreenPosition(const juce::MouseEvent& e) const;

    SliderTimerReset mTimerReset;
    std::unique_ptr<boost::signals2::signal<void(double, double)>> mValueScaledChanged;
    PointerRestorer mPointerRestorer;
};

} // namespace Corvane::JuceCorvaneLib
