-- The game of life on a 32 x 32 torus-free board framed by dead cells, n
-- generations: eight neighbour reads a cell, then the new board moved back
-- element by element.
local w = 34
local a, b = {}, {}
for p = 0, 1156 do a[p] = 0; b[p] = 0 end
local x = 3
local p = 0
while p < 1156 do
    x = (x * 75 + 74) % 65537
    local row = math.floor(p / w)
    local col = p - row * w
    if row > 0 and row < 33 and col > 0 and col < 33 and x % 3 == 0 then a[p] = 1 end
    p = p + 1
end
local g = 0
while g < n do
    local row = 1
    while row < 33 do
        p = row * w + 1
        local last = p + 32
        while p < last do
            local nb = a[p - w - 1] + a[p - w] + a[p - w + 1] + a[p - 1] + a[p + 1] + a[p + w - 1] + a[p + w] + a[p + w + 1]
            if nb == 3 then
                b[p] = 1
            else
                if nb == 2 then
                    b[p] = a[p]
                else
                    b[p] = 0
                end
            end
            p = p + 1
        end
        row = row + 1
    end
    p = 0
    while p < 1156 do
        a[p] = b[p]
        p = p + 1
    end
    g = g + 1
end
local s = 0
p = 0
while p < 1156 do
    s = (s + a[p] * (p % 13 + 1)) % 65521
    p = p + 1
end
print(string.format("%.0f", s))
