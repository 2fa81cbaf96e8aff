local start = os.clock()
local items = {}

local function sortRange(low, high)
  local i, j = low, high
  local pivot = items[(low + high) // 2]
  while i <= j do
    while items[i] < pivot do i = i + 1 end
    while items[j] > pivot do j = j - 1 end
    if i <= j then
      items[i], items[j] = items[j], items[i]
      i = i + 1
      j = j - 1
    end
  end
  if low < j then sortRange(low, j) end
  if i < high then sortRange(i, high) end
end

local seed = 7
for i = 0, 199999 do
  seed = (seed * 1103515245 + 12345) % 2147483648
  items[i] = seed % 1000000
end
sortRange(0, 199999)
local check = 0
for i = 0, 199999 do
  check = (check * 31 + items[i]) % 1000000007
end
print(check, os.clock() - start,
  string.match(io.open("/proc/self/status"):read("a"), "VmHWM:%s*(%d+)"))
