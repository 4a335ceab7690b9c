# The texts that the windows' sources mark for the catalog (Tr, TrN,
# TrMark in ui/), as a gettext template:
#   velkaro_catalog_template SOURCE_FOLDER OUTPUT.pot
# Shared by tools/catalog, which brings ui/po/ru.po up to date, and the
# catalog's test.
velkaro_catalog_template() {
  (
    cd "$1" &&
      find ui -name '*.cc' -o -name '*.h' | LC_ALL=C sort |
      xgettext --from-code=UTF-8 --language=C++ --qt \
        --keyword= --keyword=Tr --keyword=TrN:1,2 --keyword=TrMark --keyword=TrNMark:1,2 \
        --add-location=file --package-name=velkaro --files-from=- --output=- |
      sed 's/charset=CHARSET/charset=UTF-8/'
  ) >"$2"
}
