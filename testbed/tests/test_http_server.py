import os
import shutil
import socket
import tempfile
import unittest

from qvtestbed.http_server import HttpServer, Resource, make_body

from .support import engine_request, http_get, split_response


def wininet_request(path: str, port: int) -> bytes:
    return (f"GET {path} HTTP/1.1\r\nAccept: */*\r\nUser-Agent: Agent123456\r\n"
            f"Host: 127.0.0.1:{port}\r\nCache-Control: no-cache\r\nPragma: no-cache\r\n"
            f"\r\n").encode("latin-1")


class HttpCase(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix=f"qvtestbed-{self._testMethodName}-")
        self.addCleanup(shutil.rmtree, self.root, True)
        os.makedirs(os.path.join(self.root, "update", "data"))
        with open(os.path.join(self.root, "update", "Games.xml"), "wb") as f:
            f.write(b"<Games/>")
        with open(os.path.join(self.root, "update", "data", "face.png"), "wb") as f:
            f.write(b"\x89PNG....")
        with open(os.path.join(self.root, "secret.txt"), "wb") as f:
            f.write(b"outside")
        self.server = HttpServer(root=os.path.join(self.root, "update")).start()
        self.addCleanup(self.server.stop)

    def get(self, path, request=None):
        data = http_get(self.server.port, request or engine_request(path))
        return split_response(data)


class RequestFormTest(HttpCase):
    def test_engine_request_is_answered_with_length_and_close(self):
        self.server.add("/update/hall.xml", b"<update/>", content_type="text/xml")
        status, headers, names, body = self.get("/update/hall.xml")
        self.assertEqual((status, body), (200, b"<update/>"))
        self.assertEqual(headers["content-length"], "9")
        self.assertEqual(headers["connection"], "close")
        self.assertEqual(headers["content-type"], "text/xml")
        (request,) = self.server.wait_done(1)
        self.assertEqual(request.raw, engine_request("/update/hall.xml"))
        self.assertEqual((request.method, request.target, request.version),
                         ("GET", "/update/hall.xml", "HTTP/1.1"))
        self.assertEqual(request.headers, [("Connection", "close"), ("Host", "127.0.0.1")])

    def test_wininet_style_request_is_answered_and_recorded(self):
        self.server.add("/m.dll", size=1000)
        status, headers, _, body = self.get("/m.dll", wininet_request("/m.dll", self.server.port))
        self.assertEqual((status, body), (200, make_body(1000)))
        (request,) = self.server.wait_done(1)
        self.assertEqual(request.header("accept"), "*/*")
        self.assertEqual(request.header("PRAGMA"), "no-cache")
        self.assertEqual(request.header("host"), f"127.0.0.1:{self.server.port}")

    def test_request_head_split_across_writes_is_read_whole(self):
        self.server.add("/a", b"body")
        request = engine_request("/a")
        with socket.create_connection(("127.0.0.1", self.server.port), timeout=5) as sock:
            sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            sock.sendall(request[:20])
            sock.sendall(request[20:-1])
            sock.sendall(request[-1:])
            data = b""
            while True:
                chunk = sock.recv(65536)
                if not chunk:
                    break
                data += chunk
        self.assertEqual(split_response(data)[3], b"body")
        self.assertEqual(self.server.wait_done(1)[0].raw, request)

    def test_head_gives_the_length_without_a_body(self):
        self.server.add("/a", size=42)
        status, headers, _, body = self.get(
            "/a", b"HEAD /a HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
        self.assertEqual((status, headers["content-length"], body), (200, "42", b""))

    def test_post_body_is_recorded(self):
        self.server.add("/form", b"ok")
        self.get("/form", b"POST /form HTTP/1.1\r\nHost: h\r\nContent-Length: 5\r\n\r\nhello")
        self.assertEqual(self.server.wait_done(1)[0].body, b"hello")

    def test_malformed_and_unsupported_requests(self):
        cases = [
            (b"NONSENSE\r\n\r\n", 400),
            (b"GET /a HTTP/1.1\r\nno colon here\r\n\r\n", 400),
            (b"DELETE /a HTTP/1.1\r\nHost: h\r\n\r\n", 501),
        ]
        for request, status in cases:
            with self.subTest(request=request):
                got, headers, _, body = self.get(None, request)
                self.assertEqual(got, status)
                self.assertEqual(int(headers["content-length"]), len(body))

    def test_query_matches_exact_target_before_the_path(self):
        self.server.add("/p", b"plain")
        self.server.add("/p?x=1", b"query")
        self.assertEqual(self.get("/p?x=1")[3], b"query")
        self.assertEqual(self.get("/p?y=2")[3], b"plain")
        self.assertEqual([r.target for r in self.server.requests_for("/p")], ["/p?x=1", "/p?y=2"])


class ContentTest(HttpCase):
    def test_exact_sizes(self):
        for size in (0, 1, 1307, 1308, 1309, 65536 + 7):
            with self.subTest(size=size):
                self.server.add(f"/s{size}", size=size)
                status, headers, _, body = self.get(f"/s{size}")
                self.assertEqual(int(headers["content-length"]), size)
                self.assertEqual(body, make_body(size))

    def test_folder_files_with_types_and_case_insensitive_names(self):
        cases = [
            ("/Games.xml", b"<Games/>", "text/xml"),
            ("/games.XML", b"<Games/>", "text/xml"),
            ("/DATA/face.png", b"\x89PNG....", "image/png"),
            ("/data/face%2Epng", b"\x89PNG....", "image/png"),
        ]
        for path, content, content_type in cases:
            with self.subTest(path=path):
                status, headers, _, body = self.get(path)
                self.assertEqual((status, body, headers["content-type"]),
                                 (200, content, content_type))

    def test_chinese_names_sent_in_gbk_or_utf_8(self):
        with open(os.path.join(self.root, "update", "data", "活动.png"), "wb") as f:
            f.write(b"\x89PNG gbk")
        gbk = "/data/活动.png".encode("gbk")
        cases = [
            (gbk.decode("latin-1"), 200),                           # raw bytes, as the engine sends them
            ("".join(f"%{b:02X}" if b > 127 else chr(b) for b in gbk), 200),  # escaped, as WinINet does
            ("/data/%E6%B4%BB%E5%8A%A8.png", 200),                  # escaped UTF-8
            ("/data/%81%30.png", 404),                              # neither
        ]
        for path, status in cases:
            with self.subTest(path=path):
                self.assertEqual(self.get(path)[0], status)

    def test_missing_and_outside_paths_are_404_with_a_length(self):
        for path in ("/nothing.xml", "/../secret.txt", "/data/../../secret.txt", "/", "/data"):
            with self.subTest(path=path):
                status, headers, _, body = self.get(path)
                self.assertEqual(status, 404)
                self.assertEqual(int(headers["content-length"]), len(body))

    def test_controls_apply_to_folder_files(self):
        self.server.add("/Games.xml", content_type="application/x-test", status=203)
        status, headers, _, body = self.get("/Games.xml")
        self.assertEqual((status, headers["content-type"], body),
                         (203, "application/x-test", b"<Games/>"))

    def test_status_and_extra_headers(self):
        self.server.add("/err", b"boom", status=500, headers=[("Last-Modified", "x")])
        status, headers, names, body = self.get("/err")
        self.assertEqual((status, body, headers["last-modified"]), (500, b"boom", "x"))
        self.assertEqual(names[-1], "Connection")

    def test_forced_404_and_custom_status_without_content(self):
        self.server.add("/Games.xml", b"hidden", status=404)
        self.assertEqual(self.get("/Games.xml")[0], 404)
        self.server.add("/gone", status=503)
        self.assertEqual(self.get("/gone")[0], 503)


class TransferControlTest(HttpCase):
    def test_slow_transfer_delivers_the_whole_body(self):
        self.server.add("/slow", size=1000, chunk=128, pause=0.002, delay=0.01)
        status, headers, _, body = self.get("/slow")
        self.assertEqual(body, make_body(1000))
        self.assertEqual(self.server.wait_done(1)[0].body_sent, 1000)

    def test_broken_transfer_announces_more_than_it_sends(self):
        self.server.add("/broken", size=5000, break_after=100)
        status, headers, _, body = self.get("/broken")
        self.assertEqual(headers["content-length"], "5000")
        self.assertEqual(body, make_body(100))

    def test_broken_transfer_with_reset(self):
        self.server.add("/reset", size=5000, break_after=10, reset=True, delay=0)
        with socket.create_connection(("127.0.0.1", self.server.port), timeout=5) as sock:
            sock.sendall(engine_request("/reset"))
            with self.assertRaises(ConnectionResetError):
                while sock.recv(65536):
                    pass

    def test_no_length_sends_the_body_until_close(self):
        self.server.add("/nolen", size=300, no_length=True)
        status, headers, _, body = self.get("/nolen")
        self.assertNotIn("content-length", headers)
        self.assertEqual(body, make_body(300))

    def test_announced_length_can_differ_from_the_body(self):
        self.server.add("/liar", b"abc", content_length=1308)
        status, headers, _, body = self.get("/liar")
        self.assertEqual((headers["content-length"], body), ("1308", b"abc"))


class ResourceControlsTest(unittest.TestCase):
    def test_json_controls_build_resources(self):
        r = Resource.from_json({"body": "中", "encoding": "gbk", "status": 200,
                                "headers": {"X-A": "1"}, "chunk": 2})
        self.assertEqual((r.body, r.headers, r.chunk), (b"\xd6\xd0", [("X-A", "1")], 2))
        self.assertEqual(Resource.from_json({"body_hex": "00ff"}).body, b"\x00\xff")
        self.assertEqual(Resource.from_json({"file": "x.bin"}, "/base").file, "/base/x.bin")
        with self.assertRaises(ValueError):
            Resource.from_json({"colour": "red"})


if __name__ == "__main__":
    unittest.main()
