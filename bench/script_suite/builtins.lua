-- The built-in functions on each i from 1 to n: sqrt, sin, cos, abs, floor
-- and pow, their results cut to whole numbers away from the
-- places where a float and a double could round to different sides.
local floor, sqrt, sin, cos, abs = math.floor, math.sqrt, math.sin, math.cos, math.abs
local s = 0
local i = 1
while i <= n do
    s = s + floor(sqrt(i)) + floor(4 * sin((i % 628) / 64) + 4.5) + floor(3 * cos((i % 400) / 32) + 3.5) + abs(i % 17 - 8) + (i % 5) ^ 2
    s = s % 65521
    i = i + 1
end
print(string.format("%.0f", s))
