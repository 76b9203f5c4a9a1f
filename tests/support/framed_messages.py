"""The framing the editors' protocols share (the language server's and the debug adapter's):
each JSON message behind a Content-Length header and an empty line."""
import json


def read_messages(stream, messages):
    """Puts every message read from the byte stream into the queue, and None at its end."""
    while True:
        length = None
        while True:
            header = stream.readline()
            if not header:
                messages.put(None)
                return
            header = header.strip()
            if not header:
                break
            name, _, value = header.partition(b":")
            if name.lower() == b"content-length":
                length = int(value)
        messages.put(json.loads(stream.read(length)))


def write_message(stream, message):
    body = json.dumps(message).encode("utf-8")
    stream.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)
    stream.flush()
