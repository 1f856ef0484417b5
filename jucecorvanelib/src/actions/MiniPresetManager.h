#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Slots.h"

#include "basictools/xml/XmlDocument.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class IMessagePopup;
class IUndoSystem;

namespace DeclarativeUI
{
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

/** The action "mini_preset_manager": saves and loads the values of declared
    parameters by key in a small XML file, each parameter saved only while
    the discrete parameters of its enclosing conditions show one of the
    listed items. Files come by path through its slots or through a data
    parameter holding a path; a load may be one undoable change. Errors are
    shown in the GUI's "MessagePopup".

    Message thread only; owned by the UI builder. Undo steps it records
    outlive it and then do nothing. */
class MiniPresetManager : public DeclarativeUI::IViewControlled,
                          public DeclarativeUI::ISmartComponentListener,
                          public DeclarativeUI::Slots
{
public:
    /** The parameter's item text at its current index must be one of the values. */
    struct SaveCondition
    {
        int paramId = -1;
        std::vector<std::string> values;
    };

    struct MiniPresetParam
    {
        std::string key;
        int paramId = -1;
        std::vector<SaveCondition> conditions;
    };

    enum class PathKind
    {
        kAbsolute,
        kSamplesRoot,
        kResources
    };

    enum Code : int
    {
        kSuccess = 0,
        kFileNotFound = 1,
        kCannotOpen = 2,
        kCorrupted = 3,
        kCannotCreate = 4,
        kCannotWrite = 5
    };

    struct Settings
    {
        bool dontReload = false;
        bool undoTransaction = false;
        bool reversedUndo = true;
    };

    static constexpr const char* kLogCategory = "MiniPresetManager";
    static constexpr std::size_t kMaxPathBytes = 256;
    /** The longest path of a mini preset file named under the samples root. */
    static constexpr std::size_t kMaxFilePathBytes = 4096;

    static std::unique_ptr<MiniPresetManager> Create(XmlNode& node, const std::string& title,
                                                     DeclarativeUI::SShared& context);

    MiniPresetManager(const std::string& title, int loadParam, int loadingParam, std::vector<MiniPresetParam> params,
                      DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& paramIds,
                      DeclarativeUI::SmartComponent* rootComponent);
    ~MiniPresetManager() override;

    void SetSettings(const Settings& settings) { mSettings = settings; }
    void SetSamplesRoot(std::string root) { mSamplesRoot = std::move(root); }

    void LoadPresetFrom(const std::string& text, PathKind kind);
    /** Reads the whole file first: a node that does not decode (a missing
        key or value, a number that is none or lies outside its parameter's
        range, undecodable data, a sample path outside the samples root)
        refuses the file and changes nothing. */
    int LoadInternal(const std::string& path);
    int SaveInternal(const std::string& path);
    /** One value by key: decoded, then written; a value that does not
        decode writes nothing. */
    int ReadAndNotifyValue(const std::string& key, const std::string& text);
    std::string ValueToText(const MiniPresetParam& param) const;
    void ShowError(int code, const std::string& path);
    static std::string ErrorText(int code, const std::string& path);

    void UpdateViewFromModel(int paramId) override;

    const std::string& GetCurrentFile() const { return mCurrentFile; }
    const std::vector<MiniPresetParam>& GetParams() const { return mParams; }

private:
    /** A value of a mini preset, decoded and not yet written. */
    struct DecodedValue
    {
        int paramId = -1;
        bool data = false;
        float normalized = 0.0f;
        std::vector<std::uint8_t> bytes;
    };

    IParameterController* ControllerOf(int paramId) const;
    /** kSuccess with the value to write (none for a key of no parameter),
        or kCorrupted with the reason logged. */
    int DecodeValue(const std::string& key, const std::string& text, std::optional<DecodedValue>& decoded) const;
    void WriteValue(const DecodedValue& value);
    bool ConditionsHold(const MiniPresetParam& param) const;
    IUndoSystem* FindUndo() const;
    void SetLoading(float value);
    /** The load with its error shown; true when the file was applied. */
    bool RunLoad(const std::string& path);
    std::string FileValueToPath(const std::string& value) const;

    int mLoadParam = -1;
    int mLoadingParam = -1;
    std::vector<MiniPresetParam> mParams;
    std::string mResourcesFolder;
    std::string mSamplesRoot;
    std::string mCurrentFile;
    Settings mSettings;
    DeclarativeUI::SmartComponent* mRootComponent = nullptr;
    juce::Component::SafePointer<juce::Component> mPopupComponent;
    IMessagePopup* mPopup = nullptr;
    /** Undo steps hold it weakly: they do nothing once the manager is gone. */
    std::shared_ptr<MiniPresetManager*> mAlive;
};

} // namespace Corvane::JuceCorvaneLib
