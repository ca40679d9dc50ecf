"""Reference answers for the JSON component's differential tests.

Usage: json_oracle.py MODE INPUT OUTPUT

INPUT holds items, each written as its length in bytes, a line feed and the bytes.
OUTPUT receives one answer per item in the same framing. Modes:
  dump    JSON document -> "ok\n" + json.dumps(value, sort_keys=True, indent=4),
          "error\n" + message of the decode error, or "other\n" + message
  repr    JSON document -> repr(json.loads(document))
  text    UTF-8 text (lone surrogates allowed) -> repr(text)
  bytes   bytes -> repr(bytes)
  decode  bytes -> "ok" or "error\n" + message of bytes.decode('utf-8')
  escaped texts separated by NUL bytes, decoded with surrogate escapes ->
          json.dumps({"keys": {text: text, ...}, "texts": [text, ...]}, sort_keys=True, indent=4)
"""
import json
import sys


def read_items(path):
    with open(path, "rb") as f:
        data = f.read()
    items, pos = [], 0
    while pos < len(data):
        newline = data.index(b"\n", pos)
        size = int(data[pos:newline])
        items.append(data[newline + 1:newline + 1 + size])
        pos = newline + 1 + size
    return items


def answer(mode, item):
    if mode == "dump":
        try:
            value = json.loads(item.decode("utf-8"))
        except json.JSONDecodeError as e:
            return "error\n" + str(e)
        except (ValueError, RecursionError) as e:
            return "other\n" + str(e)
        return "ok\n" + json.dumps(value, sort_keys=True, indent=4)
    if mode == "repr":
        return repr(json.loads(item.decode("utf-8")))
    if mode == "text":
        return repr(item.decode("utf-8", "surrogatepass"))
    if mode == "bytes":
        return repr(item)
    if mode == "decode":
        try:
            item.decode("utf-8")
        except UnicodeDecodeError as e:
            return "error\n" + str(e)
        return "ok"
    if mode == "escaped":
        texts = [t.decode("utf-8", "surrogateescape") for t in item.split(b"\0")]
        value = {"keys": {t: t for t in texts}, "texts": texts}
        return json.dumps(value, sort_keys=True, indent=4)
    raise SystemExit("unknown mode " + mode)


def main():
    mode, source, target = sys.argv[1:4]
    sys.set_int_max_str_digits(0)
    sys.setrecursionlimit(20000)
    with open(target, "wb") as out:
        for item in read_items(source):
            encoded = answer(mode, item).encode("utf-8", "surrogatepass")
            out.write(str(len(encoded)).encode("ascii") + b"\n" + encoded)


main()
