-- mandelbrot.lua with the operands of the products, sums and comparisons in the other order.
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
            while 32 > it and 4 >= zr2 + zi2 do
                zi = zr * zi * 2 + ci
                zr = zr2 - zi2 + cr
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
