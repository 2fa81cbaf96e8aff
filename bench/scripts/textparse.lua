local start = os.clock()
local n = 0
for i = 1, 200000 do
  local s = string.format("id=%d;name=item%d;value=%d", i, i % 100, i * 3)
  s = string.gsub(s, ";", ",")
  local t = string.upper(s)
  local p = string.find(t, "VALUE=", 1, true)
  n = n + tonumber(string.sub(t, p + 6, p + 5 + #t - p - 5)) % 1000 + p
end
print(n, os.clock() - start,
  string.match(io.open("/proc/self/status"):read("a"), "VmHWM:%s*(%d+)"))
