#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/keyboards/KeyboardSelectorAttributes.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** A painted keyboard ("keyboardselector") on which the user picks a key
    zone: first and last note, root note and fade ranges at both ends, each
    in its parameter. It shows pressed notes, and as a real keyboard plays
    them through one note-pressed parameter per key. GUI thread only. */
class KeyboardSelector : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlledWithParamList
{
public:
    enum Role : int
    {
        kFirstNote = 0,
        kLastNote,
        kRootNote,
        kLowFading,
        kHighFading,
        kNotePressed
    };
    enum State : int
    {
        kLowEdge = 0,
        kHighEdge = 1,
        kRootMarker = 2,
        kLowFadingEdge = 3,
        kHighFadingEdge = 4,
        kWholeZone = 7
    };
    static constexpr std::uint8_t kNoNote = 255;

    /** Throws CException on an inconsistent set of roles. */
    KeyboardSelector(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                     DeclarativeUI::ParamListInfo info, const KeyboardSelectorAttributes& attributes);

    /** The "keyboardselector" element's selector. Throws CException. */
    static std::unique_ptr<KeyboardSelector> Create(XmlNode& node, const std::string& name,
                                                    DeclarativeUI::UIBuilder& builder);

    void InitAfterAllGUILoaded() override;
    void UpdateChildrenBounds() override;
    void UpdateViewFromModel(int paramId) override;
    void Draw(juce::Graphics& g) override;
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

    void SetActiveZone(int low, int high);
    void SetActiveNote(int note);
    void SetBlackActiveColor(const std::string& text);
    void SetWhiteActiveColor(const std::string& text);
    void SetAllPressedColor(const std::string& text);

    /** The note whose key spans x; right of the last key the note after it. */
    int NoteAt(int x) const;

    const KeyboardSelectorAttributes& GetAttributes() const { return mAttributes; }
    juce::Rectangle<int> GetKeyRect(int note) const { return mKeyRects[static_cast<std::size_t>(note & 127)]; }
    juce::Rectangle<int> GetRootMarkerRect() const { return mRootMarkerRect; }
    int GetWhiteKeyCount() const { return mWhiteKeyCount; }
    int GetZoneFirstNote() const { return mZoneFirst; }
    int GetZoneLastNote() const { return mZoneLast; }
    int GetLowFadingNote() const { return mLowFading; }
    int GetHighFadingNote() const { return mHighFading; }
    int GetRootNote() const { return mRootNote; }
    int GetInteractionState() const { return mState; }
    int GetHeldNote() const { return mHeldNote; }
    bool IsNotePressed(int note) const { return note >= 0 && note < 128 && mPressed.test(static_cast<std::size_t>(note)); }
    float GetFadingRatio() const { return mFadingRatio; }

protected:
    virtual void ComputeKeyRects();
    virtual void ComputeRootMarkerRect();
    virtual void DrawWhiteKeys(juce::Graphics& g);
    virtual void DrawBlackKeys(juce::Graphics& g);
    virtual void DrawRootMarker(juce::Graphics& g);
    virtual void DrawFadingZones(juce::Graphics& g);

private:
    bool HasRole(Role role) const { return ids[role] != -1; }
    /** note / 127 stored, read back as int(value × 128) within 0 … 127. */
    int NoteOf(Role role) const;
    void WriteRole(Role role, float value, bool notify);
    /** Writes d / 127 when it changes the role's value; false when unchanged. */
    bool WriteNoteIfChanged(Role role, int note);
    void WritePressed(int note, float value);
    bool Inside(int note) const { return note >= mZoneFirst && note <= mZoneLast; }
    int KeyEnd() const { return mAttributes.firstKey + mAttributes.nbKeys; }
    bool ZoneEditing() const;
    int ComputeState(const juce::MouseEvent& e) const;
    void SetState(int state);
    void UpdateCursor();
    void EditZone(const juce::MouseEvent& e, bool press);
    void PlayNote(const juce::MouseEvent& e);
    void DrawContour(juce::Graphics& g, int note, juce::Colour colour, bool removeLeft);

    KeyboardSelectorAttributes mAttributes;
    boost::signals2::signal<void(int, int)> mActiveZoneDragged;
    boost::signals2::signal<void(int)> mRootNoteDragged;
    std::uint8_t mZoneFirst = 0;
    std::uint8_t mZoneLast = 127;
    std::uint8_t mLowFading = 0;
    std::uint8_t mHighFading = 127;
    std::uint8_t mRootNote = kNoNote;
    int mWhiteKeyCount = 0;
    int mState = kLowEdge;
    bool mZoneDragArmed = false;
    std::uint8_t mZoneDragAnchor = 0;
    float mFadingRatio = 0.0f;
    std::bitset<128> mPressed;
    std::uint8_t mHeldNote = kNoNote;
    std::array<juce::Rectangle<int>, 128> mKeyRects{};
    juce::Rectangle<int> mRootMarkerRect;
    int mUpdateInProgress = -1;
};

} // namespace Corvane::JuceCorvaneLib
