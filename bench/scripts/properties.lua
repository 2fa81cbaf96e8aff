-- A table whose field writes go through a setter function, as a host object's published
-- property has one.
local store = { value = 0 }
local target = setmetatable({}, {
  __index = function(_, key) return store[key] end,
  __newindex = function(_, key, v) store[key] = v end,
})

local start = os.clock()
for i = 1, 1000000 do
  target.value = i
end
print(target.value, os.clock() - start,
  string.match(io.open("/proc/self/status"):read("a"), "VmHWM:%s*(%d+)"))
