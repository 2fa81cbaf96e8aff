import time

def run():
    seed = 1
    parts = []
    for i in range(1, 200001):
        seed = (seed * 1103515245 + 12345) % 2147483648
        parts.append('w' + str(seed % 5000))
    text = ' '.join(parts)
    words = text.split(' ')
    words.sort()
    distinct = set()
    run_length = 0
    best = 0
    for i in range(len(words)):
        if i > 0 and words[i] == words[i - 1]:
            run_length = run_length + 1
        else:
            distinct.add(words[i])
            run_length = 1
        if run_length > best:
            best = run_length
    found = 0
    for i in range(1, 100001):
        if ('w' + str(i % 7000)) in distinct:
            found = found + 1
    return len(distinct) * 100000000 + best * 1000000 + found

start = time.process_time()
result = run()
print(result, time.process_time() - start,
      [line.split()[1] for line in open('/proc/self/status') if line.startswith('VmHWM')][0])
