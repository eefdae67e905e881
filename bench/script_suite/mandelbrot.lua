-- The escape times of a 200 x 200 grid over [-2, 1] x [-1.5, 1.5], at most 32
-- iterations a point, in floats, n times over; the operands stand in either
-- order. (At this grid a float and a double agree on every escape time.)
local total = 0
local r = 0
while r < n do
    local y = 0
    while y < 200 do
        local ci = y * 3 / 200 - 1.5
        local x = 0
        while x < 200 do
            local cr = 3 * x / 200 - 2
            local zr, zi, zr2, zi2 = 0, 0, 0, 0
            local it = 0
            while it < 32 and zr2 + zi2 <= 4 do
                zi = 2 * zr * zi + ci
                zr = cr + zr2 - zi2
                zr2 = zr * zr
                zi2 = zi * zi
                it = it + 1
            end
            total = total + it
            x = x + 1
        end
        total = total % 65521
        y = y + 1
    end
    r = r + 1
end
print(string.format("%.0f", total))
