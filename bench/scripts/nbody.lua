local start = os.clock()
local x, y, z, vx, vy, vz, m = {}, {}, {}, {}, {}, {}, {}
for i = 0, 4 do
  x[i] = i * 1.5 - 3.0
  y[i] = (i % 3) * 0.75 - 0.5
  z[i] = (i % 2) * 0.25
  vx[i] = 0.01 * (i + 1)
  vy[i] = -0.02 * i
  vz[i] = 0.005 * (4 - i)
  m[i] = 1.0 + i * 0.5
end
local dt = 0.001
for step = 1, 40000 do
  for i = 0, 3 do
    for j = i + 1, 4 do
      local dx = x[i] - x[j]
      local dy = y[i] - y[j]
      local dz = z[i] - z[j]
      local d2 = dx * dx + dy * dy + dz * dz
      local dist = math.sqrt(d2)
      local mag = dt / (d2 * dist)
      vx[i] = vx[i] - dx * m[j] * mag
      vy[i] = vy[i] - dy * m[j] * mag
      vz[i] = vz[i] - dz * m[j] * mag
      vx[j] = vx[j] + dx * m[i] * mag
      vy[j] = vy[j] + dy * m[i] * mag
      vz[j] = vz[j] + dz * m[i] * mag
    end
  end
  for i = 0, 4 do
    x[i] = x[i] + dt * vx[i]
    y[i] = y[i] + dt * vy[i]
    z[i] = z[i] + dt * vz[i]
  end
end
local e = 0.0
for i = 0, 4 do
  e = e + 0.5 * m[i] * (vx[i] * vx[i] + vy[i] * vy[i] + vz[i] * vz[i])
  for j = i + 1, 4 do
    local dx = x[i] - x[j]
    local dy = y[i] - y[j]
    local dz = z[i] - z[j]
    e = e - m[i] * m[j] / math.sqrt(dx * dx + dy * dy + dz * dz)
  end
end
local r = e * 1000000000.0
if r < 0 then r = math.ceil(r) else r = math.floor(r) end
print(string.format("%d", r), os.clock() - start,
  string.match(io.open("/proc/self/status"):read("a"), "VmHWM:%s*(%d+)"))
