#!/usr/bin/env bash
# The game as a player gets it: installed into a temporary prefix (install) or packed with
# cpack and unpacked with dpkg-deb (deb), its resources made read-only, then played headless
# with its per-user folders in the test's own place: a race finishes and its record lands in
# the per-user folder, a changed setting survives a relaunch, nothing under the prefix changes.
#   installed_run.sh install|deb BUILD_DIR OUT E2E_DIR
set -euo pipefail
mode=$1 build=$2 out=$3 e2e=$4
fail() { echo "FAIL: $*" >&2; exit 1; }

chmod -R u+w "$out" 2>/dev/null || true
rm -rf "$out"
mkdir -p "$out"
if [ "$mode" = install ]; then
  cmake --install "$build" --prefix "$out/prefix" > "$out/install.log"
  prefix=$out/prefix
else
  (cd "$out" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out/pkg" > "$out/cpack.log")
  deb=$(ls "$out"/pkg/quarnet_*.deb)
  lintian --tag-display-limit 0 "$deb" > "$out/lintian.log" 2>&1 || true
  if grep -E '^E: ' "$out/lintian.log"; then
    fail "lintian reports errors on $deb"
  fi
  dpkg-deb -f "$deb" Section | grep -qx games || fail "the package's section is not games"
  dpkg-deb -f "$deb" Depends | grep -q libsdl2 || fail "the package does not depend on SDL"
  dpkg-deb -x "$deb" "$out/root"
  prefix=$out/root/usr
fi
exe=$(ls "$prefix"/games/quarnet)
[ -d "$prefix/share/quarnet/resources/GUI" ] || fail "no resources under $prefix/share/quarnet"
chmod -R a-w "$prefix/share/quarnet"
snapshot() { (cd "$prefix" && find . -printf '%p %m %s %T@\n' | sort && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
snapshot > "$out/before.txt"

user=$out/user
mkdir -p "$user/data" "$user/cache" "$user/config"
# Runs the installed game with a script from somewhere else, waits for its chain to end.
play() {
  local name=$1 script=$2
  shift 2
  local captures=$out/$name
  (cd / && env XDG_DATA_HOME="$user/data" XDG_CACHE_HOME="$user/cache" \
    XDG_CONFIG_HOME="$user/config" SDL_AUDIODRIVER=dummy \
    "$exe" --headless --screen 240x320 --fixed-step 40 --seed 1 --script "$script" \
    --capture-dir "$captures" "$@") > "$out/$name.out" 2>&1 || fail "$name: exit $?"
  for _ in $(seq 600); do
    grep -Eq '^instance [0-9]+ (end|stalled)$' "$captures/script.log" 2>/dev/null && break
    sleep 0.1
  done
  grep -Eq '^instance [0-9]+ end$' "$captures/script.log" || fail "$name: the chain did not end"
  if grep -E '^instance [0-9]+ exit ' "$captures/script.log" | grep -vq ' exit 0$'; then
    fail "$name: an instance failed: $(cat "$captures/script.log")"
  fi
}

play race "$e2e/scripts/race_photo.script" ARG:goNow/0,0,1,1,0,Ann_Lee
grep -q 'start: ARG:scoreboard/' "$out/race/script.log" || fail "the race did not reach the scoreboard"
score=$user/data/quarnet/GUI/racescore.properties
grep -Eq '^0=track:Forest, racer:Ann_Lee, vehicle:Whitewater, date:[0-9/]+, time: [0-9.]+, speed:[0-9]+$' \
  "$score" || fail "no record in the per-user score file $score"

play settings "$e2e/scripts/installed_settings.script" ARG:intro
settings=$user/data/quarnet/GUI/gsetting.properties
grep -Eq '^soundEffect= ?GUIType:checkboxGroup, selected:1' "$settings" ||
  fail "the per-user settings do not have the sound off"
cmp -s "$out/settings/settings_before.png" "$out/settings/settings_off.png" &&
  fail "tapping the sound switch changed nothing on the settings page"
cmp -s "$out/settings/settings_off.png" "$out/settings/settings_again.png" ||
  fail "the settings page after the relaunch does not show the changed setting"

snapshot > "$out/after.txt"
diff "$out/before.txt" "$out/after.txt" || fail "the game changed files under $prefix"
chmod -R u+w "$prefix/share/quarnet"
echo "$mode: the installed game raced, kept its record and setting per user, left $prefix alone"
