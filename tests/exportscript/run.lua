-- Runs export-script test files under lua5.1: lua5.1 run.lua cadence_test.lua [more files]
local here = (arg[0]:match("^(.*)/[^/]*$")) or "."
package.path = here .. "/?.lua;" .. here .. "/../../tools/simcockpit/?.lua;" .. package.path
local harness = require("harness")
for i = 1, #arg do
  local path = arg[i]
  if not path:find("/", 1, true) then
    path = here .. "/" .. path
  end
  assert(loadfile(path))(harness)
end
os.exit(harness.run() and 0 or 1)
