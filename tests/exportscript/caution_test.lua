-- The A-10C's master-caution light (argument 404): "1" at once, "0" only once the light has been dark for
-- more than 0.2 s of model time. Each step is a frame at a model time with the light's value.
local h = ...

local cases = {
  { name = "on for one frame", steps = { { 1, 0 }, { 1.125, 1 }, { 1.25, 0 }, { 1.3125, 0 }, { 1.34375, 0 } },
    expect = { "1.125 1", "1.34375 0" } },
  { name = "dark for exactly 0.2 s is a blink", steps = { { 1, 1 }, { 1.1, 0 }, { 1.2, 0 }, { 1.3, 1 }, { 1.4, 1 } },
    expect = { "1 1" } },
  { name = "dark a little longer than 0.2 s", steps = { { 1, 1 }, { 1.1, 0 }, { 1.2, 0 }, { 1.21, 0 }, { 1.5, 0 } },
    expect = { "1 1", "1.21 0" } },
  { name = "steady light is reported once", steps = { { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 1 } },
    expect = { "1 1" } },
  { name = "the dark time counts from the last lit frame",
    steps = { { 1, 1 }, { 1.5, 1 }, { 1.6, 0 }, { 1.65, 0 }, { 1.75, 0 } },
    expect = { "1 1", "1.75 0" } },
  { name = "other values change nothing", steps = { { 1, 0.5 }, { 2, 1 }, { 3, 0.5 }, { 4, 0.5 } },
    expect = { "2 1" } },
  { name = "paused while lit", steps = { { 1, 1 }, { 1, 0 }, { 1, 0 }, { 1.25, 0 } },
    expect = { "1 1", "1.25 0" } },
}

for _, case in ipairs(cases) do
  h.test("master caution: " .. case.name, function()
    local session = h.open{ aircraft = "A-10C" }
    local cockpit = session.cockpit
    local got = {}
    for _, step in ipairs(case.steps) do
      cockpit.time = step[1]
      cockpit:setArgument(0, 404, step[2])
      for _, line in ipairs(session:frame(0)) do
        local data = line:match("^dcsworld,2,0,1,4,2,20,1,(.*)$")
        if data then
          got[#got + 1] = step[1] .. " " .. data
        end
      end
    end
    h.eq(got, case.expect, "caution lines")
  end)
end
