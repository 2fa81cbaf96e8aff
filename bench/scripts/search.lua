local start = os.clock()
local seed = 1
local parts = {}
for i = 1, 20000 do
  seed = (seed * 1103515245 + 12345) % 2147483648
  parts[i] = "w" .. (seed % 5000) .. " "
end
local text = table.concat(parts)
local total = 0
for i = 1, 300 do
  local needle = "w" .. (i * 7) .. " "
  local found = 0
  local p = string.find(text, needle, 1, true)
  while p do
    found = found + 1
    p = string.find(text, needle, p + #needle, true)
  end
  total = total + found * i + (string.find(text, "w" .. i .. " ", 1, true) or 0) % 1000
end
print(total, os.clock() - start,
  string.match(io.open("/proc/self/status"):read("a"), "VmHWM:%s*(%d+)"))
