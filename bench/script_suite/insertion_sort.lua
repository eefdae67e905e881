-- Insertion sort of n pseudo-random numbers behind a sentinel in a[0].
local a = {}
for i = 0, n do a[i] = 0 end
a[0] = -1
local x = 1
local i = 1
while i <= n do
    x = (x * 75 + 74) % 65537
    a[i] = x
    i = i + 1
end
i = 2
while i <= n do
    local v = a[i]
    local j = i - 1
    while a[j] > v do
        a[j + 1] = a[j]
        j = j - 1
    end
    a[j + 1] = v
    i = i + 1
end
local s = 0
i = 1
while i <= n do
    s = (s + a[i] * (i % 7 + 1)) % 65521
    i = i + 1
end
print(string.format("%.0f", s))
