#!/usr/bin/env bash
# Shows that two builds of the program (the 64-bit and the 32-bit one) write the same files for the
# same input. Each program starts in a fresh program folder holding the same settings and plain
# customer file and closes again; their customer.dat and ledgora.ini must be byte-identical. Each
# build's PDF writer writes the same sample; the text of the two PDF files must be identical.
# Both builds need the test hooks (LEDGORA_TEST_HOOKS=ON): the run is steered by the test switches.
# Usage: tools/compare-builds.sh <build folder> <build folder>
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -eq 2 ] || { echo "usage: $0 <build folder> <build folder>" >&2; exit 2; }
for build in "$@"; do
  grep -qx 'LEDGORA_TEST_HOOKS:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null ||
    { echo "$build is not a build with -DLEDGORA_TEST_HOOKS=ON" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp932() { iconv -f UTF-8 -t CP932; }

run_program() { # build folder, output folder
  local folder=$2
  mkdir -p "$folder/DATA" "$folder/PHOTO"
  cp "$1/program/ledgora" "$folder/"
  printf '[設定]\r\n顧客番号_記号部=AB\r\n顧客番号_連番部=3\r\nFONTSIZE=11\r\n[PASTCARD]\r\nTOP_ZIP_X=44.5\r\n' | cp932 \
    > "$folder/ledgora.ini"
  {
    printf '顧客番号,お名前,敬称,所属部署,役職,郵便番号,住所,住所２,電話番号,登録日,写真,備考,'
    printf '摘要,性別,血液型,生年,誕生日,重要度,フリガナ,勤務先名,ＦＡＸ番号,ｅメール,URL\r\n'
    printf 'AB-0001,"山田 太郎",様,営業部,部長,100-0001,"東京都千代田区千代田1-1","",03-1234-5678,2010/01/01,,,'
    printf '"一行目\\r\\n二行目 ""引用""",1,2,1970,04/15,3,ﾔﾏﾀﾞ ﾀﾛｳ,"株式会社 髙橋",03-1234-5679,yamada@example.jp,https://example.jp/\r\n'
    printf 'AB-0002,"ソ連 表示",殿,,,,"大阪府",,,2026/12/12,,"備考, カンマ",,,,,,,,,,,\r\n'
    printf 'AB-0003,"①②ｶﾅ",,,,,,,,2000/02/29,,,,,,,,,,,,,\r\n'
  } | cp932 > "$folder/DATA/customer.csv"
  (cd "$folder" && QT_QPA_PLATFORM=offscreen LEDGORA_TEST_LOG="$folder.log" LEDGORA_TEST_CLOSE_AFTER_MS=300 \
    timeout 120 ./ledgora)
  if [ -s "$folder.log" ]; then
    echo "$1: the program showed a message:" >&2
    cat "$folder.log" >&2
    return 1
  fi
  "$1/tests/write_pdf_sample" "$folder/sample.pdf"
  pdftotext "$folder/sample.pdf" "$folder/sample.txt"
}

run_program "$1" "$work/a"
run_program "$2" "$work/b"
status=0
for file in DATA/customer.dat ledgora.ini sample.txt; do
  if cmp -s "$work/a/$file" "$work/b/$file"; then
    echo "same: $file ($(stat -c %s "$work/a/$file") bytes)"
  else
    echo "DIFFERENT: $file" >&2
    cmp "$work/a/$file" "$work/b/$file" >&2 || true
    status=1
  fi
done
[ -e "$work/a/DATA/customer.csv" ] || [ -e "$work/b/DATA/customer.csv" ] && { echo "customer.csv left behind" >&2; status=1; }
exit $status
