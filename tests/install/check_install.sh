#!/usr/bin/env bash
# Installs Nurvane into a temporary prefix and builds its Debian package, then
# checks both the way a desktop, a software centre and a user meet them.
# Environment: NURVANE_BUILD, NURVANE_SOURCE, NURVANE_APP_ID, NURVANE_VERSION,
# CMAKE_COMMAND, CPACK_COMMAND (set by CTest).
set -euo pipefail
build=$NURVANE_BUILD source=$NURVANE_SOURCE id=$NURVANE_APP_ID version=$NURVANE_VERSION
sizes=(16 32 48 64 128 256)

work=$(mktemp -d)
main_pid=$BASHPID
# A background child killed before it runs the program must not clean up.
cleanup() {
    [[ $BASHPID == "$main_pid" ]] || return 0
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

png_size() {
    local b
    read -ra b <<<"$(od -An -tu1 -j16 -N8 "$1")"
    echo "$(((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]))x$(((b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7]))"
}

# ROOT holds share/ (or usr/share/): PREFIX is ROOT or ROOT/usr.
check_tree() {
    local root=$1 prefix=$2 what=$3
    local desktop=$prefix/share/applications/$id.desktop
    local metainfo=$prefix/share/metainfo/$id.metainfo.xml
    local f
    [[ -x $prefix/bin/nurvane ]] || fail "$what: no program at bin/nurvane"
    for f in "$desktop" "$metainfo" "$prefix/share/icons/hicolor/scalable/apps/$id.svg"; do
        [[ -s $f ]] || fail "$what: missing ${f#"$root"/}"
    done
    for s in "${sizes[@]}"; do
        f=$prefix/share/icons/hicolor/${s}x${s}/apps/$id.png
        if [[ ! -s $f ]]; then
            fail "$what: missing ${f#"$root"/}"
        elif [[ $(png_size "$f") != "${s}x${s}" ]]; then
            fail "$what: ${f#"$root"/} is $(png_size "$f"), not ${s}x${s}"
        fi
    done
    [[ -s $desktop && -s $metainfo ]] || return 0

    local out
    if ! out=$(desktop-file-validate "$desktop" 2>&1) || [[ -n $out ]]; then
        fail "$what: desktop-file-validate: $out"
    fi
    for key in Name GenericName Comment Categories Keywords; do
        grep -q "^$key=." "$desktop" || fail "$what: the desktop entry has no $key"
    done
    grep -qx "Icon=$id" "$desktop" || fail "$what: the desktop entry names another icon"
    grep -qx "Exec=nurvane" "$desktop" || fail "$what: the desktop entry starts another program"
    # The tree check also finds the desktop entry that the metainfo launches.
    if ! out=$(appstreamcli validate-tree --no-net --strict "$root" 2>&1); then
        fail "$what: appstreamcli validate-tree: $out"
    fi
    if ! out=$(appstreamcli validate --no-net --strict "$metainfo" 2>&1); then
        fail "$what: appstreamcli validate: $out"
    fi
    grep -q "<id>$id</id>" "$metainfo" || fail "$what: the metainfo has another id"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
        fail "$what: the metainfo launches another desktop entry"
    grep -q "<release version=\"$version\"" "$metainfo" || fail "$what: no release $version in the metainfo"
    local shot
    shot=$(sed -n 's|.*<image[^>]*>.*/\([^/<]*\)</image>.*|\1|p' "$metainfo")
    [[ -n $shot && -s $source/packaging/screenshots/$shot ]] ||
        fail "$what: the screenshot \"$shot\" is not in packaging/screenshots/"
    ok "$what: files in place, desktop entry and metainfo valid"
}

prefix=$work/prefix
"$CMAKE_COMMAND" --install "$build" --prefix "$prefix" >"$work/install.log" ||
    { cat "$work/install.log"; exit 1; }
check_tree "$prefix" "$prefix" "cmake --install"
bin=$prefix/bin

# Without any display or platform setting, as from a plain terminal.
bare=(env -i PATH=/usr/bin:/bin HOME="$work")
if ! out=$("${bare[@]}" "$bin/nurvane" --version 2>&1) || [[ $out != "Nurvane $version" ]]; then
    fail "--version printed \"$out\""
else
    ok "--version: $out"
fi
if ! out=$("${bare[@]}" "$bin/nurvane" --help 2>&1) || [[ $out != *--version* || $out != *--help* ]]; then
    fail "--help printed \"$out\""
else
    ok "--help lists the options"
fi

# Installed to a system folder, the program's folder cannot be written. Root
# writes through file modes, so for root the folder is made read-only the way
# a read-only /usr is: a read-only mount, in a mount namespace of its own.
if [[ $(id -u) -eq 0 ]]; then
    # shellcheck disable=SC2016 # expanded by the inner shell
    readonly_bin=(unshare --mount sh -c '
        mount --bind "$0" "$0" && mount -o remount,bind,ro "$0" || exit 90
        if touch "$0/.probe" 2>/dev/null; then exit 91; fi
        exec "$@"' "$bin")
else
    chmod a-w "$bin"
    if touch "$bin/.probe" 2>/dev/null; then fail "could not make bin/ read-only"; fi
    readonly_bin=()
fi

# Starts the installed program offscreen with HOME and checks that it makes a
# complete planner at EXPECTED. Extra arguments go to its environment.
check_planner_at() {
    local home=$1 expected=$2 what=$3
    shift 3
    mkdir -p "$home" "$work/runtime"
    chmod 700 "$work/runtime"
    "${readonly_bin[@]}" env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$work/runtime" \
        QT_QPA_PLATFORM=offscreen "$@" "$bin/nurvane" >"$work/run.log" 2>&1 &
    local pid=$! tips=0 i rc
    for ((i = 0; i < 600; i++)); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid" && rc=0 || rc=$?
            case $rc in
            90) fail "$what: could not mount bin/ read-only (a mount namespace needs CAP_SYS_ADMIN)" ;;
            91) fail "$what: bin/ could still be written after the read-only mount" ;;
            *) fail "$what: the program ended (exit $rc) before its planner was made: $(cat "$work/run.log")" ;;
            esac
            return
        fi
        [[ -e $bin/Nurvane.mdb ]] && break
        if [[ -s $expected && ! -e $expected-journal ]]; then
            tips=$(sqlite3 -readonly "$expected" "SELECT count(*) FROM Tips" 2>/dev/null) || tips=0
            ((tips > 0)) && break
        fi
        sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if [[ -e $bin/Nurvane.mdb ]]; then
        fail "$what: the planner was made beside the program, not at $expected"
        return
    elif ((tips == 0)); then
        fail "$what: no planner at $expected: $(cat "$work/run.log")"
        return
    fi
    local integrity names
    integrity=$(sqlite3 -readonly "$expected" "PRAGMA integrity_check")
    names=$(sqlite3 -readonly "$expected" "SELECT count(*) FROM Baby_Name")
    [[ $integrity == ok && $names -gt 0 ]] || fail "$what: planner incomplete ($integrity, $names names)"
    ok "$what: planner made in the user's data folder, not beside the program"
}
check_planner_at "$work/home1" "$work/home1/.local/share/Nurvane/Nurvane/Nurvane.mdb" "default data folder"
check_planner_at "$work/home2" "$work/data/Nurvane/Nurvane/Nurvane.mdb" "XDG_DATA_HOME set" \
    XDG_DATA_HOME="$work/data"

# The Debian package, from the same build.
"$CPACK_COMMAND" --config "$build/CPackConfig.cmake" -B "$work/cpack" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; exit 1; }
deb=$work/cpack/nurvane_${version}_$(dpkg --print-architecture).deb
if [[ ! -s $deb ]]; then
    fail "no $(basename "$deb"): $(ls "$work/cpack")"
else
    depends=$(dpkg-deb -f "$deb" Depends)
    for need in libqt6sql6-sqlite libqt6widgets6 libqt6sql6 libqt6serialport6 libc6; do
        [[ ", $depends," == *", $need"[\ ,]* ]] || fail "the package does not depend on $need: $depends"
    done
    for field in Section Maintainer Description Homepage; do
        [[ -n $(dpkg-deb -f "$deb" "$field") ]] || fail "the package has no $field"
    done
    [[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "the package is not version $version"
    ok "$(basename "$deb"): Depends: $depends"
    dpkg-deb -x "$deb" "$work/deb"
    check_tree "$work/deb" "$work/deb/usr" "the package"
fi

((failures == 0)) || { echo "$failures check(s) failed" >&2; exit 1; }
echo "all install checks passed"
