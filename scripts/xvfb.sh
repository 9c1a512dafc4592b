# Sourced by the test and run scripts: one private X server for the whole run.
# Xvfb picks a free display itself (-displayfd), so parallel runs never share one.
start_xvfb() {
  if ! command -v Xvfb >/dev/null; then return 0; fi
  local out
  out=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$out" 2>/dev/null &
  VH_XVFB_PID=$!
  for _ in $(seq 1 100); do
    if [ -s "$out" ]; then break; fi
    sleep 0.1
  done
  if [ -s "$out" ]; then
    export DISPLAY=":$(head -n1 "$out")"
    echo "Xvfb on $DISPLAY"
  else
    echo "Xvfb did not start; window tests will be skipped" >&2
    kill "$VH_XVFB_PID" 2>/dev/null || true
    VH_XVFB_PID=""
  fi
  rm -f "$out"
}

stop_xvfb() {
  if [ -n "${VH_XVFB_PID:-}" ]; then
    kill "$VH_XVFB_PID" 2>/dev/null || true
    wait "$VH_XVFB_PID" 2>/dev/null || true
  fi
}
