import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from qvtestbed import wire

from .support import FramedClient, engine_request, http_get, split_response

TESTBED = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class CommandLineTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix=f"qvtestbed-{self._testMethodName}-")
        self.addCleanup(shutil.rmtree, self.folder, True)

    def write(self, name, content):
        path = os.path.join(self.folder, name)
        with open(path, "wb") as f:
            f.write(content if isinstance(content, bytes) else content.encode("utf-8"))
        return path

    def launch(self, *args):
        env = dict(os.environ, PYTHONPATH=TESTBED)
        proc = subprocess.Popen([sys.executable, "-m", "qvtestbed", *args], env=env,
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE)
        self.addCleanup(self.reap, proc)
        line = proc.stdout.readline().decode("ascii")
        self.assertRegex(line, r"^listening [1-9][0-9]*\n$")
        return proc, int(line.split()[1])

    def reap(self, proc):
        if proc.poll() is None:
            proc.kill()
        proc.wait(5)
        for stream in (proc.stdin, proc.stdout, proc.stderr):
            stream.close()

    def end_by_closing_stdin(self, proc):
        proc.stdin.close()
        self.assertEqual(proc.wait(5), 0)

    def test_framed_server_runs_a_script_and_records(self):
        script = self.write("login.json", json.dumps({
            "steps": [
                {"expect": "onConnect", "args": ["alice", "d" * 32, 0]},
                {"send": {"func": "userLoginResult", "args": [1, "127.0.0.1", 7000, 424242,
                                                              {"nickname": "爱丽丝"}]}},
            ]}, ensure_ascii=False))
        record = os.path.join(self.folder, "out.jsonl")
        proc, port = self.launch("framed", "--port", "0", "--script", script, "--record", record)
        with FramedClient(port) as client:
            client.call("onConnect", "alice", "d" * 32, 0)
            reply = client.next_message()
            self.assertEqual(reply["args"][4], {"nickname": "爱丽丝"})
            client.heartbeat()
            self.assertEqual(client.next_frame().kind, wire.KIND_SERVER_HEARTBEAT)
        self.end_by_closing_stdin(proc)
        with open(record, encoding="utf-8") as f:
            types = [json.loads(line)["type"] for line in f]
        self.assertEqual(types[:3], ["connected", "message", "heartbeat"])

    def test_http_server_serves_a_folder_with_resource_controls(self):
        root = os.path.join(self.folder, "root")
        os.makedirs(root)
        with open(os.path.join(root, "Games.xml"), "wb") as f:
            f.write(b"<Games/>")
        resources = self.write("res.json", json.dumps({"resources": {
            "/broken.bin": {"size": 100, "break_after": 10},
            "/t.txt": {"body": "中", "encoding": "gbk", "content_type": "text/plain"},
        }}))
        proc, port = self.launch("http", "--root", root, "--port", "0",
                                 "--resources", resources)
        status, headers, _, body = split_response(http_get(port, engine_request("/games.xml")))
        self.assertEqual((status, headers["content-length"], body), (200, "8", b"<Games/>"))
        status, headers, _, body = split_response(http_get(port, engine_request("/broken.bin")))
        self.assertEqual((headers["content-length"], len(body)), ("100", 10))
        self.assertEqual(split_response(http_get(port, engine_request("/t.txt")))[3], b"\xd6\xd0")
        self.end_by_closing_stdin(proc)

    def test_terminate_ends_the_server(self):
        proc, port = self.launch("framed", "--port", "0")
        proc.terminate()
        self.assertEqual(proc.wait(5), 0)

    def test_a_bad_script_fails_with_a_message(self):
        script = self.write("bad.json", '{"stepz": []}')
        env = dict(os.environ, PYTHONPATH=TESTBED)
        done = subprocess.run([sys.executable, "-m", "qvtestbed", "framed", "--script", script],
                              env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=10)
        self.assertEqual(done.returncode, 2)
        self.assertIn(b"stepz", done.stderr)
        self.assertEqual(done.stdout, b"")


if __name__ == "__main__":
    unittest.main()
