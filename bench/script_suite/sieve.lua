-- The primes up to n, by crossing out every multiple.
local composite = {}
for i = 0, n do composite[i] = 0 end
local count = 0
local i = 2
while i <= n do
    if composite[i] == 0 then
        count = count + 1
        local j = i + i
        while j <= n do
            composite[j] = 1
            j = j + i
        end
    end
    i = i + 1
end
print(string.format("%.0f", count))
