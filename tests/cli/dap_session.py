#!/usr/bin/env python3
"""Drives orvan debug --dap through one session, as an editor would.

usage: dap_session.py ORVAN

Initialize, launch, a breakpoint set (and one refused on a line without a statement), the
stop there, the stack, the scopes and a variable read, an expression evaluated, a step, a
step over a whole loop, a data breakpoint on a variable and the stop when it changes, continue to
the end; the program's output must arrive as output
events, and the session must end with terminated and exited. Then a second session: a pause
while the program waits inside a statement (a long BEEP) stops it there, and a disconnect ends
it. Exit status 0 when every expectation holds.
"""
import os
import subprocess
import sys
import tempfile
import threading
import time
import queue

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from framed_messages import read_messages, write_message  # noqa: E402

PROGRAM = """let n = 0
for i = 1 to 3
let n = n + i
next i
print "sum"; n

label fin
print "end"
let n = n * 2
print "done"
"""

WAITING = """print "a"
beep 0, 60000
print "b"
"""


class Client:
    def __init__(self, command, cwd):
        self.process = subprocess.Popen(command, cwd=cwd, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.seq = 1
        self.messages = queue.Queue()
        threading.Thread(target=read_messages, args=(self.process.stdout, self.messages), daemon=True).start()
        self.pending = []

    def send(self, command, **arguments):
        message = {"seq": self.seq, "type": "request", "command": command, "arguments": arguments}
        self.seq += 1
        write_message(self.process.stdin, message)
        return message["seq"]

    def next_message(self):
        if self.pending:
            return self.pending.pop(0)
        message = self.messages.get(timeout=20)
        if message is None:
            raise AssertionError("the adapter closed its output")
        return message

    def wait(self, kind, name):
        """The next response to the command or event of the name; others are kept."""
        skipped = []
        while True:
            message = self.next_message()
            key = "command" if kind == "response" else "event"
            if message.get("type") == kind and message.get(key) == name:
                self.pending = skipped + self.pending
                return message
            skipped.append(message)

    def request(self, command, **arguments):
        seq = self.send(command, **arguments)
        response = self.wait("response", command)
        check(response["request_seq"] == seq, f"{command}: answered out of order")
        return response


failures = []


def check(condition, text):
    if not condition:
        failures.append(text)
        print("FAIL:", text, file=sys.stderr)


def main():
    if len(sys.argv) == 2 and sys.argv[1] == "--help":
        print(__doc__)
        return 0
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    orvan = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "SUM.BAS")
        with open(path, "w") as source:
            source.write(PROGRAM)
        client = Client([orvan, "debug", "--dap", "--display=stream"], folder)

        initialize = client.request("initialize", adapterID="orvan", linesStartAt1=True)
        check(initialize["success"] and initialize["body"].get("supportsConfigurationDoneRequest")
              and initialize["body"].get("supportsDataBreakpoints"),
              f"initialize: {initialize}")
        check(client.request("launch", program=path)["success"], "launch failed")
        client.wait("event", "initialized")
        answer = client.request("setBreakpoints", source={"path": path},
                                breakpoints=[{"line": 3}, {"line": 6}])
        placed = answer["body"]["breakpoints"]
        check(placed[0]["verified"] and placed[0]["line"] == 3, f"the breakpoint on line 3: {placed[0]}")
        check(not placed[1]["verified"] and "no statement" in placed[1].get("message", ""),
              f"the empty line 6 took a breakpoint: {placed[1]}")
        check(client.request("configurationDone")["success"], "configurationDone failed")

        stopped = client.wait("event", "stopped")["body"]
        check(stopped["reason"] == "breakpoint" and stopped.get("hitBreakpointIds") == [placed[0]["id"]],
              f"the first stop: {stopped}")
        threads = client.request("threads")["body"]["threads"]
        check(len(threads) == 1, f"threads: {threads}")
        thread = threads[0]["id"]
        frames = client.request("stackTrace", threadId=thread)["body"]["stackFrames"]
        check(frames[0]["line"] == 3 and frames[0]["source"]["path"].endswith("SUM.BAS"), f"the stack: {frames}")
        scopes = client.request("scopes", frameId=frames[0]["id"])["body"]["scopes"]
        store = next(s for s in scopes if s["name"] == "Variables")["variablesReference"]

        def variable(name):
            listed = client.request("variables", variablesReference=store)["body"]["variables"]
            return next((v for v in listed if v["name"] == name), None)

        check(variable("N") == {"name": "N", "value": "0", "type": "number", "variablesReference": 0},
              f"N at the first stop: {variable('N')}")
        check(variable("I")["value"] == "1", f"I at the first stop: {variable('I')}")
        evaluated = client.request("evaluate", expression="n * 10 + i", frameId=frames[0]["id"])
        check(evaluated["success"] and evaluated["body"]["result"] == "1", f"evaluate: {evaluated}")
        refused = client.request("evaluate", expression="1/0")
        check(not refused["success"] and "division by zero" in refused.get("message", ""), f"1/0: {refused}")

        # One step: line 4; the breakpoint is dropped, so next from the FOR line steps over
        # the whole loop.
        client.request("stepIn", threadId=thread)
        check(client.wait("event", "stopped")["body"]["reason"] == "step", "stepIn did not stop")
        line = client.request("stackTrace", threadId=thread)["body"]["stackFrames"][0]["line"]
        check(line == 4, f"stepIn went to line {line}, not 4")
        client.request("setBreakpoints", source={"path": path}, breakpoints=[])
        client.request("next", threadId=thread)
        client.wait("event", "stopped")
        line = client.request("stackTrace", threadId=thread)["body"]["stackFrames"][0]["line"]
        check(line == 2, f"next from NEXT went to line {line}, not the FOR line 2")
        client.request("next", threadId=thread)
        client.wait("event", "stopped")
        line = client.request("stackTrace", threadId=thread)["body"]["stackFrames"][0]["line"]
        check(line == 5, f"next from the FOR line went to line {line}, not 5 after the loop")
        check(variable("N")["value"] == "6", f"N after the loop: {variable('N')}")

        # A data breakpoint on N: the program stops at the line after the one that changed it.
        place = next(s for s in scopes if s["name"] != "Variables")["variablesReference"]
        info = client.request("dataBreakpointInfo", variablesReference=place, name="FOR loop of line 2")
        check(info["body"]["dataId"] is None, f"a loop offered as a data breakpoint: {info}")
        info = client.request("dataBreakpointInfo", variablesReference=store, name="N")["body"]
        check(info["dataId"] == "N" and info.get("accessTypes") == ["write"], f"dataBreakpointInfo: {info}")
        watched = client.request("setDataBreakpoints", breakpoints=[{"dataId": info["dataId"]}])
        watch = watched["body"]["breakpoints"][0]
        check(watch["verified"], f"setDataBreakpoints: {watched}")
        client.request("continue", threadId=thread)
        stopped = client.wait("event", "stopped")["body"]
        check(stopped["reason"] == "data breakpoint" and stopped.get("hitBreakpointIds") == [watch["id"]]
              and stopped.get("text") == "N: 6 -> 12", f"the stop on the change of N: {stopped}")
        line = client.request("stackTrace", threadId=thread)["body"]["stackFrames"][0]["line"]
        check(line == 10, f"the change of N stopped at line {line}, not 10")
        client.request("setDataBreakpoints", breakpoints=[])

        client.request("continue", threadId=thread)
        client.wait("event", "terminated")
        exited = client.wait("event", "exited")["body"]
        check(exited["exitCode"] == 0, f"exited: {exited}")
        output = ""
        for message in client.pending:
            if message.get("event") == "output" and message["body"]["category"] == "stdout":
                output += message["body"]["output"]
        check(output == "sum       6 \nend \ndone \n", f"the program's output: {output!r}")
        client.request("disconnect")
        check(client.process.wait(timeout=20) == 0, f"exit status {client.process.returncode}")
        pause_in_a_wait(orvan, folder)
    return 1 if failures else 0


def pause_in_a_wait(orvan, folder):
    path = os.path.join(folder, "WAIT.BAS")
    with open(path, "w") as source:
        source.write(WAITING)
    client = Client([orvan, "debug", "--dap", "--display=stream"], folder)
    client.request("initialize", adapterID="orvan", linesStartAt1=True)
    client.request("launch", program=path)
    client.wait("event", "initialized")
    client.request("configurationDone")
    time.sleep(0.5)  # well into the wait
    answer = client.request("pause", threadId=1)
    check(answer["success"], f"pause: {answer}")
    stopped = client.wait("event", "stopped")["body"]
    check(stopped["reason"] == "pause", f"the stop in the wait: {stopped}")
    line = client.request("stackTrace", threadId=1)["body"]["stackFrames"][0]["line"]
    check(line == 2, f"the pause stopped at line {line}, not in the BEEP of line 2")
    output = client.wait("event", "output")["body"]
    check(output["output"] == "a \n", f"the output before the wait: {output}")
    client.request("disconnect")
    client.wait("event", "terminated")
    check(client.process.wait(timeout=20) == 0, f"exit status after the pause {client.process.returncode}")


if __name__ == "__main__":
    sys.exit(main())
