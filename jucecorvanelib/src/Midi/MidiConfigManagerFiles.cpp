// The configuration files, the host-state text, export and import.
#include "jucecorvanelib/src/Midi/MidiConfigManager.h"

#include "jucecorvanelib/src/Utils/TextChecks.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/xml/XmlAttributes.h"
#include "basictools/xml/XmlFiles.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace Corvane::JuceCorvaneLib
{
namespace
{

// Both the factory and the user configuration file carry this name, so only the folder built by
// the path methods below tells them apart.
constexpr const char* kUserFileName = "plugin.prefmidi.xml";
constexpr const char* kUserControllersFileName = "controllers.prefmidi.xml";
/** Configuration files are small; anything larger is not one of ours. */
constexpr std::size_t kMaxConfigFileBytes = std::size_t{8} << 20;

// The present flag keeps a missing attribute apart from an empty one, since both give an empty
// string. The text is copied by its stored size, so it does not depend on a terminator.
std::string AttributeText(const XmlNode* node, const char* name, bool& present)
{
    const XmlAttribute* attribute = node->first_attribute(name);
    present = attribute != nullptr;
    return present ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

/** The whole integer of an attribute's text, from minimum to maximum. Any
    other text refuses the whole file, whose reader names it: a damaged
    number must not become a silent 0 that lands on another controller. */
long CheckedInteger(const char* element, const char* name, const std::string& text, long minimum, long maximum)
{
    // Both bounds are longs, so a value accepted between them fits the cast.
    if (const std::optional<long long> value = ReadIntegerText(std::string_view(text), minimum, maximum))
        return static_cast<long>(*value);
    // The throw passes through GetMidiConfigsFromXmlDocument up to the public method, which logs
    // it and returns false. During a save it comes from MergeOtherInstancesConfigs and stops the
    // save before anything is written.
    CORVANE_THROW(std::string(element) + " attribute " + name + " is not a whole number from " +
                  std::to_string(minimum) + " to " + std::to_string(maximum) + ": \"" + text + "\"");
}

// Any finite number passes here, and the caller clamps it to 0..1. So "2.5" ends as 1.0, while
// "abc" throws.
double CheckedDecimal(const char* name, const std::string& text)
{
    if (const std::optional<double> value = ReadNumberText(text, -DBL_MAX, DBL_MAX))
        return *value;
    CORVANE_THROW(std::string("assignment attribute ") + name + " is not a number: \"" + text + "\"");
}

// The fallback value is used only when the attribute is missing. An attribute that is there but
// damaged still throws.
long IntegerAttribute(const XmlNode* node, const char* element, const char* name, long absent)
{
    bool present = false;
    const std::string text = AttributeText(node, name, present);
    return present ? CheckedInteger(element, name, text, INT_MIN, INT_MAX) : absent;
}

// The position in kNames is the mode number stored in the assignment, so "scale" gives 2, and
// reordering the names would change the meaning of existing files. The match is exact, including
// case, and -1 makes the reader skip the assignment.
int TakeoverModeFromName(const std::string& name)
{
    static const char* const kNames[] = {"none", "hook", "scale", "legacy_relative", "knob", "global"};
    for (int mode = 0; mode < 6; ++mode)
    {
        if (name == kNames[mode])
            return mode;
    }
    return -1;
}

// Six decimals are kept: 64 / 127 is written as "0.503937".
std::string Decimal(float value)
{
    char text[32];
    SnprintfC(text, sizeof text, "%f", static_cast<double>(value));
    return text;
}

// A CException keeps its text in Message(), so that is preferred over what() when the dynamic type
// allows it.
std::string ExceptionText(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const CException*>(&error))
        return own->Message();
    return error.what();
}

// An exception without text leaves the head alone, so the log line does not end in a bare colon.
std::string WithText(const std::string& head, const std::exception& error)
{
    const std::string text = ExceptionText(error);
    return text.empty() ? head : head + " : " + text;
}

// "a/b.xml" gives "a", and a bare "b.xml" gives "." so that joining with "/" still names the
// current folder.
std::string DirectoryOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// The error_code overload does not throw for a path that cannot be examined. Such a path, like a
// directory, counts as no file.
bool FileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

/** An advisory lock on "<file>.lock" while a user file is read and written,
    so that two instances saving at once never interleave. */
class ScopedFileLock
{
public:
    // The folder is created first, because O_CREAT makes the lock file but not the directories
    // above it. The lock is on a separate file, so the configuration file itself can be renamed or
    // replaced while the lock is held. O_CLOEXEC keeps the descriptor out of programs started by
    // the host.
    explicit ScopedFileLock(const std::string& path)
    {
        std::error_code error;
        std::filesystem::create_directories(DirectoryOf(path), error);
        mFd = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        // This waits until the other holder lets go. The lock belongs to the open descriptor and
        // not to the process, so a second ScopedFileLock on the same path within the same scope
        // would wait for the first one forever.
        if (mFd >= 0)
            ::flock(mFd, LOCK_EX);
    }
    ~ScopedFileLock()
    {
        if (mFd >= 0)
        {
            ::flock(mFd, LOCK_UN);
            ::close(mFd);
        }
    }
    // A copy would unlock and close the same descriptor a second time.
    ScopedFileLock(const ScopedFileLock&) = delete;
    ScopedFileLock& operator=(const ScopedFileLock&) = delete;

private:
    // -1 means that no lock file is open, and the destructor then has nothing to release.
    int mFd = -1;
};

// Values equal to the reader's defaults are left out: min 0, max 1 and a non-relative controller.
// GetMidiConfigsFromXmlDocument fills in the same values, so a default changed on one side must
// change on the other too. The editable flag is written only with writeAll, and a reader that does
// not find it takes the assignment as not editable.
void WriteAssignmentToXml(XmlDocument& document, XmlNode* parent, std::int32_t number, std::int32_t paramId,
                          float min, float max, std::int32_t channel, bool editable, int kind, bool relative,
                          bool writeAll)
{
    XmlNode* element = AddXmlNode(document, parent, "assignment");
    // The name of the number's attribute is the only mark of the assignment's kind, and the reader
    // picks CC, NRPN or RPN by it.
    const char* numberName = kind == MidiAssignmentConfig::kKindCC     ? "controller"
                             : kind == MidiAssignmentConfig::kKindNRPN ? "nrpn"
                                                                       : "rpn";
    AddXmlAttribute(document, element, numberName, std::to_string(number));
    AddXmlAttribute(document, element, "paramid", std::to_string(paramId));
    if (relative)
        AddXmlAttribute(document, element, "isrelative", "1");
    // The exact float comparisons work at the ends of the range, because 0 / 127 is exactly 0 and
    // 127 / 127 exactly 1. A max of 100 gives 100 / 127 and is written as "0.787402".
    if (min != 0.0f)
        AddXmlAttribute(document, element, "min", Decimal(min));
    if (max != 1.0f)
        AddXmlAttribute(document, element, "max", Decimal(max));
    AddXmlAttribute(document, element, "channel", std::to_string(channel));
    if (writeAll)
        AddXmlAttribute(document, element, "editable", editable ? "1" : "0");
}

void WriteRPNAssignmentsToXml(XmlDocument& document, XmlNode* parent, const MidiAssignmentConfig& config,
                              bool isNrpn)
{
    // A table key is channel * kNbRpnNumbers + number. The remainder gives back the number and the
    // quotient the channel, so the key 2 * kNbRpnNumbers + 5 is number 5 on channel 2.
    for (const auto& [key, entry] : config.GetRPNTable(isNrpn))
    {
        if (!entry.editable)
            continue;
        // RPN and NRPN limits are 14-bit values, so they are scaled by 16383 where controllers use
        // 127. A limit of 8191 becomes "0.499969", and a max of 16383 becomes exactly 1 and is
        // left out.
        WriteAssignmentToXml(document, parent, key % MidiAssignmentConfig::kNbRpnNumbers, entry.paramId,
                             static_cast<float>(entry.min) / 16383.0f, static_cast<float>(entry.max) / 16383.0f,
                             key / MidiAssignmentConfig::kNbRpnNumbers, true,
                             isNrpn ? MidiAssignmentConfig::kKindNRPN : MidiAssignmentConfig::kKindRPN, false, true);
    }
}

// Only the controller tables are compared. Names, flags of the configuration and RPN or NRPN
// entries play no part in the answer.
bool SameCCTable(const MidiAssignmentConfig& a, const MidiAssignmentConfig& b)
{
    const auto& left = a.GetCCTable();
    const auto& right = b.GetCCTable();
    // With equal sizes, finding each left key on the right is enough to prove the same set of
    // keys. Without this test a right table with extra entries would pass as equal.
    if (left.size() != right.size())
        return false;
    for (const auto& [key, x] : left)
    {
        const auto it = right.find(key);
        if (it == right.end())
            return false;
        const MidiCCAssignment& y = it->second;
        if (x.paramId != y.paramId || x.relative != y.relative || x.min != y.min || x.max != y.max
            || x.takeoverMode != y.takeoverMode || x.ignore != y.ignore || x.editable != y.editable
            || x.nonExclusive != y.nonExclusive)
            return false;
    }
    return true;
}

// localtime_r fills a local structure instead of the C library's shared one, so other threads of
// the host cannot disturb it. The result has 15 characters for a four-digit year, digits in the
// order year to second with one dash, so names ending in it sort by time.
std::string TimeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

} // namespace

//--- Paths

std::string MidiConfigManager::GetFactoryMIDIConfigFilePath() const
{
    // A folder set in mFolders wins over the one from Resources. The slash is added only where it
    // is missing, and an empty folder stays empty, which gives a relative path.
    std::string folder =
        mFolders.resources.empty() ? Resources::GetInstance().GetResourcesFolder() : mFolders.resources;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + kUserFileName;
}

std::string MidiConfigManager::GetUserMIDIConfigFilePath() const
{
    // With the user data folder "/data" the result is "/data/tmp/plugin.prefmidi.xml". Nothing is
    // created here; the tmp folder comes into being when the file is locked or written.
    std::string folder = mFolders.userData.empty() ? Resources::GetInstance().GetUserDataFolder() : mFolders.userData;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + "tmp/" + kUserFileName;
}

// The fallback list has a file of its own in the same tmp folder, so saving one list does not
// rewrite the other.
std::string MidiConfigManager::GetUserControllersMIDIConfigFilePath() const
{
    std::string folder = mFolders.userData.empty() ? Resources::GetInstance().GetUserDataFolder() : mFolders.userData;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + "tmp/" + kUserControllersFileName;
}

//--- Reading

void MidiConfigManager::GetMidiConfigsFromXmlDocument(ConfigList& list, const XmlNode* element,
                                                      const ParamNameResolver& resolver, bool checkIds) const
{
    // Configurations are appended to the list, so one list can collect a file and its includes.
    // Two kinds of error are treated differently: a number that cannot be read throws and ends the
    // whole read, while a contradictory or unknown assignment is logged and skipped, and the rest
    // of its configuration is kept.
    for (XmlNode* node = FindXmlChild(element, "midiconfig"); node != nullptr; node = NextXmlSibling(node))
    {
        list.emplace_back();
        MidiAssignmentConfig& config = list.back();
        bool present = false;
        config.SetNameAndFactory(AttributeText(node, "name", present),
                                 IntegerAttribute(node, "midiconfig", "factory", 0) > 0);
        config.SetReadOnly(IntegerAttribute(node, "midiconfig", "readonly", 0) > 0);
        // A first pass counts the assignments so that Reserve can make room at once. Skipped
        // assignments are counted too, which makes the number an upper bound.
        std::size_t count = 0;
        for (XmlNode* child = FindXmlChild(node, "assignment"); child != nullptr; child = NextXmlSibling(child))
            ++count;
        config.Reserve(count);

        for (XmlNode* item = FindXmlChild(node, "assignment"); item != nullptr; item = NextXmlSibling(item))
        {
            // All the texts and flags are gathered before any decision, because whether an
            // assignment is valid depends on which attributes appear together.
            bool hasController = false, hasNrpn = false, hasRpn = false, hasParamId = false, hasParam = false,
                 hasTakeover = false, hasChannel = false;
            const std::string controllerText = AttributeText(item, "controller", hasController);
            const std::string nrpnText = AttributeText(item, "nrpn", hasNrpn);
            const std::string rpnText = AttributeText(item, "rpn", hasRpn);
            const std::string paramIdText = AttributeText(item, "paramid", hasParamId);
            const std::string paramName = AttributeText(item, "param", hasParam);
            const std::string takeoverText = AttributeText(item, "takeover", hasTakeover);
            const std::string channelText = AttributeText(item, "channel", hasChannel);

            constexpr const char* kElement = "assignment";
            // -1 stands for no controller attribute. A number from the file can never be -1, since
            // the accepted range starts at 0.
            const long controller =
                hasController ? CheckedInteger(kElement, "controller", controllerText, 0,
                                               MidiAssignmentConfig::kNbControllersPerChannel - 1)
                              : -1;
            const bool isNrpn = !hasController && hasNrpn;
            long number = -1;
            // If both nrpn and rpn are present, nrpn is the one read, in agreement with isNrpn
            // above.
            if (hasNrpn || hasRpn)
                number = CheckedInteger(kElement, hasNrpn ? "nrpn" : "rpn", hasNrpn ? nrpnText : rpnText, 0,
                                        MidiAssignmentConfig::kNbRpnNumbers - 1);
            // -1 is a legal value here and means that no parameter is assigned. The writer
            // produces it for editable entries that are still free, so it has to be readable
            // again.
            long paramId = hasParamId ? CheckedInteger(kElement, "paramid", paramIdText, -1, INT32_MAX) : -1;
            const bool relative = IntegerAttribute(item, kElement, "isrelative", 0) == 1;
            bool hasMin = false, hasMax = false;
            const std::string minText = AttributeText(item, "min", hasMin);
            const std::string maxText = AttributeText(item, "max", hasMax);
            // A number out of range is pulled to the nearest end, so "1.7" becomes 1.0. Only text
            // that is no number at all refuses the file.
            const float min = hasMin ? static_cast<float>(std::clamp(CheckedDecimal("min", minText), 0.0, 1.0)) : 0.0f;
            const float max = hasMax ? static_cast<float>(std::clamp(CheckedDecimal("max", maxText), 0.0, 1.0)) : 1.0f;
            // A missing channel becomes -1 and is turned down by the channel test further on.
            const long channel =
                hasChannel ? CheckedInteger(kElement, "channel", channelText, 0, MidiAssignmentConfig::kNbChannels - 1)
                           : -1;
            const bool editable = IntegerAttribute(item, kElement, "editable", 0) != 0;
            // The flags do not all read numbers alike: editable accepts any value but 0, while
            // ignore and isrelative need exactly 1. The value "2" therefore means editable but not
            // ignored.
            const bool ignore = IntegerAttribute(item, kElement, "ignore", 0) == 1;
            const XmlAttribute* onlyIfChangedAttribute = item->first_attribute("onlyifchanged");
            const bool onlyIfChanged =
                onlyIfChangedAttribute != nullptr && GetXmlBoolAttribute(onlyIfChangedAttribute, "assignment");
            const bool nonExclusive = IntegerAttribute(item, kElement, "non-exclusive-param-assignment", 0) != 0;
            const bool sendByAction = IntegerAttribute(item, kElement, "sendrpnbyaction", 0) != 0;

            // The two attributes name the same target in different ways, and nothing here could
            // decide which one to follow.
            if (hasParamId && hasParam)
            {
                CLOG_LOCATED("midi", CLog::kError, " Can't have both 'param' and 'paramid' attributes.");
                continue;
            }
            if (hasParam)
            {
                // Files of the main list are read with an empty resolver, so names of parameters
                // work only where the caller supplies one. Elsewhere the numeric paramid is
                // required.
                if (!resolver)
                {
                    CLOG_LOCATED("midi", CLog::kError,
                                 "Can't use a param name in that context. Please use paramid instead.");
                    continue;
                }
                paramId = resolver(paramName);
                // Here -1 is the resolver's answer for an unknown name, so it is not taken as "no
                // parameter" as it is for paramid.
                if (paramId == -1)
                {
                    CLOG_LOCATED("midi", CLog::kError, "Can't load param name ", paramName);
                    continue;
                }
            }
            // A missing takeover attribute means none, but an unknown name skips the assignment
            // instead of quietly choosing a mode.
            int mode = kTakeoverNone;
            if (hasTakeover)
            {
                mode = TakeoverModeFromName(takeoverText);
                if (mode < 0)
                {
                    CLOG_LOCATED("midi", CLog::kError, " Unknown takeover mode : ", takeoverText);
                    continue;
                }
            }
            if (controller >= 0 && (hasRpn || hasNrpn) && number >= 0)
            {
                CLOG_LOCATED("midi", CLog::kError,
                             " Error : We cannot have CC and RPN/NRPN assigned to the same param");
                continue;
            }
            // Numbers outside the tables would land on other controllers' keys.
            const long limit = hasController ? MidiAssignmentConfig::kNbControllersPerChannel
                                             : MidiAssignmentConfig::kNbRpnNumbers;
            // Without any number attribute this is -1, so the test below also catches an
            // assignment that names neither a controller nor an RPN.
            const long checked = hasController ? controller : number;
            const bool validNumber = checked >= 0 && checked < limit;
            if (!validNumber || channel < 0 || channel >= MidiAssignmentConfig::kNbChannels)
            {
                CLOG_LOCATED("midi", CLog::kError, " Error : assignment without valid controller or channel");
                continue;
            }
            // checkIds is set for text from outside the product: user files, imports and host
            // state. Product files are read without it. The id -1 is exempt because it names no
            // parameter, and the test is passed over when no mParamIdCheck has been set.
            if (checkIds && paramId != -1 && mParamIdCheck && !mParamIdCheck(static_cast<std::int32_t>(paramId)))
            {
                CLOG_LOCATED("midi", CLog::kError, "Unknown parameter id ", paramId, ": assignment skipped");
                continue;
            }
            const auto c = static_cast<std::int32_t>(controller);
            const auto ch = static_cast<std::int32_t>(channel);
            const auto param = static_cast<std::int32_t>(paramId);
            if (hasController)
            {
                // These messages only warn. The assignment is still stored below.
                if (controller == 0 || controller == 32)
                    CLOG_LOCATED("midi", CLog::kError, " Error : CC ", controller,
                                 " is used internally for playlist/song selection. Please use another CC");
                else if (controller >= 120)
                    CLOG_LOCATED("midi", CLog::kError, " Error : CC >= 120 are used internally for VST3 Program "
                                                       "Changes. Please use another CC.");
                // AssignController comes first, and the five setters after it address the same
                // entry by the same controller and channel.
                config.AssignController(c, ch, param, ignore, onlyIfChanged);
                config.SetControllerMinMax(c, ch, min, max);
                config.SetControllerRelative(c, ch, relative);
                config.SetControllerTakeover(c, ch, mode);
                config.SetControllerEditable(c, ch, editable);
                config.SetControllerNonExclusive(c, ch, nonExclusive);
            }
            else
            {
                // RPN and NRPN entries take no relative, takeover or ignore setting, so those
                // attributes have no effect on them. sendrpnbyaction is the reverse case and
                // counts only here.
                const auto n = static_cast<std::int32_t>(number);
                config.AssignRPN(n, ch, param, sendByAction, isNrpn);
                config.SetRPNMinMax(n, ch, min, max, isNrpn);
                config.SetRPNEditable(n, ch, editable, isNrpn);
                config.SetRPNNonExclusive(n, ch, nonExclusive, isNrpn);
            }
        }
    }
}

// This is the boundary for exceptions: whatever ReadConfigFile or the XML reader throws as a
// std::exception ends here as a log line and false.
bool MidiConfigManager::LoadMIDIConfigs(const std::string& path, bool fallback, const ParamNameResolver& resolver,
                                        bool user)
{
    try
    {
        return ReadConfigFile(path, fallback, resolver, user);
    }
    catch (const std::exception& error)
    {
        CLOG_LOCATED("midi", CLog::kError, WithText("[XML] Error on parse midi config file " + path, error));
        return false;
    }
}

// The two flags select four jobs. Neither set reads the factory layouts; user alone reads the
// user's configurations; fallback alone reads the product's controller configurations along with
// the instrument's; both together read the user's changes to those controller configurations.
bool MidiConfigManager::ReadConfigFile(const std::string& path, bool fallback, const ParamNameResolver& resolver,
                                       bool user)
{
    // The messages name the public method, although the work is done in this one.
    const char* const kFunction = "LoadMIDIConfigs"; // names the messages' function
    const bool factoryRead = !fallback && !user;
    const bool userFile = user; // user file or user controller file: outside input
    XmlDocument document;
    XmlNode* root = GetXmlRootNode(path, document, kMaxConfigFileBytes);
    if (root == nullptr)
    {
        CLOG("midi", CLog::kError, CLog::Location{__FILE__, __LINE__, kFunction},
             " Error on opening XML file : filename_plug_prefmidi = ", path);
        return false;
    }
    // Everything is collected in this local list before the first store. A damaged number in the
    // file, in an include or in the instrument's file therefore throws while the manager's lists
    // are still untouched.
    ConfigList read;
    GetMidiConfigsFromXmlDocument(read, root, resolver, userFile);

    for (XmlNode* include = FindXmlChild(root, "include"); include != nullptr; include = NextXmlSibling(include))
    {
        const std::string relative = GetRequiredXmlAttribute(include, "controllers");
        if (userFile)
        {
            CLOG("midi", CLog::kError, CLog::Location{__FILE__, __LINE__, kFunction}, "include ignored in ",
                 path, ": only product files may include others");
            continue;
        }
        XmlDocument included;
        // The include's path is relative to the folder of the including file: "/a/main.xml" with
        // "x.xml" reads "/a/x.xml". Only the includes of the main file are followed, not those
        // inside an included file, so a circle of includes cannot arise. An include without a root
        // node adds nothing.
        if (XmlNode* includedRoot = GetXmlRootNode(DirectoryOf(path) + "/" + relative, included, kMaxConfigFileBytes))
            GetMidiConfigsFromXmlDocument(read, includedRoot, resolver, false);
    }
    // The instrument's own controller configurations join the product's.
    if (fallback && !user && !mFolders.instrumentName.empty())
    {
        std::string shared = mFolders.shared;
        if (shared.empty())
        {
            // Having no shared folder is not an error. If the lookup throws, the string stays
            // empty and the instrument's file is simply not looked for.
            try
            {
                shared = Resources::GetInstance().GetSharedFolder();
            }
            catch (const std::exception&)
            {
            }
        }
        if (!shared.empty())
        {
            if (shared.back() != '/')
                shared += '/';
            // Backslashes in the instrument name become folder separators, so the name "A\B" leads
            // to "controllers/A/B.xml".
            std::string instrumentFile = shared + "controllers/" + mFolders.instrumentName + ".xml";
            std::replace(instrumentFile.begin(), instrumentFile.end(), '\\', '/');
            XmlDocument instrument;
            // The file is optional, so its absence is passed over without a message.
            if (FileExists(instrumentFile))
            {
                if (XmlNode* instrumentRoot = GetXmlRootNode(instrumentFile, instrument, kMaxConfigFileBytes))
                    GetMidiConfigsFromXmlDocument(read, instrumentRoot, resolver, false);
            }
        }
    }

    for (MidiAssignmentConfig& config : read)
    {
        if (factoryRead)
        {
            // In a factory read the flag is set whatever the file says. "Default" is renamed
            // before the name is copied for the layout check, so the check and the key both see
            // "Generic".
            config.SetFactory(true);
            if (config.GetName() == "Default")
                config.SetName("Generic");
            const std::string name(config.GetName());
            if (std::find(kLayoutNames.begin(), kLayoutNames.end(), name) == kLayoutNames.end())
            {
                CLOG("midi", CLog::kError, "The factory midi config ", name,
                     " is not recognized as one of the expected layout");
                // Configurations earlier in the loop are already stored at this point, so the
                // lookup is published before leaving with false.
                PublishLookup();
                return false;
            }
            StoreMIDIConfig(MidiConfigKey{name, true}, config, false);
        }
        else if (!fallback)
        {
            // "Empty" is kept for the factory configuration made below, so one found in a user
            // file is not taken in.
            if (config.GetName() == "Empty")
                continue;
            StoreMIDIConfig(MidiConfigKey{std::string(config.GetName()), config.IsFactory()}, config, false);
        }
        else
        {
            // Fallback configurations all live under factory keys, also those from the user's
            // file. That file goes through UpdateEditableAssignments instead of being stored as a
            // configuration, so it is applied to what is there under the same key.
            config.SetFactory(true);
            const MidiConfigKey key{std::string(config.GetName()), true};
            if (user)
                UpdateEditableAssignments(key, config, true);
            else
                StoreMIDIConfig(key, config, true);
        }
    }
    // After a factory read that gets this far there is an "Empty" configuration, whether or not
    // the file brought one.
    if (factoryRead && !IsMIDIConfigExisting(MidiConfigKey{"Empty", true}))
    {
        MidiAssignmentConfig empty;
        empty.SetNameAndFactory("Empty", true);
        StoreMIDIConfig(MidiConfigKey{"Empty", true}, empty, false);
    }

    if (fallback && user)
    {
        // The current name is selected again, now that the entries behind it may have changed. A
        // default named in the user's controllers file is not read.
        SetCurrentFallbackMidiConfigName(mCurrentFallbackName);
    }
    else
    {
        if (XmlNode* defaultNode = FindXmlChild(root, "defaultmidiconfig"))
        {
            bool present = false;
            MidiConfigKey key{AttributeText(defaultNode, "name", present), false};
            // Without a factory attribute the default is taken to be a user configuration.
            if (const XmlAttribute* factory = defaultNode->first_attribute("factory"))
                key.factory = GetXmlBoolAttribute(factory, "defaultmidiconfig");
            // The default is applied only for the fallback list or for a user file. In a factory
            // read the element is looked at but selects nothing.
            if (fallback)
            {
                SetCurrentFallbackMidiConfigName(key.name);
            }
            else if (user)
            {
                mUserDefaultKey = key;
                SetCurrentMidiConfigName(key);
            }
        }
        for (XmlNode* node = FindXmlChild(root, "defaultconfigcontrollers"); node != nullptr;
             node = NextXmlSibling(node))
        {
            const std::string controllerName = GetRequiredXmlAttribute(node, "midicontrollername");
            const std::string config = GetRequiredXmlAttribute(node, "config");
            // The index is the controller's row, the same one WriteConfigFile uses to pair a
            // configuration with its name in kKnownControllerNames. If a controller appears twice,
            // the later element wins.
            mDefaultConfigNames[static_cast<std::size_t>(GetMidiControllerIndex(controllerName))] = config;
        }
    }
    // Publishing comes last, so that the lookup is built from the finished lists and selections.
    PublishLookup();
    return true;
}

bool MidiConfigManager::LoadMIDIConfigs(const std::string& path, bool factory)
{
    // The flag is turned round here: the longer overload asks whether the file is the user's. The
    // empty resolver makes assignments that use 'param' names be skipped.
    const bool ok = LoadMIDIConfigs(path, false, ParamNameResolver{}, !factory);
    if (!ok && factory)
        CLOG_LOCATED("midi", CLog::kError, "Failed to load factory MIDI Config on file ", path);
    return ok;
}

bool MidiConfigManager::LoadFallbackMIDIConfigs(const std::string& path, const ParamNameResolver& resolver,
                                                bool user)
{
    const bool ok = LoadMIDIConfigs(path, true, resolver, user);
    if (!ok)
    {
        CLOG_LOCATED("midi", CLog::kError, "Failed to load controller MIDI Config on file ", path);
        // Only a user file that exists and could not be read is remembered. The next save to this
        // path then moves it aside first, so the user's data is not overwritten.
        if (user && FileExists(path))
            mUnreadableFiles.insert(path);
    }
    return ok;
}

// Factory configurations are loaded before the user's. A missing file is no failure, and each load
// stands before "&& ok" so that an earlier failure cannot skip it.
bool MidiConfigManager::ReloadMIDIConfigs(bool withFactory)
{
    bool ok = true;
    const std::string factoryPath = GetFactoryMIDIConfigFilePath();
    if (withFactory && FileExists(factoryPath))
        ok = LoadMIDIConfigs(factoryPath, true) && ok;
    const std::string userPath = GetUserMIDIConfigFilePath();
    if (FileExists(userPath))
    {
        // The lock lasts until the end of this block, so another instance cannot save halfway
        // through the read. SaveMIDIConfigs takes the same lock and must not be called from inside
        // it.
        const ScopedFileLock lock(userPath);
        if (!LoadMIDIConfigs(userPath, false))
        {
            // Marks the file for KeepUnreadableFile, which renames it before the next save.
            mUnreadableFiles.insert(userPath);
            ok = false;
        }
    }
    return ok;
}

//--- Writing

void MidiConfigManager::WriteMIDIConfigToXml(XmlDocument& document, XmlNode* parent,
                                             const MidiAssignmentConfig& config, bool writeAll)
{
    // There are two forms of output. Without writeAll, used for user files, host state and
    // exports, only controllers with a parameter are written. With it, used for the fallback list,
    // the editable entries are written instead, even those with no parameter, and RPN and NRPN
    // entries follow.
    XmlNode* element = AddXmlNode(document, parent, "midiconfig");
    AddXmlAttribute(document, element, "name", config.GetName());
    AddXmlAttribute(document, element, "factory", config.IsFactory() ? "1" : "0");
    const auto& table = config.GetCCTable();
    // Walking channels and controllers in number order, instead of the table's own order, gives
    // the same text for the same content.
    for (std::int32_t channel = 0; channel < MidiAssignmentConfig::kNbChannels; ++channel)
    {
        for (std::int32_t controller = 0; controller < MidiAssignmentConfig::kNbControllersPerChannel; ++controller)
        {
            const auto it = table.find(MidiAssignmentConfig::ControllerKey(controller, channel));
            // The two tests that follow also guard the iterator. Without writeAll, hasParam is
            // true only for a found entry; with writeAll, the second test turns the end iterator
            // away. Only then may it be dereferenced.
            const bool hasParam = it != table.end() && it->second.paramId != -1;
            if (!writeAll && !hasParam)
                continue;
            if (writeAll && (it == table.end() || !it->second.editable))
                continue;
            const MidiCCAssignment& entry = it->second;
            WriteAssignmentToXml(document, element, controller, entry.paramId, static_cast<float>(entry.min) / 127.0f,
                                 static_cast<float>(entry.max) / 127.0f, channel, entry.editable,
                                 MidiAssignmentConfig::kKindCC, entry.relative != 0, writeAll);
        }
    }
    if (writeAll)
    {
        WriteRPNAssignmentsToXml(document, element, config, true);
        WriteRPNAssignmentsToXml(document, element, config, false);
    }
}

bool MidiConfigManager::SaveMIDIConfigs(const std::string& path, bool fallback)
{
    try
    {
        // The lock is held until the method returns, so moving the old file, merging from it and
        // writing the new one are a single step for other instances.
        const ScopedFileLock lock(path);
        // The current fallback configuration is copied into its list first, because
        // WriteConfigFile writes from the list.
        if (fallback)
            SyncCurrentMIDIConfigToList(true);
        // This must come before the merge. A file that could not be parsed would make the merge
        // throw and the save fail; once it has been renamed, the merge finds no file and returns.
        KeepUnreadableFile(path);
        if (!fallback)
            MergeOtherInstancesConfigs(path);
        return WriteConfigFile(path, fallback);
    }
    catch (const std::exception& error)
    {
        CLOG_LOCATED("midi", CLog::kError, WithText("[XML] Error on write midi config file " + path, error));
        return false;
    }
}

void MidiConfigManager::KeepUnreadableFile(const std::string& path)
{
    const auto it = mUnreadableFiles.find(path);
    if (it == mUnreadableFiles.end())
        return;
    // The mark is removed before the rename is tried, so each failed read leads to one attempt at
    // most.
    mUnreadableFiles.erase(it);
    if (!FileExists(path))
        return;
    const std::string kept = path + ".unreadable-" + TimeStamp();
    std::error_code error;
    // The new name is in the same folder, so this is a plain rename and the content stays as it
    // was. The error_code form reports a failure in the log instead of throwing and ending the
    // save.
    std::filesystem::rename(path, kept, error);
    if (error)
        CLOG_LOCATED("midi", CLog::kError, "Could not keep the unreadable file ", path, " as ", kept, ": ",
                     error.message());
    else
        CLOG_LOCATED("midi", CLog::kError, "The unreadable MIDI configuration file ", path, " was kept as ", kept);
}

// Reads the file again just before it is overwritten and takes over configurations that another
// instance has added to it. The caller must hold the lock on the path, otherwise something could
// be added between this read and the write.
void MidiConfigManager::MergeOtherInstancesConfigs(const std::string& path)
{
    if (!FileExists(path))
        return;
    XmlDocument document;
    XmlNode* root = GetXmlRootNode(path, document, kMaxConfigFileBytes);
    if (root == nullptr)
        return;
    ConfigList onDisk;
    GetMidiConfigsFromXmlDocument(onDisk, root, ParamNameResolver{}, true);
    for (MidiAssignmentConfig& config : onDisk)
    {
        // Where the name exists on both sides, the configuration in memory wins. A name in
        // mKnownUserNames stays out even when the list no longer holds it, so a configuration
        // removed here does not come back from disk.
        const MidiConfigKey key{std::string(config.GetName()), false};
        if (config.IsFactory() || key.name == "Empty" || mKnownUserNames.count(key.name) != 0
            || IsMIDIConfigExisting(key))
            continue;
        StoreMIDIConfig(key, config, false);
    }
}

bool MidiConfigManager::WriteConfigFile(const std::string& path, bool fallback)
{
    const char* const kFunction = "SaveMIDIConfigs"; // names the messages' function
    XmlDocument document;
    XmlNode* root = CreateXmlDocumentRoot(&document);
    if (root == nullptr)
    {
        CLOG("midi", CLog::kError, CLog::Location{__FILE__, __LINE__, kFunction},
             " Error on opening XML document.");
        return false;
    }
    AddXmlAttribute(document, root, "version", "2");
    // The default configuration and the choices per controller belong to the main list's file
    // only. The name written is the stored user default, not the configuration selected at the
    // moment.
    if (!fallback)
    {
        XmlNode* defaultNode = AddXmlNode(document, root, "defaultmidiconfig");
        AddXmlAttribute(document, defaultNode, "deprecated", "1");
        AddXmlAttribute(document, defaultNode, "name", mUserDefaultKey.name);
        AddXmlAttribute(document, defaultNode, "factory", mUserDefaultKey.factory ? "1" : "0");
        for (int row = 0; row < kNbKnownControllers; ++row)
        {
            const std::string& name = mDefaultConfigNames[static_cast<std::size_t>(row)];
            // An empty name means that no configuration was chosen for this controller, so the
            // file gets no element for it.
            if (name.empty())
                continue;
            XmlNode* node = AddXmlNode(document, root, "defaultconfigcontrollers");
            AddXmlAttribute(document, node, "midicontrollername", kKnownControllerNames[static_cast<std::size_t>(row)]);
            AddXmlAttribute(document, node, "config", name);
        }
    }
    // The fallback list is written whole, though only with its editable entries. From the main
    // list the factory configurations are left out, as they come from the product's own file.
    for (const MidiAssignmentConfig& config : List(fallback))
    {
        if (fallback)
            WriteMIDIConfigToXml(document, root, config, true);
        else if (!config.IsFactory())
            WriteMIDIConfigToXml(document, root, config, false);
    }
    // The error is not looked at, because a folder that could not be made shows up as a failed
    // save right after.
    std::error_code error;
    std::filesystem::create_directories(DirectoryOf(path), error);
    if (!SaveXmlFile(path, &document))
    {
        CLOG("midi", CLog::kError, CLog::Location{__FILE__, __LINE__, kFunction},
             " Failed to save midi config pref on file ", path);
        return false;
    }
    return true;
}

// Both results are stored before they are combined, so the controllers file is saved even if the
// user file failed.
bool MidiConfigManager::SaveMIDIConfigFiles()
{
    const bool user = SaveMIDIConfigs(GetUserMIDIConfigFilePath(), false);
    const bool controllers = SaveMIDIConfigs(GetUserControllersMIDIConfigFilePath(), true);
    return user && controllers;
}

bool MidiConfigManager::AddMIDIConfigAndSave(MidiAssignmentConfig& config, bool fallback)
{
    return AddMIDIConfigAndSave(config, fallback ? GetFactoryMIDIConfigFilePath() : GetUserMIDIConfigFilePath(),
                                fallback);
}

bool MidiConfigManager::AddMIDIConfigAndSave(MidiAssignmentConfig& config, const std::string& path, bool fallback)
{
    // The configurations already in the file are brought into the lists first, because the save
    // below writes the whole file from them. The result is not used, so a file that does not exist
    // yet does not stop the first save.
    LoadMIDIConfigs(path, config.IsFactory());
    const MidiConfigKey key{std::string(config.GetName()), config.IsFactory()};
    // This has to be asked before the store, which puts an entry under that very key. The caller
    // learns from it whether a configuration was replaced or added.
    const bool existed = IsMIDIConfigExisting(key);
    StoreMIDIConfig(key, config, fallback);
    SetCurrentMidiConfigName(key);
    SyncCurrentMIDIConfigToList(false);
    SaveMIDIConfigs(path, false);
    return existed;
}

//--- Host state, export and import

std::string MidiConfigManager::GetCurrentMIDIConfigAsXML()
{
    return GetMIDIConfigAsXML(mCurrentConfig);
}

std::string MidiConfigManager::GetMIDIConfigAsXML(const MidiAssignmentConfig& config)
{
    try
    {
        XmlDocument document;
        XmlNode* root = CreateXmlDocumentRoot(&document);
        // An empty string is the sign of failure, here and after an exception.
        if (root == nullptr)
            return {};
        // The host gets the short form: controllers with a parameter, without RPN or NRPN entries
        // and without editable flags.
        WriteMIDIConfigToXml(document, root, config, false);
        return PrintXmlNodeToString(&document.Tree());
    }
    catch (const std::exception& error)
    {
        CLOG_LOCATED("midi", CLog::kError, WithText("[XML] Error on write midi config", error));
        return {};
    }
}

bool MidiConfigManager::SetCurrentMIDIConfigFromXML(const std::string& text)
{
    try
    {
        XmlDocument document;
        // The text in angle brackets takes the place of a file name. The size limit for files
        // holds for host text as well.
        XmlNode* root = ParseXmlText(document, text, XmlParseMode::kDefault, "<host state>", kMaxConfigFileBytes);
        if (root == nullptr)
            return false;
        ConfigList read;
        // Parameter ids are checked as for a user file, so an assignment to an id the check
        // refuses is dropped and the rest of the state still loads.
        GetMidiConfigsFromXmlDocument(read, root, ParamNameResolver{}, true);
        if (read.empty())
            return false;
        // Only the first configuration counts; further ones in the text are ignored.
        MidiAssignmentConfig& stored = read.front();
        const MidiConfigKey key{std::string(stored.GetName()), stored.IsFactory()};
        const int index = FindMIDIConfigIndex(key, mUserList);
        // If the user list holds this key with an equal controller table, that entry is selected.
        // Otherwise the host's version becomes the current configuration, marked as modified, and
        // the entry in the list keeps its own content.
        if (index >= 0 && SameCCTable(mUserList[static_cast<std::size_t>(index)], stored))
        {
            SetCurrentMidiConfigName(key);
        }
        else
        {
            // The comparison needs the old name, so it stands before mCurrentName is overwritten.
            // With an unchanged name the takeover states are kept.
            if (key.name != mCurrentName)
                ResetAllTakeoverStates();
            mCurrentConfig = stored;
            mCurrentName = key.name;
            mCurrentConfig.SetFactory(false);
            mCurrentConfig.SetModified(true);
            // Published only once the configuration, its name and its flags are all in place.
            PublishLookup();
        }
        // Listeners are told in both cases, but not when the text was refused.
        NotifyMidiConfigChanged();
        return true;
    }
    catch (const std::exception& error)
    {
        CLOG_LOCATED("midi", CLog::kError, WithText("[XML] Error on parse midi config text", error));
        return false;
    }
}

bool MidiConfigManager::ExportCurrentMIDIConfigOnFile(const std::string& path, const std::string& name)
{
    try
    {
        XmlDocument document;
        XmlNode* root = CreateXmlDocumentRoot(&document);
        if (root == nullptr)
        {
            CLOG_LOCATED("midi", CLog::kError, " Error on opening XML document.");
            return false;
        }
        // The new name and the user flag go to a copy, so exporting does not rename the current
        // configuration.
        MidiAssignmentConfig copy = mCurrentConfig;
        copy.SetNameAndFactory(name, false);
        WriteMIDIConfigToXml(document, root, copy, false);
        if (!SaveXmlFile(path, &document))
        {
            CLOG_LOCATED("midi", CLog::kError, " Failed to save midi config pref on file ", path);
            return false;
        }
        return true;
    }
    catch (const std::exception& error)
    {
        CLOG_LOCATED("midi", CLog::kError, WithText("[XML] Error on write midi config file " + path, error));
        return false;
    }
}

// Imports go into the user list in memory; no file is written here. The name is handed back when
// one configuration was imported and is cleared when there were several. A file with none returns
// true and leaves the name as the caller passed it.
bool MidiConfigManager::ImportMIDIConfigFromFile(const std::string& path, std::string& name)
{
    try
    {
        XmlDocument document;
        XmlNode* root = GetXmlRootNode(path, document, kMaxConfigFileBytes);
        if (root == nullptr)
        {
            CLOG_LOCATED("midi", CLog::kError, " Error on opening XML file : filename_plug_prefmidi = ", path);
            return false;
        }
        if (FindXmlChild(root, "include") != nullptr)
            CLOG_LOCATED("midi", CLog::kError, "include ignored in ", path, ": only product files may include others");
        ConfigList read;
        GetMidiConfigsFromXmlDocument(read, root, ParamNameResolver{}, true);
        for (MidiAssignmentConfig& config : read)
        {
            // An import always becomes a user configuration, so its name is
            // made free among the user ones: never two of one key.
            std::string newName(config.GetName());
            // The suffix is added again for each clash: with "Lead" and "Lead_1" taken, the import
            // becomes "Lead_1_1".
            while (IsMIDIConfigExisting(MidiConfigKey{newName, false}) && newName.size() <= 99)
                newName += "_1";
            config.SetNameAndFactory(newName, false);
            // Each configuration is stored before the next one is named, so two of the same name
            // within one file are also kept apart, as "Lead" and "Lead_1".
            StoreMIDIConfigInList(MidiConfigKey{std::string(config.GetName()), false}, config, mUserList);
            name = std::string(config.GetName());
        }
        if (read.size() > 1)
            name.clear();
        return true;
    }
    catch (const std::exception& error)
    {
        CLOG_LOCATED("midi", CLog::kError, WithText("[XML] Error on parse midi config file " + path, error));
        return false;
    }
}

} // namespace Corvane::JuceCorvaneLib
