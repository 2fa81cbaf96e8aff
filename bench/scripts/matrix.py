import time

def run():
    n = 150
    a = [[0] * n for _ in range(n)]
    b = [[0] * n for _ in range(n)]
    c = [[0] * n for _ in range(n)]
    for i in range(n):
        for j in range(n):
            a[i][j] = (i * j + 1) % 17
            b[i][j] = (i + 2 * j) % 13
    for i in range(n):
        for j in range(n):
            s = 0
            for k in range(n):
                s = s + a[i][k] * b[k][j]
            c[i][j] = s
    total = 0
    for i in range(n):
        for j in range(n):
            total = total + c[i][j] * ((i + j) % 5 + 1)
    return total

start = time.process_time()
result = run()
print(result, time.process_time() - start,
      [line.split()[1] for line in open('/proc/self/status') if line.startswith('VmHWM')][0])
