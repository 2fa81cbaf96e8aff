local start = os.clock()
local s = 0
for i = 1, 10000000 do
  s = s + i
end
print(s, os.clock() - start,
  string.match(io.open("/proc/self/status"):read("a"), "VmHWM:%s*(%d+)"))
