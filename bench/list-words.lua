-- GET the words of one set, whole, as the words screen asks for them.
local set_id = os.getenv("BENCH_SET_ID")
local token = os.getenv("BENCH_TOKEN")
wrk.method = "GET"
wrk.path = "/api/words?set_id=" .. set_id .. "&pageSize=999999&orderBy=_id&orderReverse=false"
wrk.headers["Authorization"] = "Bearer " .. token
wrk.headers["Content-Type"] = "application/json"

function response(status, headers, body)
  if status ~= 200 then wrk.thread:stop() end
end
