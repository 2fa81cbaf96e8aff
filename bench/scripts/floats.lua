local start = os.clock()
local s = 0.0
for i = 1, 5000000 do
  s = s + (i * 0.5) / (i + 1.0)
end
print(math.floor(s), os.clock() - start,
  string.match(io.open("/proc/self/status"):read("a"), "VmHWM:%s*(%d+)"))
