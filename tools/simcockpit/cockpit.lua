-- A simulated simulator cockpit: the export environment that the simulator gives Export.lua, run under
-- Lua 5.1 with the real LuaSocket. It installs the export script into a Saved Games folder of its own,
-- loads Export.lua (the script's loading line first, then a second exporter that chains), and drives the
-- export callbacks frame by frame with a model time that the caller controls.
--
--   local Cockpit = require("cockpit")
--   local cockpit = Cockpit.new{ port = 9100, aircraft = "A-10C" }
--   cockpit:start()
--   cockpit:frame(1 / 30)          -- advance the model time, then BeforeNextFrame and AfterNextFrame
--   cockpit:stop()
--   cockpit:close()                -- removes the Saved Games folder

local Cockpit = {}
Cockpit.__index = Cockpit

local HERE = (debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$")) or "."
Cockpit.toolDir = HERE
Cockpit.repoDir = HERE .. "/../.."
Cockpit.defaultScript = Cockpit.repoDir .. "/resources/export/PLINTARA.lua"
Cockpit.displayDir = HERE .. "/displays"

Cockpit.callbackNames = { "LuaExportStart", "LuaExportBeforeNextFrame", "LuaExportAfterNextFrame", "LuaExportStop" }

-- The player aircraft's name by the server's plane number; 0 is an aircraft the script does not know.
Cockpit.aircraftNames = {
  [0] = "Yak-52",
  [1] = "FA-18C_hornet",
  [2] = "A-10C",
  [3] = "AV8BNA",
  [4] = "Ka-50",
  [5] = "M-2000C",
  [6] = "F-16C_50",
}

-- Recorded display texts, by aircraft and list_indication number.
Cockpit.displayFiles = {
  ["A-10C"] = { [3] = "a10c_cdu_waypt.txt" },
  ["F-16C_50"] = { [6] = "f16c_ded_com1.txt" },
  ["FA-18C_hornet"] = { [6] = "fa18c_ufc_tcn.txt" },
}

-- Cockpit devices 0 (the main panel) up to this number exist; GetDevice gives nil for any other number.
Cockpit.lastDevice = 70
Cockpit.playerObjectId = 16777472

local function readFile(path)
  local file = assert(io.open(path, "rb"))
  local text = file:read("*a")
  file:close()
  return text
end

local function writeFile(path, text)
  local file = assert(io.open(path, "wb"))
  file:write(text)
  file:close()
end

local function shellQuote(text)
  return "'" .. text:gsub("'", "'\\''") .. "'"
end

-- The simulator runs on Windows, where the scripts build their paths with backslashes.
local function localPath(path)
  return (path:gsub("\\", "/"))
end

function Cockpit.readDisplay(fileName)
  return readFile(Cockpit.displayDir .. "/" .. fileName)
end

-- Writes the script as the installer does: the port line carries the server's port. Without a port the script is
-- copied as it is, with the port line it already has (a script the program installed).
local function installScript(source, target, port)
  local text = readFile(source)
  if port then
    local replaced
    text, replaced = text:gsub("\npxnPort = %d+\n", "\npxnPort = " .. port .. "\n", 1)
    assert(replaced == 1, "the export script has no port line")
  end
  writeFile(target, text)
end

local function makeSavedGamesFolder()
  local dir = os.tmpname()
  os.remove(dir)
  assert(os.execute("mkdir -p " .. shellQuote(dir .. "/Logs") .. " " .. shellQuote(dir .. "/Scripts/PLINTARA")
    .. " " .. shellQuote(dir .. "/Scripts/ChainedExport")) == 0)
  return dir
end

-- options: port (the server's UDP port; nil keeps the script's own port line), aircraft (a name, or false for no
-- player aircraft), script (path), time (start of the model time), writedir (an existing Saved Games folder to use
-- instead of a new one).
function Cockpit.new(options)
  local self = setmetatable({}, Cockpit)
  self.port = options.port
  self.time = options.time or 0
  self.ownsWritedir = options.writedir == nil
  self.writedir = options.writedir or makeSavedGamesFolder()
  self.arguments = {}          -- [device][argument] = number, or function(modelTime) giving one
  self.clicks = {}             -- every performClickableAction: { device, command, value }
  self.argumentReads = 0
  self.defaultCalls = {}       -- calls of the callbacks that the simulator installed before Export.lua
  self.objectMissing = false   -- LoGetObjectById gives nil although a player aircraft exists
  self.failures = {}           -- [simulator function name] = message: that function raises an error
  for _, name in ipairs(Cockpit.callbackNames) do
    self.defaultCalls[name] = 0
  end
  self:setAircraft(options.aircraft == nil and "A-10C" or options.aircraft)

  installScript(options.script or Cockpit.defaultScript, self.writedir .. "/Scripts/PLINTARA/PLINTARA.lua", self.port)
  writeFile(self.writedir .. "/Scripts/ChainedExport/ChainedExport.lua", readFile(HERE .. "/ChainedExport.lua"))
  writeFile(self.writedir .. "/Scripts/Export.lua",
    "local pllfs=require('lfs'); dofile(pllfs.writedir()..[[Scripts\\PLINTARA\\PLINTARA.lua]])\n"
    .. "dofile(lfs.writedir()..[[Scripts\\ChainedExport\\ChainedExport.lua]])\n")
  self.env = self:makeEnvironment()
  self.env.dofile(self.writedir .. "\\Scripts\\Export.lua")
  return self
end

-- Sets the player aircraft (false or nil: none) and its recorded displays.
function Cockpit:setAircraft(name)
  self.aircraft = name or nil
  self.displays = {}
  for number, fileName in pairs(name and Cockpit.displayFiles[name] or {}) do
    self.displays[number] = Cockpit.readDisplay(fileName)
  end
end

function Cockpit:setArgument(device, argument, value)
  self.arguments[device] = self.arguments[device] or {}
  self.arguments[device][argument] = value
end

function Cockpit:fail(functionName, message)
  self.failures[functionName] = message
end

function Cockpit:checkFailure(functionName)
  local message = self.failures[functionName]
  if message then
    error(message, 0)
  end
end

function Cockpit:makeDevice(number)
  local cockpit = self
  return {
    get_argument_value = function(_, argument)
      cockpit:checkFailure("get_argument_value")
      cockpit.argumentReads = cockpit.argumentReads + 1
      local value = (cockpit.arguments[number] or {})[argument] or 0
      if type(value) == "function" then
        value = value(cockpit.time)
      end
      return value
    end,
    performClickableAction = function(_, command, value)
      cockpit:checkFailure("performClickableAction")
      cockpit.clicks[#cockpit.clicks + 1] = { device = number, command = command, value = value }
      if cockpit.onClick then
        cockpit.onClick(number, command, value)
      end
    end,
  }
end

-- The globals of the simulator's export environment. Each cockpit has its own, so several can run in one
-- process one after the other; what the environment does not define comes from the standard library.
function Cockpit:makeEnvironment()
  local cockpit = self
  local env = setmetatable({}, { __index = _G })
  env._G = env
  env.lfs = { writedir = function() return cockpit.writedir .. "/" end }
  env.require = function(name)
    if name == "lfs" then
      return env.lfs
    end
    return require(name)
  end
  env.loadfile = function(path)
    local chunk, err = loadfile(localPath(path))
    if chunk then
      setfenv(chunk, env)
    end
    return chunk, err
  end
  env.dofile = function(path)
    return assert(env.loadfile(path))()
  end
  env.io = setmetatable({ open = function(path, mode) return io.open(localPath(path), mode) end }, { __index = io })

  env.LoGetModelTime = function()
    cockpit:checkFailure("LoGetModelTime")
    return cockpit.time
  end
  env.LoGetPlayerPlaneId = function()
    cockpit:checkFailure("LoGetPlayerPlaneId")
    if cockpit.aircraft then
      return Cockpit.playerObjectId
    end
    return nil
  end
  env.LoGetObjectById = function(id)
    cockpit:checkFailure("LoGetObjectById")
    if cockpit.aircraft and not cockpit.objectMissing and id == Cockpit.playerObjectId then
      return { Name = cockpit.aircraft, Type = { level1 = 1 } }
    end
    return nil
  end
  env.list_indication = function(number)
    cockpit:checkFailure("list_indication")
    return cockpit.displays[number] or ""
  end
  env.GetDevice = function(number)
    cockpit:checkFailure("GetDevice")
    if type(number) == "number" and number == math.floor(number) and number >= 0 and number <= Cockpit.lastDevice then
      return cockpit:makeDevice(number)
    end
    return nil
  end

  -- What the simulator's own export defines before Export.lua runs; counted so tests see the chain.
  for _, name in ipairs(Cockpit.callbackNames) do
    env[name] = function()
      cockpit.defaultCalls[name] = cockpit.defaultCalls[name] + 1
    end
  end
  return env
end

function Cockpit:start()
  self.env.LuaExportStart()
end

-- One simulator frame: the model time moves on by dt (0 while paused), then the two frame callbacks run.
function Cockpit:frame(dt)
  self.time = self.time + (dt or 0)
  self.env.LuaExportBeforeNextFrame()
  self.env.LuaExportAfterNextFrame()
end

-- The simulator ends the mission: the stop callback runs, then the export state goes away with its socket.
function Cockpit:stop()
  self.env.LuaExportStop()
  local udp = rawget(self.env, "c")
  if udp then
    udp:close()
  end
end

function Cockpit:close()
  if self.ownsWritedir then
    os.execute("rm -rf " .. shellQuote(self.writedir))
  end
end

function Cockpit:log()
  local file = io.open(self.writedir .. "/Logs/plintara.log", "rb")
  if not file then
    return ""
  end
  local text = file:read("*a")
  file:close()
  return text
end

-- The address and port of the script's socket (after LuaExportStart).
function Cockpit:scriptAddress()
  local udp = rawget(self.env, "c")
  if not udp then
    return nil
  end
  return udp:getsockname()
end

return Cockpit
