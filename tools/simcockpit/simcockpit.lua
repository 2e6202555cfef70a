-- Runs the simulated cockpit in real time against a Kestrune server on this machine, for the demo.
--
--   lua5.1 tools/simcockpit/simcockpit.lua --port 9100 --plane 2 --fps 30 --forever
--
-- Options:
--   --port N        the server's UDP port, written into the script's port line; without it the script runs with
--                   its own port line, as the program installed it (the shipped script says 9100)
--   --plane N       the player aircraft by plane number: 1 F/A-18C, 2 A-10C, 3 AV-8B, 4 Ka-50, 5 M-2000C,
--                   6 F-16C, 0 an aircraft the script does not know (default 2)
--   --aircraft NAME the player aircraft by the simulator's name instead
--   --fps N         frames per second (default 30)
--   --seconds S     model seconds to run (default 10); --forever runs until interrupted
--   --cycle S       every S seconds switch to the next of A-10C, F-16C and F/A-18C
--   --script PATH   the export script (default resources/export/PLINTARA.lua), e.g. the one the program installed
--   --quiet         print nothing but errors
-- Every clickable action the server asks for is printed, as are aircraft changes.

local toolDir = (arg[0]:match("^(.*)/[^/]*$")) or "."
package.path = toolDir .. "/?.lua;" .. package.path

local socket = require("socket")
local Cockpit = require("cockpit")

local function usage(message)
  io.stderr:write("simcockpit: " .. message .. "\n")
  os.exit(2)
end

local function parseArguments(list)
  local options = { plane = 2, fps = 30, seconds = 10 }
  local numeric = { ["--port"] = "port", ["--plane"] = "plane", ["--fps"] = "fps", ["--seconds"] = "seconds",
    ["--cycle"] = "cycle" }
  local i = 1
  while i <= #list do
    local word = list[i]
    if numeric[word] then
      local value = tonumber(list[i + 1])
      if not value then
        usage(word .. " needs a number")
      end
      options[numeric[word]] = value
      i = i + 2
    elseif word == "--aircraft" or word == "--script" then
      if not list[i + 1] then
        usage(word .. " needs a value")
      end
      options[word:sub(3)] = list[i + 1]
      i = i + 2
    elseif word == "--forever" or word == "--quiet" then
      options[word:sub(3)] = true
      i = i + 1
    else
      usage("unknown option " .. word)
    end
  end
  if options.port and (options.port < 1 or options.port > 65535 or options.port ~= math.floor(options.port)) then
    usage("--port must be 1 to 65535")
  end
  if options.fps <= 0 or options.fps > 1000 then
    usage("--fps must be above 0 and at most 1000")
  end
  if not options.aircraft then
    options.aircraft = Cockpit.aircraftNames[options.plane]
    if not options.aircraft then
      usage("--plane must be 0 to 6")
    end
  end
  return options
end

-- Cockpit values that move, so that the clients have something to show.
local function setDemoArguments(cockpit)
  local function wave(period, low, high)
    return function(t)
      return low + (high - low) * (0.5 + 0.5 * math.sin(2 * math.pi * t / period))
    end
  end
  -- A-10C: master caution on for one second in every fifteen, then its values.
  cockpit:setArgument(0, 404, function(t) return (t % 15 >= 5 and t % 15 < 6) and 1 or 0 end)
  cockpit:setArgument(0, 473, wave(20, 0, 1))
  cockpit:setArgument(0, 475, wave(30, 0.2, 0.8))
  cockpit:setArgument(0, 476, 1)
  cockpit:setArgument(0, 477, 0)
  -- F/A-18C and Ka-50.
  cockpit:setArgument(0, 107, 1)
  cockpit:setArgument(0, 108, wave(10, 0, 1))
  cockpit:setArgument(0, 123, 0.5)
  -- F-16C.
  cockpit:setArgument(0, 186, 1)
  cockpit:setArgument(0, 189, 0)
  cockpit:setArgument(0, 190, wave(12, 0, 1))
  cockpit:setArgument(0, 191, 0.3)
  cockpit:setArgument(0, 192, 0.6)
  cockpit:setArgument(0, 193, 0.9)
end

local cycleOrder = { "A-10C", "F-16C_50", "FA-18C_hornet" }

local function nextInCycle(name)
  for i, candidate in ipairs(cycleOrder) do
    if candidate == name then
      return cycleOrder[i % #cycleOrder + 1]
    end
  end
  return cycleOrder[1]
end

local options = parseArguments(arg)
local function say(text)
  if not options.quiet then
    io.stdout:write(text, "\n")
    io.stdout:flush()
  end
end

local cockpit = Cockpit.new{ port = options.port, aircraft = options.aircraft, script = options.script }
setDemoArguments(cockpit)
cockpit.onClick = function(device, command, value)
  say(string.format("click: device %s command %s value %s", tostring(device), tostring(command), tostring(value)))
end

cockpit:start()
local scriptHost, scriptPort = cockpit:scriptAddress()
say(string.format("simcockpit: %s, script at %s:%s, server port %s, %g fps", cockpit.aircraft or "no aircraft",
  tostring(scriptHost), tostring(scriptPort), tostring(options.port or "of the script's port line"), options.fps))

local frameTime = 1 / options.fps
local dueAt = socket.gettime()
local nextSwitch = options.cycle and options.cycle or math.huge
local ok, err = pcall(function()
  while options.forever or cockpit.time < options.seconds do
    if cockpit.time >= nextSwitch then
      nextSwitch = nextSwitch + options.cycle
      cockpit:setAircraft(nextInCycle(cockpit.aircraft))
      say("simcockpit: aircraft " .. cockpit.aircraft)
    end
    cockpit:frame(frameTime)
    dueAt = dueAt + frameTime
    local wait = dueAt - socket.gettime()
    if wait > 0 then
      socket.sleep(wait)
    else
      dueAt = socket.gettime()
    end
  end
end)
cockpit:stop()
say("simcockpit: stopped; script log in " .. cockpit.writedir .. "/Logs/plintara.log")
if not ok and not tostring(err):find("interrupted") then
  io.stderr:write("simcockpit: " .. tostring(err) .. "\n")
  os.exit(1)
end
