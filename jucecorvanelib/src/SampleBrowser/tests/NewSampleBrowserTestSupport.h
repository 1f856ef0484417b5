// The sample browser built from a GUI snippet over temporary factory and
// user roots, shared by the tests without and with a display.

#pragma once

#include "jucecorvanelib/src/SampleBrowser/NewSampleBrowser.h"
#include "jucecorvanelib/src/SampleBrowser/tests/SampleBrowserTestSupport.h"
#include "jucecorvanelib/src/Samples/ISamplesManager.h"

#include <boost/any.hpp>

#include <functional>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib::Test
{

/** A samples manager that only names its two roots. */
class RootsSamplesManager : public ISamplesManager
{
public:
    // The loading and resolving calls answer false or 0 and leave their output arguments
    // untouched. What a test sees in a parameter was therefore not put there by the manager.
    bool AddSamplesFolder(const std::string&, std::int32_t&) override { return false; }
    std::int32_t ResolveSamplePath(const AudioSample&, std::string&) override { return 0; }
    bool SetSamplesFolder(std::int32_t, const std::string&) override { return false; }
    std::int32_t ResolveAndSendSample(const AudioSample&, std::uint32_t, bool, std::string&) override { return 0; }
    std::int32_t SetSampleFromPath(const std::string&, std::uint32_t, bool) override { return 0; }
    std::int32_t SendSamplePath(const std::string&, std::uint32_t) override { return 0; }
    std::string GetFactorySamplesFolder() const override { return factory; }
    // The general samples folder is the factory root too, so just two roots exist.
    std::string GetSamplesFolder() const override { return factory; }
    std::string GetUserSamplesFolder() const override { return user; }
    AudioSample GetAudioSample(std::uint32_t) override { return {}; }
    // Hands out a reference to the member, as does the extension getter below, so it is valid for
    // as long as the manager lives.
    const std::vector<std::uint32_t>& GetSampleParamIds() const override { return ids; }
    const std::vector<std::string>& GetSampleExtensions() const override { return extensions; }

    // The roots are public and plain, so a test can change them before a build. Clearing this one
    // makes the browser refuse its creation.
    std::string factory;
    std::string user;
    std::vector<std::uint32_t> ids;
    // Only .wav counts as a sample, which leaves the bank Factory/Empty, holding just a text file,
    // without samples.
    std::vector<std::string> extensions{".wav"};
};

// Calls a component's slot by name, as a signal connection would, without wiring one up. The
// caller spells out the signature, as in CallSlot<void(int)>, and the argument types are deduced.
// An unknown name throws, which fails the test with that name.
template <typename Signature, typename... Args>
inline void CallSlot(DeclarativeUI::Slots& component, const std::string& name, Args&&... args)
{
    DeclarativeUI::SignalSlotEntry entry;
    if (!component.GetSlot(name, entry))
        throw std::runtime_error("no slot " + name);
    // The cast needs the exact function type the slot was registered with. A slot taking const
    // std::string& is not found under void(std::string), and boost throws bad_any_cast.
    boost::any_cast<std::function<Signature>>(entry.holder)(std::forward<Args>(args)...);
}

// The child components the browser looks for by title. Each list's title occurs twice, once on the
// list and once as the attached_comp of its zoomable parent, so a test that renames a list has to
// change both.
inline const char* const kChildren =
    "<zoomablecomponent title=\"ZF\" x=\"0\" y=\"0\" w=\"100\" h=\"200\" attached_comp=\"SB_FactoryBankList\">"
    "<newsamplebanklist title=\"SB_FactoryBankList\" x=\"0\" y=\"0\" w=\"100\" h=\"200\"/></zoomablecomponent>"
    "<zoomablecomponent title=\"ZU\" x=\"0\" y=\"0\" w=\"100\" h=\"200\" attached_comp=\"SB_UserBankList\">"
    "<newsamplebanklist title=\"SB_UserBankList\" x=\"0\" y=\"0\" w=\"100\" h=\"200\"/></zoomablecomponent>"
    "<zoomablecomponent title=\"ZS\" x=\"100\" y=\"0\" w=\"200\" h=\"200\" attached_comp=\"SB_SampleList\">"
    "<newsamplelist title=\"SB_SampleList\" x=\"0\" y=\"0\" w=\"200\" h=\"200\"/></zoomablecomponent>"
    "<smartcomponent title=\"SB_Close\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>"
    "<smartcomponent title=\"SB_ImportFolder\" x=\"10\" y=\"0\" w=\"10\" h=\"10\"/>"
    "<smartcomponent title=\"SB_ImportSample\" x=\"20\" y=\"0\" w=\"10\" h=\"10\"/>";

class NewSampleBrowserTest : public SampleListsTest
{
protected:
    // Fills both roots and the parameter table. This has to come before MakeBrowser(), as the
    // snippet refers to parameters by id and the browser takes its roots from the manager.
    void SetUp() override
    {
        SampleListsTest::SetUp();
        manager.factory = factoryRoot.Path();
        manager.user = userRoot.Path();
        for (const char* file : {"Factory/Drums/Kick.wav", "Factory/Drums/Snare.wav", "Factory/Keys/Ep.wav",
                                 "Factory/Empty/readme.txt"})
            factoryRoot.WriteFile(file, "");
        for (const char* file : {"User/Default/Mine.wav", "User/K/a.wav", "User/K/b.wav"})
            userRoot.WriteFile(file, "");
        // The ids are those the tests pass to Param(). The tests show that a field of this size
        // takes a path of 256 characters and refuses 257.
        table.params[5] = Data("sample-path", 512);
        table.params[6] = Data("cue", 512);
        table.params[7] = Discrete("current", {"one", "two"});
    }

    // The title gives the parameter its role in the browser and the id picks the table entry:
    // Param("sample-path", 5) binds entry 5 as the sample path.
    static std::string Param(const std::string& title, int id)
    {
        return "<multiple_params title=\"" + title + "\" param=\"" + std::to_string(id) + "\"/>";
    }

    // Builds a fresh browser and replaces the one before, so pointers from an earlier call must
    // not be used again. Returns null when the build is refused, with the reason in Error(). The
    // popup is added beside the browser element, not inside it.
    NewSampleBrowser* MakeBrowser(const std::string& params = Param("sample-path", 5),
                                  const std::string& attributes = "default-sample=\"Init.wav\"",
                                  const std::string& children = kChildren, const std::string& popup = kSamplePopup)
    {
        const std::string gui = "<newsamplebrowser title=\"SB\" x=\"0\" y=\"0\" w=\"300\" h=\"200\" "
                                "default-bank=\"Drums\" default-user-bank=\"Default\" " +
                                attributes + ">" + params + children + "</newsamplebrowser>" + popup;
        // Removes the former components first, so that Find("SB") can only meet the new browser.
        root.DeleteAllNamedChildren();
        builder = std::make_unique<InputBuilder>(table, &presetManager, &midi, &root);
        // Set before Build(), because the browser asks the manager for its roots while it is
        // created.
        builder->GetContext().samplesManager = &manager;
        signals.entries.clear();
        if (!Build(DeclarativeUI::Test::Gui(gui)))
            return nullptr;
        auto* browser = dynamic_cast<NewSampleBrowser*>(Find("SB"));
        // Listening starts after the build, so signals sent during creation are not in the log.
        if (browser != nullptr)
            for (const char* name : {"FileNameChanged", "SamplePathChanged", "RemovedSample", "RemovedFolder",
                                     "SwitchedToFactoryBankList", "SampleDoubleClicked", "OpenFolderNavigator"})
                signals.Listen(*browser, name);
        return browser;
    }

    std::string Value(int id) { return table.params[id].dataText; }
    // The relative part still begins with the category, as in F("Factory/Drums/Kick.wav").
    std::string F(const std::string& relative) { return factoryRoot / relative; }
    std::string U(const std::string& relative) { return userRoot / relative; }

    ::Corvane::Test::TempFolder factoryRoot;
    ::Corvane::Test::TempFolder userRoot;
    ::Corvane::Test::TempFolder outside;
    RootsSamplesManager manager;
    SignalLog signals;
};

} // namespace Corvane::JuceCorvaneLib::Test
