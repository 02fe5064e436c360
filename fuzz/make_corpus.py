#!/usr/bin/env python3
"""Writes the seed corpus: small valid data files laid out byte by byte, one
folder per fuzz target. Run from anywhere; rewrites fuzz/corpus/."""
import pathlib

FE = b"\xfa"  # field end
RM = b"\xb0"  # record mark
EM = b"\xfb"  # end mark
CRLF = b"\r\n"
EOF_BYTE = b"\x1a"

accounts = (b"A1" + CRLF + b"Acme Ltd" + FE + b"PO Box 12" + FE + b"1 Main St" + FE + b"Springfield" + FE + CRLF
            + b"B2" + CRLF + b"Beta" + FE + FE + b"2 High St" + FE + b"Town" + FE)
setup = CRLF.join([b"Acme Supplies", b"PO Box 1", b"1 Main St", b"Springfield", b"7.5", b"Thank you"])
codes = b"MISC" + CRLF + b"ABC" + CRLF + b"XYZ" + CRLF
products = (b"QQQQ" + CRLF + b"ABC" + FE + b"Widget" + FE + b"12.50 " + FE + b"YES" + CRLF
            + b"XYZ" + FE + b"Gadget" + FE + b"3 " + FE + b"NO" + CRLF)
lines = (b"ABC" + FE + b"Widget" + FE + b"12.50 3 37.50 2.81" + CRLF
         + b"MISC" + FE + b"Thing" + FE + b"1.00 1 1.00 0.00" + CRLF)
display = CRLF.join([b"ABC", b"Widget", b"12.50", b"3", b"37.50", b"MISC", b"Thing", b"1.00", b"1", b"1.00"]) + CRLF


def header(account, number):
    n = str(number).encode()
    return (CRLF + RM + account + FE + n + CRLF
            + FE.join([b"Acme Ltd", b"PO Box 12", b"1 Main St", b"Springfield", b"3/7/1994", b"3/1/1994",
                       b"PO9", b"Net 30", b"Sam"]) + FE + n + CRLF)


record_with_items = (header(b"A1", 1001)
                     + b" 3 ABC" + FE + b"Widget" + FE + b"12.50 37.50 2.81 5.00 " + RM + RM + CRLF
                     + b" 1 MISC" + FE + b"Thing" + FE + b"1.00 1.00 0.00 5.00 " + EM + b"46.31")
record_without_items = header(b"B2", 1002)
archive = b"11" + record_with_items + record_without_items + header(b"A1", 1003) + b" 2 XYZ" + FE + b"Gadget" + FE \
    + b"3.00 6.00 0.45 0.00 " + EM + b"6.45"

SEP = b"\0|\0"  # parts the books of a sales_report input
# Printer streams as the program sends them: an invoice-like page and the report's codes.
escp_page = (b"\x1b@\x1bC\x00\x0b\x1bl\x05\x1bQ\x50\x1b\x0e" + b"INVOICE" + CRLF + b"\x1b-\x01Acme\x1b-\x00" + CRLF
             + b"\x1b$\x28\x00" + b"12.50" + b"\x1b\\\x10\x00" + b"x\tTab\x1bD\x04\x10\x00\tY" + CRLF + b"\x0c")
escp_codes = (b"\x0f\x1bM" + b"small" + b"\x12\x1bP\x1bg" + b"\x1b3\x18" + b"A\n" + b"\x1bA\x0c" + b"B\n" + b"\x1bJ\x40"
              + b"\x1b!\xa5" + b"C" + b"\x1b*\x00\x02\x00\xff\xff" + b"\x1bK\x01\x00\x00" + b"\x08\x1bW1D\x1bW0\x0b\x0c")
seeds = {
    "account_lookup": {"accounts": accounts, "one": accounts.split(CRLF + b"B2")[0], "eof": accounts[:20] + EOF_BYTE},
    "account_list": {"accounts": accounts, "empty": b"", "stray_empty_line": CRLF + accounts},
    "setup_read": {"setup": setup, "short": b"Acme" + CRLF + b"x", "eof_in_rate": setup.replace(b"7.5", b"7" + EOF_BYTE)},
    "product_lookup": {"products": products, "placeholder": b"QQQQ" + CRLF},
    "code_list": {"codes": codes, "empty": b"", "no_line_end": b"MISC" + CRLF + b"ABC"},
    "line_records": {"lines": lines, "empty": b""},
    "display_lines": {"display": display, "empty": b""},
    "archive_find": {"archive": archive, "placeholder": b"11"},
    "archive_numbers": {"archive": archive, "damaged_number": b"11" + header(b"A1", 1001) + header(b"A1", "10x2")
                        + header(b"B2", 7), "placeholder": b"11"},
    "archive_scan": {"archive": archive, "one": b"11" + record_with_items},
    "archive_items": {"archive": archive, "no_items": b"11" + record_without_items},
    "export_read": {"archive": archive, "copies": b"11" + record_with_items * 2,
                    "salesman_with_field_end": archive.replace(b"Sam" + FE, b"Sam" + FE + b"Jo" + FE, 1),
                    "cut_off": archive[:-8]},
    "counter": {"counter": b"1001" + CRLF, "zero": b"0" + CRLF, "no_line_end": b"32767"},
    "sales_report": {"books": setup + SEP + accounts + SEP + archive, "no_archive": setup + SEP + accounts,
                     "empty_accounts": setup + SEP + SEP + archive},
    "escp_interpreter": {"page": escp_page, "codes": escp_codes, "empty": b""},
    "field_text": {"code": b"ABC-12", "price": b"12.50", "tax": b" 7.5 ", "exponent": b"-1.5e3",
                   "marks": FE + RM + EM + b"\x81\t", "long": b"A" * 60},
}

root = pathlib.Path(__file__).resolve().parent / "corpus"
for target, files in seeds.items():
    folder = root / target
    folder.mkdir(parents=True, exist_ok=True)
    for old in folder.iterdir():
        old.unlink()
    for name, content in files.items():
        (folder / name).write_bytes(content)
