-- Each command line of the server: the clickable actions it causes and the lines it makes the script send.
-- A case starts after one frame at model time 0 (whose lines are dropped); each line in `send` is then
-- followed by one frame of 1/64 s, and `after` more frames follow. The 0.2 s exports fall due again only
-- on the 13th frame, so a short case sees nothing but what its commands caused.
local h = ...
local Cockpit = h.Cockpit

local CDU = Cockpit.readDisplay("a10c_cdu_waypt.txt")
local DED = Cockpit.readDisplay("f16c_ded_com1.txt")
local UFC = Cockpit.readDisplay("fa18c_ufc_tcn.txt")

local A10C_PING = "dcsworld,2,0,1,8,2,0,0"
local A10C_VALUES = "dcsworld,2,0,1,4,2,22,11,0.5,0.9,1,0"

local function register(display, flag)
  return "dcsworld,2,0,2,7,1," .. display .. ",1," .. flag
end

local function click(device, command, value)
  return { device = device, command = command, value = value }
end

local cases = {
  -- Set plane: an aircraft the script cannot name is exported as the assumed plane, with plane 0.
  { name = "set plane 2", aircraft = "Yak-52", send = { "dcsworld,2,0,2,4,2,0,0,0" },
    expect = { "dcsworld,2,0,1,8,0,0,0", "dcsworld,2,0,1,4,0,22,11,0.5,0.9,1,0" } },
  { name = "set plane 1", aircraft = "Yak-52", send = { "dcsworld,2,0,2,4,1,0,0,0" },
    expect = { "dcsworld,2,0,1,4,0,25,9,1,0.3,0.7", "dcsworld,2,0,1,8,0,0,0" } },
  { name = "set plane 6 is not an assumed sender", aircraft = "Yak-52", send = { "dcsworld,2,0,2,4,6,0,0,0" },
    expect = {} },
  { name = "set plane x is ignored", aircraft = "Yak-52", send = { "dcsworld,2,0,2,4,x,0,0,0" }, expect = {} },

  -- Register, unregister, clear.
  { name = "register the CDU in the A-10C", aircraft = "A-10C", send = { register(3, 1) }, after = 12,
    expect = { A10C_PING, "dcsworld,2,0,1,2,2,3," .. #CDU .. "," .. CDU, A10C_VALUES },
    log = { "dtypeRegister called\r\nregister called stype:1 dtype:3 bReg:1\r\n" } },
  { name = "register the DED in the F-16C", aircraft = "F-16C_50", send = { register(6, 1) }, after = 12,
    expect = { "dcsworld,2,0,1,2,6,6," .. #DED .. "," .. DED, "dcsworld,2,0,1,4,6,17,19,1,0,0.3,1.0,0.6,0.0" } },
  { name = "register the UFC in the F/A-18C", aircraft = "FA-18C_hornet", send = { register(6, 1) }, after = 12,
    expect = { "dcsworld,2,0,1,2,1,6," .. #UFC .. "," .. UFC, "dcsworld,2,0,1,4,1,25,9,1,0.3,0.7" } },
  { name = "register a display that has no text", aircraft = "A-10C", send = { register(5, 1) }, after = 12,
    expect = { A10C_PING, A10C_VALUES } },
  { name = "unregister", aircraft = "A-10C", send = { register(3, 1), register(3, 0) }, after = 11,
    expect = { A10C_PING, A10C_VALUES } },
  { name = "clear all", aircraft = "A-10C", send = { register(3, 1), "dcsworld,2,0,2,7,1,0,1,2" }, after = 11,
    expect = { A10C_PING, A10C_VALUES } },
  { name = "register display 11 is ignored", aircraft = "A-10C", send = { register(11, 1) }, after = 12,
    expect = { A10C_PING, A10C_VALUES }, notLogged = { "register called", "failed" } },
  { name = "register display abc is ignored", aircraft = "A-10C", send = { register("abc", 1) }, after = 12,
    expect = { A10C_PING, A10C_VALUES }, notLogged = { "register called", "failed" } },
  { name = "register with another flag", aircraft = "A-10C", send = { register(3, 5) }, after = 12,
    expect = { A10C_PING, A10C_VALUES }, log = { "Register Device Protocol Invalid\r\n" } },

  -- Query: answered with the master-caution state, only in the A-10C.
  { name = "query in the A-10C", aircraft = "A-10C", send = { "dcsworld,2,0,2,5,2,24,0" },
    expect = { "dcsworld,2,0,1,4,2,20,1,0" } },
  { name = "query with the light on", aircraft = "A-10C", caution = 1, send = { "dcsworld,2,0,2,5,2,24,0" },
    expect = { "dcsworld,2,0,1,4,2,20,1,1" } },
  { name = "query for an unnamed aircraft assumed as the A-10C", aircraft = "Yak-52",
    send = { "dcsworld,2,0,2,4,2,0,0,0", "dcsworld,2,0,2,5,2,24,0" },
    expect = { "dcsworld,2,0,1,8,0,0,0", "dcsworld,2,0,1,4,0,22,11,0.5,0.9,1,0", "dcsworld,2,0,1,4,0,20,1,0" } },
  { name = "query in the F/A-18C", aircraft = "FA-18C_hornet", send = { "dcsworld,2,0,2,5,2,24,0" }, expect = {} },
  { name = "query of another device", aircraft = "A-10C", send = { "dcsworld,2,0,2,5,2,23,0" }, expect = {} },
  { name = "query for another plane", aircraft = "A-10C", send = { "dcsworld,2,0,2,5,1,24,0" }, expect = {} },

  -- Input: the data is the cockpit device, the command and the value.
  { name = "ICP key", aircraft = "F-16C_50", send = { "dcsworld,2,0,2,6,6,6,9,17,3002,1" },
    expect = {}, clicks = { click(17, 3002, 1) } },
  { name = "ICP wheel", aircraft = "F-16C_50", send = { "dcsworld,2,0,2,6,6,6,9,17,3030,-0.1" },
    expect = {}, clicks = { click(17, 3030, -0.1) } },
  { name = "relayed client input", aircraft = "A-10C", send = { "dcsworld,2,0,2,6,2,6,13,9,3001,1.0" },
    expect = {}, clicks = { click(9, 3001, 1) } },
  { name = "one command per frame", aircraft = "A-10C", sendTogether = {
      "dcsworld,2,0,2,6,2,6,9,9,3001,1", "dcsworld,2,0,2,6,2,6,9,9,3002,0" }, after = 1,
    expect = {}, clicks = { click(9, 3001, 1), click(9, 3002, 0) }, clicksAfterFirstFrame = 1 },
  { name = "input of a non-numeric device", aircraft = "A-10C", send = { "dcsworld,2,0,2,6,2,6,9,x,3001,1" },
    expect = {}, clicks = {} },
  { name = "input without a value", aircraft = "A-10C", send = { "dcsworld,2,0,2,6,2,6,9,9,3001" },
    expect = {}, clicks = {} },
  { name = "input on a device that does not exist", aircraft = "A-10C", send = { "dcsworld,2,0,2,6,2,6,9,999,3001,1" },
    expect = {}, clicks = {} },
  { name = "input not marked as a clickable action", aircraft = "A-10C",
    send = { "dcsworld,2,0,2,6,2,5,9,9,3001,1" }, expect = {}, clicks = {} },

  -- The line check.
  { name = "minor version 1", aircraft = "A-10C", send = { "dcsworld,2,1,2,6,2,6,9,9,3001,1" }, clicks = {},
    expect = {} },
  { name = "source other than the server", aircraft = "A-10C", send = { "dcsworld,2,0,3,6,2,6,9,9,3001,1" },
    clicks = {}, expect = {} },
  { name = "another tag", aircraft = "A-10C", send = { "dcsworlD,2,0,2,6,2,6,9,9,3001,1" }, clicks = {},
    expect = {} },
  { name = "a line without a comma", aircraft = "A-10C", send = { "dcsworld" }, expect = {},
    notLogged = { "datatype protocol invalid" } },
  { name = "another data type", aircraft = "A-10C", send = { "dcsworld,2,0,2,9,2,0,0" }, expect = {},
    log = { "datatype protocol invalid\r\n" } },
}

for _, case in ipairs(cases) do
  h.test("command: " .. case.name, function()
    local session = h.open{ aircraft = case.aircraft }
    local cockpit = session.cockpit
    cockpit:setArgument(0, 404, case.caution or 0)
    session:frame(0)
    local got = {}
    local function frame()
      for _, line in ipairs(session:frame(1 / 64)) do
        got[#got + 1] = line
      end
    end
    for _, line in ipairs(case.send or {}) do
      session:send(line)
      frame()
    end
    if case.sendTogether then
      for _, line in ipairs(case.sendTogether) do
        session:send(line)
      end
      frame()
      h.eq(#cockpit.clicks, case.clicksAfterFirstFrame, "clicks after the first frame")
    end
    for _ = 1, case.after or 0 do
      frame()
    end
    h.eq(got, case.expect, "lines sent")
    h.eq(cockpit.clicks, case.clicks or {}, "clickable actions")
    local log = cockpit:log()
    for _, text in ipairs(case.log or {}) do
      h.contains(log, text, "log")
    end
    for _, text in ipairs(case.notLogged or {}) do
      h.eq(h.count(log, text), 0, "log lines with " .. text)
    end
  end)
end

-- Only the server's address and port may command the script.
h.test("a datagram from another port is ignored", function()
  local session = h.open{ aircraft = "F-16C_50" }
  session:frame(0)
  local intruder = assert(require("socket").udp())
  assert(intruder:setsockname("127.0.0.1", 0))
  session:send("dcsworld,2,0,2,6,6,6,9,17,3002,1", intruder)
  session:frame(1 / 64)
  session:send(register(6, 1), intruder)
  h.eq(session:frame(1 / 64), {}, "lines after a register line from another port")
  h.eq(session.cockpit.clicks, {}, "clicks")
  intruder:close()

  session:send("dcsworld,2,0,2,6,6,6,9,17,3002,1")
  session:frame(1 / 64)
  h.eq(session.cockpit.clicks, { click(17, 3002, 1) }, "clicks from the server's port")
end)

h.test("the script's socket is bound to the loopback address", function()
  local session = h.open{ aircraft = "A-10C" }
  h.eq(session.cockpit:scriptAddress(), "127.0.0.1", "bound address")
end)
