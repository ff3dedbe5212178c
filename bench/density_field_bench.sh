#!/usr/bin/env bash
# Time and peak memory of 600 x 400 mm laser and smart fields written by
# parvel-batch end to end (placement, check, drawing and DXF saving). The
# zone tables carry the windows' default values on the large zone: laser
# coverage 8 % at the LEDs, 10 % between them and at the edges, 18 % at the
# far end; smart diameters 0.05 / 0.07 / 0.10 mm with the pitches these give.
# The in-process placement alone is measured by parvel_bench_density_placement;
# saving is the difference.
#
#   density_field_bench.sh PARVEL_BATCH [ZONE_X ZONE_Y]
set -euo pipefail
batch=$1
zx=${2:-600}; zy=${3:-400}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The LED rows of the default two LEDs 8 mm apart, centred on the zone.
mid=$(awk -v w="$zy" 'BEGIN { printf "%.2f", w / 2 }')
up=$(awk -v w="$zy" 'BEGIN { printf "%.2f", w / 2 + 4 }')
down=$(awk -v w="$zy" 'BEGIN { printf "%.2f", w / 2 - 4 }')
printf ',0,3,%s\r\n%s,10,,18\r\n%s,8,,\r\n%s,10,,\r\n%s,8,,\r\n0,10,,\r\n' \
  "$zx" "$zy" "$up" "$mid" "$down" > "$work/laser.csv"
printf ',0,3,%s\r\n%s,0.07,,0.10\r\n%s,0.05,,\r\n%s,0.07,,\r\n%s,0.05,,\r\n0,0.07,,\r\n' \
  "$zx" "$zy" "$up" "$mid" "$down" > "$work/smart.csv"

run() {  # label, command...
  local label=$1; shift
  /usr/bin/time -v "$@" > /dev/null 2> "$work/err"
  local wall rss dots secs
  wall=$(grep 'Elapsed (wall clock)' "$work/err" | awk '{print $NF}')
  rss=$(grep 'Maximum resident set size' "$work/err" | awk '{print $NF}')
  dots=$(grep -o '网点数=[0-9]*' "$work/err" | cut -d= -f2)
  secs=$(echo "$wall" | awk -F: '{ if (NF==3) print $1*3600+$2*60+$3; else print $1*60+$2 }')
  awk -v l="$label" -v n="$dots" -v s="$secs" -v k="$rss" \
    'BEGIN { printf "%-34s %10d %10.2f %10.1f %10.1f\n", l, n, s, k / 1024, k * 1024 / n }'
  grep -E '最差|合格|全区' "$work/err" | sed 's/^/    /' || true
  rm -f "$work/field.dxf"
}

printf '%-34s %10s %10s %10s %10s\n' run dots seconds peak_MB bytes/dot
run "laser uniform ${zx}x${zy}" "$batch" laser --import-table "$work/laser.csv" --start 10,10 --seed 1 \
  -o "$work/field.dxf"
run "laser random ${zx}x${zy}" "$batch" laser --import-table "$work/laser.csv" --set 单选框_随机=1 \
  --start 10,10 --seed 1 -o "$work/field.dxf"
run "smart ${zx}x${zy}" "$batch" smart --import-table "$work/smart.csv" --start 10,10 -o "$work/field.dxf"
