#!/usr/bin/env bash
# Exports a generated set of books (copies, item-less records, records of
# deleted accounts among them) with invoice-desk-export and reads the files
# with two real clients: sqlite3 (through the books.sql written beside the CSV
# files) and Python's csv module with its default dialect. The sum of the
# invoices' totals in sqlite must be the sum of the grand totals the invoices
# print, each invoice once (the copies of one print folded), and its max(total)
# the largest of them, compared as a number. Usage: scripts/check-export.sh BUILD_DIR
set -euo pipefail
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/make-books" "$work/books" --megabytes 0.3 --accounts 40 --products 60 --seed 3 >/dev/null
"$build/src/export/invoice-desk-export" --books "$work/books" --out "$work/out"

(cd "$work/out" && sqlite3 "$work/export.db" < books.sql)
query() { sqlite3 "$work/export.db" "$1"; }

python3 - "$work" "$(query 'SELECT count(*) FROM invoices') $(query 'SELECT count(*) FROM invoice_lines')
$(query 'SELECT count(*) FROM accounts') $(query 'SELECT count(*) FROM products')
$(query 'SELECT printf("%.2f", sum(total)) FROM invoices')
$(query 'SELECT sum(copies) FROM invoices')
$(query 'SELECT printf("%.2f", max(total)) || "," || typeof(max(total)) FROM invoices')" <<'PY'
import csv, sys
from decimal import Decimal

work, facts = sys.argv[1], sys.argv[2].split()
invoices, lines, accounts, products, sqlite_total, sqlite_copies, sqlite_max = facts

# Python's csv module, default dialect: every row as long as the header.
counts = {}
for name in ("invoices", "invoice-lines", "accounts", "products"):
    with open(f"{work}/out/{name}.csv", newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f))
    assert all(len(row) == len(rows[0]) for row in rows), name
    counts[name] = len(rows) - 1
assert [counts["invoices"], counts["invoice-lines"], counts["accounts"], counts["products"]] == \
    [int(invoices), int(lines), int(accounts), int(products)], (counts, facts)

# The grand totals as printed: the number after each record's end mark; the
# consecutive copies of one print counted once.
archive = open(f"{work}/books/aa22.yyy", "rb").read()
records = archive.split(b"\r\n\xb0")[1:]
printed, once, largest, previous = 0, Decimal(0), Decimal(0), None
for record in records:
    printed += 1
    if record == previous:
        continue
    previous = record
    if b"\xfb" in record:
        total = Decimal(record.rsplit(b"\xfb", 1)[1].split(b"\r")[0].decode())
        once += total
        largest = max(largest, total)
assert Decimal(sqlite_total) == once, (sqlite_total, once)
assert int(sqlite_copies) == printed, (sqlite_copies, printed)
# Text would compare 9999.80 above 12424.82: the typed table compares numbers.
assert sqlite_max == f"{largest:.2f},real", (sqlite_max, largest)
print(f"export: {invoices} invoices ({printed} records printed), {lines} lines, {accounts} accounts, "
      f"{products} products read back by sqlite3 (books.sql) and Python csv; total {sqlite_total} as printed, "
      f"each invoice once; max(total) {largest} as a number")
PY
