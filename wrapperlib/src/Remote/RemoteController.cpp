// The console object: its server, the hop of every message to the message
// thread, the command line (tokens, completion requests, dispatch) and help.

#include "wrapperlib/src/Remote/RemoteController.h"

#include "basictools/log/CLog.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/stl/StlUtils.h"
#include "ipc/IPCServer.h"

#include <juce_events/juce_events.h>

#include <boost/tokenizer.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <stdexcept>

namespace Corvane::WrapperLib
{

namespace
{
constexpr const char* kCategory = "rco";
// Returned by reference for a missing token, hence an object with static lifetime and not a
// temporary.
const std::string kNoToken;

char Lower(char c)
{
    // The cast to unsigned char comes first because std::tolower is undefined for negative values
    // other than EOF, which a plain char above 127 can be.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}
} // namespace

const std::string& RemoteController::Tokens::operator[](std::size_t index) const
{
    // Lets a command read an optional argument without a bounds check. A missing argument and one
    // given as "" look the same here; size() tells them apart.
    return index < mTokens.size() ? mTokens[index] : kNoToken;
}

bool RemoteController::CaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const
{
    // As a set's order this makes spellings that differ only in case one key: after "Cutoff",
    // inserting "cutoff" adds nothing.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Lower(x) < Lower(y); });
}

RemoteController::RemoteController(BaseController* controller, const std::string& serverName)
    : mController(controller), mAlive(std::make_shared<RemoteController*>(this)),
      mServer(std::make_unique<IPC::IPCServer>(serverName))
{
    // The table must be complete before Start, since a message can arrive from then on and looks
    // its command up in mCommands.
    RegisterCommands();
    mServer->Start([this](const std::shared_ptr<IPC::IMessageServer::Session>& session, const std::string& body,
                          bool reply) { HandleMessage(session, body, reply); });
}

RemoteController::~RemoteController()
{
    // Must come before Stop. The destructor occupies the message thread, so a command still posted
    // there cannot run, and a server thread waiting for its answer would stay blocked.
    StopWaiting();
    mServer->Stop();
}

void RemoteController::StopWaiting()
{
    std::shared_ptr<PendingAnswer> inFlight;
    {
        // Setting mStopping and copying mInFlight under one lock leaves no gap: HandleMessage
        // either sees the flag and returns, or has already published the answer that is abandoned
        // below.
        std::lock_guard<std::mutex> lock(mWaitMutex);
        mStopping = true;
        inFlight = mInFlight;
    }
    if (inFlight == nullptr)
        return;
    {
        std::lock_guard<std::mutex> lock(inFlight->mutex);
        // Set under the answer's own mutex, so the waiter cannot test its condition, miss this
        // change and then fall asleep after the notification.
        inFlight->abandoned = true;
    }
    inFlight->ready.notify_all();
}

bool RemoteController::IsWaitingForMessageThread() const
{
    std::lock_guard<std::mutex> lock(mWaitMutex);
    return mInFlight != nullptr;
}

bool RemoteController::TryRegisterSignal(const std::string& name)
{
    if (name != kPreActionSignalName)
        return false;
    // The table keeps the first pointer it was given: the signal stays.
    if (mOwnSignal == nullptr)
        mOwnSignal = std::make_unique<boost::signals2::signal<void()>>();
    RegisterSignal(name, mOwnSignal.get());
    return true;
}

void RemoteController::SetNoteOn(std::uint32_t note, bool on)
{
    // Notes from 128 up are ignored. Relaxed order is enough because each flag stands alone and
    // announces no other data.
    if (note < mNotesOn.size())
        mNotesOn[note].store(on, std::memory_order_relaxed);
}

// Runs on the server thread and blocks until the command has answered or the console stops. With
// reply false the command still runs and is still waited for; just the sending is skipped.
void RemoteController::HandleMessage(const std::shared_ptr<IPC::IMessageServer::Session>& session,
                                     const std::string& body, bool reply)
{
    if (mController == nullptr)
    {
        if (reply)
            session->Reply("Error: no access to controller.");
        return;
    }
    const auto notCreated = "Error: Can't execute command: message manager not created.";
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
    {
        if (reply)
            session->Reply(notCreated);
        return;
    }

    // Shared, because the posted function or a deferred answer may still hold it after this call
    // has given up waiting.
    auto pending = std::make_shared<PendingAnswer>();
    {
        std::lock_guard<std::mutex> lock(mWaitMutex);
        if (mStopping)
            return;
        mInFlight = pending;
    }
    // The posted function captures this weak pointer and not the console itself: it expires
    // together with mAlive, so a function that runs too late returns before touching a member.
    const std::weak_ptr<RemoteController*> alive = mAlive;
    const bool posted = juce::MessageManager::callAsync([alive, pending, body] {
        const std::shared_ptr<RemoteController*> console = alive.lock();
        if (console == nullptr)
            return;
        (*console)->mAnswering = pending;
        (*console)->mAnswerDeferred = false;
        // mAnswering is set just around this call. DeferAnswer picks it up from inside the
        // command, and a line passed directly to ParseCommandLine finds it null.
        std::string answer = (*console)->RunMessage(body);
        (*console)->mAnswering.reset();
        // A command that answers once its work ended gives the answer itself.
        if (!(*console)->mAnswerDeferred)
            Answer(*pending, std::move(answer));
    });

    bool done = false;
    std::string answer = notCreated;
    if (posted)
    {
        std::unique_lock<std::mutex> lock(pending->mutex);
        // The condition is tested before sleeping, so an answer given before this point is not
        // missed, and a spurious wake-up goes back to waiting. There is no timeout.
        pending->ready.wait(lock, [&pending] { return pending->done || pending->abandoned; });
        // If the answer came in before the stop, done is true and the reply is still sent.
        done = pending->done;
        answer = std::move(pending->answer);
    }
    {
        std::lock_guard<std::mutex> lock(mWaitMutex);
        mInFlight.reset();
    }
    // Stopping: the session closes without an answer.
    if (posted && !done)
        return;
    // When posting failed, answer still holds the "not created" text it started with.
    if (reply)
        session->Reply(answer);
}

void RemoteController::Answer(PendingAnswer& pending, std::string answer)
{
    {
        std::lock_guard<std::mutex> lock(pending.mutex);
        // The first answer wins; a later one is dropped, since the waiter may already have moved
        // the text out.
        if (pending.done)
            return;
        pending.answer = std::move(answer);
        pending.done = true;
    }
    pending.ready.notify_all();
}

// The function returned holds the pending answer and not the console, so it may outlive the
// console. A command that takes it must call it in the end, or the server thread waits until the
// console stops.
std::function<void(std::string)> RemoteController::DeferAnswer()
{
    if (mAnswering == nullptr)
        return {};
    mAnswerDeferred = true;
    std::shared_ptr<PendingAnswer> pending = mAnswering;
    return [pending](std::string answer) { Answer(*pending, std::move(answer)); };
}

// Turns every C++ exception into an answer. One that escaped would skip the Answer call in the
// posted function and leave the server thread waiting.
std::string RemoteController::RunMessage(const std::string& body)
{
    CLOG(kCategory, CLog::kInfo, "Received:\n", body);
    std::string answer;
    try
    {
        answer = ParseCommandLine(body);
    }
    catch (const std::exception& e)
    {
        answer = std::string("Error: ") + e.what();
    }
    catch (...)
    {
        answer = "Error: unknown error";
    }
    CLOG(kCategory, CLog::kDebug, "Replied:\n", answer);
    return answer;
}

std::string RemoteController::ParseCommandLine(std::string_view line)
{
    // Only blanks are trimmed: tabs and line breaks stay for the tokenizer.
    const std::size_t first = line.find_first_not_of(' ');
    // For "  get Cutoff " first is 2 and last is 11, so 10 characters are kept. A line of blanks
    // gives npos for both and becomes the empty string.
    const std::size_t last = line.find_last_not_of(' ');
    const std::string trimmed = first == std::string_view::npos ? std::string()
                                                                : std::string(line.substr(first, last + 1 - first));

    std::vector<std::string> tokens;
    try
    {
        // Blank separates, so "Master Volume" in quotes is one token, and two blanks in a row
        // yield an empty token between them. A backslash may precede n, a quote, a blank or
        // another backslash; before other characters it throws, so backslashes in a path must be
        // doubled.
        const boost::escaped_list_separator<char> separator('\\', ' ', '"');
        const boost::tokenizer<boost::escaped_list_separator<char>> tokenizer(trimmed, separator);
        tokens.assign(tokenizer.begin(), tokenizer.end());
    }
    catch (const boost::escaped_list_error& e)
    {
        return std::string("Error: can't parse command: ") + e.what();
    }
    if (tokens.empty())
        return "Error: empty command";

    bool completing = false;
    std::uint64_t index = 0;
    if (const auto flag = std::find(tokens.begin(), tokens.end(), "--complete"); flag != tokens.end())
    {
        // The flag is followed by the index of the token to complete, and both are removed. "set
        // --complete 1 Cut" has the flag at 1, leaves "set 1 Cut" after the first erase, then "set
        // Cut" with index 1.
        const auto position = static_cast<std::size_t>(flag - tokens.begin());
        tokens.erase(flag);
        const std::string error = "Error: internal autocompletion error.";
        if (position >= tokens.size())
            return error;
        const std::optional<long long> requested =
            ReadIntegerText(tokens[position], 0, static_cast<long long>(tokens.size()));
        if (!requested)
            return error;
        tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(position));
        completing = true;
        index = static_cast<std::uint64_t>(*requested);
    }

    const Tokens words(std::move(tokens));
    // Index 0 completes the command's name itself, which needs no controller. With no other token
    // the prefix is empty and every name is returned.
    if (completing && index == 0)
        return CompleteFromList(words[0], CommandNames(), false);
    if (mController == nullptr)
        return completing ? std::string() : "Error: no access to controller.";
    // The lookup respects case although completion ignores it: "Set" completes to "set" but does
    // not run.
    const auto found = mCommands.find(words[0]);
    if (found == mCommands.end())
        return completing ? std::string()
                          : "Error: command '" + words[0] + "' not found. Type 'help' for a list of commands.";
    if (completing)
        return found->second.completer ? found->second.completer(words, index) : std::string();
    if (!found->second.handler)
        return "Error: Command '" + words[0] + "' not implemented.";
    return found->second.handler(words);
}

std::string RemoteController::CompleteFromList(const std::string& prefix, const std::vector<std::string>& candidates,
                                               bool fallback)
{
    std::vector<std::string> retained;
    for (const std::string& candidate : candidates)
    {
        // Needed before std::equal, which reads as many characters from the candidate as the
        // prefix has.
        if (candidate.size() < prefix.size())
            continue;
        if (std::equal(prefix.begin(), prefix.end(), candidate.begin(),
                       [](char a, char b) { return Lower(a) == Lower(b); }))
            retained.push_back(candidate);
    }
    if (retained.empty() && fallback)
        return stlutils::join("\n", candidates);
    return stlutils::join("\n", retained);
}

std::vector<std::string> RemoteController::CommandNames() const
{
    std::vector<std::string> names;
    names.reserve(mCommands.size());
    for (const auto& entry : mCommands)
        names.push_back(entry.first);
    return names;
}

std::string RemoteController::GetHelp(const std::string& name) const
{
    if (name.empty())
    {
        std::vector<std::string> entries;
        for (const auto& [command, entry] : mCommands)
            entries.push_back(entry.usage + "\n        " + entry.description);
        return "Available commands: (type 'help <command>' for more info)\n    " + stlutils::join("\n    ", entries);
    }
    const auto found = mCommands.find(name);
    if (found == mCommands.end())
        return "Error: command '" + name + "' not found. Type 'help' for a list of commands.";
    return found->second.usage + "\n    " + found->second.description + "\n" + found->second.help;
}

// The reference points into mCommands. Thrown from within a command, the exception reaches the
// client as an "Error: " answer through RunMessage.
const std::string& RemoteController::GetUsage(const std::string& name) const
{
    const auto found = mCommands.find(name);
    if (found == mCommands.end())
        throw std::out_of_range("Command " + name + " not found.");
    return found->second.usage;
}

std::string RemoteController::UsageError(const std::string& name) const
{
    return "Error: incorrect number of arguments in command '" + name + "'.\nusage: " + GetUsage(name);
}

std::uint32_t RemoteController::SlotOfCommand(const std::string& name)
{
    // "load2" gives '2' - '0' = 2, while "load" gives 0, the main slot.
    if (!name.empty() && (name.back() == '1' || name.back() == '2'))
        return static_cast<std::uint32_t>(name.back() - '0');
    return 0;
}

std::string RemoteController::Fixed(double value)
{
    char text[64];
    SnprintfC(text, sizeof(text), "%f", value);
    return text;
}

void RemoteController::AddCommand(const std::string& name, std::string usage, std::string description,
                                  std::string help, Handler handler, Completer completer)
{
    // A name registered twice keeps its first entry.
    mCommands.emplace(name, Command{std::move(usage), std::move(description), std::move(help), std::move(handler),
                                    std::move(completer)});
}

std::string RemoteController::CommandHelp(const Tokens& tokens)
{
    // A bare "help" has no token 1, so GetHelp receives the empty string and lists all commands.
    return GetHelp(tokens[1]);
}

std::string RemoteController::CompleteHelp(const Tokens& tokens, std::uint64_t index)
{
    return index == 1 ? CompleteFromList(tokens[1], CommandNames(), false) : std::string();
}

} // namespace Corvane::WrapperLib
