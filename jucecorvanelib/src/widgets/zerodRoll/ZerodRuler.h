#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class UIBuilder;
class SShared;
} // namespace DeclarativeUI

class ZoomableComponent;

/** The keyboard beside a zerod roll in a zoomable container ("pianoruler"):
    one key per row (row 0 the highest note), every C labelled with its
    octave, the hovered note ("SetHoveredNote") named. Vertical drags scroll
    the container, horizontal drags zoom it vertically, up to "max-zoom"
    times the content's declared height. Binds no parameter.

    Message thread only. */
class ZerodRuler : public DeclarativeUI::SmartComponent
{
public:
    /** A C boundary's label and the y of its line. */
    struct Label
    {
        std::string text;
        int y = 0;
    };

    explicit ZerodRuler(const std::string& name);
    ~ZerodRuler() override;

    static std::unique_ptr<ZerodRuler> Create(XmlNode& node, const std::string& name,
                                              DeclarativeUI::UIBuilder& builder);
    void SetAttributes(const XmlNode* node, const XmlNode* styleNode, DeclarativeUI::SShared* context) override;
    /** Resolves the zoomable container; throws CException when it is missing. */
    void InitAfterAllGUILoaded() override;
    void UpdateChildrenBounds() override;
    bool TryRegisterSlot(const std::string& name) override;

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void Draw(juce::Graphics& g) override;

    /** The note row i shows. */
    int NoteOfRow(int row) const { return mLowestNote + mNotes - 1 - row; }
    static bool IsBlackKey(int note);
    /** "C#3" for 61. */
    static std::string NameOf(int note);
    /** Every C boundary from the top, with the y of its line. */
    std::vector<Label> CLabels() const;

    void SetHoveredNote(int note);
    int GetHoveredNote() const { return mHoveredNote; }
    int GetLowestNote() const { return mLowestNote; }
    int GetNoteCount() const { return mNotes; }
    float GetMaxZoom() const { return mMaxZoom; }
    ZoomableComponent* GetZoomable() const { return mZoomable; }

    juce::Colour whiteKeys{0xFFFFFFFFu};
    juce::Colour blackKeys{0xFF000000u};

private:
    juce::Rectangle<int> TextBox(const std::string& text, int y) const;

    std::string mZoomableName;
    ZoomableComponent* mZoomable = nullptr;
    DeclarativeUI::SShared* mContext = nullptr;
    int mLowestNote = 0;
    int mNotes = 128;
    juce::Point<int> mLastDrag;
    float mMaxZoom = 4.0f;
    int mHoveredNote = -1;
};

} // namespace Corvane::JuceCorvaneLib
