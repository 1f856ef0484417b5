-- Quick edits on a new instance of the instrument in Ardour's headless session
-- tool, on the dummy audio backend: whatever order a host's edits come in,
-- each value reads back as set, from the host and from the plug-in, is
-- played (the meter after the instrument hears Amplifier 1 Level's change)
-- and the session saves it as set; reopened, the session shows and plays
-- what it saved. Each row of the table is a new instance on a track of its
-- own, with a note source before it and a meter after it; a row "after a
-- restore" first has Ardour load a preset of its own of the instrument
-- (Ardour keeps it as the instrument's state and restores it through the
-- instrument's setState, holding its own locks through the calls).
--
-- Run twice by ardour-host-check.sh with the work folder in
-- TRELLION_ARDOUR_WORK, the export preset's id in TRELLION_ARDOUR_PRESET and
-- the step in TRELLION_ARDOUR_STEP: "create", then "reopen" in a new process
-- (the tool cannot load a session again after closing one). Prints one line
-- per finding and a summary line, which the caller reads.

io.stdout:setvbuf ("line")
local work = assert (os.getenv ("TRELLION_ARDOUR_WORK"), "TRELLION_ARDOUR_WORK is not set")
local preset = assert (os.getenv ("TRELLION_ARDOUR_PRESET"), "TRELLION_ARDOUR_PRESET is not set")
local step = os.getenv ("TRELLION_ARDOUR_STEP") or "create"
local kRate = 48000
local common = dofile (assert (os.getenv ("TRELLION_ARDOUR_SCRIPTS"), "TRELLION_ARDOUR_SCRIPTS is not set")
	.. "/ArdourCheck.lua")
local check, level_after = common.check, common.level_after

-- An edit: the host's label, the value the host sets, the name the
-- instrument's state keeps the parameter under and the normalised value it
-- saves for it.
local kTune = { "Master Tune", 1.03, "Global_MasterTune", 0.7558507919 }
local kDrift = { "Drift", 0.4, "Global_Drift", 0.4 }
local kLevel = { "Amplifier 1 Level", -6.0, "Amp1_Level", 0.625 }

local rows = {
	{ what = "Master Tune then Amplifier 1 Level", edits = { kTune, kLevel } },
	{ what = "Drift then Amplifier 1 Level", edits = { kDrift, kLevel } },
	{ what = "after a restore", restore = true, edits = { kTune, kLevel } },
	{ what = "three edits in one run", edits = { kTune, kDrift, kLevel } },
	-- Last: Ardour's headless export now and then corrupts its own heap.
	{ what = "after an export and a snapshot", export = true, edits = { kTune, kLevel } },
}

-- The value the restored preset holds, and the one set before it is restored.
local kKept = { "Drift", 0.7, "Global_Drift", 0.7 }
local kBefore = 0.2

-- A new instance's Amplifier 1 Level (the Init preset's), in dB; the level
-- the meter hears moves by as much as it is edited. Drift detunes the voices
-- at random, which moves a second's level by up to about 0.7 dB either way;
-- a level edit put back would move it by 4 dB less.
local kInitLevel = -10.0
local kLevelTolerance = 1.5

-- The values a row leaves set: label -> value.
local function values_set (row)
	local set = {}
	if row.restore then set[kKept[1]] = kKept[2] end
	for _, edit in ipairs (row.edits) do set[edit[1]] = edit[2] end
	return set
end


-- True once the control reads the value from the host and from the plug-in,
-- false when that takes more than ten seconds.
local function wait_for_value (insert, c, value)
	for _ = 1, 100 do
		local shown, own = c.control:get_value (), ARDOUR.LuaAPI.get_plugin_insert_param (insert, c.index, true)
		if math.abs (shown - value) < 1e-3 and math.abs (own - value) < 1e-3 then return true end
		ARDOUR.LuaAPI.usleep (100000)
	end
	return false
end

-- Saves Ardour's preset of the instrument holding the kept value, moves the
-- value away and loads the preset: true once the kept value is back.
local function restore_own_preset (proc, controls, name)
	local insert, plugin = proc:to_insert (), proc:to_insert ():plugin (0)
	local kept = controls[kKept[1]]
	kept.control:set_value (kKept[2], PBD.GroupControlDisposition.NoGroup)
	if not wait_for_value (insert, kept, kKept[2]) then return false end
	plugin:save_preset (name)
	kept.control:set_value (kBefore, PBD.GroupControlDisposition.NoGroup)
	if not wait_for_value (insert, kept, kBefore) then return false end
	local record = plugin:preset_by_label (name)
	return record ~= nil and plugin:load_preset (record) and wait_for_value (insert, kept, kKept[2])
end

-- The instrument's saved parameter values, name -> number, on the track of
-- that name in a snapshot.
local function saved_values (snapshot, track)
	local file = assert (io.open (work .. "/session/" .. snapshot .. ".ardour", "rb"))
	local xml = file:read ("a")
	file:close ()
	local from = xml:find ('<Route[^>]- name="' .. track .. '"')
	local to = from and xml:find ("</Route>", from, true)
	local chunk = to and xml:sub (from, to):match ("<chunk>([^<]*)</chunk>")
	local values = {}
	if not chunk then return values end
	-- Float values are written as "<length> <name> <value>" with the value in exponent form.
	for name, value in common.base64_decode (chunk):gmatch ("%d+ ([%w_]+) (%-?%d%.%d+e[%+%-]%d+)") do
		values[name] = tonumber (value)
	end
	return values
end

-- The instrument on the track of that name: its insert, its controls by
-- label and the meter after it.
local function instance_on (track)
	local proc, controls = common.instrument_controls (track)
	local byLabel = {}
	for i, c in ipairs (controls) do
		c.index = i - 1
		byLabel[c.label] = c
	end
	local route = Session:route_by_name (track)
	local meter = route:nth_plugin (2)
	assert (not meter:isnil () and meter:name () == "Trellion Check Meter", "no meter after the instrument on " .. track)
	return proc, byLabel, meter
end

-- A new instance on a track of that name, played by the note source.
local function new_instance (track)
	common.new_played_instance (track)
	return instance_on (track)
end

-- Each track's level after its edits, kept for the reopening.
local function levels_file () return work .. "/levels.txt" end

AudioEngine:set_backend ("None (Dummy)", "", "")
assert (AudioEngine:start (false) == 0, "the dummy backend did not start")

if step == "reopen" then
	load_session (work .. "/session", "edited")
	local levels = {}
	for line in io.lines (levels_file ()) do levels[#levels + 1] = tonumber (line) end
	for n, row in ipairs (rows) do
		local proc, controls, meter = instance_on ("Synth " .. n)
		local insert = proc:to_insert ()
		for label, value in pairs (values_set (row)) do
			local c = controls[label]
			local shown, own = c.control:get_value (), ARDOUR.LuaAPI.get_plugin_insert_param (insert, c.index, true)
			check (math.abs (shown - value) < 1e-3 and math.abs (own - value) < 1e-3,
				string.format ("%s, reopened: %s reads as set (%.4f; host %.4f, plug-in %.4f)", row.what, label,
					value, shown, own))
		end
		local level = level_after (meter)
		check (levels[n] ~= nil and math.abs (level - levels[n]) < kLevelTolerance,
			string.format ("%s, reopened: plays as it played (%.2f dBFS; %.2f before)", row.what, level, levels[n] or -200))
	end
	common.finish ("ardour edit order check", step)
end

create_session (work .. "/session", "session", kRate)

local exports = {}
local levels = {}
for n, row in ipairs (rows) do
	local track = "Synth " .. n
	local proc, controls, meter = new_instance (track)
	if row.export then
		local export = Session:simple_export ()
		exports[#exports + 1] = export
		export:set_name ("take")
		export:set_folder (work)
		export:set_range (0, kRate)
		assert (export:set_preset (preset), "no export preset " .. preset)
		check (export:run_export () and common.wait_until_export_ended (), row.what .. ": the export ran")
		Session:save_state ("before-" .. n, false, false, false, false, false)
	end
	if row.restore then
		check (restore_own_preset (proc, controls, "Row " .. n), row.what .. ": Ardour's preset of the instrument is restored")
		-- As a user waits after choosing a preset: the instrument has Ardour
		-- read the restored values 50 ms after Ardour's state calls returned.
		ARDOUR.LuaAPI.usleep (1000000)
	end
	local before = level_after (meter)
	for _, edit in ipairs (row.edits) do
		controls[edit[1]].control:set_value (edit[2], PBD.GroupControlDisposition.NoGroup)
	end
	-- As a user waits after the edits: the host's pass and any read-back it asks for are done.
	ARDOUR.LuaAPI.usleep (200000)
	local insert = proc:to_insert ()
	for _, edit in ipairs (row.edits) do
		local c = controls[edit[1]]
		local shown, own = c.control:get_value (), ARDOUR.LuaAPI.get_plugin_insert_param (insert, c.index, true)
		check (math.abs (shown - edit[2]) < 1e-3 and math.abs (own - edit[2]) < 1e-3,
			string.format ("%s: %s reads back as set (%.4f; host %.4f, plug-in %.4f)", row.what, edit[1],
				edit[2], shown, own))
	end
	local after = level_after (meter)
	levels[n] = after
	check (before > -60 and math.abs (after - before - (kLevel[2] - kInitLevel)) < kLevelTolerance,
		string.format ("%s: the meter hears Amplifier 1 Level as set (%.2f dBFS, %.2f before the edits)", row.what,
			after, before))
	Session:save_state ("row-" .. n, false, false, false, false, false)
	local saved = saved_values ("row-" .. n, track)
	if row.restore then
		local value = saved[kKept[3]]
		check (value ~= nil and math.abs (value - kKept[4]) < 1e-6,
			string.format ("%s: the restored %s is saved as restored (%s)", row.what, kKept[1], tostring (value)))
	end
	for _, edit in ipairs (row.edits) do
		local value = saved[edit[3]]
		check (value ~= nil and math.abs (value - edit[4]) < 1e-6,
			string.format ("%s: %s is saved as set (%s, set: %.10g)", row.what, edit[1], tostring (value), edit[4]))
	end
end
Session:save_state ("edited", false, false, false, false, false)
local file = assert (io.open (levels_file (), "w"))
for n = 1, #rows do file:write (string.format ("%.6f\n", levels[n])) end
file:close ()
common.finish ("ardour edit order check", step)
