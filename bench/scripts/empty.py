import time
print(0, time.process_time() - time.process_time())
