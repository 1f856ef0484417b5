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
local common = dofile (assert (os.getenv ("TRELLION_ARDOUR_SCRIPTS"), "TRELLION_ARDOUR_SCRIPTS is not set")
	.. "/ArdourCheck.lua")
local check = common.check

local function finish ()
	common.finish ("ardour vst2 check", step)
end

-- The control of that label, or nil.
local function find_control (controls, label)
	local i = common.find_label (controls, label)
	return i and controls[i] or nil
end

AudioEngine:set_backend ("None (Dummy)", "", "")
assert (AudioEngine:start (false) == 0, "the dummy backend did not start")

if step == "reopen" then
	load_session (work .. "/session", "tuned")
	local _, reopened = common.instrument_controls ()
	local tune = find_control (reopened, "Master Tune")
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
common.new_instrument_track (info, "Synth")

local _, controls = common.instrument_controls ()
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

local tune = find_control (controls, "Master Tune")
check (tune ~= nil, "\"Master Tune\" is found by its name")
if tune == nil then finish () end
tune.control:set_value (kTune, PBD.GroupControlDisposition.NoGroup)
ARDOUR.LuaAPI.usleep (200000)
check (math.abs (tune.control:get_value () - kTune) < 1e-4, "Master Tune takes the value set")
Session:save_state ("tuned", false, false, false, false, false)
finish ()
