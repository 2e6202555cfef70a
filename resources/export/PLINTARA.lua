-- version:2003A
-- Kestrune export script. Loaded by Export.lua; sends the registered cockpit displays, a few cockpit
-- values and a ping to the Kestrune server as "dcsworld" text lines over UDP on the loopback address,
-- and carries out the server's commands. Line 1 and the port line below are read by the installer.
pxnHost = "127.0.0.1"
pxnPort = 9100
tag = "dcsworld"
version_major = "2"
version_minor = "0"
player_PlaneId = 0
temp_PlaneId = 0
master_caution_on = 0

PLINTARA = {}
PLINTARA.faults = {}

-- The log must never stop the simulator from loading this file: a missing writedir only costs the log.
do
  local opened, file = pcall(function()
    return io.open(lfs.writedir() .. "Logs\\plintara.log", "w")
  end)
  PLINTARA.logfile = opened and file or nil
end

local PrevEvent = {
  LuaExportStart = LuaExportStart,
  LuaExportStop = LuaExportStop,
  LuaExportBeforeNextFrame = LuaExportBeforeNextFrame,
  LuaExportAfterNextFrame = LuaExportAfterNextFrame,
}

viewDevice = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }
nextExpTime = 0
nextPingTime = 0
prev_MCOnTime = 0

-- Plane numbers of the server, by the player aircraft's name.
PLINTARA.planeNumbers = {
  ["FA-18C_hornet"] = 1,
  ["A-10C"] = 2,
  ["AV8BNA"] = 3,
  ["Ka-50"] = 4,
  ["M-2000C"] = 5,
  ["F-16C_50"] = 6,
}

local FIRST_DISPLAY = 1
local LAST_DISPLAY = 10
local EXPORT_INTERVAL = 0.2
local PING_INTERVAL = 1
local A10C_PING_INTERVAL = 0.2
local CAUTION_OFF_DELAY = 0.2

function PLINTARA.writeLog(text)
  local file = PLINTARA.logfile
  if file then
    file:write(text, "\r\n")
    file:flush()
  end
end

-- Logs a fault once; the same fault repeated on every frame would flood the log.
function PLINTARA.reportFault(where, err)
  if type(err) == "table" then
    err = err[1]
  end
  local text = where .. " failed: " .. tostring(err)
  if PLINTARA.faults[where] ~= text then
    PLINTARA.faults[where] = text
    PLINTARA.writeLog(text)
  end
end

-- Runs the script's own part of a callback; an error is logged instead of reaching the simulator.
function PLINTARA.guard(where, work)
  local ok, err = pcall(work)
  if ok then
    PLINTARA.faults[where] = nil
  else
    PLINTARA.reportFault(where, err)
  end
end

local function isWholeNumber(value)
  return type(value) == "number" and value == math.floor(value)
end

function PLINTARA.getAirplaneId()
  player_PlaneId = 0
  local id = LoGetPlayerPlaneId()
  if id == nil then
    return
  end
  local object = LoGetObjectById(id)
  if type(object) ~= "table" or type(object.Name) ~= "string" then
    return
  end
  local plane = PLINTARA.planeNumbers[object.Name]
  if plane then
    player_PlaneId = plane
  else
    PLINTARA.writeLog(object.Name)
  end
end

-- Builds one line and sends it to the server. A failed send loses this line only: the rest of the frame's
-- lines still go out, and each kind of failure is logged once, since one that repeats would repeat on every
-- export.
function PLINTARA.fireData(source, dataType, device, data)
  local line
  if device == 0 then
    line = string.format("%s,%s,%s,%d,%d,%d,%d,%d", tag, version_major, version_minor, source, dataType,
      player_PlaneId, device, 0)
  else
    line = string.format("%s,%s,%s,%d,%d,%d,%d,%d,%s", tag, version_major, version_minor, source, dataType,
      player_PlaneId, device, string.len(data), data)
  end
  if not c then
    PLINTARA.reportFault("sendto", "no socket")
    return false
  end
  local sent, err = c:sendto(line, pxnHost, pxnPort)
  if not sent then
    PLINTARA.reportFault("sendto", err)
    return false
  end
  return true
end

function PLINTARA.sendPing()
  PLINTARA.fireData(1, 8, 0, "")
end

function PLINTARA.sendDisplays()
  for display = FIRST_DISPLAY, LAST_DISPLAY do
    if viewDevice[display] == 1 then
      local text = list_indication(display)
      if type(text) == "string" and text ~= "" then
        PLINTARA.fireData(1, 2, display, text)
      end
    end
  end
end

local function argument(panel, number)
  return panel:get_argument_value(number)
end

-- Displays and one value set every 0.2 s, a ping every second.
local function sendDisplaysValuesAndPing(device, valueText)
  local now = LoGetModelTime()
  if now >= nextExpTime then
    nextExpTime = now + EXPORT_INTERVAL
    PLINTARA.sendDisplays()
    PLINTARA.fireData(1, 4, device, valueText(GetDevice(0)))
  end
  if now >= nextPingTime then
    nextPingTime = now + PING_INTERVAL
    PLINTARA.sendPing()
  end
end

-- The F/A-18C and the Ka-50 send the same three values, under device 25.
local function values25(panel)
  return string.format("%d,%.1f,%.1f", argument(panel, 107), argument(panel, 108), argument(panel, 123))
end

local function values17(panel)
  return string.format("%d,%d,%.1f,%.1f,%.1f,%.1f", argument(panel, 186), argument(panel, 189),
    argument(panel, 190), argument(panel, 191), argument(panel, 192), argument(panel, 193))
end

function PLINTARA.sendFA18CData()
  sendDisplaysValuesAndPing(25, values25)
end

function PLINTARA.sendKa50Data()
  sendDisplaysValuesAndPing(25, values25)
end

function PLINTARA.sendF16CData()
  sendDisplaysValuesAndPing(17, values17)
end

-- Every frame: the master-caution light and the device-22 values; every 0.2 s: ping, displays, values.
function PLINTARA.sendA10CData()
  local now = LoGetModelTime()
  local panel = GetDevice(0)
  local caution = argument(panel, 404)
  local values = string.format("%.1f,%.1f,%d,%d",
    argument(panel, 473), argument(panel, 475), argument(panel, 476), argument(panel, 477))

  if caution == 1 then
    if master_caution_on == 0 then
      master_caution_on = 1
      prev_MCOnTime = now
      PLINTARA.fireData(1, 4, 20, "1")
    else
      prev_MCOnTime = now
    end
  elseif caution == 0 and master_caution_on == 1 then
    -- A light that goes dark for 0.2 s or less is a blink, not a change.
    if now > prev_MCOnTime + CAUTION_OFF_DELAY then
      master_caution_on = 0
      PLINTARA.fireData(1, 4, 20, "0")
    end
  end

  if now >= nextPingTime then
    nextPingTime = now + A10C_PING_INTERVAL
    PLINTARA.sendPing()
    PLINTARA.sendDisplays()
    PLINTARA.fireData(1, 4, 22, values)
  end
end

function PLINTARA.sendPingData()
  local now = LoGetModelTime()
  if now >= nextPingTime then
    nextPingTime = now + PING_INTERVAL
    PLINTARA.sendPing()
  end
end

-- Splits a received line at every comma and checks its tag, version and source (the server).
function PLINTARA.checkProtocol(line)
  if type(line) ~= "string" or not string.find(line, ",", 1, true) then
    return nil
  end
  local fields = {}
  local start = 1
  while true do
    local comma = string.find(line, ",", start, true)
    if not comma then
      fields[#fields + 1] = string.sub(line, start)
      break
    end
    fields[#fields + 1] = string.sub(line, start, comma - 1)
    start = comma + 1
  end
  if fields[1] == tag and fields[2] == version_major and fields[3] == version_minor and fields[4] == "2" then
    return true, fields
  end
  return nil
end

function PLINTARA.dtypeQuery(fields)
  if fields[7] ~= "24" or fields[6] ~= "2" then
    return
  end
  if player_PlaneId == 2 or (player_PlaneId == 0 and temp_PlaneId == 2) then
    PLINTARA.fireData(1, 4, 20, tostring(master_caution_on))
  end
end

-- Presses a cockpit control: the data is the cockpit device, the command and the value.
function PLINTARA.dtypeInput(fields)
  if fields[7] ~= "6" then
    return
  end
  local deviceNumber = tonumber(fields[9])
  local command = tonumber(fields[10])
  local value = tonumber(fields[11])
  if not deviceNumber or not command or not value then
    return
  end
  local device = GetDevice(deviceNumber)
  if type(device) == "table" then
    device:performClickableAction(command, value)
  end
end

function PLINTARA.dtypeRegister(planeText, display, flag)
  PLINTARA.writeLog("dtypeRegister called")
  local known = isWholeNumber(display) and display >= FIRST_DISPLAY and display <= LAST_DISPLAY
  if flag == "0" then
    if known then
      viewDevice[display] = 0
    end
  elseif flag == "1" then
    local plane = tonumber(planeText)
    if known and plane then
      viewDevice[display] = 1
      PLINTARA.writeLog(string.format("register called stype:%d dtype:%d bReg:%d", plane, display, 1))
    end
  elseif flag == "2" then
    for i = 0, LAST_DISPLAY do
      viewDevice[i] = 0
    end
  else
    PLINTARA.writeLog("Register Device Protocol Invalid")
  end
end

-- Takes at most one line per frame, and only from the server's own address and port: anything else on
-- this machine could otherwise press cockpit controls.
function PLINTARA.ProcessInput()
  if not c then
    return
  end
  local line, host, port = c:receivefrom()
  if not line or host ~= pxnHost or port ~= tonumber(pxnPort) then
    return
  end
  local passed, fields = PLINTARA.checkProtocol(line)
  if not passed then
    return
  end
  local dataType = fields[5]
  if dataType == "4" then
    local plane = tonumber(fields[6])
    if isWholeNumber(plane) then
      temp_PlaneId = plane
    end
  elseif dataType == "5" then
    PLINTARA.dtypeQuery(fields)
  elseif dataType == "6" then
    PLINTARA.dtypeInput(fields)
  elseif dataType == "7" then
    PLINTARA.dtypeRegister(fields[6], tonumber(fields[7]), fields[9])
  else
    PLINTARA.writeLog("datatype protocol invalid")
  end
end

PLINTARA.senders = {
  [1] = PLINTARA.sendFA18CData,
  [2] = PLINTARA.sendA10CData,
  [3] = PLINTARA.sendPingData,
  [4] = PLINTARA.sendKa50Data,
  [5] = PLINTARA.sendPingData,
  [6] = PLINTARA.sendF16CData,
}

-- An aircraft that the table does not name is sent as the plane the server told us to assume.
PLINTARA.assumedSenders = {
  [1] = PLINTARA.sendFA18CData,
  [2] = PLINTARA.sendA10CData,
}

function PLINTARA.sendFrame()
  local sender
  if player_PlaneId == 0 then
    sender = PLINTARA.assumedSenders[temp_PlaneId]
  else
    sender = PLINTARA.senders[player_PlaneId]
  end
  if sender then
    sender()
  end
end

function PLINTARA.start()
  PLINTARA.writeLog("plintara log entry start")
  package.path = package.path .. ";.\\LuaSocket\\?.lua"
  package.cpath = package.cpath .. ";.\\LuaSocket\\?.dll"
  socket = require("socket")
  if c then
    c:close()
    c = nil
  end
  c = PLINTARA.openSocket()
end

-- The script's socket, made whole before anyone can use it: a short time-out first, so that no call on it can
-- hold up the simulator's frame, then bound to loopback only (the server is on this machine, and nothing else
-- may reach the script). A step that fails closes the socket and raises the error; the global stays nil, and
-- the script then sends and reads nothing until the next start.
function PLINTARA.openSocket()
  local udp, err = socket.udp()
  if not udp then
    error(err, 0)
  end
  local ok
  ok, err = udp:settimeout(0.001)
  if ok then
    ok, err = udp:setsockname("127.0.0.1", 0)
  end
  if not ok then
    udp:close()
    error(err, 0)
  end
  return udp
end

-- Each callback does its own work first, then always calls the one that was installed before it.
local function callPrevious(name)
  local previous = PrevEvent[name]
  if previous then
    previous()
  end
end

function LuaExportStart()
  PLINTARA.guard("LuaExportStart", PLINTARA.start)
  callPrevious("LuaExportStart")
end

function LuaExportStop()
  PLINTARA.guard("LuaExportStop", function()
    PLINTARA.writeLog("LuaExportStop called")
  end)
  callPrevious("LuaExportStop")
end

function LuaExportBeforeNextFrame()
  PLINTARA.guard("getAirplaneId", PLINTARA.getAirplaneId)
  PLINTARA.guard("ProcessInput", PLINTARA.ProcessInput)
  callPrevious("LuaExportBeforeNextFrame")
end

function LuaExportAfterNextFrame()
  PLINTARA.guard("LuaExportAfterNextFrame", PLINTARA.sendFrame)
  callPrevious("LuaExportAfterNextFrame")
end
