#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonControlled.h"
#include "jucecorvanelib/src/widgets/keyboards/IKeyboard.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** One key of the on-screen keyboard: a parameter-bound button on one
    continuous parameter, shown pressed while the value is above 0. It
    changes state only through its parameter (the keyboard writes the
    velocities); its press is reported to the keyboard on mouse down. */
class KeyboardKey : public ButtonControlled
{
public:
    /** Throws CException when the parameter is discrete. */
    KeyboardKey(const std::string& name, int note, DeclarativeUI::IParameterControllerGenerator* generator,
                int paramId);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

    int GetNote() const { return mNote; }
    bool IsBlack() const;

private:
    int mNote;
};

/** The on-screen keyboard ("keyboard") drawn from a folder of key images
    named key_<up|down>_<note>_bounds_<x start>_<x end>[_top|_bottom]. Each
    key writes velocity ÷ 127 to its own parameter while pressed and 0 at
    the release; dragging across keys plays a glissando. The keys are built
    once the whole GUI exists. GUI thread only. */
class Keyboard : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener, public IKeyboard
{
public:
    struct Settings
    {
        std::string imagePath;
        int firstParamId = -1;
        int firstNote = 0;
        int keyCount = 0;
        float keyScaleX = 1.0f;
        bool transparency = false;
        bool adjustSpacing = false;
        int minimalSpacing = 0;
        int dragMargin = 10;
        bool only200pImages = true;
    };

    struct KeyInfo
    {
        std::string downImage;
        std::string downImageBottom;
        int downX = 0;
        std::string upImage;
        std::string upImageBottom;
        int upX = 0;
        KeyboardKey* key = nullptr;
        KeyboardKey* bottomKey = nullptr;
        int pressedX = 0;
        int restX = 0;
        int pressedWidth = 0;
        int pressedHeight = 0;
        int restWidth = 0;
        int restHeight = 0;
    };

    /** Reads the image folder; throws CException when its files do not
        match the declared notes. */
    Keyboard(const std::string& name, const Settings& settings,
             DeclarativeUI::IParameterControllerGenerator* generator);
    ~Keyboard() override;

    /** The "keyboard" element's keyboard. Throws CException. */
    static std::unique_ptr<Keyboard> Create(XmlNode& node, const std::string& name,
                                            DeclarativeUI::UIBuilder& builder);

    /** Builds the keys (the builder's last phase). */
    void UpdateLayout() override;
    void UpdateChildrenBounds() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* key, const juce::MouseEvent& e) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* key, const juce::MouseEvent& e) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* key, const juce::MouseEvent& e) override;
    void onSmartComponentToggled(DeclarativeUI::SmartComponent* key, bool on) override;

    /** A black key (unless plain) reaches full velocity at half its height. */
    int ComputeVelocity(bool blackKey, bool plain, int y, int height) const override;

    void NoteOnMouse(std::uint32_t note, int velocity, std::uint32_t parentKey);
    void NoteOffMouse(std::uint32_t parentKey);

    const std::map<int, KeyInfo>& GetKeys() const { return mKeys; }
    bool HasTwoPartKeys() const { return mTwoPartKeys; }

private:
    struct MouseNote
    {
        int note = -1;
        int lastX = -1;
        int lastY = -1;
    };

    void ScanKeyImages(const std::string& folder);
    void BuildKeys();
    void ArrangeTwoPartKeys();
    void FitKeysToHeight();
    void ApplyKeyGeometry(int note, bool pressed);
    void SendKeyVelocity(KeyboardKey& key, int velocity);
    void ChangeDraggedNote(KeyboardKey& parent, KeyboardKey& target, const juce::MouseEvent& e, int sounding);
    void Unlisten();

    std::map<int, KeyInfo> mKeys;
    std::map<std::uint32_t, MouseNote> mMouseNotes;
    DeclarativeUI::IParameterControllerGenerator* mGenerator;
    Settings mSettings;
    std::string mImagePrefix;
    int mOffsetX = 0;
    bool mTwoPartKeys = false;
};

} // namespace Corvane::JuceCorvaneLib
