import sys
import time

items = [0] * 200000

def sort_range(low, high):
    i = low
    j = high
    pivot = items[(low + high) // 2]
    while i <= j:
        while items[i] < pivot:
            i = i + 1
        while items[j] > pivot:
            j = j - 1
        if i <= j:
            t = items[i]
            items[i] = items[j]
            items[j] = t
            i = i + 1
            j = j - 1
    if low < j:
        sort_range(low, j)
    if i < high:
        sort_range(i, high)

def run():
    seed = 7
    for i in range(200000):
        seed = (seed * 1103515245 + 12345) % 2147483648
        items[i] = seed % 1000000
    sort_range(0, 199999)
    check = 0
    for i in range(200000):
        check = (check * 31 + items[i]) % 1000000007
    return check

start = time.process_time()
result = run()
print(result, time.process_time() - start,
      [line.split()[1] for line in open('/proc/self/status') if line.startswith('VmHWM')][0])
