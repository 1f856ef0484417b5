#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeZerodRollFollower.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class SShared;
}

/** The velocity lane under a free zerod roll ("freevelocityroll"): one
    handle per note at the height of its velocity, on the roll's beat
    columns. Drags edit the roll's working copy live; only a release after
    a press commits to the roll, which writes the notes parameter. The lane
    itself never writes a parameter. Message thread only. */
template <std::size_t N>
class FreeVelocityRoll : public DeclarativeUI::SmartComponent,
                         public DeclarativeUI::IViewControlledWithParamList,
                         public FreeZerodRollFollower<N>
{
public:
    enum Title : int
    {
        kPlaying,
        kPosition,
        kTrackLength
    };

    struct Settings
    {
        juce::Colour bgDark{0xff4c4c4cu};
        juce::Colour bgLight{0xff545454u};
        juce::Colour inactive{0xff404040u};
        juce::Colour lines{0xff404040u};
        juce::Colour notes{0xff202020u};
        juce::Colour hoveredNote{0xffffffffu};
        juce::Colour editedNote{0xffffffffu};
        juce::Colour trackLength{0xffffffffu};
        juce::Colour playbackLine{0xffff4040u};
        bool drawCircle = true;
        bool prettyAlpha = false;
        juce::Colour prettyAlphaColour{0xffffffffu};
        juce::Colour selectedPrettyAlphaColour{0xffffffffu};
        float prettyAlphaAmount = 0.1f;
        float notesHeight = 20.f;
    };

    /** Throws CException when the lane has no width in beats. */
    FreeVelocityRoll(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                     DeclarativeUI::ParamListInfo info, std::string rollName, int trackMaxLength);
    ~FreeVelocityRoll() override;

    void ReadFreeVelocityRollAttributes(XmlNode& node, const XmlNode* style, DeclarativeUI::SShared& context);

    void UpdateViewFromModel(int paramId) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void UpdateChildrenBounds() override;
    void NotesChanged(const FreeNoteList& list) override;
    void RangeChanged(float start, float end) override;

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

    void Draw(juce::Graphics& g) override;
    virtual juce::Colour GetVelocityColour(float v) const;

    /** The note whose handle is under (x, y), selected ones first; −1 for none. */
    int HitTestVelocity(float x, float y) const;
    /** Top of a velocity's handle as a fraction of the height from the top. */
    static float HandleTop(int velocity);

    const std::string& GetRollName() const { return mRollName; }
    const std::vector<std::string>& GetTitles() const { return mTitles; }
    int GetTrackMaxLength() const { return mTrackMaxLength; }
    const FreeNoteList& GetNotes() const { return mWorkingInUse ? mWorking : mMain; }
    FreeRange GetRange() const { return mRange; }

    Settings settings;

private:
    float ColumnWidth() const;
    void LassoSelectVelocity(float x, float y, float w, float h);
    void EmitSelectedRange(const FreeNoteList& list);
    void DrawVelocityNote(juce::Graphics& g, const FreeNote& note, bool selected, bool hovered);
    void RepaintStrip(float beat, float extraBeats = 0.f);
    bool IsBound(int title) const;

    std::vector<std::string> mTitles;
    FreeNoteList mMain;
    FreeNoteList mWorking;
    bool mWorkingInUse = false;
    std::string mRollName;
    int mTrackMaxLength;
    bool mPlaying = false;
    float mPosition = 0.f;
    int mTrackLength = 0;
    bool mPressed = false;
    float mPressBeats = 0.f;
    float mPressFraction = 0.f;
    float mPressY = 0.f;
    bool mLassoActive = false;
    struct Lasso
    {
        float x = 0.f;
        float y = 0.f;
        float w = 0.f;
        float h = 0.f;
    } mLasso;
    FreeRange mRange;
    boost::signals2::signal<void(int, int)> mSelectedVelocityRange;
    DeclarativeUI::SShared* mContext = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
