#!/usr/bin/env bash
# Builds the game and installs it for the desktop: the program, its assets, the menu entry,
# the icon and the software centres' description.
#
#   scripts/install.sh [PREFIX]              set up and build, then install into PREFIX
#   scripts/install.sh --uninstall [PREFIX]  remove what an install into PREFIX put there
#
# PREFIX is ~/.local when not given (for this user only); /usr/local installs for everyone
# and needs root. GEARBAY_PRESET picks the build, as for setup.sh.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
preset="${GEARBAY_PRESET:-default}"
app_id=com.quillfern.Gearbay

mode=install
case "${1:-}" in
    --uninstall)
        mode=uninstall
        shift
        ;;
    -h | --help)
        sed -n '2,9p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
        exit 0
        ;;
    -*)
        echo "install.sh: unknown option '$1' (try --help)" >&2
        exit 2
        ;;
esac
if (($# > 1)); then
    echo "install.sh: one prefix at most (try --help)" >&2
    exit 2
fi
prefix="${1:-${HOME:?HOME is not set; give the prefix}/.local}"
if [[ -z "$prefix" ]]; then
    echo "install.sh: the prefix is empty" >&2
    exit 2
fi
# The launcher names the program by its full path.
[[ "$prefix" == /* ]] || prefix="$PWD/$prefix"

# Menus and icon themes read caches where they have them; refresh those that exist. Without
# one they read the folders themselves, and a new cache would go stale with the next program
# installed by hand.
refreshCaches() {
    local apps="$prefix/share/applications" icons="$prefix/share/icons/hicolor"
    if [[ -f "$apps/mimeinfo.cache" ]] && command -v update-desktop-database >/dev/null 2>&1; then
        update-desktop-database -q "$apps" || true
    fi
    if [[ -d "$icons" ]]; then
        # A changed folder time tells the theme readers without a cache to look again.
        touch "$icons"
        if [[ -f "$icons/index.theme" || -f "$icons/icon-theme.cache" ]] &&
            command -v gtk-update-icon-cache >/dev/null 2>&1; then
            gtk-update-icon-cache -q -t -f "$icons" || true
        fi
    fi
}

if [[ "$mode" == uninstall ]]; then
    # Exactly the names an install writes, nothing found by searching.
    rm -f -- "$prefix/bin/gearbay" \
        "$prefix/share/applications/$app_id.desktop" \
        "$prefix/share/metainfo/$app_id.metainfo.xml" \
        "$prefix"/share/icons/hicolor/*/apps/"$app_id".png \
        "$prefix"/share/icons/hicolor/scalable/apps/"$app_id".svg
    rm -rf -- "$prefix/share/gearbay"
    refreshCaches
    echo "Removed Gearbay from $prefix"
    exit 0
fi

bash "$root/scripts/setup.sh" </dev/null
cmake --install "$root/build/$preset" --prefix "$prefix"
refreshCaches
echo
echo "Installed Gearbay into $prefix. Run it as"
echo "  $(printf '%q' "$prefix/bin/gearbay")"
echo "or from the Games of the application menu (where the desktop looks in $prefix/share)."
echo "scripts/install.sh --uninstall${1:+ $(printf '%q' "$prefix")} removes it again."
