-- One session with the instrument, exported three times in a row in Ardour's
-- headless session tool on the dummy audio backend: the three files hold the
-- same samples, the first one too. The instrument plays on a MIDI track whose
-- notes come from the timeline (NotesOnTheTimeline.lua), so every export hears
-- them at the same samples; before the first export the instance has run
-- free since the session was made, as it does for a user.
--
-- Run by ardour-host-check.sh with the work folder in TRELLION_ARDOUR_WORK,
-- the entry in TRELLION_ARDOUR_FORMAT ("vst3" or "vst2") and the export
-- preset's id in TRELLION_ARDOUR_PRESET (32-bit float WAV); the VST3 class id
-- of the instrument in TRELLION_ARDOUR_VST3_CLASS (the product's when unset).
-- Prints one line per finding and a summary line, which the caller reads.

io.stdout:setvbuf ("line")
local work = assert (os.getenv ("TRELLION_ARDOUR_WORK"), "TRELLION_ARDOUR_WORK is not set")
local format = os.getenv ("TRELLION_ARDOUR_FORMAT") or "vst3"
local preset = assert (os.getenv ("TRELLION_ARDOUR_PRESET"), "TRELLION_ARDOUR_PRESET is not set")
local vst3_class = os.getenv ("TRELLION_ARDOUR_VST3_CLASS") or "716E76435845574F54524C3350726F63"
local kRate = 48000
local kExports = 3
local common = dofile (assert (os.getenv ("TRELLION_ARDOUR_SCRIPTS"), "TRELLION_ARDOUR_SCRIPTS is not set")
	.. "/ArdourCheck.lua")
local check = common.check

local function finish ()
	common.finish ("ardour export check", format)
end

-- The interleaved samples of a 32-bit float WAV file, as the bytes of its data chunk.
local function wav_data (path)
	local file = io.open (path, "rb")
	if not file then return nil end
	local bytes = file:read ("a")
	file:close ()
	local at = 13
	while at + 8 <= #bytes do
		local id, size = bytes:sub (at, at + 3), string.unpack ("<I4", bytes, at + 4)
		if id == "data" then return bytes:sub (at + 8, at + 7 + size) end
		at = at + 8 + size + (size % 2)
	end
	return nil
end

local function sample (data, i)
	return string.unpack ("<f", data, 4 * i + 1)
end

-- Where two takes first differ, the largest difference, and the shift of
-- the second against the first (within 64 samples) that matches best.
local function compare (a, b)
	local count = math.min (#a, #b) // 4
	local first, worst = nil, 0.0
	for i = 0, count - 1 do
		local d = math.abs (sample (a, i) - sample (b, i))
		if d > 0 and not first then first = i end
		if d > worst then worst = d end
	end
	if not first then return nil end
	local best, bestError = 0, math.huge
	local from = first // 2 * 2
	for lag = -64, 64 do
		local err = 0.0
		for i = from, math.min (from + 4096, count - 130), 2 do
			local j = i + 2 * lag
			if j >= 0 then err = err + math.abs (sample (a, i) - sample (b, j)) end
		end
		if err < bestError then best, bestError = lag, err end
	end
	return first // 2, worst, best
end

-- The export's file: the only one in its folder.
local function exported_file (folder)
	local list = io.popen ("ls '" .. folder .. "'")
	local name = list:read ("l")
	list:close ()
	return name and (folder .. "/" .. name) or nil
end

AudioEngine:set_backend ("None (Dummy)", "", "")
assert (AudioEngine:start (false) == 0, "the dummy backend did not start")
create_session (work .. "/session", "session", kRate)

local info = format == "vst2" and ARDOUR.LuaAPI.new_plugin_info ("1414679603", ARDOUR.PluginType.LXVST)
	or ARDOUR.LuaAPI.new_plugin_info (vst3_class, ARDOUR.PluginType.VST3)
assert (not info:isnil (), "Ardour does not know the instrument (scan it first)")
local track = common.new_instrument_track (info, "Synth")
local notes = ARDOUR.LuaAPI.new_luaproc (Session, "Trellion Check Timeline Notes")
assert (not notes:isnil (), "the timeline note source is not installed")
track:add_processor_by_index (notes, 0, nil, true)
-- The instance runs free a while, as between a user's edits and an export.
ARDOUR.LuaAPI.usleep (300000)

-- Every export object lives to the end: Ardour's export handler still
-- holds what an object made after its export ended.
local takes, exports = {}, {}
for n = 1, kExports do
	local folder = work .. "/export-" .. n
	os.execute ("mkdir -p '" .. folder .. "'")
	local export = Session:simple_export ()
	exports[n] = export
	export:set_name ("take")
	export:set_folder (folder)
	export:set_range (0, 2 * kRate)
	assert (export:set_preset (preset), "no export preset " .. preset)
	local ok = export:run_export ()
	-- The run returns while the engine still leaves its export: the next
	-- export starts once the engine runs as before it.
	ok = common.wait_until_export_ended () and ok
	local path = exported_file (folder)
	takes[n] = path and wav_data (path) or nil
	check (ok and takes[n] ~= nil, "export " .. n .. " wrote its file")
end
if not (takes[1] and takes[2] and takes[3]) then finish () end

local peak = 0.0
for i = 0, #takes[1] // 4 - 1 do peak = math.max (peak, math.abs (sample (takes[1], i))) end
print (string.format ("info %d samples per take, peak %.4f", #takes[1] // 8, peak))
check (peak > 0.01, "the first export hears the instrument")
for n = 2, kExports do
	local at, worst, lag = compare (takes[1], takes[n])
	if at then
		print (string.format ("info export %d differs from the first from frame %d on, by up to %.6f; best match %d samples later",
			n, at, worst, lag))
	end
	check (#takes[n] == #takes[1] and at == nil, "export " .. n .. " gives the first's samples")
end
finish ()
