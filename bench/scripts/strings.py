import time

def run():
    s = ''
    for i in range(1000000):
        s += 'x'
    return len(s)

start = time.perf_counter()
result = run()
print(result, time.perf_counter() - start)
