import time

def fib(n):
    if n < 2:
        return n
    return fib(n - 1) + fib(n - 2)

start = time.process_time()
result = fib(27)
print(result, time.process_time() - start,
      [line.split()[1] for line in open('/proc/self/status') if line.startswith('VmHWM')][0])
