-- POST a word search over the user's words (first page of 20), varying the text.
local token = os.getenv("BENCH_TOKEN")
local email = os.getenv("BENCH_EMAIL")
-- The needles are "word<n>" over the second set's words (word0 .. word<BENCH_BIG_WORDS - 1>),
-- from word1000 on, so each matches one to a hundred and eleven words.
local big = tonumber(os.getenv("BENCH_BIG_WORDS") or "100000")
local counter = 0

function request()
  counter = counter + 1
  local needle = "word" .. tostring(1000 + (counter * 7919) % (big - 1000))
  local body = '{"search":"' .. needle .. '","email":"' .. email .. '","page":"1","pageSize":"20"}'
  return wrk.format("POST", "/api/search",
    {["Authorization"] = "Bearer " .. token, ["Content-Type"] = "application/json; charset=utf-8"}, body)
end

function response(status, headers, body)
  if status ~= 200 then wrk.thread:stop() end
end
