-- wrk: sky-plot pictures of 50 distinct satellite lists, asked in turn, as
-- the pop-ups of a document's positions ask for them.
local lists = {}

init = function(args)
  for i = 1, 50 do
    local list = ""
    for k = 0, 11 do
      local used = ((i + k) % 3 == 0) and 0 or 1
      list = list .. string.format("%d,%d,%d,%d,%d,", used, k * 2 + 1, (i * 7 + k * 13) % 90,
                                   (i * 29 + k * 31) % 360, 20 + (i + k) % 30)
    end
    lists[i] = "/lorvane/satviewimage.php4?Sat=" .. list
  end
end

local n = 0
request = function()
  n = n + 1
  return wrk.format("GET", lists[n % 50 + 1])
end
