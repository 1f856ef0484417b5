-- What the Ardour checks share, loaded by each with dofile from the folder
-- ardour-host-check.sh passes in TRELLION_ARDOUR_SCRIPTS: one line per
-- finding, the summary line the caller reads, the instrument's input
-- controls on the track "Synth" and the level its meter hears.

local M = { failures = 0 }

function M.check (ok, text)
	print ((ok and "ok   " or "FAIL ") .. text)
	if not ok then M.failures = M.failures + 1 end
end

-- Prints "<summary> <step>: all passed" (or the failures) and exits.
function M.finish (summary, step)
	print (M.failures == 0 and (summary .. " " .. step .. ": all passed")
		or (summary .. " " .. step .. ": " .. M.failures .. " failed"))
	os.exit (M.failures == 0 and 0 or 1)
end

-- The instrument's insert and its input controls: { port, label, control },
-- on the track of that name ("Synth" when none is given).
function M.instrument_controls (name)
	local track = Session:route_by_name (name or "Synth")
	assert (not track:isnil (), "no " .. (name or "Synth") .. " track")
	local proc = track:nth_plugin (1)
	if proc:isnil () or proc:name () ~= "Trellion 3" then proc = track:nth_plugin (0) end
	assert (not proc:isnil () and proc:name () == "Trellion 3", "no instrument on the track")
	local insert = proc:to_insert ()
	local plugin = insert:plugin (0)
	local controls = {}
	for port = 0, plugin:parameter_count () - 1 do
		if plugin:parameter_is_control (port) and plugin:parameter_is_input (port) then
			local control = insert:to_automatable ():automation_control (
				Evoral.Parameter (ARDOUR.AutomationType.PluginAutomation, 0, port), false)
			controls[#controls + 1] = { port = port, label = plugin:parameter_label (port), control = control }
		end
	end
	return proc, controls
end

-- After an export's run: true once the engine no longer renders freely
-- and the transport stands, false when that takes more than ten seconds.
function M.wait_until_export_ended ()
	for _ = 1, 10000 do
		if not AudioEngine:freewheeling () and not Session:transport_rolling () then return true end
		ARDOUR.LuaAPI.usleep (1000)
	end
	return false
end

-- Exit status of a script that stopped on a fault of Ardour's own.
M.kArdourFault = 3

-- A new MIDI track of that name playing the instrument Ardour lists as info.
-- Under load Ardour now and then fails to register the new track's ports
-- ("Port already exists") and throws out of the call, before the instrument
-- plays a block; the script then stops with kArdourFault and says so, and
-- the caller tells that from a failure by Ardour's own log.
function M.new_instrument_track (info, name)
	local made, tracks = pcall (Session.new_midi_track, Session, ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1),
		ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2), true, info, nil, nil, 1, name,
		ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
	if not made or tracks:size () ~= 1 then
		print ("ardour fault: Ardour made no track \"" .. name .. "\"")
		os.exit (M.kArdourFault)
	end
	return tracks:front ()
end

-- A new MIDI track of that name with the instrument on it, the note source
-- ("Trellion Check Notes") before it and the meter ("Trellion Check Meter")
-- after it; the meter is returned.
function M.new_played_instance (name)
	local info = ARDOUR.LuaAPI.new_plugin_info ("716E76435845574F54524C3350726F63", ARDOUR.PluginType.VST3)
	assert (not info:isnil (), "Ardour does not know the instrument (scan it first)")
	local track = M.new_instrument_track (info, name)
	local notes = ARDOUR.LuaAPI.new_luaproc (Session, "Trellion Check Notes")
	local meter = ARDOUR.LuaAPI.new_luaproc (Session, "Trellion Check Meter")
	assert (not notes:isnil () and not meter:isnil (), "the note source or the meter is not installed")
	track:add_processor_by_index (notes, 0, nil, true)
	track:add_processor_by_index (meter, 2, nil, true)
	return meter
end

-- The level the meter ("Trellion Check Meter") measured over a whole second
-- that began after this call (the second one it completes from now), in
-- dBFS; -200 when no second completes within ten seconds.
function M.level_after (meter)
	local seconds = ARDOUR.LuaAPI.get_processor_param (meter, 1, true)
	for _ = 1, 200 do
		if ARDOUR.LuaAPI.get_processor_param (meter, 1, true) >= seconds + 2 then
			return ARDOUR.LuaAPI.get_processor_param (meter, 0, true)
		end
		ARDOUR.LuaAPI.usleep (50000)
	end
	return -200
end

-- The position of the control of that label, or nil.
function M.find_label (controls, label)
	for i, c in ipairs (controls) do if c.label == label then return i end end
	return nil
end

local kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"

-- The bytes of a base64 text (a saved plug-in state's chunk).
function M.base64_decode (text)
	text = text:gsub ("[^%w%+/=]", "")
	local out, bits, count = {}, 0, 0
	for ch in text:gmatch (".") do
		if ch == "=" then break end
		bits = (bits << 6) | (kBase64:find (ch, 1, true) - 1)
		count = count + 6
		if count >= 8 then
			count = count - 8
			out[#out + 1] = string.char ((bits >> count) & 0xff)
		end
	end
	return table.concat (out)
end

return M
