local start = os.clock()
local n = 0
for i = 1, 300000 do
  local s = "item" .. i .. "-value"
  local t = string.upper(string.sub(s, 1, 6))
  n = n + string.find(s, "-", 1, true) + #t
end
print(n, os.clock() - start,
  string.match(io.open("/proc/self/status"):read("a"), "VmHWM:%s*(%d+)"))
