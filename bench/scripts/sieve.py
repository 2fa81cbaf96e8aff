import time

def run():
    n = 2000000
    composite = [False] * (n + 1)
    count = 0
    for i in range(2, n + 1):
        if not composite[i]:
            count = count + 1
            j = i * i
            while j <= n:
                composite[j] = True
                j = j + i
    return count

start = time.process_time()
result = run()
print(result, time.process_time() - start,
      [line.split()[1] for line in open('/proc/self/status') if line.startswith('VmHWM')][0])
