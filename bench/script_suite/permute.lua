-- A permutation of 1000 places applied n times through nested indices,
-- a[p[i]] and a[p[p[i]]], and the result moved back element by element.
local p, a, t = {}, {}, {}
local i = 0
while i < 1000 do
    p[i] = i
    a[i] = i % 97
    t[i] = 0
    i = i + 1
end
local x = 13
i = 999
while i > 0 do
    x = (x * 75 + 74) % 65537
    local j = x % (i + 1)
    local tmp = p[i]
    p[i] = p[j]
    p[j] = tmp
    i = i - 1
end
local r = 0
while r < n do
    i = 0
    while i < 1000 do
        t[i] = a[p[i]] + a[p[p[i]]] % 3
        i = i + 1
    end
    i = 0
    while i < 1000 do
        a[i] = t[i] % 97
        i = i + 1
    end
    r = r + 1
end
local s = 0
i = 0
while i < 1000 do
    s = (s + a[i] * (i % 11 + 1)) % 65521
    i = i + 1
end
print(string.format("%.0f", s))
