#!/usr/bin/env python3
"""A TLS front for a plain-HTTP server on 127.0.0.1, for tests.

Listens on 127.0.0.1 (a free port unless --port is given), prints "port: N" once it
accepts connections, and relays every TLS connection, byte for byte, to the HTTP server
on --target-port. Stops on SIGTERM.
"""
import argparse
import signal
import socket
import ssl
import sys
import threading


def pump(source, destination):
    """Copies until the source ends, then ends the destination's sending side."""
    try:
        while True:
            data = source.recv(65536)
            if not data:
                break
            destination.sendall(data)
    except OSError:
        pass
    finally:
        try:
            destination.shutdown(socket.SHUT_WR)
        except OSError:
            pass


def relay(connection, context, target_port):
    try:
        secure = context.wrap_socket(connection, server_side=True)
    except (ssl.SSLError, OSError):
        connection.close()
        return
    try:
        upstream = socket.create_connection(("127.0.0.1", target_port), timeout=60)
    except OSError:
        secure.close()
        return
    answers = threading.Thread(target=pump, args=(upstream, secure), daemon=True)
    answers.start()
    pump(secure, upstream)
    answers.join(60)
    upstream.close()
    secure.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--target-port", type=int, required=True)
    parser.add_argument("--port", type=int, default=0)
    options = parser.parse_args()

    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(options.cert, options.key)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", options.port))
    listener.listen(64)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    print("port: %d" % listener.getsockname()[1], flush=True)
    while True:
        connection, _ = listener.accept()
        threading.Thread(target=relay, args=(connection, context, options.target_port), daemon=True).start()


if __name__ == "__main__":
    main()
