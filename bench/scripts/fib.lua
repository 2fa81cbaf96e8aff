local function fib(n)
  if n < 2 then return n end
  return fib(n - 1) + fib(n - 2)
end

local start = os.clock()
local result = fib(27)
print(result, os.clock() - start,
  string.match(io.open("/proc/self/status"):read("a"), "VmHWM:%s*(%d+)"))
