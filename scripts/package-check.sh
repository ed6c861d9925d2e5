#!/usr/bin/env bash
# On demand, not in CI (it downloads a Debian system): installs the package
# on a clean Debian 12 made with debootstrap, starts `desk-host --open` from
# it as an ordinary user on the demo database under a virtual display, types
# a demo telephone, takes a screenshot, leaves the desk with Esc, checks
# where the user's files went, and removes the package again.
#
#   scripts/package-check.sh [--deb FILE] [--root DIR] [--keep]
#
# Without --deb it builds the package (cmake --workflow --preset package).
# The screenshot and the host's log are left in build/package-check/.
# Runs as root (debootstrap, chroot). DESK_DEBIAN_MIRROR names the mirror.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

deb="" root="" keep=0
while [ $# -gt 0 ]; do
  case $1 in
    --deb) deb=$(realpath "$2"); shift 2 ;;
    --root) root=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    *) echo "usage: $0 [--deb FILE] [--root DIR] [--keep]" >&2; exit 2 ;;
  esac
done
[ "$(id -u)" -eq 0 ] || { echo "package-check: needs root (debootstrap, chroot)" >&2; exit 1; }
mirror=${DESK_DEBIAN_MIRROR:-http://deb.debian.org/debian}
out=$repo/build/package-check
mkdir -p "$out"

./scripts/setup.sh
if [ -z "$deb" ]; then
  cmake --workflow --preset package
  deb=$(ls "$repo"/build/package/desk-host_*.deb | tail -1)
fi
echo "package-check: $deb"

[ -n "$root" ] || root=$(mktemp -d /tmp/desk-bookworm.XXXXXX)
mkdir -p "$root"
chmod 755 "$root"  # the system's root folder: its users and apt's must enter it
mounts=()
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  local still=0
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount -l "${mounts[i]}" 2>/dev/null || true
    mountpoint -q "${mounts[i]}" && still=1
  done
  # Never remove a tree that still reaches into this machine's folders.
  if [ "$keep" -eq 0 ] && [ "$still" -eq 0 ]; then rm -rf --one-file-system "$root"
  else echo "package-check: kept $root"; fi
}
trap cleanup EXIT
bind() { mkdir -p "$root$1"; mount --bind "$1" "$root$1"; mounts+=("$root$1"); }
in_root() { chroot "$root" "$@"; }

# A clean Debian 12: the minimal base system, no recommended packages.
if [ ! -x "$root/usr/bin/apt-get" ]; then
  echo "package-check: debootstrap bookworm from $mirror into $root"
  debootstrap --variant=minbase bookworm "$root" "$mirror" >"$out/debootstrap.log" 2>&1 ||
    { tail -20 "$out/debootstrap.log"; echo "package-check: debootstrap failed" >&2; exit 1; }
fi
mount -t proc proc "$root/proc"; mounts+=("$root/proc")
bind /dev
bind /dev/pts
echo 'APT::Install-Recommends "false";' >"$root/etc/apt/apt.conf.d/99no-recommends"

# The package and what it declares, nothing else.
cp "$deb" "$root/tmp/"
in_root apt-get update -q >"$out/apt.log"
DEBIAN_FRONTEND=noninteractive in_root apt-get install -y -q "/tmp/$(basename "$deb")" >>"$out/apt.log" 2>&1 ||
  { tail -30 "$out/apt.log"; echo "package-check: the package did not install" >&2; exit 1; }
in_root dpkg -s desk-host | grep -E '^(Status|Version):'
in_root sh -c 'id caixa >/dev/null 2>&1 || useradd -m caixa'
for tool in deskdb tillfile; do
  in_root "$tool" --help >/dev/null || { echo "package-check: $tool does not run" >&2; exit 1; }
done
echo "package-check: deskdb and tillfile run"

# The display runs outside; the system under test sees only its socket.
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp -ac >"$out/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -S "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
bind /tmp/.X11-unix
export DISPLAY=$display

touch "$root/tmp/desk-host-started"
chroot --userspec=caixa:caixa "$root" env -i HOME=/home/caixa DISPLAY="$display" \
  PATH=/usr/bin:/bin LANG=C.UTF-8 desk-host --open --quit-after-desk >"$out/desk-host.log" 2>&1 &
host_pid=$!
window=""
for _ in $(seq 120); do
  window=$(xdotool search --name 'Pedido Delivery' 2>/dev/null | head -1) && [ -n "$window" ] && break
  kill -0 "$host_pid" 2>/dev/null || break
  sleep 0.5
done
if [ -z "$window" ]; then
  cat "$out/desk-host.log"; import -window root "$out/failed.png" || true
  echo "package-check: the desk did not open (screen in $out/failed.png)" >&2; exit 1
fi
sleep 1
xdotool windowfocus --sync "$window" type --delay 50 11987654321
xdotool key Return
sleep 2
import -window root "$out/desk.png"
xdotool windowfocus --sync "$window" key Escape
for _ in $(seq 40); do kill -0 "$host_pid" 2>/dev/null || break; sleep 0.5; done
kill -0 "$host_pid" 2>/dev/null && { kill "$host_pid"; echo "package-check: desk-host did not end" >&2; exit 1; }
wait "$host_pid" || { cat "$out/desk-host.log"; echo "package-check: desk-host failed" >&2; exit 1; }
cat "$out/desk-host.log"
grep -q '^result: \["VENDA_DELIVERY"' "$out/desk-host.log" || { echo "package-check: no result line" >&2; exit 1; }

# The user's files are in the user's folders, none in the program's.
home=$root/home/caixa
for f in .config/desk-host/desk-host.ini .local/share/desk-host/till/PARAMETROSQOR.CDS \
         .local/share/delivery-desk/desk.db; do
  [ -f "$home/$f" ] || { echo "package-check: missing ~/$f" >&2; exit 1; }
done
in_root dpkg -L desk-host >"$out/files"
stray=$(xargs -r -n1 dirname <"$out/files" | sort -u | while read -r d; do
  find "$root$d" -maxdepth 1 -type f -newer "$root/tmp/desk-host-started"; done)
[ -z "$stray" ] || { echo "package-check: files written beside the program: $stray" >&2; exit 1; }
echo "package-check: till files in ~/.local/share/desk-host/till, database ~/.local/share/delivery-desk/desk.db"

in_root apt-get remove -y -q desk-host >>"$out/apt.log" 2>&1
if in_root dpkg -s desk-host 2>/dev/null | grep -q '^Status: install ok installed'; then
  echo "package-check: the package was not removed" >&2; exit 1
fi
while read -r f; do
  [ -d "$root$f" ] || [ ! -e "$root$f" ] || { echo "package-check: $f left after removal" >&2; exit 1; }
done <"$out/files"
echo "package-check: removed cleanly; screenshot $out/desk.png"
echo "package-check: passed"
