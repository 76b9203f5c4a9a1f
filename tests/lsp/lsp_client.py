"""A small client of the editor's protocol for the tests: starts a server command, sends
requests and notifications framed with Content-Length, and reads its messages back, with a
timeout so that a server that hangs fails the test instead of stopping it."""
import os
import queue
import subprocess
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from framed_messages import read_messages, write_message  # noqa: E402


class LspClient:
    def __init__(self, command, timeout=30):
        self.timeout = timeout
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.messages = queue.Queue()
        self.next_id = 1
        threading.Thread(target=read_messages, args=(self.process.stdout, self.messages), daemon=True).start()

    def send(self, message):
        write_message(self.process.stdin, message)

    def notify(self, method, params):
        self.send({"jsonrpc": "2.0", "method": method, "params": params})

    def receive(self):
        message = self.messages.get(timeout=self.timeout)
        if message is None:
            raise EOFError("the server closed its output")
        return message

    def request(self, method, params):
        """Sends a request and returns its response; the notifications that arrive first are
        kept in self.notifications."""
        ident = self.next_id
        self.next_id += 1
        self.send({"jsonrpc": "2.0", "id": ident, "method": method, "params": params})
        while True:
            message = self.receive()
            if message.get("id") == ident and "method" not in message:
                return message
            self.notifications.append(message)

    notifications = []

    def diagnostics(self):
        """The next publishDiagnostics notification's parameters."""
        while True:
            for index, message in enumerate(self.notifications):
                if message.get("method") == "textDocument/publishDiagnostics":
                    return self.notifications.pop(index)["params"]
            self.notifications.append(self.receive())

    def finish(self):
        """shutdown and exit; the server's exit code."""
        self.request("shutdown", None)
        self.notify("exit", None)
        return self.process.wait(timeout=self.timeout)
