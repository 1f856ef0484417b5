// The bank sample browser built from a GUI snippet over temporary factory
// and user roots, recording its signals; shared by the tests without and
// with a display.

#pragma once

#include "jucecorvanelib/src/SampleBrowser/SampleBrowser.h"
#include "jucecorvanelib/src/SampleBrowser/tests/NewSampleBrowserTestSupport.h"

#include "basictools/path/PathTools.h"

#include <boost/any.hpp>

#include <algorithm>
#include <utility>

namespace Corvane::JuceCorvaneLib::Test
{

// Builds the browser's children, with one of them left out on request. The word "user" leaves out
// the user bank list and both import buttons together, which is the factory-only layout.
inline std::string BankChildren(const std::string& omit = "")
{
    const auto zoomed = [&](const std::string& zoom, const std::string& element, const std::string& title, int x) {
        // An omitted list is still built, but under another title: omitting SB_SampleList names it
        // "OtherZS". The browser then fails to find it by name while the XML stays valid.
        const std::string name = title == omit ? "Other" + zoom : title;
        return "<zoomablecomponent title=\"" + zoom + "\" x=\"" + std::to_string(x) +
               "\" y=\"0\" w=\"100\" h=\"200\" attached_comp=\"" + name + "\"><" + element + " title=\"" + name +
               "\" x=\"0\" y=\"0\" w=\"100\" h=\"200\"/></zoomablecomponent>";
    };
    const auto button = [&](const std::string& title, int x) {
        // An omitted button is dropped altogether, as nothing else refers to its title.
        return title == omit ? std::string()
                             : "<smartcomponent title=\"" + title + "\" x=\"" + std::to_string(x) +
                                   "\" y=\"0\" w=\"10\" h=\"10\"/>";
    };
    return zoomed("ZF", "samplebanklist", "SB_FactoryBankList", 0) +
           (omit == "user" ? std::string() : zoomed("ZU", "samplebanklist", "SB_UserBankList", 0)) +
           zoomed("ZS", "samplelist", "SB_SampleList", 100) + button("SB_Close", 0) +
           (omit == "user" ? std::string() : button("SB_ImportFolder", 10) + button("SB_ImportSample", 20));
}

// Fixture with separate factory and user roots on disk. A test edits the parameter table, calls
// Make, drives the browser and reads the recorded signals.
class BankSampleBrowserTest : public SampleListsTest
{
protected:
    void SetUp() override
    {
        SampleListsTest::SetUp();
        manager.factory = factoryRoot.Path();
        manager.user = userRoot.Path();
        // Drums has two samples and Keys has one. Pads holds only a text file, so it is a bank
        // without any sample rows.
        for (const char* file : {"Factory/Drums/Kick.wav", "Factory/Drums/Snare.wav", "Factory/Keys/Ep.wav",
                                 "Factory/Pads/readme.txt"})
            factoryRoot.WriteFile(file, "");
        for (const char* file : {"User/Default/Mine.wav", "User/K/a.wav", "User/K/b.wav"})
            userRoot.WriteFile(file, "");
        // Ids 5 and 6 are sample paths, 7 chooses between two slots, and 8 and 9 are the
        // additional parameters. Id 10 has three values and, with 11 to 13, serves for lists whose
        // counts do not agree.
        table.params[5] = Data("path", 512);
        table.params[6] = Data("path2", 512);
        table.params[7] = Discrete("slot", {"one", "two"});
        table.params[8] = DeclarativeUI::Test::FakeParam();
        table.params[9] = DeclarativeUI::Test::FakeParam();
        table.params[10] = Discrete("three", {"a", "b", "c"});
        for (int id : {11, 12, 13})
            table.params[id] = Data("more", 512);
    }

    // Keeps the order of the ids, which the tests rely on: a slot selector comes first, then the
    // paths, then the additional parameters.
    static std::string Params(std::initializer_list<int> ids)
    {
        std::string text;
        for (int id : ids)
            text += "<multiple_params title=\"p" + std::to_string(id) + "\" param=\"" + std::to_string(id) + "\"/>";
        return text;
    }

    // Builds a new browser and returns null when the build fails or "SB" is not a SampleBrowser.
    // Each call deletes the previous components, so pointers from an earlier call must not be used
    // afterwards.
    SampleBrowser* Make(const std::string& params = Params({5}), const std::string& attributes = "",
                        const std::string& children = BankChildren(), const std::string& popup = kSamplePopup,
                        bool withManager = true)
    {
        const std::string gui = std::string("<samplebrowser title=\"SB\" x=\"0\" y=\"0\" w=\"300\" h=\"200\" "
                                "default-bank=\"Drums\" default-user-bank=\"Default\" ") +
                                (attributes.find("default-sample") == std::string::npos ? "default-sample=\"Init\" "
                                                                                         : "") +
                                attributes + ">" + params + children + "</samplebrowser>" + popup;
        root.DeleteAllNamedChildren();
        log.clear();
        builder = std::make_unique<InputBuilder>(table, &presetManager, &midi, &root);
        // Has to be set before Build, which refuses a browser that has no sample root folder.
        if (withManager)
            builder->GetContext().samplesManager = &manager;
        if (!Build(DeclarativeUI::Test::Gui(gui)))
            return nullptr;
        auto* browser = dynamic_cast<SampleBrowser*>(Find("SB"));
        // Connected after the build, so signals sent while building are not in the log.
        if (browser != nullptr)
            Watch(*browser);
        return browser;
    }

    /** Records every signal of the browser as "Name:arguments". */
    void Watch(SampleBrowser& browser)
    {
        // Destroying the scoped connections detaches this fixture from a browser watched earlier.
        connections.clear();
        const auto entry = [&](const char* name) {
            DeclarativeUI::SignalSlotEntry e;
            if (!browser.GetSignal(name, e))
                throw std::runtime_error(name);
            return e.holder;
        };
        // The cast must name the exact signal type, otherwise any_cast throws. Capturing the name
        // by value is enough, because it points to a string literal.
        for (const char* name : {"FileNameChanged", "RemovedSample", "RemovedFolder"})
            connections.emplace_back(boost::any_cast<boost::signals2::signal<void(const std::string&)>*>(entry(name))
                                         ->connect([this, name](const std::string& v) { log.push_back(std::string(name) + ":" + v); }));
        for (const char* name : {"SwitchedToFactoryBankList", "AdditionalDisplaySelected"})
            connections.emplace_back(boost::any_cast<boost::signals2::signal<void(int)>*>(entry(name))->connect(
                [this, name](int v) { log.push_back(std::string(name) + ":" + std::to_string(v)); }));
        connections.emplace_back(
            boost::any_cast<boost::signals2::signal<void(const std::string&, int)>*>(entry("FileNameChangedOnIdx"))
                ->connect([this](const std::string& v, int k) {
                    log.push_back("FileNameChangedOnIdx:" + v + "," + std::to_string(k));
                }));
    }
    Strings Take() { return std::exchange(log, {}); }
    // Empties the whole log, including the entries it does not return. The colon in a prefix
    // matters: "FileNameChanged:" leaves out "FileNameChangedOnIdx:b,1", which "FileNameChanged"
    // would let through.
    Strings Only(const std::string& prefix)
    {
        Strings kept;
        for (const std::string& entry : Take())
            if (entry.rfind(prefix, 0) == 0)
                kept.push_back(entry);
        return kept;
    }
    std::string Value(int id) { return table.params[id].dataText; }
    // Forward slashes make the expected path comparable with the text the browser writes.
    std::string F(const std::string& relative) { return ToForwardSlashes(factoryRoot / relative); }
    std::string U(const std::string& relative) { return ToForwardSlashes(userRoot / relative); }

    ::Corvane::Test::TempFolder factoryRoot;
    ::Corvane::Test::TempFolder userRoot;
    ::Corvane::Test::TempFolder outside;
    RootsSamplesManager manager;
    Strings log;
    // Declared after the log, so the slots are disconnected before the log they write to is
    // destroyed.
    std::vector<boost::signals2::scoped_connection> connections;
};

} // namespace Corvane::JuceCorvaneLib::Test
