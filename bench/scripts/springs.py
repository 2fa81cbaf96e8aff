import math
import time

def run():
    x = [math.sin(i * 0.3) * 0.5 for i in range(40)]
    v = [0.0] * 40
    k = 40.0
    c = 0.02
    dt = 0.001
    for step in range(20000):
        for i in range(1, 39):
            v[i] = v[i] + (k * (x[i - 1] - 2.0 * x[i] + x[i + 1]) - c * v[i]) * dt
        for i in range(1, 39):
            x[i] = x[i] + v[i] * dt
    e = 0.0
    for i in range(1, 40):
        e = e + 0.5 * v[i] * v[i] + 0.5 * k * (x[i] - x[i - 1]) * (x[i] - x[i - 1])
    return int(e * 1000000000.0)

start = time.process_time()
result = run()
print(result, time.process_time() - start,
      [line.split()[1] for line in open('/proc/self/status') if line.startswith('VmHWM')][0])
