-- A new instance of the instrument in Ardour's headless session tool, on the
-- dummy audio backend: every value the host shows is the value the
-- instrument plays. The session is created with the instrument on a MIDI
-- track and a meter after it; the host's values are read and the level
-- measured; every shown value is written back and the level measured again:
-- it must not move, and the instrument's state must not change. The untouched session, saved and
-- reopened, shows what it showed.
--
-- Run twice by ardour-host-check.sh, which prepares a home of its own and
-- passes the work folder in TRELLION_ARDOUR_WORK and the step in
-- TRELLION_ARDOUR_STEP: "create", then "reopen" in a new process (the tool
-- cannot load a session again after closing one). Prints one line per
-- finding and a summary line, which the caller reads.

io.stdout:setvbuf ("line")
local work = assert (os.getenv ("TRELLION_ARDOUR_WORK"), "TRELLION_ARDOUR_WORK is not set")
local step = os.getenv ("TRELLION_ARDOUR_STEP") or "create"
local kRate = 48000
local common = dofile (assert (os.getenv ("TRELLION_ARDOUR_SCRIPTS"), "TRELLION_ARDOUR_SCRIPTS is not set")
	.. "/ArdourCheck.lua")
local check, instrument_controls, find_label = common.check, common.instrument_controls, common.find_label
local level_after = common.level_after

local function host_values (controls)
	local values = {}
	for i, c in ipairs (controls) do values[i] = c.control:get_value () end
	return values
end

-- The instrument's own parameter values, name -> text, from the state the
-- host saved for it in a snapshot.
local function saved_instrument_values (snapshot)
	local file = assert (io.open (work .. "/session/" .. snapshot .. ".ardour", "rb"))
	local xml = file:read ("a")
	file:close ()
	local chunk = assert (xml:match ("<chunk>([^<]*)</chunk>"), "no instrument state in " .. snapshot)
	local archive = common.base64_decode (chunk)
	local values = {}
	-- Float values are written as "<length> <name> <value>" with the value
	-- in exponent form.
	for name, value in archive:gmatch ("%d+ ([%w_]+) (%-?%d%.%d+e[%+%-]%d+)") do values[name] = value end
	return values
end

local function count_keys (t)
	local n = 0
	for _ in pairs (t) do n = n + 1 end
	return n
end

local function finish ()
	common.finish ("ardour check", step)
end

AudioEngine:set_backend ("None (Dummy)", "", "")
assert (AudioEngine:start (false) == 0, "the dummy backend did not start")

if step == "reopen" then
	load_session (work .. "/session", "fresh")
	local _, controls = instrument_controls ()
	local reopened = host_values (controls)
	local saved = {}
	for line in io.lines (work .. "/shown.txt") do saved[#saved + 1] = tonumber (line) end
	local level = find_label (controls, "Amplifier 1 Level")
	local differing = 0
	for i = 1, math.min (#saved, #reopened) do
		if math.abs (reopened[i] - saved[i]) > 1e-4 * math.max (1.0, math.abs (saved[i])) then
			differing = differing + 1
			if differing <= 10 then print ("info   " .. controls[i].label .. " " .. saved[i] .. " -> " .. reopened[i]) end
		end
	end
	print (string.format ("info reopened: Amplifier 1 Level shown as %.6f dB, %d of %d values differ", reopened[level], differing, #reopened))
	check (#reopened == #saved and differing == 0, "the untouched session reopened shows what it showed")
	finish ()
end

create_session (work .. "/session", "session", kRate)

local meter = common.new_played_instance ("Synth")

local proc, controls = instrument_controls ()
local shown = host_values (controls)
local level = find_label (controls, "Amplifier 1 Level")
assert (level, "no Amplifier 1 Level")
print (string.format ("info %d controls; Amplifier 1 Level shown as %.6f dB", #controls, shown[level]))
check (math.abs (shown[level] - (-10.0)) < 1e-3, "a new instance shows the Init preset's Amplifier 1 Level (-10 dB)")

-- The untouched session, and what the host showed in it, for the reopening.
Session:save_state ("fresh", false, false, false, false, false)
local file = assert (io.open (work .. "/shown.txt", "w"))
for i = 1, #shown do file:write (string.format ("%.9g\n", shown[i])) end
file:close ()
local untouched = level_after (meter)

for i = 1, #controls do
	ARDOUR.LuaAPI.set_processor_param (proc, i - 1, shown[i])
end
local written = level_after (meter)
print (string.format ("info level untouched %.2f dBFS, after the shown values were written back %.2f dBFS", untouched, written))
check (untouched > -60, "the meter hears the instrument")
-- The notes start anew at other moments of each second measured: a few
-- hundredths of a decibel either way are the same sound.
check (math.abs (untouched - written) < 0.2, "writing the shown values back leaves the level as it was")

Session:save_state ("written", false, false, false, false, false)
local before = saved_instrument_values ("fresh")
local after = saved_instrument_values ("written")
local changed = {}
for name, value in pairs (before) do
	if after[name] ~= value then changed[#changed + 1] = name .. " " .. value .. " -> " .. tostring (after[name]) end
end
table.sort (changed)
print (string.format ("info %d parameter values in the instrument's state, %d changed by the written-back values", count_keys (before), #changed))
for i = 1, math.min (#changed, 10) do print ("info   " .. changed[i]) end
check (count_keys (before) > 100 and #changed == 0, "the shown values are the instrument's own")

finish ()
