-- wrk: sky-plot pictures of 8,000 distinct satellite lists, asked in turn
-- over and over: more than a small picture cache holds, so that with it
-- every picture is drawn again, and all of them within a large one.
local count = 8000
local n = 0

setup = (function()
  local threads = 0
  return function(thread)
    threads = threads + 1
    thread:set("offset", threads * 4000)
  end
end)()

request = function()
  n = n + 1
  local i = ((offset or 0) + n) % count
  -- The first satellite's azimuth and the second's elevation tell the
  -- 8,000 lists apart.
  local list = string.format("1,1,45,%d,40,1,3,%d,200,35,", i % 360, math.floor(i / 360) % 90)
  for k = 2, 11 do
    list = list .. string.format("%d,%d,%d,%d,%d,", k % 2, k * 2 + 1, (k * 13) % 90,
                                 (k * 31) % 360, 20 + k)
  end
  return wrk.format("GET", "/lorvane/satviewimage.php4?Sat=" .. list)
end
