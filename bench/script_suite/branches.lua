-- Data-dependent branches on a pseudo-random sequence: nested if/else, a
-- running maximum and minimum as conditionals, and a counter by '?:'.
local x = 11
local a, b, c = 0, 0, 0
local high, low, odd = 0, 65537, 0
local i = 0
while i < n do
    x = (x * 75 + 74) % 65537
    local r = x % 3
    if r == 0 then
        a = a + 1
    else
        if r == 1 then
            b = b + 2
        else
            c = c + 3
        end
    end
    high = x > high and x or high
    low = low > x and x or low
    odd = x % 2 == 1 and odd + 1 or odd
    i = i + 1
end
print(string.format("%.0f", (a % 65521 + b % 65521 * 3 + c % 65521 * 7 + high + low + odd) % 65521))
