local start = os.clock()
local x, v = {}, {}
for i = 0, 39 do
  x[i] = math.sin(i * 0.3) * 0.5
  v[i] = 0.0
end
local k = 40.0
local c = 0.02
local dt = 0.001
for step = 1, 20000 do
  for i = 1, 38 do
    v[i] = v[i] + (k * (x[i - 1] - 2.0 * x[i] + x[i + 1]) - c * v[i]) * dt
  end
  for i = 1, 38 do
    x[i] = x[i] + v[i] * dt
  end
end
local e = 0.0
for i = 1, 39 do
  e = e + 0.5 * v[i] * v[i] + 0.5 * k * (x[i] - x[i - 1]) * (x[i] - x[i - 1])
end
local r = e * 1000000000.0
if r < 0 then r = math.ceil(r) else r = math.floor(r) end
print(string.format("%d", r), os.clock() - start,
  string.match(io.open("/proc/self/status"):read("a"), "VmHWM:%s*(%d+)"))
