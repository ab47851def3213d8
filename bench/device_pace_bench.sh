#!/usr/bin/env bash
# The pace of a guest's output to the host's devices, beside the physical limit of a send of
# one byte a call. One run in two parts, each side by side, so that what is compared sees the
# same load (and the held send's filling of the host's buffers, which takes a processor, does
# not share it with the transfers):
#   - the same guest (bench/pace_send.asm: 1 MiB, waiting for output ready before each byte)
#     sending to a serial port on a pty that `cat` reads at full speed, to a network port whose
#     peer (socat) reads at full speed, and to a file (a spooler);
#   - bench/one_byte_writer.c writing the same bytes one byte a call to a pty of the same kind
#     and to a peer of the same kind, with the socket options navo uses (the host's defaults);
#   then
#   - a network send held by a peer that never reads (tests/cpmrun/guests/net_flood.z80, one
#     byte a send) and an idle CP/M prompt (a booted system disk, standard input open and
#     silent), each ended by --max-instructions 20000000; then the held run's end flush, which
#     waits up to 3 s for the send.
# A guest's rate is its bytes over its running time (the speed summary's seconds), its
# processor seconds a megabyte those of the whole process up to the summary (start-up
# included); the plain program times its own loop. Every peer's bytes are compared with what
# was sent. Targets, as ratios of the same run: the polled serial output and the network send
# each at least half the plain program's rate; the held run ends within twice the idle
# prompt's time; the end flush under 0.3 s of processor time.
#
#   bench/device_pace_bench.sh [build-dir] [rounds]    (defaults: build, 16 rounds of 64 KiB:
#                                                       1 MiB; needs z80asm, cc, socat, perl)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
rounds="${2:-16}"
cpmrun="$build/bin/navo-cpmrun"
disk="$build/disks/cpm22.dsk"
[ -x "$cpmrun" ] && [ -f "$disk" ] || { echo "missing $cpmrun or $disk" >&2; exit 2; }
for tool in z80asm cc socat perl; do command -v $tool >/dev/null || { echo "$tool is needed" >&2; exit 2; }; done

work="$(mktemp -d)"
helpers=()
trap 'kill "${helpers[@]}" 2>/dev/null; exec 3>&- 2>/dev/null; [ -n "${KEEP:-}" ] || rm -rf "$work"'  EXIT
cd "$work"
[ -z "${KEEP:-}" ] || echo "work folder: $work"
export QT_QPA_PLATFORM=offscreen HOME="$work"
[ "$rounds" -ge 1 ] && [ "$rounds" -le 255 ] || { echo "rounds: 1 to 255" >&2; exit 2; }
z80asm -o pace.com "$root/bench/pace_send.asm"
printf "$(printf '\\%03o' "$rounds")" | dd of=pace.com bs=1 seek=1 conv=notrunc status=none  # LD D,rounds
z80asm -o flood.com "$root/tests/cpmrun/guests/net_flood.z80"
cc -O2 -o writer "$root/bench/one_byte_writer.c"
bytes=$((rounds * 65536))
perl -e 'print map { chr($_ & 255) } 0 .. $ARGV[0] - 1' $bytes >expected
cp "$disk" sys.dsk
mkfifo silent
exec 3<>silent  # standard input of the held run and the idle prompt: open, and nothing comes

echo "load at the start: $(cut -d' ' -f1-3 /proc/loadavg)"

# A pty pair whose far end `cat` reads at full speed into NAME.got; the near end is NAME.A.
pty_pair() {
  socat pty,raw,echo=0,link="$work/$1.A" pty,raw,echo=0,link="$work/$1.B" &
  helpers+=($!)
  for _ in $(seq 200); do [ -e "$1.A" ] && [ -e "$1.B" ] && break; sleep 0.05; done
  cat "$work/$1.B" >"$1.got" 2>/dev/null &
  helpers+=($!)
}
listening() { for _ in $(seq 100); do ss -ltn 2>/dev/null | grep -q "127.0.0.1:$1 " && return; sleep 0.05; done; }
# A peer on PORT that reads everything into FILE.
reader() {
  socat -u TCP-LISTEN:$1,bind=127.0.0.1,reuseaddr - >"$2" &
  helpers+=($!)
  listening $1
}
# A peer on PORT that never reads: socat copies only from sleep's output (nothing).
deaf() {
  socat -u EXEC:"sleep 600" TCP-LISTEN:$1,bind=127.0.0.1,reuseaddr &
  helpers+=($!)
  listening $1
}
# run NAME COMMAND...: timed (NAME.time), standard error in NAME.err; the processor seconds of
# the process when its speed summary appears go to NAME.cpu, and the seconds from then to its
# end (its end steps) to NAME.end.
runs=()
run() {
  local name=$1
  shift
  /usr/bin/time -o "$name.time" -f "%e %U %S" "$@" <&3 >/dev/null 2>"$name.err" &
  local timer=$!
  runs+=($timer)
  (
    set +e +o pipefail
    pid="" since=""
    while kill -0 $timer 2>/dev/null; do
      [ -n "$pid" ] || pid=$(pgrep -P $timer | head -1)
      if [ -z "$since" ] && [ -n "$pid" ] && grep -q 'seconds=' "$name.err" 2>/dev/null; then
        since=$(date +%s.%N)
        awk -v hz="$(getconf CLK_TCK)" '{ printf "%.2f\n", ($14 + $15) / hz }' "/proc/$pid/stat" >"$name.cpu" 2>/dev/null
      fi
      sleep 0.02
    done
    [ -z "$since" ] || awk -v a="$since" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f\n", b - a }' >"$name.end"
  ) &
  runs+=($!)
}
writer() {  # NAME tty|tcp TARGET
  ./writer "$2" "$3" $bytes >"$1.out" 2>"$1.err" &
  runs+=($!)
}

base=$((20000 + RANDOM % 20000))
pty_pair ser
pty_pair plainpty
reader $((base + 1)) net.got
reader $((base + 2)) plaintcp.got
deaf $((base + 3))

run serial "$cpmrun" --serial 6="$work/ser.A" --setting "Serial6/Settings=115200,n,8,1" pace.com
run net "$cpmrun" --net 6=client:127.0.0.1:$((base + 1)) pace.com
run file "$cpmrun" --spool 6=file:"$work/file.got" pace.com
writer plainpty tty "$work/plainpty.A"
writer plaintcp tcp $((base + 2))
wait "${runs[@]}" || true
runs=()
echo "load before the held send: $(cut -d' ' -f1-3 /proc/loadavg)"
run held "$cpmrun" --upload /dev/null --net 5=client:127.0.0.1:$((base + 3)) --max-instructions 20000000 flood.com
run idle "$cpmrun" --drive A=sys.dsk --boot --max-instructions 20000000
wait "${runs[@]}" || true
sleep 0.5  # the readers take the last bytes
echo "load at the end:   $(cut -d' ' -f1-3 /proc/loadavg)"

seconds() { grep -o 'seconds=[0-9.]*' "$1.err" | tail -1 | cut -d= -f2; }
whole() { tail -1 "$1.time" | awk '{ printf "%.2f", $2 + $3 }'; }
checked() {  # FILE: "" when it holds the bytes sent, else what is wrong
  if cmp -s "$1" expected; then echo ""; else echo "  (NOT the bytes sent: $(stat -c %s "$1") bytes)"; fi
}
line() {  # label seconds processor-seconds file
  awk -v l="$1" -v s="$2" -v c="$3" -v b=$bytes -v x="$4" \
    'BEGIN { printf "%-44s %9.0f KB/s  %6.2f processor s/MB%s\n", l, (s > 0 ? b / s / 1000 : 0), c / (b / 1e6), x }'
}
# The processor seconds at the speed summary; those of the whole run where the process ended
# before they were read.
at_summary() { if [ -s "$1.cpu" ]; then cat "$1.cpu"; else whole "$1"; fi; }
guest() {  # label name peer-file
  line "$1" "$(seconds $2)" "$(at_summary $2)" "$(checked $3)"
}
plain() {  # label name peer-file
  read -r _ s c <"$2.out" || { echo "$1: failed: $(cat $2.err)"; return; }
  line "$1" "$s" "$c" "$(checked $3)"
}
rate() { awk -v b=$bytes -v s="$1" 'BEGIN { printf "%.0f", (s > 0 ? b / s : 0) }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

guest "guest, polled serial output to a pty" serial ser.got
plain "plain program, one byte a write to a pty" plainpty plainpty.got
guest "guest, network send (one byte a send)" net net.got
plain "plain program, one byte a send" plaintcp plaintcp.got
guest "guest, output to a file (spooler)" file file.got
read -r _ plainpty_s _ <plainpty.out || plainpty_s=0
read -r _ plaintcp_s _ <plaintcp.out || plaintcp_s=0
echo "serial / plain pty: $(ratio "$(rate "$(seconds serial)")" "$(rate "$plainpty_s")") (target >= 0.5);" \
  "network / plain send: $(ratio "$(rate "$(seconds net)")" "$(rate "$plaintcp_s")") (target >= 0.5)"
held=$(seconds held) idle=$(seconds idle)
echo "--max-instructions 20000000: held send $held s, idle prompt $idle s, ratio $(ratio "$held" "$idle") (target <= 2)"
awk -v w="$(cat held.end 2>/dev/null)" -v t="$(whole held)" -v c="$(at_summary held)" \
  'BEGIN { printf "end flush of the held send: %.2f s, %.2f processor s (target < 0.3)\n", w, t - c }'
