import time

# A property with a setter, as a host object's published property has one.
class Target:
    def __init__(self):
        self._value = 0

    @property
    def value(self):
        return self._value

    @value.setter
    def value(self, v):
        self._value = v

def run(target):
    for i in range(1, 1000001):
        target.value = i
    return target.value

start = time.process_time()
result = run(Target())
print(result, time.process_time() - start,
      [line.split()[1] for line in open('/proc/self/status') if line.startswith('VmHWM')][0])
