# Sourced by the Windows scripts: finds Debian's Wine (wine64 keeps its loader in /usr/lib/wine)
# and keeps it quiet, without Mono or Gecko download prompts or desktop menu entries.
wine=/usr/lib/wine/wine64
if [ ! -x "$wine" ]; then
    wine=$(command -v wine64 || command -v wine)
fi
wineserver=$(dirname "$wine")/wineserver
if [ ! -x "$wineserver" ]; then
    wineserver=$(command -v wineserver)
fi
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
