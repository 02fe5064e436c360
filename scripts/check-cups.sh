#!/usr/bin/env bash
# Prints through a real CUPS: starts a private cupsd (Debian's cups-daemon and
# cups-client) with its configuration, spool and logs in a temporary
# directory, listening on a Unix socket of its own and on no network port;
# adds a raw queue whose backend (in a private, root-owned ServerBin) keeps
# each job as a file; prints an invoice and the sales report of the demo books
# through the program's printer port, once raw (`|lp -d QUEUE`) and once
# through `escp-render --table 1252 --pdf - | lp -d QUEUE`; checks that the
# raw jobs are the program's bytes and the others PDFs of the right number of
# pages. Then prints both again by the office-printer route
# (`escp-render --table 1252 --print-to QUEUE`) to a second capturing queue
# whose paper, and the system's, is A4, and checks that each job carries its
# name ("Invoice 1001", "Sales report") and is an A4 PDF whose every inked
# pixel lies at least 0.2 in inside the paper (pdftoppm, poppler-utils: nothing
# cut off), and that a queue that does not exist fails the print with 101 and
# lp's own words. Stops the daemon.
#
#   scripts/check-cups.sh [BUILD_DIR]     (default build)
#
# Where cupsd cannot start (not root, not installed, no place for its
# socket) it says so in one line and passes, unless CI=true: then it fails.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$(cd "${1:-build}" && pwd)
print_job=$build/tests/tools/print-job
render=$build/src/escp/escp-render
queue=capture
a4_queue=capture-a4

cannot_start() {
  echo "check-cups: cupsd cannot start ($1): the CUPS printing check did not run" >&2
  [ "${CI:-}" = "true" ] && exit 1
  exit 0
}

[ -x "$print_job" ] && [ -x "$render" ] || { echo "check-cups: build $print_job and $render first" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || cannot_start "it must run as root to start its jobs as the user lp"
command -v cupsd >/dev/null && command -v lp >/dev/null && command -v lpadmin >/dev/null ||
  cannot_start "cupsd, lp or lpadmin missing: apt-get install --no-install-recommends cups-daemon cups-client"
command -v pdftoppm >/dev/null && command -v pdfinfo >/dev/null && command -v python3 >/dev/null ||
  { echo "check-cups: pdftoppm, pdfinfo or python3 missing: scripts/install-deps.sh test" >&2; exit 1; }

work=$(mktemp -d /tmp/check-cups.XXXXXX)
cupsd_pid=
cleanup() {
  if [ -n "$cupsd_pid" ]; then
    kill "$cupsd_pid" 2>/dev/null || true
    wait "$cupsd_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
# The daemon's jobs run as lp: everything they read must be reachable.
chmod 0755 "$work"
mkdir -p "$work"/{etc,spool/tmp,cache,state,log,bin/backend,bin/daemon,jobs,jobs-a4,books-raw,books-pdf,books-expected,books-a4}
chmod 0710 "$work/spool"
chgrp lp "$work/spool"
chmod 1777 "$work/spool/tmp" "$work/jobs" "$work/jobs-a4"
socket=$work/cups.sock

# ServerBin: the capturing backend and the helper cupsd starts every job
# through. cupsd refuses a backend that root does not own or others may write.
cat >"$work/bin/backend/$queue" <<'EOF'
#!/bin/sh
# capture:DIR keeps each job as DIR/job-<id>, and its name (lp -t) as DIR/job-<id>.title.
if [ $# -eq 0 ]; then echo 'direct capture "Unknown" "Job capture"'; exit 0; fi
dir=${DEVICE_URI#capture:}
printf '%s\n' "$3" >"$dir/job-$1.title"
if [ $# -ge 6 ]; then cat "$6" >"$dir/job-$1.part"; else cat >"$dir/job-$1.part"; fi
mv "$dir/job-$1.part" "$dir/job-$1"
EOF
cp /usr/lib/cups/daemon/cups-exec "$work/bin/daemon/"
chown -R root:root "$work/bin"
chmod 0755 "$work/bin" "$work/bin/backend" "$work/bin/daemon" "$work/bin/backend/$queue"

cat >"$work/etc/cupsd.conf" <<EOF
Listen $socket
Browsing No
WebInterface No
LogLevel warn
MaxLogSize 0
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat >"$work/etc/cups-files.conf" <<EOF
ServerRoot $work/etc
ServerBin $work/bin
RequestRoot $work/spool
TempDir $work/spool/tmp
CacheDir $work/cache
StateDir $work/state
AccessLog $work/log/access_log
ErrorLog $work/log/error_log
PageLog $work/log/page_log
User lp
Group lp
SystemGroup root
EOF

cupsd -f -c "$work/etc/cupsd.conf" -s "$work/etc/cups-files.conf" 2>"$work/log/stderr" &
cupsd_pid=$!
for _ in $(seq 50); do
  [ -S "$socket" ] && break
  kill -0 "$cupsd_pid" 2>/dev/null || break
  sleep 0.1
done
if [ ! -S "$socket" ]; then
  reason=$(cat "$work/log/stderr" "$work/log/error_log" 2>/dev/null | tail -n 1)
  cannot_start "${reason:-no socket after 5 s}"
fi
export CUPS_SERVER=$socket
lpadmin -p "$queue" -E -v "capture:$work/jobs" 2>/dev/null
lpadmin -p "$a4_queue" -E -v "capture:$work/jobs-a4" -o media-default=iso_a4_210x297mm 2>/dev/null
lpstat -p "$queue" >/dev/null
lpstat -p "$a4_queue" >/dev/null

# Three copies of the demo books with the same invoice lines ready to print:
# the raw route, the PDF route, and the file the program's bytes are compared with.
for books in books-raw books-pdf books-expected books-a4; do
  cp -R books/demo/. "$work/$books/"
  printf 'ROPE-10\372Manila rope, 10 ft\37212.50 2 25.00 2.06\r\nMISC\372Caf\351 cr\350me\3723.00 1 3.00 0.00\r\n' \
    >"$work/$books/aa21.yyy"
done
print_both() {  # print_both BOOKS INVOICE_PRINTER REPORT_PRINTER
  (cd "$work/$1" && INVOICE_DESK_PRINTER=$2 "$print_job" invoice 1001 && INVOICE_DESK_PRINTER=$3 "$print_job" report)
}
print_both books-expected "$work/expected-invoice.prn" "$work/expected-report.prn"
print_both books-raw "|lp -d $queue" "|lp -d $queue"
pdf_route="|$render --table 1252 --pdf - | lp -d $queue"
print_both books-pdf "$pdf_route" "$pdf_route"

# Four jobs, in the order sent: raw invoice, raw report, PDF invoice, PDF report.
for _ in $(seq 100); do
  [ "$(find "$work/jobs" -name 'job-*' ! -name '*.part' ! -name '*.title' | wc -l)" -ge 4 ] && break
  sleep 0.1
done
mapfile -t jobs < <(find "$work/jobs" -name 'job-*' ! -name '*.part' ! -name '*.title' -printf '%f\n' | sort -t- -k2 -n)
[ "${#jobs[@]}" -eq 4 ] || { echo "check-cups: ${#jobs[@]} of 4 jobs reached the queue" >&2; tail -n 5 "$work/log/error_log" >&2 || true; exit 1; }

failed=0
check_raw() {  # check_raw JOB EXPECTED WHAT
  if cmp -s "$work/jobs/$1" "$2"; then echo "  raw $3: the program's $(stat -c %s "$2") bytes, unchanged"
  else echo "check-cups: the raw $3 job differs from the program's bytes" >&2; failed=1; fi
}
check_pdf() {  # check_pdf JOB PAGES WHAT
  local file=$work/jobs/$1 pages
  pages=$(grep -a -c '/Type /Page$\|/Type /Page[^s]' "$file" || true)
  if [ "$(head -c 5 "$file")" = "%PDF-" ] && [ "$pages" -eq "$2" ]; then echo "  PDF $3: a PDF of $pages page(s)"
  else echo "check-cups: the $3 job is not a PDF of $2 page(s) ($pages)" >&2; failed=1; fi
}
check_raw "${jobs[0]}" "$work/expected-invoice.prn" invoice
check_raw "${jobs[1]}" "$work/expected-report.prn" report
# An invoice is one page; the report has the pages its bytes fill.
(cd "$work" && "$render" --png report-page "$work/expected-report.prn" 2>/dev/null)
report_pages=$(find "$work" -maxdepth 1 -name 'report-page-*.png' | wc -l)
check_pdf "${jobs[2]}" 1 invoice
check_pdf "${jobs[3]}" "$report_pages" report

# The office-printer route on A4: the system's paper is A4 (a paper file
# PAPERCONF names, as paperconf reads it), and so is the queue's.
echo a4 >"$work/papersize"
office_route="|$render --table 1252 --print-to $a4_queue"
(cd "$work/books-a4" && export PAPERCONF=$work/papersize INVOICE_DESK_PRINTER=$office_route &&
  "$print_job" invoice 1001 && "$print_job" report)
for _ in $(seq 100); do
  [ "$(find "$work/jobs-a4" -name 'job-*' ! -name '*.part' ! -name '*.title' | wc -l)" -ge 2 ] && break
  sleep 0.1
done
mapfile -t a4_jobs < <(find "$work/jobs-a4" -name 'job-*' ! -name '*.part' ! -name '*.title' -printf '%f\n' | sort -t- -k2 -n)
[ "${#a4_jobs[@]}" -eq 2 ] || { echo "check-cups: ${#a4_jobs[@]} of 2 A4 jobs reached the queue" >&2; exit 1; }
check_a4() {  # check_a4 JOB NAME PAGES WHAT
  local file=$work/jobs-a4/$1 name size pages ink
  name=$(cat "$file.title")
  if [ "$name" = "$2" ]; then echo "  A4 $4: the job is named \"$name\""
  else echo "check-cups: the A4 $4 job is named \"$name\", not \"$2\"" >&2; failed=1; fi
  size=$(pdfinfo "$file" | sed -n 's/^Page size: *//p')
  pages=$(pdfinfo "$file" | sed -n 's/^Pages: *//p')
  if [ "$size" = "595 x 842 pts (A4)" ] && [ "$pages" = "$3" ]; then echo "  A4 $4: $pages page(s) of $size"
  else echo "check-cups: the A4 $4 job is $pages page(s) of $size, not $3 of A4" >&2; failed=1; fi
  # Every page at 100 dpi: the inked pixels' distance to the nearest edge, in inches.
  pdftoppm -r 100 -gray "$file" "$work/a4-page"
  ink=$(python3 - "$work"/a4-page-*.pgm <<'PY'
import sys
nearest = None
for path in sys.argv[1:]:
    with open(path, "rb") as f:
        data = f.read()
    fields, at = [], 0
    while len(fields) < 4:  # P5, width, height, maximum
        while data[at:at + 1].isspace(): at += 1
        start = at
        while not data[at:at + 1].isspace(): at += 1
        fields.append(data[start:at])
    width, height = int(fields[1]), int(fields[2])
    pixels = data[at + 1:]
    for y in range(height):
        row = pixels[y * width:(y + 1) * width]
        inked = [x for x, v in enumerate(row) if v < 250]
        if inked:
            edge = min(inked[0], width - 1 - inked[-1], y, height - 1 - y)
            nearest = edge if nearest is None else min(nearest, edge)
print("none" if nearest is None else "%.2f" % (nearest / 100))
PY
)
  rm -f "$work"/a4-page-*.pgm
  if [ "$ink" != none ] && python3 -c "import sys; sys.exit(float('$ink') < 0.2)"; then
    echo "  A4 $4: nothing cut off (the ink is at least $ink in inside the paper)"
  else echo "check-cups: the A4 $4 job has ink $ink in from the paper's edge (at least 0.2 wanted)" >&2; failed=1; fi
}
invoice_number=$(grep -ao 'INVOICE NO: *[0-9]*' "$work/expected-invoice.prn" | grep -o '[0-9]*$')
check_a4 "${a4_jobs[0]}" "Invoice $invoice_number" 1 invoice
check_a4 "${a4_jobs[1]}" "Sales report" "$report_pages" report
# A queue that does not exist: the print fails as a file failure (101), with lp's words.
status=0
(cd "$work/books-a4" && INVOICE_DESK_PRINTER="|$render --print-to no-such-queue" "$print_job" report) \
  >/dev/null 2>"$work/no-queue.err" || status=$?
if [ "$status" -eq 101 ] && grep -q '^.*lp: ' "$work/no-queue.err"; then
  echo "  a queue that does not exist: status 101, and lp says: $(grep 'lp: ' "$work/no-queue.err" | head -n 1)"
else echo "check-cups: printing to a missing queue ended with $status: $(cat "$work/no-queue.err")" >&2; failed=1; fi
[ "$failed" -eq 0 ] || exit 1
if [ -n "${CHECK_CUPS_KEEP:-}" ]; then
  mkdir -p "$CHECK_CUPS_KEEP" && cp "$work/jobs/"* "$CHECK_CUPS_KEEP/"
  for job in "${a4_jobs[@]}"; do cp "$work/jobs-a4/$job" "$CHECK_CUPS_KEEP/a4-$job.pdf"; done
fi
echo "check-cups: a private cupsd printed the invoice and the report, raw, as PDF and named on A4, as expected"
