-- 1000 particles moved and bounced inside a 1000 x 1000 box once a frame for
-- n frames; the speeds are eighths, so every position is exact.
local floor = math.floor
local px, py, vx, vy = {}, {}, {}, {}
local x = 17
local i = 0
while i < 1000 do
    x = (x * 75 + 74) % 65537
    px[i] = x % 1000
    vx[i] = (x % 17 - 8) / 8
    x = (x * 75 + 74) % 65537
    py[i] = x % 1000
    vy[i] = (x % 13 - 6) / 8
    i = i + 1
end
local f = 0
while f < n do
    i = 0
    while i < 1000 do
        px[i] = px[i] + vx[i]
        py[i] = py[i] + vy[i]
        if px[i] < 0 or px[i] > 1000 then vx[i] = -vx[i] end
        if py[i] < 0 or py[i] > 1000 then vy[i] = -vy[i] end
        i = i + 1
    end
    f = f + 1
end
local s = 0
i = 0
while i < 1000 do
    s = (s + floor(px[i]) + floor(py[i]) * 3) % 65521
    i = i + 1
end
print(string.format("%.0f", s))
