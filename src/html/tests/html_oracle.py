"""Oracle for the html component's differential tests.

Requests: ["unescape", text] answers [html.unescape(text)]; ["strip", text] answers
[text.strip(), text.rstrip()]; ["spaces"] answers the code points for which
str.isspace() holds, in hexadecimal, separated by blanks.
"""
import html

import python_oracle as oracle_io

for record in oracle_io.records():
    op = record[0].decode()
    if op == "spaces":
        oracle_io.emit([" ".join("%x" % cp for cp in range(0x110000) if chr(cp).isspace())])
        continue
    text = record[1].decode("utf-8")
    if op == "unescape":
        oracle_io.emit([html.unescape(text)])
    else:
        oracle_io.emit([text.strip(), text.rstrip()])
