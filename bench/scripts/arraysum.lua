local start = os.clock()
local a = {}
for i = 1, 1000 do
  a[i] = i - 1
end
local s = 0
for r = 1, 5000 do
  for i = 1, 1000 do
    s = s + a[i]
  end
end
print(s, os.clock() - start,
  string.match(io.open("/proc/self/status"):read("a"), "VmHWM:%s*(%d+)"))
