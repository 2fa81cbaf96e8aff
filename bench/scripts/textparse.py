import time

def run():
    n = 0
    for i in range(1, 200001):
        s = 'id=%d;name=item%d;value=%d' % (i, i % 100, i * 3)
        s = s.replace(';', ',')
        t = s.upper()
        p = t.find('VALUE=') + 1
        n = n + int(t[p + 5:p + 5 + len(t) - p - 5]) % 1000 + p
    return n

start = time.process_time()
result = run()
print(result, time.process_time() - start,
      [line.split()[1] for line in open('/proc/self/status') if line.startswith('VmHWM')][0])
