"""Reference answers for the JSON component's differential tests.

Usage: json_oracle.py MODE, with records of one item each on standard input (the format
of python_oracle.py); answers one field per record. Modes:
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

from python_oracle import emit, records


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
    mode = sys.argv[1]
    sys.set_int_max_str_digits(0)
    sys.setrecursionlimit(20000)
    for (item,) in records():
        emit([answer(mode, item)])


main()
