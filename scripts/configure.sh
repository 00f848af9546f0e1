# Shared by run.sh and test.sh: configure a build folder once, reconfigure only when asked.
configure() {  # configure DIR [cmake args...]
  local dir=$1; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -G Ninja -S . -B "$dir" "$@" >/dev/null
  fi
}
