#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/xml/XmlDocument.h"

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class SShared;
}

/** A bar dragged along a track to pick one value of a discrete parameter
    ("cursor"), with the track beyond it tinted and an optional selector
    child ("<name>_CursorSelector") following it. The pointer is hidden and
    unbounded while dragging and put back on the bar on release. Message
    thread only. */
class Cursor : public DeclarativeUI::SmartComponent,
               public DeclarativeUI::IViewControlled,
               public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr const char* kSelectorSuffix = "_CursorSelector";

    struct Settings
    {
        bool horizontal = false;
        float marginTop = 0.0f;
        float marginBottom = 0.0f;
        float marginLeft = 0.0f;
        float marginRight = 0.0f;
        float thickness = 5.0f;
        juce::Colour colour{0xFF000000u};
        float cornerSize = 0.0f;
        bool hoverOnlySelector = false;
        bool clampToEdges = false;
        juce::Colour overlayColour{0x00FFFFFFu};
    };

    Cursor(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, int paramId);
    ~Cursor() override;

    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(XmlNode& node, const std::string& name,
                                                                 DeclarativeUI::SShared& context);
    /** Throws CException on a margin across the drag direction. */
    void SetAttributes(const XmlNode* node, const XmlNode* styleNode, DeclarativeUI::SShared* context) override;

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    bool hitTest(int x, int y) override;
    void UpdateAfterChildrenLoading() override;
    void Draw(juce::Graphics& g) override;
    void UpdateChildrenBounds() override;
    void UpdateViewFromModel(int paramId) override;

    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseDown(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;

    /** The value of the pointer at (x, y) in this component, written when it changes. */
    void SetValueFromPosition(float x, float y);

    const Settings& GetSettings() const { return mSettings; }
    float GetValue() const { return mValue; }
    juce::Rectangle<float> GetCursorRectangle() const { return mCursorRect; }
    juce::Rectangle<float> GetOverlayRectangle() const { return mOverlayRect; }
    DeclarativeUI::SmartComponent* GetSelector() const { return mSelector; }

private:
    void UpdateGeometry();
    void UpdateCursorPosition();
    juce::MouseCursor ResizeCursor() const;
    void HideSelectorUnlessOver(juce::Point<int> local);
    void PutPointerBack(const juce::MouseEvent& e);

    Settings mSettings;
    float mValue = 0.0f;
    juce::Rectangle<float> mCursorRect;
    juce::Rectangle<float> mOverlayRect;
    DeclarativeUI::SmartComponent* mSelector = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
