-- No fault of the script's own work reaches the simulator, and the exporters installed before it
-- (the simulator's own callbacks, counted by the cockpit) always run. A frame that raised an error here
-- would fail the test with that error.
local h = ...

local FRAMES = 20

local function chainedCalls(session)
  return {
    before = session.cockpit.defaultCalls.LuaExportBeforeNextFrame,
    after = session.cockpit.defaultCalls.LuaExportAfterNextFrame,
    chainedBefore = session.cockpit.env.ChainedExportCalls.LuaExportBeforeNextFrame,
    chainedAfter = session.cockpit.env.ChainedExportCalls.LuaExportAfterNextFrame,
  }
end

local function allCalled(frames)
  return { before = frames, after = frames, chainedBefore = frames, chainedAfter = frames }
end

-- Runs FRAMES frames of 1/64 s; every line the server got meanwhile, in order.
local function runFrames(session)
  local lines = {}
  for _ = 1, FRAMES do
    for _, line in ipairs(session:frame(1 / 64)) do
      lines[#lines + 1] = line
    end
  end
  return lines
end

h.test("a failing sendto still chains, and loses only its own line", function()
  local session = h.open{ aircraft = "A-10C" }
  -- A display text larger than a UDP datagram makes the real sendto fail.
  session.cockpit.displays[3] = string.rep("x", 70000)
  session:send("dcsworld,2,0,2,7,1,3,1,1")
  local lines = runFrames(session)
  h.eq(chainedCalls(session), allCalled(FRAMES), "callbacks run")
  -- Frames 1 and 14 are due: ping and values still go out around the display that could not be sent.
  h.eq(lines, { "dcsworld,2,0,1,8,2,0,0", "dcsworld,2,0,1,4,2,22,11,0.5,0.9,1,0",
    "dcsworld,2,0,1,8,2,0,0", "dcsworld,2,0,1,4,2,22,11,0.5,0.9,1,0" }, "lines")
  h.eq(h.count(session.cockpit:log(), "sendto failed: Message too long\r\n"), 1, "logged once")
end)

-- Simulator functions that raise an error; each case runs FRAMES frames with one input line.
local raising = {
  { fn = "LoGetModelTime", where = "LuaExportAfterNextFrame" },
  { fn = "LoGetPlayerPlaneId", where = "getAirplaneId" },
  { fn = "LoGetObjectById", where = "getAirplaneId" },
  { fn = "GetDevice", where = "LuaExportAfterNextFrame" },
  { fn = "get_argument_value", where = "LuaExportAfterNextFrame" },
  { fn = "list_indication", where = "LuaExportAfterNextFrame" },
  { fn = "performClickableAction", where = "ProcessInput" },
}

for _, case in ipairs(raising) do
  h.test("an error in " .. case.fn .. " stays in the script", function()
    local session = h.open{ aircraft = "A-10C" }
    session:send("dcsworld,2,0,2,7,1,3,1,1")
    session:frame(0)
    session.cockpit:fail(case.fn, "simulated fault")
    session:send("dcsworld,2,0,2,6,2,6,9,9,3001,1")
    for _ = 1, FRAMES do
      session:frame(1 / 64)
    end
    h.eq(chainedCalls(session), allCalled(FRAMES + 1), "callbacks run")
    h.eq(h.count(session.cockpit:log(), case.where .. " failed: simulated fault\r\n"), 1, "logged once")

    -- Once the simulator behaves again, so does the script.
    session.cockpit:fail(case.fn, nil)
    session.cockpit.time = 100
    local lines = session:frame(0)
    h.eq(lines[1], "dcsworld,2,0,1,8,2,0,0", "ping after recovery")
  end)
end

h.test("an error in the start callback still chains", function()
  local session = h.open{ aircraft = "A-10C" }
  h.eq(session.cockpit.defaultCalls.LuaExportStart, 1, "simulator start callback")
  h.eq(session.cockpit.env.ChainedExportCalls.LuaExportStart, 1, "chained start callback")
  -- A second start whose socket cannot be made: the previous callbacks still run.
  local env = session.cockpit.env
  local realRequire = env.require
  env.require = function(name)
    if name == "socket" then
      error("no socket library", 0)
    end
    return realRequire(name)
  end
  session.cockpit:start()
  env.require = realRequire
  h.eq(session.cockpit.defaultCalls.LuaExportStart, 2, "simulator start callback")
  h.contains(session.cockpit:log(), "LuaExportStart failed: no socket library\r\n", "log")
end)

-- A socket library whose UDP socket fails at one step of the script's start; the socket it hands out is the real
-- one behind a wrapper that records whether it was closed.
local function failingSocketLibrary(failingStep, message, record)
  local real = require("socket")
  local library = setmetatable({}, { __index = real })
  library.udp = function()
    if failingStep == "udp" then
      return nil, message
    end
    local udp = assert(real.udp())
    record.socket = udp
    return setmetatable({}, { __index = function(_, name)
      if name == failingStep then
        return function() return nil, message end
      end
      if name == "close" then
        record.closed = true
      end
      local method = udp[name]
      return function(_, ...) return method(udp, ...) end
    end })
  end
  return library
end

-- A start that fails part of the way leaves no socket behind: one without its time-out, or not bound to
-- loopback, would block the simulator's frame in its first receive. The script then stays quiet, and the next
-- start that works brings it back.
for _, case in ipairs({
  { step = "udp", message = "too many open files" },
  { step = "settimeout", message = "time-out refused" },
  { step = "setsockname", message = "address already in use" },
}) do
  h.test("a start whose " .. case.step .. " fails leaves no socket and stays quiet", function()
    local record = {}
    local realRequire
    local session = h.open({ aircraft = "A-10C" }, function(cockpit)
      local env = cockpit.env
      realRequire = env.require
      env.require = function(name)
        if name == "socket" then
          return failingSocketLibrary(case.step, case.message, record)
        end
        return realRequire(name)
      end
    end)
    local env = session.cockpit.env
    h.eq(rawget(env, "c"), nil, "socket after the failed start")
    if record.socket then
      h.eq(record.closed, true, "the half-made socket is closed")
    end
    h.contains(session.cockpit:log(), "LuaExportStart failed: " .. case.message .. "\r\n", "log")
    h.eq(runFrames(session), {}, "lines sent without a socket")
    h.eq(chainedCalls(session), allCalled(FRAMES), "callbacks run")

    env.require = realRequire
    session.cockpit:start()
    session.cockpit.time = 100
    h.eq(session:frame(0)[1], "dcsworld,2,0,1,8,2,0,0", "ping after a start that works")
  end)
end

h.test("stop is logged and chained", function()
  local session = h.open{ aircraft = "A-10C" }
  session.cockpit:stop()
  h.eq(session.cockpit.defaultCalls.LuaExportStop, 1, "simulator stop callback")
  h.eq(session.cockpit.env.ChainedExportCalls.LuaExportStop, 1, "chained stop callback")
  h.eq(session.cockpit:log(), "plintara log entry start\r\nLuaExportStop called\r\n", "log")
end)
