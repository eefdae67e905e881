-- The Collatz steps of every start from 1 to 3000, n times over: a loop whose
-- length depends on the data, with an if/else on the parity.
local total = 0
local r = 0
while r < n do
    local i = 1
    while i <= 3000 do
        local x = i
        local steps = 0
        while x ~= 1 do
            if x % 2 == 0 then
                x = x / 2
            else
                x = 3 * x + 1
            end
            steps = steps + 1
        end
        total = (total + steps) % 65521
        i = i + 1
    end
    r = r + 1
end
print(string.format("%.0f", total))
