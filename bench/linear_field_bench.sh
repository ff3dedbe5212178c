#!/usr/bin/env bash
# Time and peak memory of a large linear field written by parvel-batch, and
# of the same field written by an ezdxf script (on a smaller zone, scaled by
# dot count: ezdxf needs minutes and gigabytes for the full field).
#
#   linear_field_bench.sh PARVEL_BATCH [ZONE_X ZONE_Y [SMALL_X SMALL_Y]]
set -euo pipefail
batch=$1
zx=${2:-600}; zy=${3:-400}
sx=${4:-100}; sy=${5:-80}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Setting the zone length runs the window's coupling rule; the pitches and
# final circle are set back to the defaults after it.
defaults=(--set 编辑框_圆2=0.12 --set 编辑框_间距1=0.18 --set 编辑框_间距2=0.14
          --set 编辑框_间距3=0.22 --set 编辑框_间距4=0.15)

measure() {  # label, command...: prints seconds, peak kB
  local label=$1; shift
  /usr/bin/time -v "$@" > "$work/out" 2> "$work/time"
  local wall rss
  wall=$(grep 'Elapsed (wall clock)' "$work/time" | awk '{print $NF}')
  rss=$(grep 'Maximum resident set size' "$work/time" | awk '{print $NF}')
  echo "$label|$wall|$rss"
}

dots() { grep -c '^CIRCLE' "$1"; }

row() {  # label, dots, seconds, peak kB
  awk -v l="$1" -v n="$2" -v s="$3" -v k="$4" \
    'BEGIN { printf "%-44s %10d %12.2f %10.1f %10.1f\n", l, n, s, k / 1024, k * 1024 / n }'
}

printf '%-44s %10s %12s %10s %10s\n' run dots seconds peak_MB bytes/dot
for mode in "" "two-sided" "random" "two-sided random"; do
  opts=(); pyopts=()
  [[ $mode == *two-sided* ]] && opts+=(--set 选择框_双面光源=1) && pyopts+=(--two-sided)
  [[ $mode == *random* ]] && opts+=(--set 选择框_乱数排列=1) && pyopts+=(--random)
  for zone in "$zx $zy" "$sx $sy"; do
    set -- $zone
    IFS='|' read -r _ wall rss < <(measure batch "$batch" linear --set 编辑框_区域1="$1" \
        --set 编辑框_区域2="$2" "${defaults[@]}" "${opts[@]}" --seed 1 -o "$work/field.dxf")
    n=$(dots "$work/field.dxf"); rm -f "$work/field.dxf"
    secs=$(echo "$wall" | awk -F: '{ if (NF==3) print $1*3600+$2*60+$3; else print $1*60+$2 }')
    row "parvel-batch ${mode:-one-sided} $1x$2" "$n" "$secs" "$rss"
  done
  IFS='|' read -r _ wall rss < <(measure ezdxf /usr/bin/python3 "$here/linear_field_ezdxf.py" \
      "$work/py.dxf" --zone "$sx" "$sy" "${pyopts[@]}")
  n=$(dots "$work/py.dxf"); rm -f "$work/py.dxf"
  secs=$(echo "$wall" | awk -F: '{ if (NF==3) print $1*3600+$2*60+$3; else print $1*60+$2 }')
  row "ezdxf ${mode:-one-sided} ${sx}x${sy}" "$n" "$secs" "$rss"
done
