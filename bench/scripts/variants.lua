local start = os.clock()

local function scale(v, f) return v * f end
local function pick(v, w)
  if v > w then return v end
  return w
end
local function accumulate(total, part) return total + part end

local s = 0
for i = 1, 1000000 do
  s = accumulate(s, pick(scale(i % 10, 0.5), 2))
  s = accumulate(s, scale(i % 7, 3))
end
print(string.format("%d", math.floor(s)), os.clock() - start,
  string.match(io.open("/proc/self/status"):read("a"), "VmHWM:%s*(%d+)"))
