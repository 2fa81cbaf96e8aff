import time

def run():
    seed = 1
    # Python's way to build a long string: collect the pieces, join them once.
    parts = []
    for i in range(1, 20001):
        seed = (seed * 1103515245 + 12345) % 2147483648
        parts.append('w' + str(seed % 5000) + ' ')
    text = ''.join(parts)
    total = 0
    for i in range(1, 301):
        needle = 'w' + str(i * 7) + ' '
        found = 0
        p = text.find(needle) + 1
        while p > 0:
            found = found + 1
            p = text.find(needle, p - 1 + len(needle)) + 1
        total = total + found * i + (text.find('w' + str(i) + ' ') + 1) % 1000
    return total

start = time.process_time()
result = run()
print(result, time.process_time() - start,
      [line.split()[1] for line in open('/proc/self/status') if line.startswith('VmHWM')][0])
