-- loop.lua with the if/else written as a conditional.
local t = {}
for j = 0, 99 do t[j] = 0 end
local s = 0
local i = 0
while i < n do
    local k = i % 100
    t[k] = (t[k] * 3 + i) % 1000
    s = t[k] > 500 and s + 1 or s - 1
    i = i + 1
end
print(string.format("%.0f", s))
