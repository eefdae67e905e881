-- One loop of table arithmetic and an if/else, in the line shapes the
-- variants loop_*.lua rewrite by one token each.
local t = {}
for j = 0, 99 do t[j] = 0 end
local s = 0
local i = 0
while i < n do
    local k = i % 100
    t[k] = (t[k] * 3 + i) % 1000
    if t[k] > 500 then s = s + 1 else s = s - 1 end
    i = i + 1
end
print(string.format("%.0f", s))
