-- wrk: a sky-plot picture of a list never asked before on every request, so
-- that each one is drawn: the cost of drawing, without the site's cache.
local n = 0

setup = (function()
  local count = 0
  return function(thread)
    count = count + 1
    thread:set("thread_id", count)
  end
end)()

request = function()
  n = n + 1
  local list = ""
  for k = 0, 11 do
    list = list .. string.format("%d,%d,%d,%d,%d,", k % 2, k * 2 + 1, (n + k * 13) % 90,
                                 (n * 7 + k * 31) % 360, (thread_id or 0) * 100000 + n)
  end
  return wrk.format("GET", "/lorvane/satviewimage.php4?Sat=" .. list)
end
