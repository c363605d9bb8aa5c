-- wrk: the map layer for 50 distinct views, from a street to a continent,
-- one across the antimeridian, as a viewer asks when it stops moving.
local boxes = {}

init = function(args)
  for i = 1, 50 do
    local width = 0.002 * 2 ^ (i % 14)
    local west = -170 + (i * 37) % 330
    local south = -60 + (i * 23) % 110
    boxes[i] = string.format("%.6f,%.6f,%.6f,%.6f", west, south, west + width, south + width / 2)
  end
  boxes[50] = "175.5,-20.25,-176.75,-14.5"
end

local n = 0
request = function()
  n = n + 1
  return wrk.format("GET", "/osm/OpenStreetMapLayerForGoogleEarth.php4?Color=bbffffff&BaseSide=tile.openstreetmap.org&BBOX="
                    .. boxes[n % 50 + 1])
end
