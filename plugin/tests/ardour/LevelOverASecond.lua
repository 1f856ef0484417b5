ardour {
	["type"]    = "dsp",
	name        = "Trellion Check Meter",
	category    = "Utility",
	license     = "MIT",
	author      = "Trellion 3 tests",
	description = [[The level of what passes, in dBFS over each whole second, and how many seconds it measured.]]
}

function dsp_ioconfig ()
	return { { audio_in = 2, audio_out = 2 }, }
end

function dsp_params ()
	return {
		{ ["type"] = "output", name = "Level", min = -200, max = 20 },
		{ ["type"] = "output", name = "Seconds", min = 0, max = 1e9 },
	}
end

local rate = 48000
local sum, count = 0.0, 0

function dsp_init (r)
	rate = r
end

function dsp_run (ins, outs, n_samples)
	local ctrl = CtrlPorts:array ()
	for c = 1, 2 do
		local a = ins[c]:array ()
		for i = 1, n_samples do sum = sum + a[i] * a[i] end
		if ins[c] ~= outs[c] then ARDOUR.DSP.copy_vector (outs[c], ins[c], n_samples) end
	end
	count = count + 2 * n_samples
	if count >= 2 * rate then
		ctrl[1] = sum > 0 and 10 * math.log (sum / count, 10) or -200
		ctrl[2] = ctrl[2] + 1
		sum, count = 0.0, 0
	end
end
