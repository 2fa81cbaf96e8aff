import time

def run():
    # Python's way to build a long string: collect the pieces, join them once.
    parts = []
    for i in range(1000000):
        parts.append('x')
    s = ''.join(parts)
    return len(s)

start = time.process_time()
result = run()
print(result, time.process_time() - start,
      [line.split()[1] for line in open('/proc/self/status') if line.startswith('VmHWM')][0])
