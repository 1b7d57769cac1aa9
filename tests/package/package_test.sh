#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Looks into the Debian package the way a user's machine would use it: unpacked into a scratch
# root, its programs must run from there and find their own files; its desktop entry, AppStream
# metadata, manual pages, copyright and changelog must be there and valid; lintian must find
# neither an error nor a warning.
#   package_test.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$1 source=$2 version=$3
id=example.tarnwick.glimmerine
deb=$build/glimmerine_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || { echo "no package $deb (cpack -G DEB in $build makes it)" >&2; exit 1; }

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
dpkg-deb -x "$deb" "$root"

# The control fields the package promises.
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == glimmerine && $(field Version) == "$version" ]] || fail "name or version: $(field Package) $(field Version)"
[[ $(field Section) == graphics ]] || fail "section $(field Section)"
# The texts that present the release name what it does, finding by value and sorting included.
for text in "description:$(field Description)" "release notes:$(grep -A4 '<release ' "$source/assets/desktop/$id.metainfo.xml")" \
  "changelog:$(sed -n '/^## \[[0-9]/,/^## \[/p' "$source/CHANGELOG.md")"; do
  [[ ${text,,} == *"by value"* && ${text,,} == *sort* ]] || fail "the ${text%%:*} do not speak of finding by value and sorting"
done
for needed in libimage-exiftool-perl fonts-liberation libqt6widgets6 libc6; do
  [[ ", $(field Depends)," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed: $(field Depends)"
done
[[ $(field Recommends) == "qt6-image-formats-plugins, xdg-utils, qt6-translations-l10n" ]] || fail "Recommends: $(field Recommends)"
[[ $(field Suggests) == "libreoffice-calc | gnumeric" ]] || fail "Suggests: $(field Suggests)"

# The programs run from the unpacked tree, without a display.
usr=$root/usr
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$usr/bin/glimmerine" --version) || fail "glimmerine --version failed"
[[ $out == "Glimmerine $version" ]] || fail "glimmerine --version said: $out"
out=$("$usr/bin/glimmerine-find" --version) || fail "glimmerine-find --version failed"
[[ $out == "glimmerine-find $version" ]] || fail "glimmerine-find --version said: $out"
for program in glimmerine glimmerine-find; do
  file -L "$usr/bin/$program" | grep -q 'stripped' && ! file -L "$usr/bin/$program" | grep -q 'not stripped' ||
    fail "$program is not stripped"
done

# The sample images are where the program looks for them, and a search of them finds the lines the
# README shows.
[[ -d $usr/share/glimmerine/Samples && -f $usr/share/glimmerine/HAND-M.CUR && -f $usr/share/glimmerine/drag.ico ]] ||
  fail "the data folder share/glimmerine is incomplete"
[[ -f $usr/share/glimmerine/skins/example.qss && ! -e $usr/share/glimmerine/x ]] || fail "the example skin is not offered as such"
[[ ! -e $usr/lib/glimmerine ]] || fail "files left in lib/glimmerine"
# The translations, English's plural forms among them, where the programs look for them.
for language in en de fr; do
  [[ -s $usr/share/glimmerine/translations/glimmerine_$language.qm ]] || fail "no translations/glimmerine_$language.qm"
done
found=$(cd "$usr/share/glimmerine" && "$usr/bin/glimmerine-find" --no-cache --quiet --format tsv --word 864 Samples) ||
  fail "the search of the samples failed"
for line in $'Samples/autumn-forest.jpg\tKeywords\tforest, autumn, trail 864' $'Samples/glacier-lake.jpg\tExposure Time\t1/864'; do
  grep -qxF -- "$line" <<<"$found" || fail "the search of the samples did not find \"$line\" but: $found"
done

# The desktop's files.
desktop=$usr/share/applications/$id.desktop
out=$(desktop-file-validate "$desktop" 2>&1) && [[ -z $out ]] || fail "desktop-file-validate: $out"
grep -qx 'Exec=glimmerine %F' "$desktop" || fail "the desktop entry takes no files"
# Offered for folders, it would become the program that opens them where no file manager is the
# default, and "Open Containing Folder" would start Glimmerine again.
grep -E '^MimeType=(.*;)?inode/directory(;|$)' "$desktop" && fail "the desktop entry offers to open folders"
metainfo=$usr/share/metainfo/$id.metainfo.xml
out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
printf '%s\n' "$out" | grep -E '^[EW]: ' && fail "appstreamcli validate reports errors or warnings"
# Each shipped language has every text the desktop shows: the entry's own, and the metadata's
# summary and each paragraph and item of its description (one left untranslated is silently missing
# from that language's description, not shown in English). French sets ":;?!" off with a no-break
# space, so that a line never starts with one of them.
for lang in de fr; do
  for key in Name GenericName Comment Keywords; do
    grep -qE "^$key\[$lang\]=.+" "$desktop" || fail "the desktop entry has no $key[$lang]"
  done
  for part in summary description/p description/ul/li; do
    english=$(xmllint --xpath "count(/component/$part[not(@xml:lang)])" "$metainfo")
    translated=$(xmllint --xpath "count(/component/$part[@xml:lang='$lang'])" "$metainfo")
    ((english > 0 && translated == english)) || fail "the metadata has $translated $lang for $english English $part"
  done
done
french=$(grep -E '^(Name|GenericName|Comment)\[fr\]=' "$desktop"; xmllint --xpath "/component//*[@xml:lang='fr']/text()" "$metainfo" 2>/dev/null || true)
grep -P '(^|[^\x{A0}\x{202F}])[:;?!]' <<<"$french" && fail "the French texts above have no no-break space before a colon, semicolon, question or exclamation mark"
for size in 16 32 48 64 128 256; do
  icon=$usr/share/icons/hicolor/${size}x$size/apps/$id.png
  [[ $(file -b "$icon" 2>/dev/null) == "PNG image data, $size x $size,"* ]] || fail "no $size px icon"
done
[[ -s $usr/share/icons/hicolor/scalable/apps/$id.svg ]] || fail "no scalable icon"

# The manual pages, without a warning from man.
release_date=$(grep -m1 -E '^## \[[0-9]' "$source/CHANGELOG.md" | sed -E 's/^.* - //')
for page in glimmerine glimmerine-find; do
  file=$usr/share/man/man1/$page.1.gz
  if [[ ! -f $file ]]; then
    fail "no manual page $page(1)"
    continue
  fi
  out=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null) || fail "man $page failed"
  [[ -z $out ]] || fail "man --warnings $page: $out"
  # Dated by the release, as the changelog is, not by the day of the build.
  th=$(zcat "$file" | grep -m1 '^\.TH ')
  [[ $th == *" \"$release_date\""* ]] || fail "$page(1) is not dated $release_date: $th"
  # The examples are shown line for line as they are typed, at any width, never filled into
  # paragraphs (where a path may break at a hyphen).
  for width in 80 120; do
    shown=$(LC_ALL=C.UTF-8 MANWIDTH=$width man -l "$file" 2>/dev/null | sed -E 's/^ +//')
    while IFS= read -r example; do
      grep -qxF -- "$example" <<<"$shown" || fail "$page(1) at $width columns does not show the line: $example"
    done < <(sed -n '/^# EXAMPLES/,/^# /p' "$source/docs/$page.1.scd" | grep -vE '^(#|```|$)|:$' | sed -E 's/^[[:space:]]+//; s/\\\\/\\/g')
  done
done

# The copyright and the changelog, whose latest entry is this version, as the metadata's is.
doc=$usr/share/doc/glimmerine
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$doc/copyright" || fail "no DEP-5 copyright"
grep -qx 'Files: assets/Samples/\*' "$doc/copyright" || fail "the copyright does not speak of the sample images"
latest=$(zcat "$doc/changelog.gz" | head -1)
[[ $latest == "glimmerine ($version) unstable; urgency=medium" ]] || fail "the changelog starts: $latest"
release=$(grep -o '<release version="[^"]*" date="[^"]*"' "$metainfo" | head -1)
changelog_release=$(grep -m1 -E '^## \[[0-9]' "$source/CHANGELOG.md" | sed -E 's/^## \[([^]]*)\] - (.*)$/<release version="\1" date="\2"/')
[[ $release == "$changelog_release" ]] || fail "the metadata's latest release ($release) is not CHANGELOG.md's ($changelog_release)"

# The programs are compiled with every hardening flag Debian's own packages get.
command=$(grep -m1 -F 'glimmerine.dir/app/main.cpp.o' "$build/compile_commands.json" || true)
[[ -n $command ]] || fail "no compile command for main.cpp in $build/compile_commands.json"
for flag in $(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS) \
  $(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS); do
  case $flag in
  -fstack-protector* | -D_FORTIFY_SOURCE=* | -Wformat* | -Werror=format-security | -fcf-protection* | -mbranch-protection=*)
    [[ " $command " == *" $flag "* ]] || fail "main.cpp is compiled without $flag" ;;
  esac
done

# lintian: no error and no warning (a warning that has to stay is explained in the README and
# suppressed here by its tag). Among its notes, none that a program lacks a hardening flag and none
# that the copyright holds a licence nothing uses.
out=$(lintian --fail-on error,warning --display-info "$deb" 2>&1) || fail "lintian: $out"
grep -E '^[EWI]: [^ ]+: (hardening-|unused-license-paragraph-in-dep5-copyright)' <<<"$out" &&
  fail "lintian notes the lines above"

if ((failures)); then
  echo "$failures problem(s) with $deb" >&2
  exit 1
fi
echo "$deb: unpacked, ran, found its samples, and passed the desktop, AppStream, man and lintian checks"
