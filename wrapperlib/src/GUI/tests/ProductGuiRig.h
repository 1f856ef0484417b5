#pragma once

// The product's editor built from a plug-in bundle's own files over the
// product controller, in this process and in software: the content, the GUI
// files, the fonts and the engine of <bundle>/Contents/Resources, linked
// under this program's module name into a temporary shared data root, one
// for the process (a host's module keeps its data root for its life).

#include "testsupport/TempFolder.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/VST3/BaseController.h"

#include <public.sdk/source/vst/hosting/hostclasses.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::WrapperLib::Test
{

/** One host parameter of the product. */
struct ProbedParameter
{
    std::uint32_t id = 0;
    std::string name;
    std::string displayName;
    std::string group;
    /** Automatable and not a MIDI controller helper: one of the
        instrument's own controls. */
    bool instrument = false;
    std::vector<std::string> items;
};

/** One named component of the built editor. */
struct ProbedComponent
{
    std::string name;
    std::string type;
    /** Bounds in the root's coordinates. */
    juce::Rectangle<int> bounds;
    bool showing = false;
    /** The text it shows. */
    std::string text;
    /** A cable output's source name. */
    std::string outTarget;
    /** The names of the parameters it is bound to. */
    std::vector<std::string> params;
};

/** One cable the editor's cable manager draws. */
struct DrawnCable
{
    /** The cable parameter of its input jack. */
    std::string input;
    /** The source of the output jack it reaches. */
    std::string source;
    /** Its two ends lie on the centres of those jacks. */
    bool onJacks = false;
};

class ProductGuiRig
{
public:
    /** Points the program's shared data root at the bundle's files, in a
        home whose preferences say both first-run tours were offered (no
        popup comes up; PreferencesFile() is that file). */
    explicit ProductGuiRig(const std::string& bundle);
    ~ProductGuiRig();
    ProductGuiRig(const ProductGuiRig&) = delete;
    ProductGuiRig& operator=(const ProductGuiRig&) = delete;

    /** Initialises the controller, runs beforeGui, then builds the editor;
        false when either fails. */
    bool Open(const std::function<void(ProductGuiRig&)>& beforeGui = nullptr);
    /** Takes the editor down and builds it again from the files. */
    bool Rebuild();
    /** Runs the message loop until the preset database of the start is
        filled and the views were told (what the library lists, its tags
        included, changes no more by itself); false without a browser or
        when that takes over 30 s (a bound for a loaded machine). */
    bool WaitForFilledLibrary();
    BaseController& Controller() { return *mController; }
    JucedViewComp* Root() const;

    std::optional<std::uint32_t> ParamId(const std::string& name) const;
    /** Sets a parameter (normalised) with the shell's own origin, which the
        widgets follow as they follow the host. */
    void SetNormalised(const std::string& name, float value);
    float GetNormalised(const std::string& name);
    /** Selects a resolution ("100%") as "GUI Size" does. */
    bool SetResolution(const std::string& name);
    /** Hands the component's state bytes (a host project's or a preset
        file's) to the controller as a host does and runs the message loop
        until they are applied; false when refused or not applied in 20 s. */
    bool RestoreState(const std::string& bytes);
    /** The component's state bytes, as a host saves them into a project;
        empty when the controller refused. */
    std::string SaveState();
    /** The cables the editor's cable managers draw now, input by input. */
    std::vector<DrawnCable> DrawnCables() const;
    /** Whether the editor draws the cables the controller's values name
        now, and only those, each on its jacks: once the widgets have taken
        every value a load set. */
    bool DrawsTheNamedCables() const;

    /** The product's host parameters, in id order. */
    static std::vector<ProbedParameter> HostParameters();
    /** Every named component below the root, depth first. */
    std::vector<ProbedComponent> Components() const;
    /** Adds `count` user presets "Preset 0".."Preset <count - 1>" to the
        product's preset database, each a copy of its first preset's row
        (instrument, bank, type, variation) with its own name and a file of
        a folder of the library that does not exist; false when there is no browser or the database refused. */
    bool AddLibraryPresets(int count);
    /** Removes what AddLibraryPresets added and refreshes the list. */
    void RemoveLibraryPresets();
    /** The root painted in software. */
    juce::Image Paint() const;

    /** The rig's own folder (its home below it). */
    const Corvane::Test::TempFolder& Folder() const { return mFolder; }
    /** The product's folder of the shared data root, its files linked from
        the bundle: the process's rigs share the root, each links the files
        anew. */
    std::filesystem::path ProductFolder() const;
    /** Called by every pause of the controller's waits for the audio thread
        (the slot falling silent, a swap taken), before the pause; from any
        thread. Set before the waits begin. */
    void SetWaitPauseHook(std::function<void()> hook);
    /** The main slot's real preferences file in the rig's home. */
    std::string PreferencesFile() const;

private:
    Corvane::Test::TempFolder mFolder;
    Steinberg::Vst::HostApplication mHost;
    std::unique_ptr<BaseController> mController;
};

} // namespace Corvane::WrapperLib::Test
