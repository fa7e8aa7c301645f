-- The mixed traffic of many learners for wrk (bench/run-soak). Each request is made by a learner
-- drawn at random from BENCH_LEARNERS (lines of seed.py --learners: TOKEN USER_ID EMAIL
-- SET_ID:WORD_ID,... per set), the step drawn from the weighted mix below. Two steps start a
-- chain whose next request is sent once the reply to the one before has come:
--   sign-in:  login (client token) -> logout of the new session;
--   import:   a new set -> 50 words in one words/batch -> an exam of it -> the set deleted.
-- done() prints "SOAK ..." lines that run-soak reads: totals, latencies, socket errors, the
-- failed replies (status and message) and the steps sent.

-- Weights of the steps a learner starts. A sign-in hashes the password (argon2id, 64 MiB, two at
-- a time in the server) and is rare: the app keeps its session.
local mix = {
  {170, "answer"}, {90, "words"}, {60, "sets"}, {50, "search"}, {30, "results"},
  {25, "statistics"}, {25, "exam"}, {20, "folders"}, {10, "import"}, {1, "sign-in"},
}

local learners, by_email = {}, {}
local client_token = os.getenv("BENCH_CLIENT_TOKEN")
local json = {["Content-Type"] = "application/json; charset=utf-8"}
local consonants, vowels = "bdfgklmnprstvz", "aeiou"

-- Thread state, read by done() through thread:get.
sent, failures = {}, {}
local queue, head, tail = {}, 1, 0   -- follow-ups of chains, sent before anything new
local imports = {}          -- set id -> learner, for the sets of running import chains
-- SOAK_MIX="answer=1,search=1" replaces the weights (steps not named are left out).
if os.getenv("SOAK_MIX") then
  local weights = {}
  for name, weight in os.getenv("SOAK_MIX"):gmatch("([%w-]+)=(%d+)") do weights[#weights + 1] = {tonumber(weight), name} end
  mix = weights
end
local total_weight = 0
for _, m in ipairs(mix) do total_weight = total_weight + m[1] end

function init(args)
  for line in io.lines(os.getenv("BENCH_LEARNERS")) do
    local token, user_id, email, rest = line:match("^(%S+) (%S+) (%S+) (.*)$")
    local learner = {token = token, user_id = user_id, email = email, sets = {},
                     quoted_email = email:gsub("@", "%%40")}
    for set_id, words in rest:gmatch("(%x+):(%S+)") do
      local ids = {}
      for id in words:gmatch("%x+") do ids[#ids + 1] = id end
      learner.sets[#learner.sets + 1] = {id = set_id, words = ids}
    end
    learners[#learners + 1] = learner
    by_email[email] = learner
  end
end

local function syllable()
  local c1, v, c2 = math.random(#consonants), math.random(#vowels), math.random(#consonants)
  return consonants:sub(c1, c1) .. vowels:sub(v, v) .. consonants:sub(c2, c2)
end

local function call(learner, method, path, body)
  local headers = {["Content-Type"] = json["Content-Type"], ["Authorization"] = "Bearer " .. learner.token}
  return wrk.format(method, "/api/" .. path, headers, body)
end

local function import_words(set_id)
  local items = {}
  for i = 1, 50 do
    items[i] = '{"word":"' .. syllable() .. syllable() .. '","meaning":"' .. syllable() .. " " .. syllable() .. '"}'
  end
  return '{"set_id":"' .. set_id .. '","words":[' .. table.concat(items, ",") .. "]}"
end

local steps = {
  answer = function(l, set)
    local body = string.format('{"set_id":"%s","word_id":"%s","passed":%s}', set.id,
      set.words[math.random(#set.words)], math.random(3) == 1 and "false" or "true")
    return call(l, "POST", "flashcards", body)
  end,
  words = function(l, set)
    return call(l, "GET", "words?set_id=" .. set.id .. "&pageSize=999999&orderBy=_id&orderReverse=false")
  end,
  sets = function(l) return call(l, "GET", "sets?email=" .. l.quoted_email .. "&page=1&pageSize=20") end,
  search = function(l)
    local body = '{"search":"' .. syllable() .. '","email":"' .. l.email .. '","page":"1","pageSize":"20"}'
    return call(l, "POST", "search", body)
  end,
  results = function(l, set) return call(l, "GET", "flashcards?set_id=" .. set.id .. "&pageSize=999999") end,
  statistics = function(l) return call(l, "POST", "/statistics/" .. l.user_id, '{"firebaseAuthToken":""}') end,
  exam = function(l, set)
    return call(l, "POST", "ai/make_exam/" .. set.id, '{"email":"' .. l.email .. '","type":"mix","language":"both"}')
  end,
  folders = function(l) return call(l, "GET", "folders?email=" .. l.quoted_email) end,
  import = function(l)
    local body = '{"title":"Imported words","description":"","email":"' .. l.email ..
                 '","is_public":"false","from":"en","to":"fa"}'
    return call(l, "POST", "sets", body)
  end,
  ["sign-in"] = function(l)
    local headers = {["Content-Type"] = json["Content-Type"], ["Authorization"] = "Bearer " .. client_token}
    return wrk.format("POST", "/api/login", headers,
                      '{"email":"' .. l.email .. '","password":"bench-password"}')
  end,
}

local function count(table_, key) table_[key] = (table_[key] or 0) + 1 end

function request()
  if head <= tail then
    local follow = queue[head]
    queue[head] = nil
    head = head + 1
    count(sent, follow[1])
    return follow[2]
  end
  local pick, name = math.random(total_weight), nil
  for _, m in ipairs(mix) do
    pick = pick - m[1]
    if pick <= 0 then name = m[2] break end
  end
  local learner = learners[math.random(#learners)]
  count(sent, name)
  return steps[name](learner, learner.sets[math.random(#learner.sets)])
end

local function follow(name, req)
  tail = tail + 1
  queue[tail] = {name, req}
end

function response(status, headers, body)
  local message = body:match('"message":%s*"([^"]*)"') or ""
  if status >= 400 or body:find('"success":%s*false') then  -- a word of a batch may be refused alone
    count(failures, status .. " " .. message)
    return
  end
  if message == "login.success" then
    local token = body:match('"token":%s*"([^"]+)"')
    follow("sign-out", call({token = token}, "POST", "logout", "{}"))
  elseif message == "set.created" then
    local set_id, email = body:match('"_id":%s*"(%x+)"'), body:match('"email":%s*"([^"]*)"')
    imports[set_id] = by_email[email]
    follow("import words", call(imports[set_id], "POST", "words/batch", import_words(set_id)))
  elseif message == "word.created" or body:find('"questions"', 1, true) then
    local set_id = body:match('"set_id":%s*"(%x+)"')
    local learner = set_id and imports[set_id]
    if learner and message == "word.created" then
      follow("exam of import", call(learner, "POST", "ai/make_exam/" .. set_id, '{"type":"mix"}'))
    elseif learner then
      imports[set_id] = nil
      follow("delete import", call(learner, "GET", "sets/delete/" .. set_id))
    end
  end
end

local threads = {}

function setup(thread)
  threads[#threads + 1] = thread
end

function done(summary, latency, requests)
  local e = summary.errors
  print(string.format("SOAK total requests=%d duration_us=%d p50_us=%d p99_us=%d max_us=%d status=%d " ..
                      "connect=%d read=%d write=%d timeout=%d",
                      summary.requests, summary.duration, latency:percentile(50), latency:percentile(99),
                      latency.max, e.status, e.connect, e.read, e.write, e.timeout))
  local all_sent, all_failures = {}, {}
  for _, t in ipairs(threads) do
    for k, v in pairs(t:get("sent")) do all_sent[k] = (all_sent[k] or 0) + v end
    for k, v in pairs(t:get("failures")) do all_failures[k] = (all_failures[k] or 0) + v end
  end
  for k, v in pairs(all_sent) do print("SOAK sent " .. k .. "=" .. v) end
  for k, v in pairs(all_failures) do print("SOAK failed " .. k .. "=" .. v) end
end
