import os
import shutil
import tempfile
import unittest

from qvtestbed.content.build import generate
from qvtestbed.content.gadgets import FACE_IDS, FACES
from qvtestbed.content.jpeg import decode_jpeg_size
from qvtestbed.http_server import HttpServer

from .support import engine_request, http_get, split_response


class FaceServerTest(unittest.TestCase):
    """The generated user faces, served from the program folder's web folder as the face
    control asks for them."""

    def setUp(self):
        self.out = tempfile.mkdtemp(prefix="qvtestbed-faces-")
        self.addCleanup(shutil.rmtree, self.out, True)
        generate(self.out, {"files": FACES})
        self.server = HttpServer(root=os.path.join(self.out, "web")).start()
        self.addCleanup(self.server.stop)

    def test_faces_are_answered_as_jpeg_pictures(self):
        for uid in FACE_IDS:
            with self.subTest(uid=uid):
                path = f"/Common/UserFace/{uid}.jpg"
                status, headers, _, body = split_response(http_get(self.server.port, engine_request(path)))
                self.assertEqual((status, headers["content-type"]), (200, "image/jpeg"))
                self.assertEqual(int(headers["content-length"]), len(body))
                self.assertEqual(decode_jpeg_size(body), (50, 50))

    def test_a_user_without_a_face_gets_404(self):
        status, _, _, _ = split_response(http_get(self.server.port, engine_request("/Common/UserFace/9.jpg")))
        self.assertEqual(status, 404)


if __name__ == "__main__":
    unittest.main()
