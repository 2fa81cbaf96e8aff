import time

def run():
    n = 0
    for i in range(1, 300001):
        s = f'item{i}-value'
        t = s[:6].upper()
        n = n + s.find('-') + 1 + len(t)
    return n

start = time.process_time()
result = run()
print(result, time.process_time() - start,
      [line.split()[1] for line in open('/proc/self/status') if line.startswith('VmHWM')][0])
