import time

def run():
    a = [0] * 1000
    for i in range(1000):
        a[i] = i
    s = 0
    for r in range(5000):
        for i in range(1000):
            s = s + a[i]
    return s

start = time.process_time()
result = run()
print(result, time.process_time() - start,
      [line.split()[1] for line in open('/proc/self/status') if line.startswith('VmHWM')][0])
