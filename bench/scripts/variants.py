import time

def scale(v, f):
    return v * f

def pick(v, w):
    if v > w:
        return v
    return w

def accumulate(total, part):
    return total + part

def run():
    s = 0
    for i in range(1, 1000001):
        s = accumulate(s, pick(scale(i % 10, 0.5), 2))
        s = accumulate(s, scale(i % 7, 3))
    return int(s)

start = time.process_time()
result = run()
print(result, time.process_time() - start,
      [line.split()[1] for line in open('/proc/self/status') if line.startswith('VmHWM')][0])
