-- What each aircraft sends, and when, under a model time of 1/64 s per frame (exact in binary, so the
-- 0.2 s and 1 s steps fall between frames the same way every run).
local h = ...

local FPS = 64
local FRAMES = 128
-- A 0.2 s step is first reached 13 frames (0.203 s) after the previous export.
local EVERY_13 = { 0, 13, 26, 39, 52, 65, 78, 91, 104, 117 }
local EVERY_64 = { 0, 64 }

local cases = {
  { aircraft = "FA-18C_hornet", ping = "dcsworld,2,0,1,8,1,0,0",
    values = "dcsworld,2,0,1,4,1,25,9,1,0.3,0.7", valueFrames = EVERY_13, pingFrames = EVERY_64 },
  { aircraft = "A-10C", ping = "dcsworld,2,0,1,8,2,0,0", pingFirst = true,
    values = "dcsworld,2,0,1,4,2,22,11,0.5,0.9,1,0", valueFrames = EVERY_13, pingFrames = EVERY_13 },
  { aircraft = "Ka-50", ping = "dcsworld,2,0,1,8,4,0,0",
    values = "dcsworld,2,0,1,4,4,25,9,1,0.3,0.7", valueFrames = EVERY_13, pingFrames = EVERY_64 },
  { aircraft = "F-16C_50", ping = "dcsworld,2,0,1,8,6,0,0",
    values = "dcsworld,2,0,1,4,6,17,19,1,0,0.3,1.0,0.6,0.0", valueFrames = EVERY_13, pingFrames = EVERY_64 },
  { aircraft = "AV8BNA", ping = "dcsworld,2,0,1,8,3,0,0", valueFrames = {}, pingFrames = EVERY_64 },
  { aircraft = "M-2000C", ping = "dcsworld,2,0,1,8,5,0,0", valueFrames = {}, pingFrames = EVERY_64 },
  { aircraft = "Yak-52", valueFrames = {}, pingFrames = {} },
  { aircraft = false, valueFrames = {}, pingFrames = {} },
}

local function set(list)
  local result = {}
  for _, item in ipairs(list) do
    result[item] = true
  end
  return result
end

for _, case in ipairs(cases) do
  h.test("cadence of " .. tostring(case.aircraft or "no aircraft"), function()
    local session = h.open{ aircraft = case.aircraft }
    local valueFrames, pingFrames = set(case.valueFrames), set(case.pingFrames)
    local got, want = {}, {}
    for frame = 0, FRAMES - 1 do
      for _, line in ipairs(session:frame(frame == 0 and 0 or 1 / FPS)) do
        got[#got + 1] = frame .. " " .. line
      end
      local lines = {}
      if valueFrames[frame] then
        lines[#lines + 1] = case.values
      end
      if pingFrames[frame] then
        table.insert(lines, case.pingFirst and 1 or #lines + 1, case.ping)
      end
      for _, line in ipairs(lines) do
        want[#want + 1] = frame .. " " .. line
      end
    end
    h.eq(got, want, "lines by frame")

    -- While the simulation is paused the model time stands still, and nothing is sent.
    for _ = 1, 2 * FPS do
      h.eq(session:frame(0), {}, "lines while paused")
    end
  end)
end

h.test("an unnamed aircraft is written to the log on every frame", function()
  local session = h.open{ aircraft = "Yak-52" }
  for _ = 1, 3 do
    session:frame(1 / FPS)
  end
  h.eq(h.count(session.cockpit:log(), "Yak-52\r\n"), 3, "log lines")
end)

h.test("no player object: nothing sent and nothing logged", function()
  local session = h.open{ aircraft = "A-10C" }
  session.cockpit.objectMissing = true
  h.eq(session:frame(1), {}, "lines")
  h.eq(session.cockpit:log(), "plintara log entry start\r\n", "log")
end)
