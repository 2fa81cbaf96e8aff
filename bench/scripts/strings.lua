-- Lua strings are immutable and s = s .. "x" copies the whole string each time; the
-- idiomatic way to build a long string is a buffer table joined at the end.
local start = os.clock()
local parts = {}
for i = 1, 1000000 do
  parts[#parts + 1] = "x"
end
local s = table.concat(parts)
print(#s, os.clock() - start,
  string.match(io.open("/proc/self/status"):read("a"), "VmHWM:%s*(%d+)"))
