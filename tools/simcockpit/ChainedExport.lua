-- A second exporter of the kind users keep in Export.lua after the Kestrune loading line. It counts its
-- own calls and then calls whatever callback was installed before it, as well-behaved exporters do.
ChainedExportCalls = {}
local previous = {}
for _, name in ipairs({ "LuaExportStart", "LuaExportBeforeNextFrame", "LuaExportAfterNextFrame", "LuaExportStop" }) do
  ChainedExportCalls[name] = 0
  previous[name] = _G[name]
  _G[name] = function()
    ChainedExportCalls[name] = ChainedExportCalls[name] + 1
    if previous[name] then
      previous[name]()
    end
  end
end
