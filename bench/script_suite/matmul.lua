-- An 8 x 8 matrix product, n times, each product reduced modulo 10 to be the
-- next left factor: a[i * 8 + k] * b[k * 8 + j] in the innermost loop.
local a, b, c = {}, {}, {}
for p = 0, 63 do a[p] = 0; b[p] = 0; c[p] = 0 end
local x = 5
local p = 0
while p < 64 do
    x = (x * 75 + 74) % 65537
    a[p] = x % 10
    x = (x * 75 + 74) % 65537
    b[p] = x % 10
    p = p + 1
end
local r = 0
while r < n do
    local i = 0
    while i < 8 do
        local j = 0
        while j < 8 do
            local sum = 0
            local k = 0
            while k < 8 do
                sum = sum + a[i * 8 + k] * b[k * 8 + j]
                k = k + 1
            end
            c[i * 8 + j] = sum
            j = j + 1
        end
        i = i + 1
    end
    p = 0
    while p < 64 do
        a[p] = c[p] % 10
        p = p + 1
    end
    r = r + 1
end
local s = 0
p = 0
while p < 64 do
    s = s + a[p] * (p + 1)
    p = p + 1
end
print(string.format("%.0f", s))
