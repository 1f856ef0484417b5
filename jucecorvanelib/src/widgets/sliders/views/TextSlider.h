#pragma once

#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** Shows its parameter as text (a fixed-decimals number, a value name, a
    text per value, the parameter's own text or the tooltip text, with unit
    and prefix) and lets the user type a value in an inline editor: a press
    focuses the slider, a number key (or a long click) opens the editor,
    Return applies, Escape or a click elsewhere closes. Features draw spans
    and ranges as a bar along the bottom and markers as a second value text.

    Sources: TextSlider.cpp (attributes, text, drawing, feature hooks),
    TextSliderEditing.cpp (mouse, keys, the editor and typed values).
    GUI thread only. */
class TextSlider : public ISlider, public juce::TextEditor::Listener
{
public:
    /** The characters typed values may hold. */
    static constexpr const char* kNumberCharacters = "-0.123456789";
    static constexpr juce::uint32 kUnset = 0x00FFFFFFu;

    TextSlider(const std::string& name, const ISliderAttribute& settings, IParameterControllerGenerator* generator,
               const std::vector<int>& paramIds);
    ~TextSlider() override;

    static const AttributesDescription& Description();
    const AttributesDescription& GetViewAttributesDescription() const override { return Description(); }
    std::string GetViewName() const override { return "textslider"; }

    // -- Toolkit -------------------------------------------------------------------
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void mouseMagnify(const juce::MouseEvent& e, float scale) override;
    void enablementChanged() override;
    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(FocusChangeType cause) override;
    void focusLost(FocusChangeType cause) override;

    // -- Widget and slider -----------------------------------------------------------
    void UpdateAfterChildrenLoading() override;
    void DrawView(juce::Graphics& g) override;
    void SetAttributes(const XmlNode* node, const XmlNode* styleNode, SShared* context) override;
    void SetParamIdxToPaint(std::int64_t index) override;
    void DrawValueSpan(juce::Graphics& g, float start, float length, juce::Colour colour, juce::Colour overlay,
                       bool twoSided) override;
    void DrawValueMarker(juce::Graphics& g, float value, juce::Colour colour, juce::Colour overlay,
                         int paramId) override;
    void DrawValueRange(juce::Graphics& g, const SliderValueRange& range, juce::Colour colour, juce::Colour overlay,
                        int paramId) override;
    void SetViewAttributes(XmlNode& node, SShared& context) override;
    bool HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId) override;
    bool FeaturesHandleMouse() const override { return !mPressedOnText; }
    void UpdateViewStep(int paramId) override;

    // -- Text editor listener ----------------------------------------------------------
    void textEditorTextChanged(juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;
    void textEditorFocusLost(juce::TextEditor& editor) override;

    /** Orders the painted parameter's value names when they are numbers. */
    void AnalyseValueTexts();
    void SetEditorOpen(bool open);
    /** Narrows the text part so the arrows fit at the right. */
    void ApplyArrowLayout();
    /** Writes the typed number as the main value; false when it matches no
        value name and the editor stays open. */
    bool ApplyTypedValue(float typed);
    /** The number a value name stands for: a name of number characters only
        that reads whole as a number; empty for any other name. */
    static std::optional<float> NameNumber(const std::string& name);
    /** The units a typed value may carry after its number: the slider's own
        and its painted parameter's. */
    std::vector<std::string> TypedUnits() const;
    juce::TextEditor& GetEditor() { return mEditor; }
    bool IsEditorOpen() const { return mEditorOpen; }
    bool IsFocused() const { return mFocused; }

    bool mDisplayTooltip = false;
    bool mDisplayMapping = true;
    bool mDisplayUnit = false;
    std::string mUnit;
    std::vector<ParamInfo> mParamRecords;
    bool mDisplayParamText = false;
    bool mAdaptPrecision = false;
    bool mShowEditorOnClick = false;
    std::int32_t mDecimals = 3;
    bool mKeyboardEditable = true;
    bool mNumericTexts = false;
    /** 0 unordered, 1 ascending, 2 descending. */
    std::int32_t mTextOrder = 0;
    std::map<float, std::string> mTextsForValues;
    float mSpanHeight = 0.2f;
    bool mRoundedSpan = false;
    bool mBipolarSpanEqualThickness = false;
    bool mValueMarker = false;
    bool mFuzzyMarkerSpan = false;
    bool mDisplayArrows = false;
    juce::Colour mArrowsColour{0x00000000u};
    juce::Colour mArrowsHoverColour{kUnset};
    juce::Font mArrowsFont;
    std::string mArrowText;
    float mArrowsSize = -1.0f;
    bool mPressedOnText = false;
    std::string mTextPrefix;

private:
    /** The text for the painted parameter; none when the tooltip text was shown. */
    void RebuildText(int paramId);
    void DrawBottomSpan(juce::Graphics& g, float factor, float length) const;
    void UpdateCursor();
    bool IsOwnEvent(const juce::MouseEvent& e) const { return e.eventComponent == this; }
    /** The value names the parameter has, at most one per value. */
    std::vector<std::string> ValueNames(int paramId, int& valueCount) const;
    /** The editor takes number characters, and a blank and the units'
        letters after them. */
    void UpdateEditorRestrictions();

    juce::TextEditor mEditor;
    bool mEditorOpen = false;
    bool mFocused = false;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
