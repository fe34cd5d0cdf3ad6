#!/usr/bin/env bash
# Sourced by the Windows test and screenshot commands: makes the Wine prefix
# $WINEPREFIX once and sets it up as a Japanese office PC would look, with
# the fonts this machine has. Needs DISPLAY for nothing; idempotent.
#
# The windows ask for "ＭＳ Ｐゴシック" and "ＭＳ ゴシック", and Wine's own
# captions, menus and message boxes use Tahoma and "MS Shell Dlg", none of
# which is here: all of them are mapped to Noto Sans CJK JP (replacements for
# the Japanese faces, system links for the UI faces' missing glyphs), so that
# no Japanese text shows as empty boxes. Wine draws the windows' frames
# itself, as Windows does, instead of the X window manager; its caption
# buttons are glyphs of its own Marlett font, which Debian's Wine installs
# (fonts-wine) where this Wine does not look: they are copied into the
# prefix's font folder with Tahoma, or the buttons read "0 1 r".

wine_prefix_setup() {
  LC_ALL=C.UTF-8 wine wineboot --init > /dev/null 2>&1 || true
  local wine_fonts=/usr/share/wine/fonts font
  for font in marlett.ttf tahoma.ttf tahomabd.ttf; do
    if [ -f "$wine_fonts/$font" ] && [ ! -f "$WINEPREFIX/drive_c/windows/Fonts/$font" ]; then
      mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
      cp "$wine_fonts/$font" "$WINEPREFIX/drive_c/windows/Fonts/"
    fi
  done
  local marker="$WINEPREFIX/.ringdex-japanese-fonts"
  [ -f "$marker" ] && return 0
  local replacements='HKCU\Software\Wine\Fonts\Replacements'
  local links='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
  local face
  for face in "ＭＳ Ｐゴシック" "MS PGothic" "MS UI Gothic" "ＭＳ Ｐ明朝" "Meiryo UI"; do
    LC_ALL=ja_JP.UTF-8 wine reg add "$replacements" /v "$face" /t REG_SZ /d "Noto Sans CJK JP" /f > /dev/null 2>&1
  done
  for face in "ＭＳ ゴシック" "MS Gothic" "ＭＳ 明朝"; do
    LC_ALL=ja_JP.UTF-8 wine reg add "$replacements" /v "$face" /t REG_SZ /d "Noto Sans Mono CJK JP" /f > /dev/null 2>&1
  done
  for face in "Tahoma" "MS Shell Dlg" "MS Shell Dlg 2" "Microsoft Sans Serif" "Segoe UI" "Arial" "Lucida Sans Unicode"; do
    wine reg add "$links" /v "$face" /t REG_MULTI_SZ /d "NotoSansCJK-Regular.ttc,Noto Sans CJK JP" /f > /dev/null 2>&1
  done
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f > /dev/null 2>&1
  touch "$marker"
}

# The prefix's screen at $1 dots per inch (96 is 100 %, 144 is 150 %
# scaling), set for the user as Windows' display settings set it: this Wine
# reads LogPixels of HKCU\Control Panel\Desktop, and only without it the
# machine's (HKLM\System\CurrentControlSet\Hardware Profiles\Current\
# Software\Fonts). Programs started after the prefix's Wine server has
# ended see it.
wine_prefix_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f > /dev/null 2>&1
}
