#pragma once

#include "jucecorvanelib/src/widgets/BasicMultiPointEnvelopEditor.h"
#include "jucecorvanelib/src/widgets/functionEditor/LooperPin.h"
#include "jucecorvanelib/src/widgets/functionEditor/LooperPinAttributes.h"

#include <array>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

/** The "loopablemultisegment" editor: the multi-segment editor with a loop
    over its points. Block parameters titled "Loop Start", "Sustain Point"
    (also the loop end) and "Display Sust Point" (loop mode) hold it. In loop
    mode two pins at the top edge choose the loop; outside it a double click
    chooses the sustain point. Insertions, removals and outside changes keep
    both indices valid and on the same points; a corrected value is written
    back. The loop start is never written below 0. Message thread only. */
class LoopableMultipointEnvelopEditor : public BasicMultiPointEnvelopEditor,
                                        public LooperPin::Owner,
                                        public LooperPinAttributes
{
public:
    LoopableMultipointEnvelopEditor(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                    const DeclarativeUI::ParamListInfo& info);
    ~LoopableMultipointEnvelopEditor() override;

    static std::unique_ptr<LoopableMultipointEnvelopEditor> Create(XmlNode& node, const std::string& name,
                                                                   DeclarativeUI::UIBuilder& builder);

    virtual void LoopEndChanged();
    /** Accepts 1 … count − 2 (count − 1 with "loop-on-last-point"). */
    virtual void SetSustainPoint(int point, bool writeParameter);
    void SetLoopMode(bool on);

    void SetEnvelopeEditorAttributes(const XmlNode& node, DeclarativeUI::SShared& context) override;
    int AddPoint(int x, int y, float tensionBefore, float tensionAfter, bool notify) override;
    void RemovePoint(int i, bool notify) override;
    void UpdatePointPosition(int i) override;
    void SetStatus(int status) override;
    void UpdateViewFromModel(int paramId) override;
    void OnPointDoubleClicked(DraggablePoint& point, int index, const juce::MouseEvent& event) override;
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void DrawBorder(juce::Graphics& g) override;

    void PinPressed(int pin) override;
    int PinReleased(int pin) override;
    void PinDragged(int pin, juce::Point<int> position) override;

    int GetLoopStart() const { return mLoopStart; }
    int GetLoopEnd() const { return mLoopEnd; }
    bool IsLoopMode() const { return mLoopMode; }
    LooperPin& GetPin(int pin) const { return *mPins[static_cast<std::size_t>(pin)]; }

private:
    void PlacePin(int pin);
    int PinSide() const;
    /** The highest point index the loop end may take. */
    int AllowedEnd() const;
    float Normalised(int index) const;
    void WriteLoopStart();
    void WriteSustain(int index);
    void ShowPins(bool on);
    void SetHighlight(int point, bool on);
    int ParamId(int position) const { return IdAt(position); }

    std::array<std::unique_ptr<LooperPin>, 2> mPins;
    int mDraggedPin = -1;
    int mLoopStartPosition = -1;
    int mSustainPosition = -1;
    int mDisplayPosition = -1;
    int mLoopStart = 0;
    int mLoopEnd = 1;
    bool mLoopMode = false;
};

} // namespace Corvane::JuceCorvaneLib
