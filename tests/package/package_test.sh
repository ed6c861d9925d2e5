#!/usr/bin/env bash
# Makes the Debian package of a build tree with CPack and checks it: control
# fields, the files it holds and where, no run path in the programs, and
# lintian without errors or warnings.
#   package_test.sh BUILD_DIR MODULE_DIR SCHEMA_DIR   (the last two relative to /usr)
set -euo pipefail
build=$1 module_dir=usr/$2 schema_dir=usr/$3

for tool in cpack dpkg-deb dpkg-shlibdeps lintian readelf; do
  command -v "$tool" >/dev/null || { echo "package test: $tool is missing (run scripts/setup.sh)"; exit 1; }
done

work=$(mktemp -d /tmp/desk-package.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
debs=("$work"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { cat "$work/cpack.log"; echo "FAIL: no single .deb"; exit 1; }
deb=${debs[0]}
echo "package: $(basename "$deb")"

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = desk-host ] || fail "Package is '$(field Package)'"
[[ "$(field Version)" =~ ^[0-9.]+-[0-9]+$ ]] || fail "Version '$(field Version)' has no Debian revision"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer '$(field Maintainer)'"
[ "$(field Section)" = misc ] || fail "Section is '$(field Section)'"
[ -n "$(field Description | sed -n 2p)" ] || fail "Description has no extended text"
depends=$(field Depends)
echo "depends: $depends"
names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/[[:space:]]//g')
for dep in libc6 libstdc++6 libqt6core6 libqt6widgets6 libsqlite3-0 libpq5 qt6-qpa-plugins; do
  grep -qx "$dep" <<<"$names" || fail "Depends lacks $dep"
done

# Files and where they go.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||' >"$work/contents"
expected=(
  usr/bin/desk-host usr/bin/deskdb usr/bin/tillfile
  "$module_dir/libped04700.so"
  "$schema_dir/sqlite.sql" "$schema_dir/postgresql.sql"
  "$schema_dir/host/sqlite.sql" "$schema_dir/host/postgresql.sql" "$schema_dir/host/demo-cardapio.sql"
  "$schema_dir/host/access-sqlite.sql" "$schema_dir/host/access-postgresql.sql"
  "$schema_dir/host/cancellation-sqlite.sql" "$schema_dir/host/cancellation-postgresql.sql"
  "$schema_dir/host/payment-sqlite.sql" "$schema_dir/host/payment-postgresql.sql"
  "$schema_dir/host/demo-motivos.sql"
  usr/share/applications/desk-host.desktop
  usr/share/icons/hicolor/scalable/apps/desk-host.svg
  usr/share/man/man1/desk-host.1.gz usr/share/man/man1/deskdb.1.gz usr/share/man/man1/tillfile.1.gz
  usr/share/doc/desk-host/copyright usr/share/doc/desk-host/changelog.Debian.gz
)
for f in "${expected[@]}"; do grep -qx "$f" "$work/contents" || fail "missing $f"; done
# Nothing else: no test or benchmark program, no static library, no header.
allowed="^(usr/bin/(desk-host|deskdb|tillfile)|$module_dir/.*|$schema_dir/.*|usr/share/(applications|icons|man|doc/desk-host)/.*|.*/)$"
grep -Ev "$allowed" "$work/contents" >"$work/extra" || true
if [ -s "$work/extra" ]; then sed 's/^/FAIL: unexpected file /' "$work/extra"; failures=$((failures + 1)); fi

# The programs carry no run path into the build tree.
mkdir "$work/root"
dpkg-deb -x "$deb" "$work/root"
for f in usr/bin/desk-host usr/bin/deskdb usr/bin/tillfile "$module_dir/libped04700.so"; do
  readelf -d "$work/root/$f" | grep -Eq 'RPATH|RUNPATH' && fail "$f has a run path"
done
"$work/root/usr/bin/tillfile" --help >/dev/null || fail "the packaged tillfile does not run"

# lintian, every check it has: none of them needs the network. One warning is
# suppressed: initial-upload-closes-no-bugs asks the first changelog entry to
# close the archive's request-for-packaging bug, and this package goes to no
# archive, so there is no such bug. The information tags are shown.
if ! lintian --fail-on error,warning --suppress-tags initial-upload-closes-no-bugs \
    --tag-display-limit 0 --display-info "$deb" >"$work/lintian" 2>&1; then
  fail "lintian"
fi
cat "$work/lintian"

if [ "$failures" -ne 0 ]; then echo "package test: $failures failure(s)"; exit 1; fi
echo "package test: passed"
