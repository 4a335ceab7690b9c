#!/bin/sh
# The windows' Russian catalog against their sources:
#   check_catalog.sh SOURCE_FOLDER
# - msgfmt --check --statistics of ui/po/ru.po: no mistake, no fuzzy and
#   no untranslated entry;
# - every text the sources mark (Tr, TrN, TrMark) has an entry in ru.po,
#   with the placeholders (%1 …) its English has, and ru.po has no entry
#   that no source marks any more.
set -eu
source_folder=$1
po=$source_folder/ui/po/ru.po
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

statistics=$(LC_ALL=C msgfmt --check --statistics -o /dev/null "$po" 2>&1) || {
  echo "$statistics"
  exit 1
}
echo "ru.po: $statistics"
case $statistics in
  *fuzzy* | *untranslated*)
    echo "ru.po has fuzzy or untranslated entries" >&2
    failed=1
    ;;
esac

. "$source_folder/tools/lib/catalog.sh"
velkaro_catalog_template "$source_folder" "$work/velkaro.pot"
if ! grep -q '^msgid "[^"]' "$work/velkaro.pot"; then
  echo "no text of the windows is marked for the catalog" >&2
  exit 1
fi

# Texts that the sources show and ru.po lacks.
if ! LC_ALL=C msgcmp "$po" "$work/velkaro.pot"; then
  echo "ru.po lacks texts that the windows show (above)" >&2
  failed=1
fi
# Entries of ru.po that no source marks.
if ! LC_ALL=C msgcmp --use-untranslated "$work/velkaro.pot" "$po" 2>"$work/unused"; then
  sed 's/this message is used but not defined in .*/this entry of ru.po is used by no source/' \
    "$work/unused" >&2
  echo "ru.po has entries that no source marks (above)" >&2
  failed=1
fi
# The placeholders, as the sources' own flags say where they are.
msgmerge --quiet --no-fuzzy-matching --output-file="$work/merged.po" "$po" "$work/velkaro.pot"
if ! LC_ALL=C msgfmt --check -o /dev/null "$work/merged.po"; then
  echo "ru.po's translations differ from the sources in their placeholders" >&2
  failed=1
fi
exit $failed
