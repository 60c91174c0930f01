# Sourced by the scripts that need a display: `start_xvfb WIDTHxHEIGHTxDEPTH` starts a virtual one
# when there is none and exports DISPLAY. Xvfb picks a free display itself (-displayfd) and says
# which once it takes connections, so two runs on one machine never meet on one display and nothing
# waits longer than it must. The server is stopped when the calling script exits.
xvfb_pid=
start_xvfb() {
  [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null || return 0
  local answer
  answer=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$answer" >/dev/null 2>&1 &
  xvfb_pid=$!
  trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true' EXIT
  for _ in $(seq 100); do
    [ -s "$answer" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$answer" ]; then
    echo "Xvfb did not start" >&2
    rm -f "$answer"
    return 1
  fi
  export DISPLAY=":$(head -n 1 "$answer")"
  rm -f "$answer"
}
