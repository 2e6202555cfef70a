-- The lines of the script file that the installer reads, and the file's form.
local h = ...

local function readScript()
  local file = assert(io.open(h.Cockpit.defaultScript, "rb"))
  local text = file:read("*a")
  file:close()
  return text
end

h.test("version line, port line and plain ASCII with LF line ends", function()
  local text = readScript()
  local lines = {}
  for line in text:gmatch("([^\n]*)\n") do
    lines[#lines + 1] = line
  end
  h.eq(lines[1], "-- version:2003A", "line 1")
  h.eq(lines[6], "pxnPort = 9100", "line 6")
  h.eq(text:find("[^\n\t\032-\126]"), nil, "a byte other than printable ASCII, tab and LF")
  h.eq(text:sub(-1), "\n", "last byte")

  -- The installer rewrites the first line that begins with pxnPort= (letter case and blanks ignored).
  local portLines = {}
  for number, line in ipairs(lines) do
    if line:gsub("%s", ""):lower():find("^pxnport=") then
      portLines[#portLines + 1] = number
    end
  end
  h.eq(portLines, { 6 }, "lines that begin with pxnPort=")
end)
