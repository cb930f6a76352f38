#!/usr/bin/env bash
# The Debian package: made with CPack from the build, it holds the program, its desktop entry,
# icon and metainfo, depends on Qt and on the window's font, and the program it installs starts.
# As root with CI=true it is installed for real with dpkg and removed again; otherwise it is
# unpacked into a scratch root.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
work=$(mktemp -d)
installed=0
cleanup() {
    if [ "$installed" = 1 ]; then
        if ! dpkg -r double-pipe-u >"$work/remove.log" 2>&1; then
            cat "$work/remove.log" >&2
            echo "FAIL: dpkg -r double-pipe-u" >&2
        fi
    fi
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

if ! cpack --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    echo "FAIL: cpack could not make the package" >&2
    exit 1
fi
debs=("$work"/deb/double-pipe-u_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "FAIL: expected one double-pipe-u_*.deb, found: $(ls "$work/deb")" >&2
    exit 1
fi
deb=${debs[0]}
echo "made $(basename "$deb")"

# What the package says about itself.
dpkg-deb -I "$deb" >"$work/info.txt"
field() { sed -n "s/^ $1: //p" "$work/info.txt"; }
[ "$(field Package)" = double-pipe-u ] || fail "the package is not named double-pipe-u"
depends=$(field Depends)
echo "Depends: $depends"
for dep in libqt6widgets6 fonts-urw-base35; do
    grep -Eq "(^|, )$dep( |,|$)" <<<"$depends" || fail "Depends lacks $dep"
done

# What it holds, in the freedesktop places.
dpkg-deb -c "$deb" | awk '{print $NF}' >"$work/contents.txt"
metainfo=./usr/share/metainfo/org.doublepipeu.DoublePipeU.metainfo.xml
mime=./usr/share/mime/packages/double-pipe-u.xml
for path in ./usr/bin/double-pipe-u ./usr/share/applications/double-pipe-u.desktop \
    ./usr/share/icons/hicolor/256x256/apps/double-pipe-u.png "$metainfo" "$mime"; do
    grep -Fxq "$path" "$work/contents.txt" || fail "the package lacks $path"
done

# The packaged desktop entry and metainfo are valid.
dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/double-pipe-u.desktop" ||
    fail "desktop-file-validate rejects the desktop entry"
appstreamcli validate --no-net "$work/root/$metainfo" || fail "appstreamcli rejects the metainfo"
appstreamcli validate-tree --no-net "$work/root" || fail "appstreamcli rejects the installed tree"
# The case files' type: the desktop entry opens it, and the MIME database takes the definition.
grep -Fxq "MimeType=application/x-double-pipe-u;" "$work/root/usr/share/applications/double-pipe-u.desktop" ||
    fail "the desktop entry does not open application/x-double-pipe-u"
grep -Eq '^Exec=double-pipe-u %f$' "$work/root/usr/share/applications/double-pipe-u.desktop" ||
    fail "the desktop entry does not pass the file"
mkdir -p "$work/mime"
cp -r "$work/root/usr/share/mime/packages" "$work/mime/"
# It exits 0 whatever it finds, and reports what it cannot use on its output.
if ! XDG_DATA_DIRS="$work" XDG_DATA_HOME="$work" update-mime-database "$work/mime" >"$work/mime.log" 2>&1 ||
    [ -s "$work/mime.log" ]; then
    cat "$work/mime.log" >&2
    fail "update-mime-database rejects the packaged file type"
fi
grep -Fxq "50:application/x-double-pipe-u:*.dpu" "$work/mime/globs2" || fail "the MIME database lacks *.dpu"
# A PNG's signature, then its header chunk's width and height, big-endian.
icon=$work/root/usr/share/icons/hicolor/256x256/apps/double-pipe-u.png
png_head=89504e470d0a1a0a0000000d49484452
[ "$(od -An -tx1 -N24 "$icon" | tr -d ' \n')" = ${png_head}0000010000000100 ] ||
    fail "the icon is not a 256 x 256 PNG"

# Install it, and find the program it installed.
if [ "$(id -u)" -eq 0 ] && [ "${CI:-}" = true ]; then
    if dpkg -i "$deb" >"$work/install.log" 2>&1; then
        installed=1
        program=/usr/bin/double-pipe-u
        [ "$(dpkg-query -W -f='${Status}' double-pipe-u)" = "install ok installed" ] ||
            fail "dpkg does not list double-pipe-u as installed"
    else
        cat "$work/install.log" >&2
        fail "dpkg -i could not install the package"
    fi
else
    program=$work/root/usr/bin/double-pipe-u
fi

# The installed program starts and stays up, silent, until it is stopped.
if [ -n "${program:-}" ]; then
    mkdir -m 700 "$work/runtime"
    status=0
    env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime" \
        timeout 2 "$program" >"$work/run.out" 2>&1 || status=$?
    [ "$status" -eq 124 ] || fail "$program ended with status $status before it was stopped"
    if [ -s "$work/run.out" ]; then
        cat "$work/run.out" >&2
        fail "$program printed something"
    fi
fi

[ "$failures" -eq 0 ] || exit 1
echo "package ok"
