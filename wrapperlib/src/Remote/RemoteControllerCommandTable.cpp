// The console's 36 commands: usage lines, descriptions, help texts and the
// operations that run and complete them.

#include "wrapperlib/src/Remote/RemoteController.h"

namespace Corvane::WrapperLib
{

namespace
{
// Takes the command's name so that set, set1 and set2 each show examples that can be typed as they
// stand.
std::string SetHelp(const std::string& name)
{
    return "    By default, sets the mapped value.\n"
           "    If the values ends with a 'n', set the normalized value instead.\n"
           "    This command accepts as many pairs name/value as you want.\n"
           "    Ex: " + name + " Cutoff 1234.5\n"
           "    Ex: " + name + " Cutoff 0.5n\n"
           "    Ex: " + name + " Cutoff 0.5n \"Master Volume\" -6\n";
}

// Named apart from RemoteController::GetHelp on purpose of lookup: inside RegisterCommands, a call
// to GetHelp finds the member and hides a free function of that name.
std::string GetHelpText(const std::string& name)
{
    return "    This command accepts as many parameter names as you want.\n"
           "    Returns for each parameter on a separated line:\n"
           "    name: mapped_value (normalized_value)\n"
           "    Ex: " + name + " Cutoff \n"
           "    > Cutoff: 441.00 (0.4321)\n"
           "    Ex: " + name + " Cutoff \"Master Volume\"\n"
           "    > Cutoff: 441.00 (0.4321)\n"
           "    > Master Volume: -6 (0.0000)\n";
}

// The "" in the last example holds the bank's place: the line becomes load, Glass Orbit, an empty
// token and Trellion, which keeps the instrument at token 3. The remarks after // are for the
// reader; the command line has no comment syntax, so typing them adds tokens.
std::string LoadHelp(const std::string& name)
{
    return "    Usually you can give only the preset name,\n"
           "    but for presets that have the same name,\n"
           "    you will need to specify the instrument and/or bank.\n"
           "    Ex: " + name + " \"Mystic Pluck\" // instrument and bank are deduced\n"
           "    Ex: " + name + " \"Glass Orbit\" Factory Trellion\n"
           "    Ex: " + name + " \"Glass Orbit\" \"\" Trellion // the bank is deduced\n";
}

// The example shows an answer of two lines, the preset's name and then its bank.
std::string GetPresetHelp(const std::string& name)
{
    return "   Ex: " + name + "\n   > Classic Road\n   > Factory";
}
} // namespace

// Called by the constructor before the server starts. The order of registration has no effect on
// what users see, because mCommands is a sorted map and both the help list and the completion
// follow its order.
void RemoteController::RegisterCommands()
{
    // Wraps a member function into the Handler type. The result captures this, which holds because
    // it is stored in this object's own table and the console cannot be copied. The member pointer
    // is captured by value, as the parameter is gone once run returns.
    const auto run = [this](std::string (RemoteController::*command)(const Tokens&)) {
        return Handler([this, command](const Tokens& tokens) { return (this->*command)(tokens); });
    };
    // The same wrapping for completers, which also receive the index of the token to complete. A
    // command registered without one gets an empty function, and ParseCommandLine then answers a
    // completion request with an empty string.
    const auto complete = [this](std::string (RemoteController::*completer)(const Tokens&, std::uint64_t)) {
        return Completer(
            [this, completer](const Tokens& tokens, std::uint64_t index) { return (this->*completer)(tokens, index); });
    };

    AddCommand("help", "help [command] :", "this help. Type 'help <command>' for more info on a specific commmand.", "",
               run(&RemoteController::CommandHelp), complete(&RemoteController::CompleteHelp));
    // In "cc 0 74 64 71 0" token 1 is the channel and the pairs start at token 2: 74 with 64, then
    // 71 with 0.
    AddCommand("cc", "cc channel number value [number value ...] :", "send one or more MIDI CCs on a channel.",
               "    channel: 0..15, number: 0..127, value: 0..127\n"
               "    This command accepts as many pairs number/value as you want.\n"
               "    Ex: cc 0 64 127 // activate Sustain\n"
               "    Ex: cc 0 74 64 71 0 // sets cc 74 to 64 and cc 71 to 0.\n"
               "    Ex: cc 1 74 64 71 0 // same thing on channel 1\n",
               run(&RemoteController::CommandCc), complete(&RemoteController::CompleteCc));
    // The usage has two forms joined by a line break. GetUsage returns them as one string, so a
    // wrong number of arguments shows both. The examples fix the octave numbering: C3 is note 60.
    AddCommand("note", "note on|off channel note velo [note velo ...] :\nnote off channel all :",
               "Press or release MIDI notes on a channel.",
               "    channel: 0..15, note: 0..127 or A0..C8, velo: 0..127\n"
               "    Ex: note on 0 C3 100\n"
               "    Ex: note on 0 60 100 // same as above\n"
               "    Ex: note on 0 C3 127 E3 127 G3 127\n"
               "    Ex: note off 0 C3 0 E3 0 G3 0\n"
               "    Ex: note off 0 all // All Notes Off\n",
               run(&RemoteController::CommandNote), complete(&RemoteController::CompleteNote));
    // The bytes are hexadecimal: in "90 3c 40", 90 is note on for channel 0, 3c is note 60 and 40
    // is velocity 64. Written with blanks, the message arrives as several tokens; written
    // together, as one.
    AddCommand("midi", "midi message :", "Send any kind of MIDI message.",
               "    message : any list of hex digits. spaces are removed.\n"
               "    See also the 'note' and 'cc' commands for simpler midi messages.\n"
               "    Ex: midi 90 3c 40 // note on C3 velo 64\n"
               "    Ex: midi b0007f // CC 0 (mod wheel) to 127\n"
               "    Ex: midi f0 ... f7 // sysex \n",
               run(&RemoteController::CommandMidi));

    // Both arrays are indexed by slot and must stay in step. The suffixes are also what
    // SlotOfCommand reads back: no digit is slot 0, "1" and "2" are the parts. A suffix that ended
    // in something else would be taken for the main slot.
    const char* const parts[] = {"the main slot", "Part 1", "Part 2"};
    const char* const suffixes[] = {"", "1", "2"};
    for (int slot = 0; slot < 3; ++slot)
    {
        // Slot 1 gives the name "set1", the usage "set1 param value [param value ...] :" and the
        // description "set a parameter's value in Part 1." The three commands share one handler,
        // which can tell them apart by token 0.
        const std::string name = std::string("set") + suffixes[slot];
        AddCommand(name, name + " param value [param value ...] :",
                   std::string("set a parameter's value in ") + parts[slot] + ".", SetHelp(name),
                   run(&RemoteController::CommandSet), complete(&RemoteController::CompleteSet));
    }
    for (int slot = 0; slot < 3; ++slot)
    {
        // Names are built as for set, so slot 2 becomes "get2". Here each argument is a name of
        // its own, not half of a pair, and a name with a blank needs quotes.
        const std::string name = std::string("get") + suffixes[slot];
        AddCommand(name, name + " param [param ...] :", std::string("get a parameter's value in ") + parts[slot] + ".",
                   GetHelpText(name), run(&RemoteController::CommandGet), complete(&RemoteController::CompleteGet));
    }
    // This and prev run the same handler with no arguments; the direction can be told from token 0
    // alone.
    AddCommand("next", "next :", "load the next preset in the main slot.", "",
               run(&RemoteController::CommandNextOrPrevious));
    AddCommand("prev", "prev :", "load the previous preset in the main slot.", "",
               run(&RemoteController::CommandNextOrPrevious));
    for (int slot = 0; slot < 3; ++slot)
    {
        // The arguments are positional, so an instrument can be given without a bank only by
        // passing an empty bank.
        const std::string name = std::string("load") + suffixes[slot];
        AddCommand(name, name + " preset [bank] [instrument] :",
                   std::string("load a preset in ") + parts[slot] + ".", LoadHelp(name),
                   run(&RemoteController::CommandLoad), complete(&RemoteController::CompleteLoad));
    }
    AddCommand("is_loading_preset", "is_loading_preset:",
               "Returns 'true' if we are currently loading a preset or its samples.", "",
               run(&RemoteController::CommandIsLoadingPreset));
    // No completer is registered, so a completion request for on or off returns nothing.
    AddCommand("smooth_preset_transition", "smooth_preset_transition on|off:",
               "Enabled or disables smooth preset transitions.", "", run(&RemoteController::CommandSmoothTransition));
    // Shares its handler with list_presets. The two take different arguments, one keyword here
    // against three filters there, so the handler depends on token 0 to know which form it was
    // given.
    AddCommand("list", "list [factory_only]:", "List all presets, with their bank and instrument.", "",
               run(&RemoteController::CommandList));
    AddCommand("list_presets", "list_presets [factory|user|all] [bank] [instrument]",
               "List all presets, with their bank and instrument, with filtering.", "",
               run(&RemoteController::CommandList));
    // The digit rule of SlotOfCommand holds for these three names as well: get_preset is 0,
    // get_preset1 is 1 and get_preset2 is 2. Renaming one must keep its last character.
    AddCommand("get_preset", "get_preset:", "Returns the name and bank of the current preset",
               GetPresetHelp("get_preset"), run(&RemoteController::CommandGetPreset));
    AddCommand("get_preset1", "get_preset1:", "Returns the name and bank of the current preset part1",
               GetPresetHelp("get_preset1"), run(&RemoteController::CommandGetPreset));
    AddCommand("get_preset2", "get_preset2:", "Returns the name and bank of the current preset part2",
               GetPresetHelp("get_preset2"), run(&RemoteController::CommandGetPreset));
    // A path with a blank must be quoted: without quotes, "/home/me/Downloads/Live Set.zplst"
    // would arrive as two tokens, split after "Live".
    AddCommand("import", "import path_to_file :", "Import a preset, bank or playlist.",
               "    path_to_file must be an absolute path to an exported file on the disk.\n"
               "    Ex: import \"/home/me/Downloads/Omnirack Stage Keys.bank\"\n"
               "    Ex: import \"/home/me/Downloads/Live Set.zplst\"\n",
               run(&RemoteController::CommandImport));
    // The bank comes first and the destination second, so the path is token 2 here but token 1 in
    // import.
    AddCommand("export", "export bank_name path_to_file :", "Export a bank to a given location.",
               "    path_to_file must be an absolute path to an exported file on the disk.\n"
               "    Ex: export Factory \"/home/me/Desktop/Trellion Factory.bank\"\n",
               run(&RemoteController::CommandExport));
    AddCommand("save", "save :", "Save the current preset.", "", run(&RemoteController::CommandSave));
    // The bank precedes the preset's name. The comma in the example stays inside its token,
    // because the separator in ParseCommandLine is the blank.
    AddCommand("saveas", "saveas bank name",
               "Saves the current preset with the specified name in the specified bank.\n"
               "The preset will be saved as Factory if the Sound Design mode is on, otherwise it\n"
               "will save as a User preset.",
               "    Ex: saveas \"Vintage Factory\" \"So Warm, Much Age\"", run(&RemoteController::CommandSaveAs));
    AddCommand("saveto", "saveto filepath :", "Save the current preset to the given file.",
               " /!\\ This does not change ANYTHING about the file, only save the current preset to a file."
               "    Use `saveto` to properly retrieve the current state into a file."
               "   Ex: saveto \"Extracted Preset\"",
               run(&RemoteController::CommandSaveTo));
    // Both arguments are optional, and one left out reads as the empty string. The examples show
    // the effect of depth: without it the tree ends at _Slot1___Macro1, with 2 it goes on to
    // _Slot1_Cutoff.
    AddCommand("show_macro", "show_macro [param_name] [depth] :",
               "Display the mappings of a macro or mirrored param from the ParamMappingMgr.",
               "    If param_name is not given, shows all the macro parameters.\n"
               "    depth controls the number of nested levels of mappings displayed.\n"
               "    Ex: show_macro __Macro1 \n"
               "     __Macro1 \n"
               "       |-> _Slot1___Macro1\n"
               "       |-> _Slot2___Macro1\n"
               "    Ex: show_macro __Macro1 2\n"
               "     __Macro1 \n"
               "       |-> _Slot1___Macro1\n"
               "       |     |-> _Slot1_Cutoff\n"
               "       |-> _Slot2___Macro1\n"
               "             |-> _Slot2_Brightness\n",
               run(&RemoteController::CommandShowMacro), complete(&RemoteController::CompleteShowMacro));
    // One handler serves all the forms, with the action in token 1. The recording's name and the
    // file name follow as token 2 and need quotes when they contain blanks.
    AddCommand("perf",
               "perf start [recording name]\n\tperf stop\n\tperf dump [filename] [no_named_dps] "
               "[only_named_dps]\tperf clean_named_dps",
               "Controls the recording of performance statistics.",
               "    dump no_named_dps: Do not dump named datapoints\n"
               "    dump only_named_dps: Dump only the named datapoints\n"
               "    clean_named_dps: Clean the named datapoints, in case you want to discard previous values.\n"
               "    Example:\n"
               "        perf start \"Mucho Bello\"\n"
               "        #More commands?\n"
               "        perf stop\n"
               "        perf dump \"Perf record - Mucho Bello.json\" no_named_dps\n",
               run(&RemoteController::CommandPerf));
    AddCommand("debug_repaint", "debug_repaint [0|1] :", "Enable or disable showing repaint zones.", "",
               run(&RemoteController::CommandDebugRepaint), complete(&RemoteController::CompleteDebugRepaint));
    AddCommand("deletebank", "deletebank bank :", "Delete a bank in the Preset Browser.", "",
               run(&RemoteController::CommandDeleteBank));
    // The component's place depends on the action: token 2 after up or down, but token 3 after
    // hover, where true or false comes in between.
    AddCommand("mouse", "mouse up|down component :\nmouse hover true|false component :",
               "Simulate a mouse event on a component.", "", run(&RemoteController::CommandMouse));
    // The words playlist, smartfilled, smartfilledchild and textbox stand where the plain form has
    // the component's name. A text with blanks must be quoted to stay a single token.
    AddCommand("click",
               "click comp_name :\nclick playlist [0-9] :\nclick smartfilled sc_name index :\nclick smartfilledchild "
               "sc_name index :\nclick textbox textbox_name text :",
               "Simulate a mouse click on a component.", "", run(&RemoteController::CommandClick));
    // The slot comes first and the component that owns it second, the reverse of the usual
    // owner-then-member order.
    AddCommand("signal", "signal slot_name comp_name :", "Send a signal to the slot slot_name of component comp_name.",
               " Only works with for signals without arguments.", run(&RemoteController::CommandSignal));
    AddCommand("logs", "logs category level :", "Update the current log level for a given category.",
               "Check log.conf for the list of categories and levels.", run(&RemoteController::CommandLogs));
    AddCommand("noteplayed", "noteplayed :", "Returns the index of the last note played by the audio engine", "",
               run(&RemoteController::CommandNotePlayed));
}

} // namespace Corvane::WrapperLib
