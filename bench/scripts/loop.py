import time

def run():
    s = 0
    for i in range(1, 10000001):
        s = s + i
    return s

start = time.perf_counter()
result = run()
print(result, time.perf_counter() - start)
