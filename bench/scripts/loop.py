import time

def run():
    s = 0
    for i in range(1, 10000001):
        s = s + i
    return s

start = time.process_time()
result = run()
print(result, time.process_time() - start,
      [line.split()[1] for line in open('/proc/self/status') if line.startswith('VmHWM')][0])
