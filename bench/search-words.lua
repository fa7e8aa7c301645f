-- POST a word search over the user's words (first page of 20), varying the text.
local token = os.getenv("BENCH_TOKEN")
local email = os.getenv("BENCH_EMAIL")
local counter = 0

function request()
  counter = counter + 1
  local needle = "word" .. tostring(1000 + (counter * 7919) % 99000)
  local body = '{"search":"' .. needle .. '","email":"' .. email .. '","page":"1","pageSize":"20"}'
  return wrk.format("POST", "/api/search",
    {["Authorization"] = "Bearer " .. token, ["Content-Type"] = "application/json; charset=utf-8"}, body)
end

function response(status, headers, body)
  if status ~= 200 then wrk.thread:stop() end
end
