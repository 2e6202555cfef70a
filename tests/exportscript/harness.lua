-- A small test runner for the export-script tests, and a stand-in for the server's end of the UDP link.
local socket = require("socket")
local Cockpit = require("cockpit")

local harness = { cases = {} }

function harness.test(name, body)
  harness.cases[#harness.cases + 1] = { name = name, body = body }
end

local function show(value, indent)
  indent = indent or ""
  if type(value) == "string" then
    return string.format("%q", value)
  end
  if type(value) ~= "table" then
    return tostring(value)
  end
  local keys = {}
  for key in pairs(value) do
    keys[#keys + 1] = key
  end
  table.sort(keys, function(a, b) return tostring(a) < tostring(b) end)
  local parts = {}
  for _, key in ipairs(keys) do
    parts[#parts + 1] = indent .. "  [" .. show(key) .. "] = " .. show(value[key], indent .. "  ")
  end
  return "{\n" .. table.concat(parts, ",\n") .. "\n" .. indent .. "}"
end

local function same(a, b)
  if type(a) ~= "table" or type(b) ~= "table" then
    return a == b
  end
  for key, value in pairs(a) do
    if not same(value, b[key]) then
      return false
    end
  end
  for key in pairs(b) do
    if a[key] == nil then
      return false
    end
  end
  return true
end

function harness.eq(actual, expected, label)
  if not same(actual, expected) then
    error(string.format("%s\nexpected: %s\nactual:   %s", label or "values differ", show(expected), show(actual)), 2)
  end
end

function harness.contains(text, piece, label)
  if not string.find(text, piece, 1, true) then
    error(string.format("%s: %q not found in %q", label or "missing text", piece, text), 2)
  end
end

function harness.count(text, piece)
  local found, start = 0, 1
  while true do
    local at = string.find(text, piece, start, true)
    if not at then
      return found
    end
    found, start = found + 1, at + #piece
  end
end

-- The server's end: a UDP socket on the loopback address that records the script's lines and sends
-- command lines to the script's socket.
local Session = {}
Session.__index = Session

-- Main-panel arguments of every session, with the value texts they give:
-- F/A-18C and Ka-50 "1,0.3,0.7"; F-16C "1,0,0.3,1.0,0.6,0.0"; A-10C "0.5,0.9,1,0".
harness.panel = {
  [107] = 1, [108] = 0.3, [123] = 0.71,
  [186] = 1, [189] = 0.9, [190] = 0.34, [191] = 1, [192] = 0.56, [193] = 0,
  [473] = 0.5, [475] = 0.94, [476] = 1, [477] = 0,
}

-- options as for Cockpit.new, without the port; the cockpit is started, after beforeStart(cockpit) when given.
function harness.open(options, beforeStart)
  local self = setmetatable({}, Session)
  self.udp = assert(socket.udp())
  assert(self.udp:setsockname("127.0.0.1", 0))
  self.udp:settimeout(0)
  local _, port = self.udp:getsockname()
  options.port = port
  self.cockpit = Cockpit.new(options)
  for argument, value in pairs(harness.panel) do
    self.cockpit:setArgument(0, argument, value)
  end
  if beforeStart then
    beforeStart(self.cockpit)
  end
  self.cockpit:start()
  harness.openSessions[#harness.openSessions + 1] = self
  return self
end

-- Everything that has arrived from the script so far, in order.
function Session:collect()
  local lines = {}
  while true do
    local line = self.udp:receive()
    if not line then
      return lines
    end
    lines[#lines + 1] = line
  end
end

-- One frame after the model time moved by dt; returns the lines the frame sent.
function Session:frame(dt)
  self.cockpit:frame(dt)
  return self:collect()
end

-- Sends a line to the script from the server's port, or from the given socket.
function Session:send(line, from)
  local host, port = self.cockpit:scriptAddress()
  assert((from or self.udp):sendto(line, host, port))
end

function Session:close()
  self.cockpit:stop()
  self.cockpit:close()
  self.udp:close()
end

function harness.run()
  local failed = 0
  for _, case in ipairs(harness.cases) do
    harness.openSessions = {}
    local ok, err = xpcall(case.body, debug.traceback)
    for _, session in ipairs(harness.openSessions) do
      session:close()
    end
    if ok then
      print("ok      " .. case.name)
    else
      failed = failed + 1
      print("FAILED  " .. case.name .. "\n" .. tostring(err))
    end
  end
  print(string.format("%d tests, %d failed", #harness.cases, failed))
  return failed == 0
end

harness.Cockpit = Cockpit
return harness
