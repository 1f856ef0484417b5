-- The instrument through its VST2 entry, as a Linux VST in Ardour's headless
-- session tool on the dummy audio backend: Ardour lists every parameter
-- under its full title, one title per parameter, finds "Master Tune" by its
-- name, sets it, saves the session, and the reopened session gives it back.
--
-- Run twice by ardour-host-check.sh, which prepares a home of its own and
-- passes the work folder in TRELLION_ARDOUR_WORK and the step in
-- TRELLION_ARDOUR_STEP: "create", then "reopen" in a new process (the tool
-- cannot load a session again after closing one). Prints one line per
-- finding and a summary line, which the caller reads.

io.stdout:setvbuf ("line")
local work = assert (os.getenv ("TRELLION_ARDOUR_WORK"), "TRELLION_ARDOUR_WORK is not set")
local step = os.getenv ("TRELLION_ARDOUR_STEP") or "create"
-- The VST2 unique id 'TRL3'.
local kUid = "1414679603"
local kRate = 48000
local kTune = 0.75
local failures = 0

local function check (ok, text)
	print ((ok and "ok   " or "FAIL ") .. text)
	if not ok then failures = failures + 1 end
end

local function finish ()
	print (failures == 0 and ("ardour vst2 check " .. step .. ": all passed")
		or ("ardour vst2 check " .. step .. ": " .. failures .. " failed"))
	os.exit (failures == 0 and 0 or 1)
end

-- The instrument's input controls: { label, control }.
local function instrument_controls ()
	local track = Session:route_by_name ("Synth")
	assert (not track:isnil (), "no Synth track")
	local proc = track:nth_plugin (0)
	assert (not proc:isnil () and proc:name () == "Trellion 3", "no instrument on the track")
	local insert = proc:to_insert ()
	local plugin = insert:plugin (0)
	local controls = {}
	for port = 0, plugin:parameter_count () - 1 do
		if plugin:parameter_is_control (port) and plugin:parameter_is_input (port) then
			local control = insert:to_automatable ():automation_control (
				Evoral.Parameter (ARDOUR.AutomationType.PluginAutomation, 0, port), false)
			controls[#controls + 1] = { label = plugin:parameter_label (port), control = control }
		end
	end
	return controls
end

local function find_label (controls, label)
	for _, c in ipairs (controls) do if c.label == label then return c end end
	return nil
end

AudioEngine:set_backend ("None (Dummy)", "", "")
assert (AudioEngine:start (false) == 0, "the dummy backend did not start")

if step == "reopen" then
	load_session (work .. "/session", "tuned")
	local tune = find_label (instrument_controls (), "Master Tune")
	check (tune ~= nil, "the reopened session lists \"Master Tune\"")
	if tune then
		print (string.format ("info reopened: Master Tune at %.6f", tune.control:get_value ()))
		check (math.abs (tune.control:get_value () - kTune) < 1e-4, "the reopened session gives Master Tune back")
	end
	finish ()
end

create_session (work .. "/session", "session", kRate)
local info = ARDOUR.LuaAPI.new_plugin_info (kUid, ARDOUR.PluginType.LXVST)
assert (not info:isnil (), "Ardour does not know the instrument as a Linux VST (scan it first)")
Session:new_midi_track (ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1),
	ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2), true, info, nil, nil, 1, "Synth",
	ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)

local controls = instrument_controls ()
local seen, repeated, short = {}, 0, 0
for _, c in ipairs (controls) do
	if seen[c.label] then repeated = repeated + 1 end
	seen[c.label] = true
	if #c.label <= 7 then short = short + 1 end
end
print (string.format ("info %d controls, %d titles of seven characters or fewer, %d repeated", #controls, short, repeated))
check (#controls > 100, "Ardour lists the instrument's parameters")
check (repeated == 0, "every parameter is listed under a title of its own")
check (short * 10 < #controls, "the titles are the full ones, not the 8-byte names")

local tune = find_label (controls, "Master Tune")
check (tune ~= nil, "\"Master Tune\" is found by its name")
if tune == nil then finish () end
tune.control:set_value (kTune, PBD.GroupControlDisposition.NoGroup)
ARDOUR.LuaAPI.usleep (200000)
check (math.abs (tune.control:get_value () - kTune) < 1e-4, "Master Tune takes the value set")
Session:save_state ("tuned", false, false, false, false, false)
finish ()
