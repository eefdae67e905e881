-- loop.lua with the operands of *, >, and the two + swapped.
local t = {}
for j = 0, 99 do t[j] = 0 end
local s = 0
local i = 0
while i < n do
    local k = i % 100
    t[k] = (3 * t[k] + i) % 1000
    if 500 < t[k] then s = 1 + s else s = s - 1 end
    i = 1 + i
end
print(string.format("%.0f", s))
