-- Runs the script named in TRELLION_ARDOUR_SCRIPT and, when it raises an
-- error, prints "Error: " with the error's text and where it was raised,
-- then exits 1. Ardour's session tool aborts on an error whose value is not
-- a string, with no word of it. A C++ exception out of one of Ardour's calls
-- ends the run without the handler, its value not the exception's.

io.stdout:setvbuf ("line")
local script = assert (os.getenv ("TRELLION_ARDOUR_SCRIPT"), "TRELLION_ARDOUR_SCRIPT is not set")

local function describe (err)
	local text = type (err) == "string" and err or ("a " .. type (err) .. " value: " .. tostring (err))
	return text .. "\n" .. debug.traceback ("", 2)
end

local ok, err = xpcall (dofile, describe, script)
if not ok then
	print ("Error: " .. (type (err) == "string" and err or ("an exception out of Ardour's code, value " .. tostring (err))))
	os.exit (1)
end
