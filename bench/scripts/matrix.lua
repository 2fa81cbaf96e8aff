local start = os.clock()
local n = 150
local a, b, c = {}, {}, {}
for i = 0, n - 1 do
  a[i], b[i], c[i] = {}, {}, {}
  for j = 0, n - 1 do
    a[i][j] = (i * j + 1) % 17
    b[i][j] = (i + 2 * j) % 13
  end
end
for i = 0, n - 1 do
  for j = 0, n - 1 do
    local s = 0
    for k = 0, n - 1 do
      s = s + a[i][k] * b[k][j]
    end
    c[i][j] = s
  end
end
local total = 0
for i = 0, n - 1 do
  for j = 0, n - 1 do
    total = total + c[i][j] * ((i + j) % 5 + 1)
  end
end
print(total, os.clock() - start,
  string.match(io.open("/proc/self/status"):read("a"), "VmHWM:%s*(%d+)"))
