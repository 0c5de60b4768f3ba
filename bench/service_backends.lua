-- wrk script for bench/service_backends: each request searches the next
-- query of QUERIES (a file, one escaped query a line) on HOST, or, for
-- the static ceiling, asks for PATH every time.
local queries = {}
local host = os.getenv("HOST") or "search.tunevolt.example"
local path = os.getenv("STATIC_PATH")
if path == "" then path = nil end
if not path then
  for line in io.lines(os.getenv("QUERIES")) do
    queries[#queries + 1] = "/mp3/mp3.cgi?id=123456789&q=" .. line
  end
end
local next = 0

request = function()
  if path then
    return wrk.format("GET", path, { Host = host })
  end
  next = next % #queries + 1
  return wrk.format("GET", queries[next], { Host = host })
end
