ardour {
	["type"]    = "dsp",
	name        = "Trellion Check Timeline Notes",
	category    = "Utility",
	license     = "MIT",
	author      = "Trellion 3 tests",
	description = [[While the transport rolls, plays middle C again at fixed places of the timeline, off any block grid, so that every export of one range hears the same notes at the same samples.]]
}

function dsp_ioconfig ()
	return { { midi_in = 1, midi_out = 1, audio_in = 0, audio_out = 0 }, }
end

local rate = 48000

function dsp_init (r)
	rate = r
end

function dsp_run (_, _, n_samples)
	if not Session:transport_rolling () then return end
	local start = Session:transport_sample ()
	-- A note every quarter of a second from 0.1 s on, 4801 samples off the second.
	local period = math.floor (rate / 4)
	local first = 4801
	local k = math.max (0, (start - first + period - 1) // period)
	local n = 1
	while first + k * period < start + n_samples do
		local at = first + k * period - start + 1
		midiout[n] = { time = at, data = { 0x80, 60, 0 } }
		midiout[n + 1] = { time = at, data = { 0x90, 60, 100 } }
		n = n + 2
		k = k + 1
	end
end
