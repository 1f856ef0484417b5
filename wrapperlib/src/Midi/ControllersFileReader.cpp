/*
 * Turns the XML description of MIDI controllers into ControllerDefinition objects: the port names
 * to match, and the actions to send at init, at close and when a parameter or CC changes. Read
 * takes the default name and the standalone port setup from the main file, then appends the
 * controllers of that file, of its includes and of the per-instrument file to one list, in that
 * order. For a controller, ReadController handles names and devices before ReadActions, which
 * builds actions through ReadTypeAndVersion and FillAction. Bad content throws, while a file that
 * can't be opened is logged and skipped. ParseControllerNames is a separate walk that collects
 * names only.
 */
#include "wrapperlib/src/Midi/ControllersFileReader.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/stl/StlUtils.h"
#include "basictools/xml/XmlAttributes.h"
#include "basictools/xml/XmlFiles.h"
#include "wrapperlib/src/Midi/OutputActionHandlers.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace Corvane::WrapperLib
{

namespace
{

const XmlAttribute* Attr(const XmlNode* node, const char* name)
{
    return node->first_attribute(name);
}

// An attribute with an empty value counts as present, so init="" is enough to mark an init action.
bool Has(const XmlNode* node, const char* name)
{
    return node->first_attribute(name) != nullptr;
}

// Gives an empty string both for a missing attribute and for an empty one; callers that must tell
// them apart ask Has first. The text is copied by its length, not up to a terminator.
std::string Value(const XmlNode* node, const char* name)
{
    const XmlAttribute* attribute = node->first_attribute(name);
    return attribute != nullptr ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

// Only a missing attribute gives the default. One that is present, even empty, goes to
// GetXmlBoolAttribute.
bool ReadBool(const XmlNode* node, const char* name, bool absent)
{
    const XmlAttribute* attribute = Attr(node, name);
    return attribute != nullptr ? GetXmlBoolAttribute(attribute, std::string_view(node->name(), node->name_size()))
                                : absent;
}

// Needed because an attribute may be repeated on one node here, and Value sees only the first of
// them.
int CountAttributes(const XmlNode* node, const char* name)
{
    int count = 0;
    for (const XmlAttribute* a = node->first_attribute(name); a != nullptr; a = a->next_attribute(name))
        ++count;
    return count;
}

// Keeps the order of the file: midiname="A" midiname="B" gives A, B. ReadController pairs input
// and output names by this position.
std::vector<std::string> AllValues(const XmlNode* node, const char* name)
{
    std::vector<std::string> values;
    for (const XmlAttribute* a = node->first_attribute(name); a != nullptr; a = a->next_attribute(name))
        values.emplace_back(a->value(), a->value_size());
    return values;
}

XmlNode* RequiredChild(const XmlNode* node, const char* name)
{
    XmlNode* child = FindXmlChild(node, name);
    if (child == nullptr)
        CORVANE_THROW("Node (" + std::string(name) + ") required not defined ");
    return child;
}

/** An integer attribute read whole (base 0: C's automatic base, "0x7F"),
    from minimum to maximum; any other text refuses the file, naming the
    attribute and its text after what. */
std::int32_t IntegerValue(const std::string& what, const XmlNode* node, const char* name, long long minimum,
                          long long maximum, int base = 10)
{
    // Callers pass bounds inside the 32-bit range, so the cast loses nothing. They also check Has
    // first, since a missing attribute would arrive here as empty text.
    return static_cast<std::int32_t>(
        RequireIntegerText(Value(node, name), what + "attribute " + name, minimum, maximum, base));
}

/** A whole decimal integer of the 32-bit range, else nothing. */
std::optional<std::int32_t> WholeInteger(const std::string& text, int base = 10)
{
    // Having no result is kept apart from any number, so the callers can word their own error and
    // 0 or -1 stay ordinary values.
    const std::optional<long long> value = ReadIntegerText(std::string_view(text), INT32_MIN, INT32_MAX, base);
    if (!value)
        return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

std::vector<std::string> SplitList(const std::string& text)
{
    return stlutils::Split(text, ",", false);
}

// These types refuse 'onvalue' and 'senddiscreteval' in FillAction.
bool IsDisplayLike(OutputActionType type)
{
    return type == OutputActionType::kLcd || type == OutputActionType::kSendCurrentValues ||
           type == OutputActionType::kSetLedColorString || type == OutputActionType::kSoftConnect;
}

// Differs from IsDisplayLike by kSetLedColorString, which has no single on value but still has to
// name its items.
bool TakesNoItems(OutputActionType type)
{
    return type == OutputActionType::kLcd || type == OutputActionType::kSendCurrentValues ||
           type == OutputActionType::kSoftConnect;
}

// kSendCurrentValues is left out: it takes no items either, but may run at init.
bool NotAtInit(OutputActionType type)
{
    return type == OutputActionType::kLcd || type == OutputActionType::kSoftConnect;
}

// For the three types excluded here the version attribute is not read at all and the action stays
// at version 1.
bool HasVersion(OutputActionType type)
{
    return type != OutputActionType::kSendCurrentValues && type != OutputActionType::kRpn &&
           type != OutputActionType::kNrpn;
}

// Trailing separators go first so that the last real component is the one cut off: "cfg/midi/"
// gives "cfg", as does "cfg/main.xml". Both kinds of slash are accepted on any platform.
std::string Folder(const std::string& path)
{
    std::string folder = path;
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    const auto cut = folder.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : folder.substr(0, cut);
}

} // namespace

// Either callback may be empty. Without a resolver any param attribute is refused; without a
// discrete count the checks on the number of items and values are skipped, and 'senddiscreteval'
// is refused.
ControllersFileReader::ControllersFileReader(std::string path, ParameterNameResolver resolver,
                                             DiscreteCountResolver discreteCount)
    : mPath(std::move(path)), mResolver(std::move(resolver)), mDiscreteCount(std::move(discreteCount))
{
}

// An include is relative to the file that names it, not to the working directory: "cfg/main.xml"
// with "more.xml" gives "cfg/more.xml".
std::string ControllersFileReader::IncludePath(const std::string& path, const std::string& include)
{
    return Folder(path) + "/" + include;
}

bool ControllersFileReader::Read(const XmlNode* root, const std::string& perInstrumentFile,
                                 ControllersFileContent& content)
{
    // A file without controllers is not an error: false is returned and content is left untouched.
    // Past this point content is filled in place, so after a throw it may hold part of the file.
    if (FindXmlChild(root, "controller") == nullptr)
        return false;
    const XmlNode* defaultController = RequiredChild(root, "defaultcontroller");
    content.mDefaultName = GetRequiredXmlAttribute(defaultController, "name");
    ReadStandalone(root, defaultController, content.mStandalone);
    ReadControllers(root, content.mDefinitions);
    for (const XmlNode* include = FindXmlChild(root, "include"); include != nullptr; include = NextXmlSibling(include))
        ReadOtherFile(IncludePath(mPath, GetRequiredXmlAttribute(include, "controllers")), content.mDefinitions);
    // With the error code a missing file or a failed lookup just gives false instead of throwing,
    // which makes the per-instrument file optional.
    std::error_code error;
    if (!perInstrumentFile.empty() && std::filesystem::is_regular_file(perInstrumentFile, error))
        ReadOtherFile(perInstrumentFile, content.mDefinitions);
    return true;
}

void ControllersFileReader::ReadStandalone(const XmlNode* root, const XmlNode* defaultController,
                                           StandalonePortSetup& setup) const
{
    // Starts from the defaults so that nothing from an earlier read survives when the <standalone>
    // node or one of its attributes is missing.
    setup = StandalonePortSetup();
    // This value on the default controller is the fallback for openallinputs. It stands when there
    // is no <standalone> node or when that node doesn't mention inputs.
    setup.mOpenAllInputs = ReadBool(defaultController, "standaloneopenallinputs", false);
    const XmlNode* standalone = FindXmlChild(root, "standalone");
    if (standalone == nullptr)
        return;
    // Remembered separately because a false mMidiOutputEnabled can mean either an explicit "0" or
    // no attribute, and only the explicit one conflicts with openalloutputs below.
    const bool hasEnable = Has(standalone, "enablemidioutput");
    setup.mMidiOutputEnabled = ReadBool(standalone, "enablemidioutput", false);
    if (Has(standalone, "openallports"))
    {
        if (Has(standalone, "openallinputs") || Has(standalone, "openalloutputs"))
            CORVANE_THROW("<standalone> node : Can't use both openallports and (openallinputs or openalloutputs)");
        // Sets both directions, so openallports="0" also overrides a standaloneopenallinputs="1"
        // on the default controller.
        setup.mOpenAllInputs = setup.mOpenAllOutputs = ReadBool(standalone, "openallports", false);
    }
    else
    {
        setup.mOpenAllInputs = ReadBool(standalone, "openallinputs", setup.mOpenAllInputs);
        setup.mOpenAllOutputs = ReadBool(standalone, "openalloutputs", false);
        // Opening the outputs implies MIDI output: openalloutputs="1" alone turns it on, and only
        // together with a written enablemidioutput="0" is it refused.
        if (setup.mOpenAllOutputs)
        {
            if (hasEnable && !setup.mMidiOutputEnabled)
                CORVANE_THROW("<standalone> node : openalloutputs=\"1\" and enablemidioutput=\"0\" are incompatible.");
            setup.mMidiOutputEnabled = true;
        }
    }
    setup.mExcludedOutputs = SplitList(Value(standalone, "excludedmidioutputs"));
    setup.mExcludedInputs = SplitList(Value(standalone, "excludedmidiinputs"));
    setup.mOutputs = SplitList(Value(standalone, "midioutputs"));
    setup.mInputs = SplitList(Value(standalone, "midiinputs"));
}

// Appends and never clears, so the main file and the other files can fill the same list one after
// the other.
void ControllersFileReader::ReadControllers(const XmlNode* root, std::vector<ControllerDefinition>& definitions) const
{
    for (const XmlNode* c = FindXmlChild(root, "controller"); c != nullptr; c = NextXmlSibling(c))
        ReadController(c, definitions);
}

// Looks only at the controller nodes of the file; its default controller, standalone and include
// nodes are not read here.
void ControllersFileReader::ReadOtherFile(const std::string& file, std::vector<ControllerDefinition>& definitions) const
{
    // The root node belongs to this document, so the document has to stay alive until
    // ReadControllers is done.
    XmlDocument document;
    const XmlNode* root = GetXmlRootNode(file, document);
    if (root == nullptr)
    {
        CLOG("midi", CLog::kError, " Error on opening XML file : ", file);
        return;
    }
    ReadControllers(root, definitions);
}

void ControllersFileReader::ReadController(const XmlNode* element, std::vector<ControllerDefinition>& definitions) const
{
    ControllerDefinition definition;
    definition.mName = GetRequiredXmlAttribute(element, "name");
    const std::string& name = definition.mName;
    const std::string prefix = mPath + ": " + name + " : ";
    if (Has(element, "outputname"))
        CORVANE_THROW(prefix + "outputname is not supported on the main <controller> node. Please use one <device> "
                               "node per inputname/outputname pair.");
    definition.mSubstringMatch = ReadBool(element, "substr", false);
    // When the attribute is missing, the definition keeps its initial value. Base 0 lets the id be
    // written in hex, so "0x10" is 16.
    if (Has(element, "patchid_setvalues"))
        definition.mPatchIdSetValues = IntegerValue(prefix, element, "patchid_setvalues", INT32_MIN, INT32_MAX, 0);
    if (Has(element, "patchid_global"))
        definition.mPatchIdGlobal = IntegerValue(prefix, element, "patchid_global", INT32_MIN, INT32_MAX, 0);
    definition.mOutputNames = AllValues(element, "midiname");
    // With no inputname the outputs serve as inputs too. Otherwise the two lists are matched by
    // position, which is why two midiname with one inputname are refused just below.
    definition.mInputNames = Has(element, "inputname") ? AllValues(element, "inputname") : definition.mOutputNames;
    if (definition.mInputNames.size() != definition.mOutputNames.size())
        CORVANE_THROW(prefix + "there must be as much midi input names as output names.(or don't give any input "
                               "name to use the same as output).");
    // Comes after the size check because a device adds one name to both lists and can't upset the
    // balance, and before the empty check because a controller may name its ports in <device>
    // nodes only.
    ReadDevices(element, definition);
    if (definition.mOutputNames.empty())
        CORVANE_THROW(prefix + "You must give at least 1 output name (the prefered way is to have a <device> node "
                               "for each outputname + inputname).");
    definition.mOpenOutput = ReadBool(element, "openoutput", true);
    definition.mSynth = ReadBool(element, "synth", false);
    definition.mSleepBetweenMessages = ReadBool(element, "sleep_between_messages", true);
    // A missing midiforward means "0", but an empty one is not replaced and ends in the error
    // below.
    const std::string forward = Has(element, "midiforward") ? Value(element, "midiforward") : "0";
    if (forward == "0")
        definition.mForwardMode = 0;
    else if (forward == "1" || forward == "all")
        definition.mForwardMode = 1;
    else if (forward == "parts")
        definition.mForwardMode = 2;
    else
        CORVANE_THROW(mPath + ": midiforward: expected (0/1/all/parts), got '" + forward + "'.");

    definitions.push_back(std::move(definition));
    // From here on only added may be used: definition has been moved from, and name refers into
    // it. The reference holds as long as nothing else is pushed to definitions, and ReadActions
    // writes only to this one controller.
    ControllerDefinition& added = definitions.back();
    ReadActions(element, added);
    static constexpr std::pair<const char*, std::uint32_t> kFlags[] = {
        {"display_values", kDisplayValues},
        {"can_select_filtering_mode", kCanSelectFilteringMode},
        {"fix_browsing_params", kFixBrowsingParams},
        {"lock_in_category", kLockInCategory},
        {"add_back_button_in_category", kAddBackButtonInCategory},
        {"select_first_preset_on_category_change", kSelectFirstPresetOnCategoryChange},
        {"dont_display_like_animation", kDontDisplayLikeAnimation},
        {"include_all_type_subtype", kIncludeAllTypeSubtype},
        {"include_all_type_subtype_only_on_controller", kIncludeAllTypeSubtypeOnlyOnController},
        {"singleinstance_link", kSingleInstanceLinkFlag},
    };
    // An attribute changes its own bit only, and a missing one leaves the bit alone. Several
    // <flags> nodes apply in order, so lock_in_category="1" followed by "0" in a later node ends
    // up cleared.
    for (const XmlNode* flags = FindXmlChild(element, "flags"); flags != nullptr; flags = NextXmlSibling(flags))
        for (const auto& [attribute, bit] : kFlags)
            if (Has(flags, attribute))
                added.mFlags = ReadBool(flags, attribute, false) ? (added.mFlags | bit) : (added.mFlags & ~bit);
}

void ControllersFileReader::ReadDevices(const XmlNode* element, ControllerDefinition& definition) const
{
    const std::string prefix = mPath + ": " + definition.mName + " : ";
    const std::string deviceMessage =
        prefix + "In device nodes, you must give both outputname and inputname, or just midiname by itself.";
    for (const XmlNode* device = FindXmlChild(element, "device"); device != nullptr; device = NextXmlSibling(device))
    {
        const bool hasOutput = Has(device, "outputname");
        const bool hasMidi = Has(device, "midiname");
        const bool hasInput = Has(device, "inputname");
        // True when both are given and when neither is. After this exactly one of outputname and
        // midiname is present.
        if (hasOutput == hasMidi)
            CORVANE_THROW(deviceMessage);
        const std::string output = hasOutput ? Value(device, "outputname") : Value(device, "midiname");
        if (output.empty())
            CORVANE_THROW(prefix + "output name required in device node.");
        // What remains are two forms: midiname alone, used for both directions, or outputname
        // together with inputname.
        if ((hasInput && hasMidi) || (hasOutput && !hasInput))
            CORVANE_THROW(deviceMessage);
        const std::string input = hasInput ? Value(device, "inputname") : output;
        // Value has read only the first attribute of a name, so a repeated one would otherwise be
        // dropped in silence.
        if (CountAttributes(device, "outputname") > 1 || CountAttributes(device, "midiname") > 1 ||
            CountAttributes(device, "inputname") > 1)
            CORVANE_THROW(prefix + "device node can have only 1 input name and 1 output name.");
        // Both names are pushed together, and only after the checks, so that output i and input i
        // always belong to the same device.
        definition.mOutputNames.push_back(output);
        definition.mInputNames.push_back(input);
    }
}

// Runs before FillAction, which relies on the type set here to decide which attributes are
// allowed.
void ControllersFileReader::ReadTypeAndVersion(const XmlNode* element, const std::string& name,
                                               OutputAction& action) const
{
    const std::string typeName = GetRequiredXmlAttribute(element, "type");
    if (!FindOutputActionType(typeName, action.mType))
        CORVANE_THROW(name + ": Unknown midi message type '" + typeName + "'");
    // A missing subcommandid is stored as -1.
    action.mSubCommandId =
        Has(element, "subcommandid") ? IntegerValue(name + ": ", element, "subcommandid", INT32_MIN, INT32_MAX, 0) : -1;
    action.mVersion = 1;
    if (!HasVersion(action.mType))
        return;
    const std::string text = GetRequiredXmlAttribute(element, "version");
    // The text has to be a whole number, so "1.5" or "2x" is refused here, before the range is
    // looked at.
    const std::optional<std::int32_t> read = WholeInteger(text);
    if (!read)
        CORVANE_THROW(name + ": Bad version for action node: '" + text + "'");
    const int version = *read;
    if (version < 1 || version > kMaxProtocolVersion)
        CORVANE_THROW(name + ": Bad version for action node: '" + text + "'. Max version is " +
                      std::to_string(kMaxProtocolVersion));
    // A version inside the range is not enough: the type must have a handler for that very
    // version. This finds the mismatch while the file is read and not when the action has to be
    // sent.
    if (!HasOutputActionHandler(action.mType, version))
        CORVANE_THROW(name + ": Action '" + std::string(GetOutputActionTypeName(action.mType)) +
                      "' not supported by protocol version " + std::to_string(version));
    action.mVersion = version;
}

std::int32_t ControllersFileReader::ResolveParam(const XmlNode* element, const std::string& name) const
{
    const std::string param = GetRequiredXmlAttribute(element, "param");
    // The resolver answers -1 for an unknown name, so -1 can't be used as a real parameter id. An
    // empty resolver is treated the same way.
    const std::int32_t id = mResolver ? mResolver(param) : -1;
    if (id == -1)
        CORVANE_THROW(name + ": bad parameter name: " + param);
    return id;
}

void ControllersFileReader::ReadActions(const XmlNode* element, ControllerDefinition& definition) const
{
    const std::string& name = definition.mName;
    for (const XmlNode* node = FindXmlChild(element, "action"); node != nullptr; node = NextXmlSibling(node))
    {
        OutputAction action;
        ReadTypeAndVersion(node, name, action);
        // The first matching attribute decides: a node with both init and param becomes an init
        // action and its param is not resolved.
        if (Has(node, "init"))
        {
            if (NotAtInit(action.mType))
                CORVANE_THROW(name + ": lcd or soft_connect action can't be done at init.");
            FillAction(node, name, action);
            definition.mInitActions.push_back(std::move(action));
        }
        else if (Has(node, "on_close"))
        {
            FillAction(node, name, action);
            definition.mCloseActions.push_back(std::move(action));
        }
        else if (Has(node, "param"))
        {
            action.mParamId = ResolveParam(node, name);
            // Checked by hand because emplace on an existing key would keep the first action and
            // drop the second without a word.
            if (definition.mParamActions.count(action.mParamId) != 0)
                CORVANE_THROW(name + ": param " + Value(node, "param") + " has been assigned twice.");
            FillAction(node, name, action);
            // The key is copied out first so that it doesn't depend on an action that is being
            // moved away.
            const std::int32_t id = action.mParamId;
            definition.mParamActions.emplace(id, std::move(action));
        }
        else
        {
            CORVANE_THROW("  " + name +
                          ": single action node requires \"init\" \"on_close\" or \"param\" attribute.\n  Did you "
                          "mean \"actions\" instead of \"action\" ?\n");
        }
    }
    // Groups come after the single actions and fill the same maps, so a parameter used in an
    // <action> and again in an <actions> group is caught as well.
    for (const XmlNode* group = FindXmlChild(element, "actions"); group != nullptr; group = NextXmlSibling(group))
        ReadActionGroup(group, definition);
}

void ControllersFileReader::ReadActionGroup(const XmlNode* group, ControllerDefinition& definition) const
{
    const std::string& name = definition.mName;
    // Holds what the group's children share. A child works on its own copy, so attributes read for
    // one can't leak into the next.
    OutputAction base;
    ReadTypeAndVersion(group, name, base);
    // 255 stands for no index, so a written index="255" can't be told from a missing one. The
    // bounds match the range of the 8-bit field.
    const std::uint8_t index =
        Has(group, "index") ? static_cast<std::uint8_t>(IntegerValue(name + ": ", group, "index", 0, 255)) : 255;
    // These are names of child nodes in a group. As attributes they belong to the single <action>
    // form, and the error points to that mix-up.
    if (Has(group, "init") || Has(group, "param") || Has(group, "on_close"))
        CORVANE_THROW("  " + name +
                      ": actions node can't have \"init\" \"on_close\" or \"param\" attribute (must be child "
                      "nodes).\n  Did you mean \"action\" instead of \"actions\" ?\n");
    for (const XmlNode* node = FindXmlChild(group, "param"); node != nullptr; node = NextXmlSibling(node))
    {
        OutputAction action = base;
        // Set before FillAction, where an index attribute on the child itself replaces it for a
        // kSetProperty action.
        action.mIndex = index;
        action.mParamId = ResolveParam(node, name);
        // The id is printed as unsigned, so a stored -2 appears in the message as 4294967294.
        if (definition.mParamActions.count(action.mParamId) != 0)
            CORVANE_THROW(name + ": paramid " + std::to_string(static_cast<std::uint32_t>(action.mParamId)) +
                          " have been assigned two times.");
        FillAction(node, name, action);
        const std::int32_t id = action.mParamId;
        definition.mParamActions.emplace(id, std::move(action));
    }
    for (const XmlNode* node = FindXmlChild(group, "control"); node != nullptr; node = NextXmlSibling(node))
    {
        OutputAction action = base;
        action.mIndex = index;
        // Controller numbers in MIDI have seven bits, hence 0 to 127.
        action.mCCNumber = static_cast<std::int32_t>(
            RequireIntegerText(GetRequiredXmlAttribute(node, "control"), name + ": attribute control", 0, 127));
        // CC actions start with this on. It has to be set before FillAction, which keeps it as the
        // default but lets onlyifchanged="0" on the node turn it off.
        action.mOnlyIfChanged = true;
        if (definition.mCCActions.count(action.mCCNumber) != 0)
            CORVANE_THROW(name + ": cc " + std::to_string(action.mCCNumber) + " has been assigned twice.");
        FillAction(node, name, action);
        const std::int32_t cc = action.mCCNumber;
        definition.mCCActions.emplace(cc, std::move(action));
        // Records the order of the file beside the map keyed by CC number. It is reached once per
        // number, as duplicates have thrown above, so the list has no repeats.
        definition.mCCOrder.push_back(cc);
    }
    for (const XmlNode* node = FindXmlChild(group, "init"); node != nullptr; node = NextXmlSibling(node))
    {
        // Tested inside the loop, so an lcd or soft_connect group is refused only if it really has
        // an <init> child.
        if (NotAtInit(base.mType))
            CORVANE_THROW(name + ": lcd, display_value or soft_connect action can't be done at init.");
        OutputAction action = base;
        FillAction(node, name, action);
        definition.mInitActions.push_back(std::move(action));
    }
    for (const XmlNode* node = FindXmlChild(group, "on_close"); node != nullptr; node = NextXmlSibling(node))
    {
        OutputAction action = base;
        FillAction(node, name, action);
        definition.mCloseActions.push_back(std::move(action));
    }
}

// Reads what single actions and group children have in common. The values already in action serve
// as defaults, so the caller must set type, parameter id and any group defaults first.
void ControllersFileReader::FillAction(const XmlNode* element, const std::string& name, OutputAction& action) const
{
    const std::string typeText = Value(element, "type");
    // Taken from the action and not from the element, because inside a group the type is written
    // on the parent node.
    const OutputActionType type = action.mType;
    if (Has(element, "onvalue"))
    {
        if (IsDisplayLike(type))
            CORVANE_THROW(name + ": " + typeText + ": can't have 'onvalue' attribute.");
        const std::string text = Value(element, "onvalue");
        const std::optional<std::int32_t> read = WholeInteger(text, 0);
        if (!read)
            CORVANE_THROW(name + ": Bad onvalue: " + text);
        const int on = *read;
        if (on > 127)
            CORVANE_THROW(name + ": onvalue must be between 0 and 127.");
        // Base 0 accepts hex, so "0x7F" gives 127 and "128" has been refused above. Any negative
        // number means no on value and is stored as -1: "-5" becomes -1.
        action.mOnValue = on < 0 ? -1 : on;
    }
    if (ReadBool(element, "senddiscreteval", false))
    {
        if (IsDisplayLike(type))
            CORVANE_THROW(name + ": " + typeText + ": can't have 'senddiscreteval' attribute.");
        // Depends on 'onvalue' having been read above. A negative 'onvalue' counts as none and
        // doesn't conflict.
        if (action.mOnValue >= 0)
            CORVANE_THROW(name + ": can't have both 'onvalue' and 'senddiscreteval'.");
        if (action.mParamId == -1)
            CORVANE_THROW(name + ": 'senddiscreteval' needs a param.");
        // Without a callback the count is 0 and falls into the error below, as does a parameter
        // that has no discrete values.
        action.mDiscreteCount = mDiscreteCount ? mDiscreteCount(action.mParamId) : 0;
        if (action.mDiscreteCount <= 0)
            CORVANE_THROW(name + ": 'senddiscreteval' on param " + Value(element, "param") +
                          ", which has no discrete values.");
    }
    // A short form for CC on, RPN and other off. The transmitfrom attributes are refused by their
    // mere presence, so even a matching transmitfromcc="1" is an error beside it.
    if (ReadBool(element, "onlyfromcc", false))
    {
        if (Has(element, "transmitfromcc") || Has(element, "transmitfromrpn") || Has(element, "transmitfromother"))
            CORVANE_THROW(name + ": onlyfromcc can't be used with transmitfromcc, transmitfromrpn or transmitfromother.");
        action.mTransmitFromCC = true;
        action.mTransmitFromRpn = false;
        action.mTransmitFromOther = false;
    }
    else
    {
        // A missing attribute keeps what the action already holds, so the three sources can be
        // switched one by one.
        action.mTransmitFromCC = ReadBool(element, "transmitfromcc", action.mTransmitFromCC);
        action.mTransmitFromRpn = ReadBool(element, "transmitfromrpn", action.mTransmitFromRpn);
        action.mTransmitFromOther = ReadBool(element, "transmitfromother", action.mTransmitFromOther);
    }
    action.mOnlyIfChanged = ReadBool(element, "onlyifchanged", action.mOnlyIfChanged);
    action.mAsync = ReadBool(element, "async", action.mAsync);
    ReadItems(element, name, action);
    if (Has(element, "index"))
    {
        if (type != OutputActionType::kSetProperty)
            CORVANE_THROW(name + ": action " + typeText + " does not support 'index' attribute");
        action.mIndex = static_cast<std::uint8_t>(IntegerValue(name + ": ", element, "index", 0, 255));
    }
    ReadValues(element, name, action);
}

// Items come in three exclusive forms: an itemid attribute, a list of <item> nodes or a list of
// <multiple_item> nodes. Types that need items must have one of them, the others must have none.
void ControllersFileReader::ReadItems(const XmlNode* element, const std::string& name, OutputAction& action) const
{
    const XmlNode* items = FindXmlChild(element, "item");
    const XmlNode* multiple = FindXmlChild(element, "multiple_item");
    const bool hasItemId = Has(element, "itemid");
    if (TakesNoItems(action.mType))
    {
        if (hasItemId || items != nullptr || multiple != nullptr)
            CORVANE_THROW(name + ": " + Value(element, "type") +
                          " action can't have an itemid attribute or a list of items.'");
        return;
    }
    const std::string where =
        Has(element, "param") ? name + ": action on param " + Value(element, "param") : name + ": action on init ";
    // Decimal only, unlike 'onvalue': an itemid written as "0x10" is refused.
    const auto readId = [&name](const std::string& text) {
        const std::optional<std::int32_t> id = WholeInteger(text);
        if (!id)
            CORVANE_THROW(name + ": Bad itemid: " + text);
        return *id;
    };
    // A single id goes to mItemId and leaves mItems empty. Zero is accepted in this form, while
    // the lists below refuse it.
    if (hasItemId)
    {
        if (items != nullptr || multiple != nullptr)
            CORVANE_THROW(where + ": can't have an itemid attribute and a list of items'");
        action.mItemId = readId(Value(element, "itemid"));
        return;
    }
    const XmlNode* first = items != nullptr ? items : multiple;
    if (first == nullptr)
        CORVANE_THROW(where + ": must have either an itemid attribute or a list of items'");
    // True only when there is no <item> child; if both kinds are present, the loop starts from the
    // <item> nodes.
    action.mUseMultipleItems = items == nullptr;
    for (const XmlNode* item = first; item != nullptr; item = NextXmlSibling(item))
    {
        const bool hasId = Has(item, "itemid");
        const bool hasOff = Has(item, "all_items_off");
        // Refuses a node that has both attributes and a node that has neither.
        if (hasId == hasOff)
            CORVANE_THROW(name + ": must have EITHER an itemid=Item HW or all_items_off='1' (all others items are off)");
        if (hasId)
        {
            const int id = readId(Value(item, "itemid"));
            // In the list 0 is the mark for all_items_off, so a written id of 0 would be taken for
            // it. For example itemid="5", all_items_off="1", itemid="7" is stored as 5, 0, 7.
            if (id == 0)
                CORVANE_THROW(name + ": cannot have itemid=0. You must use all_items_off='1' (all others items are off)");
            action.mItems.push_back(id);
        }
        else
        {
            if (Value(item, "all_items_off") != "1")
                CORVANE_THROW(name + ": noitem=1 is the only syntax enabled with attribute all_items_off");
            action.mItems.push_back(0);
        }
    }
    // An <item> list has one entry per discrete value of the parameter: with three values, two or
    // four items are refused. The check doesn't apply to <multiple_item> lists, to actions without
    // a parameter or when the count is 0 or less.
    if (items != nullptr && action.mParamId != -1 && mDiscreteCount)
    {
        const std::int32_t count = mDiscreteCount(action.mParamId);
        if (count > 0 && static_cast<std::int32_t>(action.mItems.size()) != count)
            CORVANE_THROW(name + ": nb items (" + std::to_string(action.mItems.size()) +
                          ") MUST BE EQUAL to param nb items (" + std::to_string(count) + ")");
    }
}

void ControllersFileReader::ReadValues(const XmlNode* element, const std::string& name, OutputAction& action) const
{
    const XmlNode* first = FindXmlChild(element, "value");
    // Values are optional, so the checks on parameter and type below apply only to an element that
    // has at least one <value> child.
    if (first == nullptr)
        return;
    const std::string typeText = Value(element, "type");
    if (!Has(element, "param"))
        CORVANE_THROW(name + ": action " + typeText + " on param - missing parameter attribute.");
    if (action.mType != OutputActionType::kSetLedColorString)
        CORVANE_THROW(name + ": action " + typeText + " don't support group values.");
    for (const XmlNode* value = first; value != nullptr; value = NextXmlSibling(value))
    {
        if (!Has(value, "string"))
            CORVANE_THROW(name + ": action " + typeText + "value node only support string values for now.'");
        const std::string text = Value(value, "string");
        // The prefix must be a lowercase "0x" at the very start; other text is stored as written.
        if (text.rfind("0x", 0) == 0)
        {
            const auto bytes = stlutils::HexStringToBytes(std::string_view(text).substr(2));
            // Built from the iterators so that zero bytes stay in the string: "0x0A00" is stored
            // as the two bytes 0A and 00.
            action.mValues.emplace_back(bytes.begin(), bytes.end());
        }
        else
        {
            action.mValues.push_back(text);
        }
    }
    // As with <item> lists, there must be one string per discrete value of the parameter, unless
    // its count is unknown or 0.
    if (action.mParamId != -1 && mDiscreteCount)
    {
        const std::int32_t count = mDiscreteCount(action.mParamId);
        if (count > 0 && static_cast<std::int32_t>(action.mValues.size()) != count)
            CORVANE_THROW(name + ": Param values nb items (" + std::to_string(action.mValues.size()) +
                          ") MUST BE EQUAL to param (id=" + std::to_string(action.mParamId) +
                          ", itemid=" + std::to_string(action.mItemId) + ") nb items (" + std::to_string(count) + ")");
    }
}

std::vector<std::string> ControllersFileReader::ParseControllerNames(const std::string& path,
                                                                     const std::string& perInstrumentFile)
{
    // The set lives for one call and is shared by the whole recursion below, so a throw in the
    // middle leaves nothing behind for the next call.
    std::set<std::string> reading;
    return ParseNames(path, perInstrumentFile, reading);
}

// The set holds the files now being read, from the first one down to this one, and not the files
// seen so far. That is how a cycle is told from a file included twice.
std::vector<std::string> ControllersFileReader::ParseNames(const std::string& path,
                                                           const std::string& perInstrumentFile,
                                                           std::set<std::string>& reading)
{
    std::error_code error;
    // Paths are compared in canonical form, so that "cfg/../cfg/a.xml" and "cfg/a.xml" count as
    // the same file. The weak form also works for a path that doesn't exist.
    const std::string canonical = std::filesystem::weakly_canonical(path, error).string();
    XmlDocument document;
    const XmlNode* root = GetXmlRootNode(path, document);
    if (root == nullptr)
    {
        CLOG("midi", CLog::kError, " Error on opening XML file : ", path);
        return {};
    }
    if (FindXmlChild(root, "controller") == nullptr)
    {
        CLOG("midi", CLog::kInfo, path, ": no MIDI controller.");
        return {};
    }
    // Called only for its checks: a missing default controller or a missing name throws, as it
    // does in Read. The returned name isn't needed.
    GetRequiredXmlAttribute(RequiredChild(root, "defaultcontroller"), "name");
    std::vector<std::string> names;
    for (const XmlNode* c = FindXmlChild(root, "controller"); c != nullptr; c = NextXmlSibling(c))
        names.push_back(GetRequiredXmlAttribute(c, "name"));
    // Drops names already in the list, whether from this file or an earlier include, and keeps the
    // first position. The search is linear for each name, which suits short lists.
    const auto addNew = [&names](const std::vector<std::string>& more) {
        for (const auto& name : more)
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
    };
    // Must come before the includes are followed. If a.xml includes b.xml and b.xml includes
    // a.xml, the second a.xml is found in the set and skipped, which ends the recursion.
    reading.insert(canonical);
    for (const XmlNode* include = FindXmlChild(root, "include"); include != nullptr; include = NextXmlSibling(include))
    {
        const std::string file = IncludePath(path, GetRequiredXmlAttribute(include, "controllers"));
        if (reading.count(std::filesystem::weakly_canonical(file, error).string()) != 0)
        {
            CLOG("midi", CLog::kWarning, "Recursive include skipped: ", file);
            continue;
        }
        // The empty second argument keeps the per-instrument file out of the nested calls, so it
        // is added once, at the top level.
        addNew(ParseNames(file, "", reading));
    }
    // Taken out again so that two sibling files may include the same third one; addNew then
    // removes the repeated names.
    reading.erase(canonical);
    // Read last, so its names come after those of the main file and its includes, in the same
    // order as the definitions in Read.
    if (!perInstrumentFile.empty() && std::filesystem::is_regular_file(perInstrumentFile, error))
        addNew(ParseNames(perInstrumentFile, "", reading));
    return names;
}

} // namespace Corvane::WrapperLib
