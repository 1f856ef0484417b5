ardour {
	["type"]    = "dsp",
	name        = "Trellion Check Notes",
	category    = "Utility",
	license     = "MIT",
	author      = "Trellion 3 tests",
	description = [[Plays middle C again every quarter of a second, so that an export hears the instrument whatever the transport sends at its start.]]
}

function dsp_ioconfig ()
	return { { midi_in = 1, midi_out = 1, audio_in = 0, audio_out = 0 }, }
end

local rate = 48000
local elapsed = 0

function dsp_init (r)
	rate = r
end

function dsp_run (_, _, n_samples)
	local period = math.floor (rate / 4)
	if elapsed == 0 or elapsed + n_samples > period then
		midiout[1] = { time = 1, data = { 0x80, 60, 0 } }
		midiout[2] = { time = 2, data = { 0x90, 60, 100 } }
		elapsed = 0
	end
	elapsed = elapsed + n_samples
end
