local start = os.clock()
local seed = 1
local parts = {}
for i = 1, 200000 do
  seed = (seed * 1103515245 + 12345) % 2147483648
  parts[i] = "w" .. (seed % 5000)
end
local text = table.concat(parts, " ")
local words = {}
for word in string.gmatch(text, "[^ ]+") do
  words[#words + 1] = word
end
table.sort(words)
local distinct, count = {}, 0
local run, best = 0, 0
for i = 1, #words do
  if i > 1 and words[i] == words[i - 1] then
    run = run + 1
  else
    distinct[words[i]] = true
    count = count + 1
    run = 1
  end
  if run > best then best = run end
end
local found = 0
for i = 1, 100000 do
  if distinct["w" .. (i % 7000)] then found = found + 1 end
end
print(count * 100000000 + best * 1000000 + found, os.clock() - start,
  string.match(io.open("/proc/self/status"):read("a"), "VmHWM:%s*(%d+)"))
