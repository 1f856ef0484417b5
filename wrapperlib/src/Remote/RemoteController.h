#pragma once

#include "ipc/IMessageServer.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"

#include <boost/signals2/signal.hpp>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class IPresetBrowserController;
class IPresetManager;
} // namespace Corvane::JuceCorvaneLib

namespace Corvane::WrapperLib
{

class BaseController;
class IRemoteComponent;

/** The remote command console: a program of the same user drives the
    plug-in with one-line text commands sent to the local message server
    "Trellion 3.control" (parameters, presets, MIDI, widget clicks and slots,
    log levels, performance recording). It exists for test automation and
    support work; the standalone application asks for it.

    Threads: the server thread receives a command and hands it to the message
    thread (posted), where every command runs; the server thread waits for
    the answer or for the console to stop. A command posted by a console
    destroyed meanwhile does nothing. The console is created and destroyed
    on the message thread.

    Files: RemoteController.cpp (server, message hop, command line,
    completion, help), RemoteControllerCommandTable.cpp (the 36 commands and
    their texts), RemoteControllerParams.cpp (set, get, show_macro),
    RemoteControllerPresets.cpp (presets), RemoteControllerMidi.cpp (midi,
    note, cc, noteplayed), RemoteControllerGui.cpp (mouse, click, signal,
    debug_repaint), RemoteControllerDiagnostics.cpp (logs, perf). */
class RemoteController : public JuceCorvaneLib::DeclarativeUI::Signals
{
public:
    static constexpr const char* kServerName = "Trellion 3.control";
    /** The name under which the console's own signal is registered. */
    static constexpr const char* kPreActionSignalName = "__Internal_PreActionvoid";

    /** The tokens of one command line, token 0 being the command's name.
        Reading past the last token gives the empty string. */
    class Tokens
    {
    public:
        Tokens() = default;
        explicit Tokens(std::vector<std::string> tokens) : mTokens(std::move(tokens)) {}
        const std::string& operator[](std::size_t index) const;
        std::size_t size() const { return mTokens.size(); }
        const std::vector<std::string>& All() const { return mTokens; }

    private:
        std::vector<std::string> mTokens;
    };

    using Handler = std::function<std::string(const Tokens&)>;
    using Completer = std::function<std::string(const Tokens&, std::uint64_t)>;

    struct Command
    {
        std::string usage;
        std::string description;
        std::string help;
        Handler handler;
        Completer completer;
    };

    /** Starts the server under the name; a null controller answers every
        command with the no-controller error. */
    RemoteController(BaseController* controller, const std::string& serverName);
    /** Stops waiting for the message thread, then stops the server. */
    ~RemoteController() override;

    RemoteController(const RemoteController&) = delete;
    RemoteController& operator=(const RemoteController&) = delete;

    /** Creates the console's argument-less signal for its registered name. */
    bool TryRegisterSignal(const std::string& name) override;

    //--- Message thread
    /** Tokenises a line, answers a completion request or runs the command. */
    std::string ParseCommandLine(std::string_view line);
    /** The command list (empty name) or one command's help. */
    std::string GetHelp(const std::string& name) const;
    /** The usage line; std::out_of_range "Command <name> not found." */
    const std::string& GetUsage(const std::string& name) const;
    /** The candidates beginning with the prefix (case ignored), one a line;
        with the fallback, all of them when none does. */
    static std::string CompleteFromList(const std::string& prefix, const std::vector<std::string>& candidates,
                                        bool fallback);
    const std::map<std::string, Command>& GetCommands() const { return mCommands; }

    //--- Plug-in shell: the notes the keyboard holds (any thread)
    void SetNoteOn(std::uint32_t note, bool on);

    const IPC::IMessageServer& GetServer() const { return *mServer; }
    /** Whether the server thread waits for a command to run on the message thread. */
    bool IsWaitingForMessageThread() const;

private:
    /** What the server thread waits for. */
    struct PendingAnswer
    {
        std::mutex mutex;
        std::condition_variable ready;
        bool done = false;
        bool abandoned = false;
        std::string answer;
    };

    //--- RemoteController.cpp
    void HandleMessage(const std::shared_ptr<IPC::IMessageServer::Session>& session, const std::string& body,
                       bool reply);
    /** Logs, runs and catches: the answer of one message; message thread. */
    std::string RunMessage(const std::string& body);
    /** Gives the waiting server thread its answer, once. */
    static void Answer(PendingAnswer& pending, std::string answer);
    /** Message thread, from a command: the message being run is answered
        later, through the function returned (any thread, once); the
        command's own return is then not sent. Empty (nothing deferred) when
        no session waits: a command line run directly. */
    std::function<void(std::string)> DeferAnswer();
    void StopWaiting();
    void AddCommand(const std::string& name, std::string usage, std::string description, std::string help,
                    Handler handler, Completer completer = {});
    std::string CommandHelp(const Tokens& tokens);
    std::string CompleteHelp(const Tokens& tokens, std::uint64_t index);
    std::vector<std::string> CommandNames() const;
    /** "Error: incorrect number of arguments in command '<name>'.\nusage: <usage>". */
    std::string UsageError(const std::string& name) const;
    /** 0, 1 or 2 from the digit a command's name ends with. */
    static std::uint32_t SlotOfCommand(const std::string& name);
    /** printf's "%f". */
    static std::string Fixed(double value);

    //--- RemoteControllerCommandTable.cpp
    void RegisterCommands();

    //--- RemoteControllerParams.cpp
    std::string CommandSet(const Tokens& tokens);
    std::string CommandGet(const Tokens& tokens);
    std::string CompleteSet(const Tokens& tokens, std::uint64_t index);
    std::string CompleteGet(const Tokens& tokens, std::uint64_t index);
    std::string CommandShowMacro(const Tokens& tokens);
    std::string CompleteShowMacro(const Tokens& tokens, std::uint64_t index);
    /** The id a name stands for in a slot, with the slot's instrument. */
    std::optional<std::uint32_t> ResolveInSlot(std::uint32_t slot, const std::string& name,
                                               std::int32_t& instrument) const;
    std::string SetOnePair(std::uint32_t slot, const std::string& name, const std::string& valueText);
    std::string CompleteParamName(std::uint32_t slot, const std::string& prefix);
    std::string ValueInformation(std::uint32_t slot, const std::string& name);
    std::string MacroTree(std::uint32_t id, int depth, const std::string& indent);
    std::vector<std::string> MappingSourceNames();

    //--- RemoteControllerPresets.cpp
    /** The preset browser; without one (or without preset manager)
        std::runtime_error "the preset library is unavailable: <why>". */
    JuceCorvaneLib::IPresetBrowserController& Browser() const;
    /** "Error: " and why the manager's last save failed. */
    static std::string SaveRefusal(const JuceCorvaneLib::IPresetManager& presets);
    std::string CommandNextOrPrevious(const Tokens& tokens);
    std::string CommandLoad(const Tokens& tokens);
    /** Loads the file (empty: empties the part) and answers "" once its
        values are in force, else "Error: failed to load preset". */
    std::string LoadAndAnswer(JuceCorvaneLib::IPresetBrowserController& browser, std::uint32_t slot,
                              const std::string& path);
    std::string CompleteLoad(const Tokens& tokens, std::uint64_t index);
    std::string CommandIsLoadingPreset(const Tokens& tokens);
    std::string CommandSmoothTransition(const Tokens& tokens);
    std::string CommandList(const Tokens& tokens);
    std::string CommandGetPreset(const Tokens& tokens);
    std::string CommandSave(const Tokens& tokens);
    std::string CommandSaveAs(const Tokens& tokens);
    std::string CommandSaveTo(const Tokens& tokens);
    std::string CommandImport(const Tokens& tokens);
    std::string CommandExport(const Tokens& tokens);
    std::string CommandDeleteBank(const Tokens& tokens);

    //--- RemoteControllerMidi.cpp
    std::string CommandMidi(const Tokens& tokens);
    std::string CommandNote(const Tokens& tokens);
    std::string CommandCc(const Tokens& tokens);
    std::string CompleteNote(const Tokens& tokens, std::uint64_t index);
    std::string CompleteCc(const Tokens& tokens, std::uint64_t index);
    std::string CommandNotePlayed(const Tokens& tokens);
    /** Hands each message of the buffer to the standalone application. */
    std::string DeliverMidi(const std::vector<std::uint8_t>& bytes);

    //--- RemoteControllerGui.cpp
    std::string CommandMouse(const Tokens& tokens);
    std::string CommandClick(const Tokens& tokens);
    std::string CommandSignal(const Tokens& tokens);
    std::string CommandDebugRepaint(const Tokens& tokens);
    std::string CompleteDebugRepaint(const Tokens& tokens, std::uint64_t index);
    std::string SimulateClick(IRemoteComponent* component);

    //--- RemoteControllerDiagnostics.cpp
    std::string CommandLogs(const Tokens& tokens);
    std::string CommandPerf(const Tokens& tokens);

    BaseController* const mController;
    std::map<std::string, Command> mCommands;
    /** Completion names per slot, filled on first use, compared without case. */
    struct CaseInsensitiveLess
    {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    std::array<std::set<std::string, CaseInsensitiveLess>, 3> mSlotParamNames;
    std::array<std::atomic<bool>, 128> mNotesOn{};
    std::unique_ptr<boost::signals2::signal<void()>> mOwnSignal;

    /** Lets posted commands find out that the console is gone. */
    std::shared_ptr<RemoteController*> mAlive;
    mutable std::mutex mWaitMutex; // guards mStopping and mInFlight
    bool mStopping = false;
    std::shared_ptr<PendingAnswer> mInFlight;
    /** Message thread: the answer of the message being run, and whether its
        command defers it. */
    std::shared_ptr<PendingAnswer> mAnswering;
    bool mAnswerDeferred = false;
    std::unique_ptr<IPC::IMessageServer> mServer;
};

} // namespace Corvane::WrapperLib
