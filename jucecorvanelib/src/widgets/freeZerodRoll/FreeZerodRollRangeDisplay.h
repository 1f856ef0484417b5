#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeZerodRollFollower.h"

#include <cstddef>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** A thin strip that shows a free zerod roll's time selection
    ("freepianoroll-rangedisplay"): the range as a bar widened to the
    selected notes, a short bar per selected note, and a cursor when the
    selection is one position. No interaction, no parameters. Message
    thread only. */
template <std::size_t N>
class FreeZerodRollRangeDisplay : public DeclarativeUI::SmartComponent, public FreeZerodRollFollower<N>
{
public:
    static constexpr std::size_t kCapacity = N;

    struct Settings
    {
        juce::Colour range{0x33ffffffu};
        juce::Colour selectedNotes{0xffffffffu};
        juce::Colour cursor{0xffffffffu};
        float rangeHeight = 20.f;
        float selectedNotesHeight = 4.f;
        float cursorHeight = 20.f;
        float cursorWidth = 10.f;
    };

    /** Throws CException when the strip has no width in beats. */
    FreeZerodRollRangeDisplay(const std::string& name, std::string rollName, int trackMaxLength);
    ~FreeZerodRollRangeDisplay() override;

    void SetAttributes(const XmlNode* node, const XmlNode* styleNode, DeclarativeUI::SShared* context) override;
    void InitAfterAllGUILoaded() override;
    void UpdateChildrenBounds() override;
    void Draw(juce::Graphics& g) override;
    void NotesChanged(const FreeNoteList& list) override;
    void RangeChanged(float start, float end) override;

    const std::string& GetRollName() const { return mRollName; }
    int GetTrackMaxLength() const { return mTrackMaxLength; }
    const FreeNoteList& GetNotes() const { return mNotes; }
    FreeRange GetRange() const { return mRange; }

    Settings settings;

private:
    FreeNoteList mNotes;
    std::string mRollName;
    int mTrackMaxLength;
    FreeRange mRange;
    DeclarativeUI::SShared* mContext = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
