# Shell functions shared by build.sh, the demo and the screenshot tool: a private Xvfb display and a private wine
# prefix set up so that programs neither hang on dialogs of wine's own nor write outside the prefix.
# Source this file; the caller stops what it started (Xvfb by its PID, wineserver -k for its prefix).

# Starts Xvfb on the first free display from <first>; sets DISPLAY and XVFB_PID.
wine_env_start_xvfb() { # <first display number> <screen geometry>
  local n="$1"
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  # In a session of its own: a Ctrl-C for the caller must not take the display away from programs still closing.
  setsid Xvfb ":$n" -nolisten tcp -screen 0 "$2" >/dev/null 2>&1 &
  XVFB_PID=$!
  export DISPLAY=":$n"
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
}

# Exports the variables of a private prefix in <folder>.
wine_env_use_prefix() { # <folder>
  export WINEPREFIX="$1" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
}

# Creates the prefix named by WINEPREFIX: unmanaged windows, no crash dialog, a Korean-capable font behind the
# default UI font and Arial, real user folders instead of links into the home folder, and a "Saved Games" folder.
wine_env_create_prefix() {
  wineboot -i >/dev/null 2>&1
  wineserver -w
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  # Korean glyphs come from NanumGothic, linked behind the faces the dialogs resolve to: Liberation Sans for the
  # default UI font, Arial, which the program's dialog templates ask for by name, and Tahoma, wine's caption font
  # (without it a Korean window caption shows boxes).
  local link='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' face
  for face in "Liberation Sans" "Liberation Sans Bold" "Arial" "Arial Bold" "Tahoma"; do
    wine reg add "$link" /v "$face" /t REG_MULTI_SZ /d 'NanumGothic.ttf,NanumGothic' /f >/dev/null 2>&1
  done
  wineserver -w
  local users="$WINEPREFIX/drive_c/users/$(id -un)"
  for d in Desktop Documents Downloads Music Pictures Videos; do
    if [ -L "$users/$d" ]; then rm -f "$users/$d"; mkdir -p "$users/$d"; fi
  done
  mkdir -p "$users/Saved Games"
}

# Starts a persistent wineserver and wine's service processes once, detached from the caller's pipes, so each
# program started afterwards neither pays the start-up nor holds a pipe of the caller open.
wine_env_warm_up() {
  wineserver -p 2>/dev/null || true  # a server that already runs is used as it is
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}
