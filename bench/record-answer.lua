-- POST one flashcard answer per request, cycling through the set's words.
local set_id = os.getenv("BENCH_SET_ID")
local token = os.getenv("BENCH_TOKEN")
local ids = {}
for line in io.lines(os.getenv("BENCH_WORD_IDS")) do ids[#ids + 1] = line end
local counter = 0

function setup(thread)
  thread:set("offset", math.random(1, #ids))
end

function request()
  counter = counter + 1
  local word_id = ids[((offset or 0) + counter) % #ids + 1]
  local passed = (counter % 3 ~= 0) and "true" or "false"
  local body = '{"set_id":"' .. set_id .. '","word_id":"' .. word_id .. '","passed":' .. passed .. '}'
  return wrk.format("POST", "/api/flashcards",
    {["Authorization"] = "Bearer " .. token, ["Content-Type"] = "application/json; charset=utf-8"}, body)
end

function response(status, headers, body)
  if status ~= 200 then wrk.thread:stop() end
end
