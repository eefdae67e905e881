-- Bubble sort of n pseudo-random numbers, swapping neighbours through a temporary.
local a = {}
for i = 0, n do a[i] = 0 end
local x = 7
local i = 0
while i < n do
    x = (x * 75 + 74) % 65537
    a[i] = x
    i = i + 1
end
i = 0
while i < n - 1 do
    local j = 0
    while j < n - 1 - i do
        if a[j] > a[j + 1] then
            local tmp = a[j]
            a[j] = a[j + 1]
            a[j + 1] = tmp
        end
        j = j + 1
    end
    i = i + 1
end
local s = 0
i = 0
while i < n do
    s = (s + a[i] * (i % 5 + 1)) % 65521
    i = i + 1
end
print(string.format("%.0f", s))
