#!/usr/bin/env bash
# The game in a real SDL window on an X server (Xvfb): xdotool clicks and types from the cover
# through the hub to the main menu and into the name field, then goes on through the playing
# menu into a race on the real clock and leaves it by its exit button, back on the main menu;
# X screenshots of the window are checked like the headless captures.
# Usage: game_xvfb.sh QUARNET CHECKER RESOURCES OUT
set -euo pipefail
exe=$1 check=$2 resources=$3 out=$4
for tool in Xvfb xdotool xwininfo import; do
  command -v "$tool" > /dev/null || { echo "game_xvfb: $tool is missing" >&2; exit 1; }
done
rm -rf "$out"; mkdir -p "$out/data" "$out/cache" "$out/captures"
cp -r "$resources" "$out/data/"
display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 640x480x24 -nolisten tcp > "$out/xvfb.log" 2>&1 &
xvfb=$!
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done
  kill "$xvfb" 2> /dev/null || true
}
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation > /dev/null 2>&1 && break; sleep 0.1; done
# Software rendering and no sound device, so the pixels are the same on every machine.
XDG_CACHE_HOME="$out/cache" XDG_CONFIG_HOME="$out/config" SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy \
  "$exe" --screen 240x320 --scale 1 --data-dir "$out/data/resources" > "$out/game.log" 2>&1 &
pids+=($!)
# The game's window. Some pages start the game again (a new process with a window of its own),
# so `follow OLDPID` waits for the window of a process other than OLDPID.
window= pid=
follow() {
  for _ in $(seq 300); do
    for w in $(xdotool search --onlyvisible --name '^Quarnet' 2> /dev/null); do
      p=$(xdotool getwindowpid "$w" 2> /dev/null || true)
      if [ -n "$p" ] && [ "$p" != "$1" ]; then
        window=$w pid=$p
        pids+=("$p")
        sleep 1
        return 0
      fi
    done
    sleep 0.1
  done
  echo "game_xvfb: no game window (after process ${1:-none})" >&2
  return 1
}
follow ""
# Clicks at positions of the game's 240 x 320 screen inside the window.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep "${3:-1}"; }
shot() { import -window "$window" "$out/captures/$1.png"; }
shot sdl_cover
click 120 160 2     # the cover: into the hub
click 50 220 2      # Whitewater: the main menu
shot sdl_menu
click 215 238       # edit the name
xdotool type --delay 50 "Ann Lee"
sleep 1
shot sdl_typing
click 215 238       # OK
shot sdl_named
click 190 300 2     # the playing menu
click 190 292 1     # GO: the game starts again with the race
follow "$pid"
sleep 5
shot sdl_race
click 228 12 1      # the race's exit button asks first: Yes, and the game starts again on the main menu
answer() {
  # The box is a plain X window of its own, titled like the message box.
  for _ in $(seq 100); do
    w=$(xwininfo -root -tree 2> /dev/null | sed -n "s/^ *\(0x[0-9a-f]*\) \"$1\".*/\1/p" | head -1)
    if [ -n "$w" ]; then
      xdotool windowfocus "$w"
      xdotool key Return
      return 0
    fi
    sleep 0.1
  done
  echo "game_xvfb: no \"$1\" message box" >&2
  return 1
}
answer Race
follow "$pid"
sleep 3
shot sdl_back
"$check" "$out/captures" "$out/data/resources" "$out/cache" sdl sdlrace
