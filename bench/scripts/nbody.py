import math
import time

def run():
    x = [i * 1.5 - 3.0 for i in range(5)]
    y = [(i % 3) * 0.75 - 0.5 for i in range(5)]
    z = [(i % 2) * 0.25 for i in range(5)]
    vx = [0.01 * (i + 1) for i in range(5)]
    vy = [-0.02 * i for i in range(5)]
    vz = [0.005 * (4 - i) for i in range(5)]
    m = [1.0 + i * 0.5 for i in range(5)]
    dt = 0.001
    for step in range(40000):
        for i in range(4):
            for j in range(i + 1, 5):
                dx = x[i] - x[j]
                dy = y[i] - y[j]
                dz = z[i] - z[j]
                d2 = dx * dx + dy * dy + dz * dz
                dist = math.sqrt(d2)
                mag = dt / (d2 * dist)
                vx[i] = vx[i] - dx * m[j] * mag
                vy[i] = vy[i] - dy * m[j] * mag
                vz[i] = vz[i] - dz * m[j] * mag
                vx[j] = vx[j] + dx * m[i] * mag
                vy[j] = vy[j] + dy * m[i] * mag
                vz[j] = vz[j] + dz * m[i] * mag
        for i in range(5):
            x[i] = x[i] + dt * vx[i]
            y[i] = y[i] + dt * vy[i]
            z[i] = z[i] + dt * vz[i]
    e = 0.0
    for i in range(5):
        e = e + 0.5 * m[i] * (vx[i] * vx[i] + vy[i] * vy[i] + vz[i] * vz[i])
        for j in range(i + 1, 5):
            dx = x[i] - x[j]
            dy = y[i] - y[j]
            dz = z[i] - z[j]
            e = e - m[i] * m[j] / math.sqrt(dx * dx + dy * dy + dz * dz)
    return int(e * 1000000000.0)

start = time.process_time()
result = run()
print(result, time.process_time() - start,
      [line.split()[1] for line in open('/proc/self/status') if line.startswith('VmHWM')][0])
