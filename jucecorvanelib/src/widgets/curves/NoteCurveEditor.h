#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/IMultiPointEnvelopeEditor.h"

#include <juce_events/juce_events.h>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class UIBuilder;
}

/** The stored curve of a note curve editor: 384 little-endian bytes. */
struct NoteCurveBlock
{
    static constexpr std::size_t kSize = 384;
    static constexpr int kMaxPoints = 32;

    std::int32_t count = 0;
    std::array<float, kMaxPoints> x{};
    /** 0 at the top, 1 at the bottom. */
    std::array<float, kMaxPoints> y{};
    /** −T … T, segment i after point i. */
    std::array<float, kMaxPoints - 1> tension{};

    std::vector<std::uint8_t> ToBytes() const;
    /** Missing bytes read as 0. */
    static NoteCurveBlock FromBytes(const std::uint8_t* data, std::size_t size);
};

/** A curve over the MIDI notes ("notecurveeditor"): the multi-point
    envelope editor whose whole curve lives in one 384-byte data parameter
    (position 128), sent to the engine as a table of 128 levels (position
    129, with "send-to-processor"); parameters 0 … 127 flash a marker at
    their note when played. Writes without gestures. GUI thread only. */
class NoteCurveEditor : public IMultiPointEnvelopeEditor, public DeclarativeUI::IViewControlled, private juce::Timer
{
public:
    static constexpr int kNbNotes = 128;
    static constexpr int kFadeTicks = 20;
    static constexpr int kTickMs = 60;

    NoteCurveEditor(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                    const std::vector<int>& ids);
    ~NoteCurveEditor() override;
    static std::unique_ptr<NoteCurveEditor> Create(XmlNode& node, const std::string& name,
                                                   DeclarativeUI::UIBuilder& builder);

    /** Takes a stored curve; a short block or a count outside 2 … the
        maximum is logged as corrupted and repaired. False when it was. */
    bool ConsumeGuiData(NoteCurveBlock& block);
    bool ConsumeGuiData(const std::uint8_t* data, std::size_t size);
    void SendCurveToParameters();
    /** The curve sampled at every note, 0 at the bottom edge, 1 at the top. */
    std::array<float, kNbNotes> ComputeCurveTable() const;

    const NoteCurveBlock& GetModel() const { return mModel; }
    int GetNoteCounter(int note) const { return mCounters[static_cast<std::size_t>(note)]; }
    int GetMarkerHeight(int note) const { return mMarkerHeights[static_cast<std::size_t>(note)]; }
    bool IsSendingToProcessor() const { return mSendToProcessor; }
    bool IsFading() const { return isTimerRunning(); }

    // -- Storage of the base ------------------------------------------------------------
    int GetNbActivePointsFromParam() override;
    float GetPointXParamValue(int i) override;
    float GetPointYParamValue(int i) override;
    float GetSegmentTensionParamValue(int i) override;
    float XPixelToValue(int x, int previousIndex) override;
    float YPixelToValue(int y) override;
    int XValueToPixel(int i) override;
    int YValueToPixel(int i) override;
    void WritePointParams(int i) override;
    void WriteLastActivePointParam() override;
    void WriteSegmentTensionParam(int i) override;
    void SetEnvelopeEditorAttributes(const XmlNode& node, DeclarativeUI::SShared& context) override;

    void Draw(juce::Graphics& g) override;
    void UpdateViewFromModel(int paramId) override;
    void timerCallback() override;

private:
    int Inset() const;
    int MaxCount() const;
    void DrawOctaves(juce::Graphics& g) const;
    void DrawMarkers(juce::Graphics& g) const;

    NoteCurveBlock mModel;
    std::vector<int> mIds;
    std::unordered_map<int, std::size_t> mPositions;
    std::array<int, kNbNotes> mCounters{};
    std::array<int, kNbNotes> mMarkerHeights{};
    bool mSendToProcessor = true;
};

} // namespace Corvane::JuceCorvaneLib
