import time

def run():
    n = 0
    for i in range(1, 300001):
        s = 'item' + str(i) + '-value'
        t = s[0:6].upper()
        n = n + s.find('-') + 1 + len(t)
    return n

start = time.perf_counter()
result = run()
print(result, time.perf_counter() - start)
