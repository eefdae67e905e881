-- loop.lua with the literal step of i replaced by a variable.
local t = {}
for j = 0, 99 do t[j] = 0 end
local s = 0
local step = 1
local i = 0
while i < n do
    local k = i % 100
    t[k] = (t[k] * 3 + i) % 1000
    if t[k] > 500 then s = s + 1 else s = s - 1 end
    i = i + step
end
print(string.format("%.0f", s))
