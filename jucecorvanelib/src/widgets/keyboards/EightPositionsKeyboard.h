#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/keyboards/IKeyboard.h"

#include "basictools/xml/XmlDocument.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class IParameterControllerGenerator;
class UIBuilder;
} // namespace DeclarativeUI
class EightPositionsKeyboardKey;

/** A keyboard drawn from pre-rendered images ("eight-positions-keyboard"):
    a folder holding "info.txt" and one "key_<note>" folder per note with an
    image per position ("[lower_]pos_<p>_x_<x>"). A key's position depends
    on its own press and on the two keys to its left, so pressing a key also
    redraws its right neighbour. Each note writes velocity ÷ 127 to its own
    continuous parameter; dragging plays a glissando that follows the
    pointer's direction. The keys are built once the whole GUI exists. GUI
    thread only. */
class EightPositionsKeyboard : public DeclarativeUI::SmartComponent,
                               public DeclarativeUI::ISmartComponentListener,
                               public IKeyboard
{
public:
    struct Settings
    {
        std::string imagePath;
        int firstParamId = -1;
        int midiFirst = 0;
        int nbKeys = 0;
        float scaleKeysPosX = 1.0f;
        bool transparency = false;
        std::optional<int> blackKeyHeight;
    };

    struct KeyInfo
    {
        std::array<std::string, 8> lowerPaths;
        std::array<std::string, 8> upperPaths;
        std::array<int, 8> xOffsets{};
        std::array<int, 8> widths{};
        std::array<int, 8> lowerHeights{};
        std::array<int, 8> upperHeights{};
        EightPositionsKeyboardKey* lowerPart = nullptr;
        EightPositionsKeyboardKey* upperPart = nullptr;
    };

    /** Scans the image folder; throws CException when it does not give
        exactly the declared notes or a file name is malformed. */
    EightPositionsKeyboard(const std::string& name, const Settings& settings,
                           DeclarativeUI::IParameterControllerGenerator* generator);
    ~EightPositionsKeyboard() override;

    /** The "eight-positions-keyboard" element's selector. Throws CException. */
    static std::unique_ptr<EightPositionsKeyboard> Create(XmlNode& node, const std::string& name,
                                                          DeclarativeUI::UIBuilder& builder);

    void UpdateAfterChildrenLoading() override;
    /** Builds the keys; a failure is logged and leaves the keyboard empty. */
    void UpdateLayout() override;
    void UpdateChildrenBounds() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentToggled(DeclarativeUI::SmartComponent* component, bool on) override;

    /** A black key, unless plain, divides the height ratio by the measured
        black key ratio first. */
    int ComputeVelocity(bool blackKey, bool plain, int y, int height) const override;

    void NoteOnMouse(int note, int velocity, int parentNote);
    void NoteOffMouse(int parentNote);

    const std::map<int, KeyInfo>& GetKeyInfos() const { return mKeys; }
    EightPositionsKeyboardKey* GetUpperPart(int note) const;
    EightPositionsKeyboardKey* GetLowerPart(int note) const;
    DeclarativeUI::SmartComponent* GetTransformed() const { return mTransformed.get(); }
    int GetNaturalWidth() const { return mNaturalWidth; }
    float GetBlackKeyRatio() const { return mBlackKeyRatio; }
    /** The note sounding for a press that started on parentNote; -1 without. */
    int GetSoundingNote(int parentNote) const;

private:
    struct DragState
    {
        int note = -1;
        int lastX = 0;
        int lastY = 0;
    };

    void FillMapKeysInfos(const std::string& folder);
    void CreateKeys();
    void UpdateKeyLayout(int note);
    void LayoutKeys();
    void Unlisten();
    void MeasureBlackKeyRatio(const EightPositionsKeyboardKey& part);
    void SetLeftPressed(int note, bool white, bool on);

    Settings mSettings;
    DeclarativeUI::IParameterControllerGenerator* mGenerator;
    std::map<int, KeyInfo> mKeys;
    std::unordered_map<int, DragState> mDrags;
    float mScale = 1.0f;
    int mNaturalWidth = -1;
    std::unique_ptr<DeclarativeUI::SmartComponent> mTransformed;
    float mBlackKeyRatio = 1.0f;
    bool mBlackKeyRatioKnown = false;
};

} // namespace Corvane::JuceCorvaneLib
