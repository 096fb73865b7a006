import struct
import unittest

from qvtestbed import wire

# A GBK character whose trail byte is 0x5C ('\\'): it must leave as 81 5C 5C.
TRAIL_5C = "乗"


class FrameLayoutTest(unittest.TestCase):
    def test_data_frame_layout_matches_the_wire_format(self):
        payload = b'{"args":[5,0],"func":"groupListGet"}\n'
        frame = wire.message_frame(wire.call("groupListGet", 5, 0))
        self.assertEqual(frame[:12], struct.pack("<iIBBH", 888, len(payload), 10, 0, 0xFFFF))
        self.assertEqual(frame[12:-4], payload)
        self.assertEqual(frame[-4:], struct.pack("<i", 999))
        self.assertEqual(len(frame), len(payload) + 16)

    def test_heartbeat_frames_are_sixteen_bytes_with_no_payload(self):
        self.assertEqual(wire.heartbeat_frame().hex(), "78030000000000000a00bf00e7030000")
        self.assertEqual(wire.heartbeat_frame(175).hex(), "78030000000000000a00af00e7030000")


class MessageTextTest(unittest.TestCase):
    def test_members_are_sorted_so_args_precede_func(self):
        payload = wire.encode_message({"func": "f", "args": {"b": 1, "a": [{"z": 0, "y": 1}]}})
        self.assertEqual(payload, b'{"args":{"a":[{"y":1,"z":0}],"b":1},"func":"f"}\n')

    def test_empty_string_args_and_missing_args_are_written_as_given(self):
        self.assertEqual(wire.encode_message({"args": "", "func": "getMailList"}),
                         b'{"args":"","func":"getMailList"}\n')
        self.assertEqual(wire.encode_message({"func": "x"}), b'{"func":"x"}\n')

    def test_text_is_raw_gbk_with_quote_and_backslash_escaped_bytewise(self):
        payload = wire.encode_message(wire.call("t", TRAIL_5C + '"中\\'))
        self.assertEqual(payload, b'{"args":["\x81\\\\\\"\xd6\xd0\\\\"],"func":"t"}\n')
        self.assertNotIn(b"\\u", payload)

    def test_round_trips_keep_every_value(self):
        cases = [
            wire.call("onConnect", "alice", "0123456789abcdef0123456789abcdef", 0),
            wire.call("sendMsg", 2, "欢迎来到QV"),
            wire.call("t", TRAIL_5C, '"', "\\", TRAIL_5C + '"' + TRAIL_5C),
            wire.call("ctl", "line\nbreak\ttab\x01\x7f"),
            wire.call("nums", 0, -1, 2**31 - 1, -2**31, 900000000001, 2**63 - 1, 1.5, -0.25),
            wire.call("misc", True, False, None, [], {}, [[1, 3]], ""),
            {"args": [{"classexp": {"101": 500}, "nickname": "爱丽丝"}], "func": "userLoginResult"},
            {"args": {"中文键": TRAIL_5C}, "func": "k"},
            {"args": "", "func": "groupListExit"},
        ]
        for message in cases:
            with self.subTest(message=message):
                payload = wire.encode_message(message)
                self.assertTrue(payload.endswith(b"}\n"))
                self.assertEqual(wire.decode_message(payload), message)

    def test_bytes_values_are_sent_exactly(self):
        payload = wire.encode_message(wire.call("b", b"\xff\xfe\x5c"))
        self.assertEqual(payload, b'{"args":["\xff\xfe\\\\"],"func":"b"}\n')

    def test_invalid_gbk_received_gives_back_the_exact_bytes(self):
        message = wire.decode_message(b'{"args":["\xff\x80a\xd6"],"func":"x"}\n')
        self.assertEqual(message["args"][0].encode("gbk", "surrogateescape"), b"\xff\x80a\xd6")
        self.assertEqual(wire.encode_message(message), b'{"args":["\xff\x80a\xd6"],"func":"x"}\n')

    def test_unicode_escapes_read_as_utf8_bytes_like_the_client_library(self):
        message = wire.decode_message(b'{"args":["\\u4e2d"],"func":"x"}')
        self.assertEqual(message["args"][0].encode("gbk", "surrogateescape"),
                         "中".encode("utf-8"))

    def test_payloads_the_client_drops_raise_a_named_error(self):
        cases = [
            (b"", wire.EMPTY_PAYLOAD),
            (b'{"args":[],"func":"x"}\x00\n', wire.EMBEDDED_NUL),
            (b'{"args":[1,"func":"x"\n', wire.NOT_JSON),
            (b'[{"args":[],"func":"x"}]\n', wire.NOT_OBJECT),
            (b'"text"\n', wire.NOT_OBJECT),
        ]
        for payload, error in cases:
            with self.subTest(payload=payload):
                with self.assertRaises(wire.MessageError) as ctx:
                    wire.decode_message(payload)
                self.assertEqual(ctx.exception.error, error)

    def test_func_of_names_only_non_empty_string_funcs(self):
        self.assertEqual(wire.func_of({"func": "a"}), "a")
        for message in ({"func": 5}, {"args": []}, {"func": ""}, {"func": None}, [1]):
            with self.subTest(message=message):
                self.assertIsNone(wire.func_of(message))


class FrameDecoderTest(unittest.TestCase):
    def setUp(self):
        self.first = wire.message_frame(wire.call("one", TRAIL_5C, 1))
        self.second = wire.heartbeat_frame()
        self.stream = self.first + self.second

    def assert_two_frames(self, items):
        self.assertEqual([type(i) for i in items], [wire.Frame, wire.Frame])
        self.assertEqual(items[0].raw, self.first)
        self.assertEqual(wire.decode_message(items[0].payload), wire.call("one", TRAIL_5C, 1))
        self.assertEqual((items[1].kind, items[1].payload), (wire.KIND_SERVER_HEARTBEAT, b""))

    def test_two_frames_in_one_read_come_out_in_order(self):
        self.assert_two_frames(wire.FrameDecoder().feed(self.stream))

    def test_a_split_at_every_byte_boundary_reassembles(self):
        for cut in range(1, len(self.stream)):
            with self.subTest(cut=cut):
                decoder = wire.FrameDecoder()
                items = decoder.feed(self.stream[:cut]) + decoder.feed(self.stream[cut:])
                self.assert_two_frames(items)
                self.assertEqual(decoder.buffered, 0)

    def test_one_byte_at_a_time_reassembles(self):
        decoder = wire.FrameDecoder()
        items = []
        for i in range(len(self.stream)):
            items += decoder.feed(self.stream[i:i + 1])
        self.assert_two_frames(items)

    def test_each_bad_header_is_reported_by_name_and_drops_the_buffer(self):
        cases = [
            (wire.BAD_MAGIC, "bad_magic"),
            (wire.BAD_VERSION, "bad_version"),
            (wire.BAD_TAIL, "bad_tail"),
            (wire.TOO_LONG, "too_long"),
        ]
        good = wire.message_frame(wire.call("after"))
        for kind, error in cases:
            with self.subTest(kind=kind):
                decoder = wire.FrameDecoder()
                items = decoder.feed(wire.malformed_frame(kind) + good)
                self.assertEqual(len(items), 1)
                self.assertIsInstance(items[0], wire.FrameError)
                self.assertEqual(items[0].error, error)
                self.assertEqual(decoder.buffered, 0)  # the good frame behind went too
                later = decoder.feed(good)
                self.assertEqual(wire.decode_message(later[0].payload), wire.call("after"))

    def test_too_long_is_reported_from_the_first_eight_bytes(self):
        decoder = wire.FrameDecoder()
        header = wire.malformed_frame(wire.TOO_LONG)
        self.assertEqual(decoder.feed(header[:7]), [])
        items = decoder.feed(header[7:8])
        self.assertEqual(items[0].error, wire.TOO_LONG)

    def test_bad_version_and_tail_wait_for_the_whole_frame(self):
        for kind in (wire.BAD_VERSION, wire.BAD_TAIL):
            with self.subTest(kind=kind):
                frame = wire.malformed_frame(kind)
                decoder = wire.FrameDecoder()
                self.assertEqual(decoder.feed(frame[:-1]), [])
                self.assertIsInstance(decoder.feed(frame[-1:])[0], wire.FrameError)

    def test_length_limit_is_inclusive(self):
        decoder = wire.FrameDecoder()
        at_limit = wire.encode_frame(b"", length=wire.READER_MAX_PAYLOAD)[:8]
        self.assertEqual(decoder.feed(at_limit), [])  # waits for the payload
        over = wire.encode_frame(b"", length=wire.READER_MAX_PAYLOAD + 1)[:8]
        self.assertEqual(wire.FrameDecoder().feed(over)[0].error, wire.TOO_LONG)

    def test_largest_accepted_frame_decodes(self):
        payload = b"x" * wire.READER_MAX_PAYLOAD
        items = wire.FrameDecoder().feed(wire.encode_frame(payload, kind=0x1234))
        self.assertEqual((items[0].kind, len(items[0].payload)), (0x1234, len(payload)))


class MalformedFrameTest(unittest.TestCase):
    def test_payload_level_faults_frame_correctly_but_fail_to_decode(self):
        cases = [
            (wire.EMBEDDED_NUL, wire.EMBEDDED_NUL),
            (wire.NOT_OBJECT, wire.NOT_OBJECT),
            (wire.NOT_JSON, wire.NOT_JSON),
            (wire.EMPTY_PAYLOAD, wire.EMPTY_PAYLOAD),
        ]
        for kind, error in cases:
            with self.subTest(kind=kind):
                (frame,) = wire.decode_frames(wire.malformed_frame(kind))
                self.assertEqual(frame.kind, wire.KIND_DATA)
                with self.assertRaises(wire.MessageError) as ctx:
                    wire.decode_message(frame.payload)
                self.assertEqual(ctx.exception.error, error)

    def test_embedded_nul_follows_a_whole_message(self):
        (frame,) = wire.decode_frames(wire.malformed_frame(wire.EMBEDDED_NUL, wire.call("x", 1)))
        text = frame.payload.split(b"\x00")[0]
        self.assertEqual(wire.decode_message(text), wire.call("x", 1))

    def test_func_faults_decode_to_messages_without_an_event_name(self):
        for kind in ("func_number", "func_missing"):
            with self.subTest(kind=kind):
                (frame,) = wire.decode_frames(wire.malformed_frame(kind, wire.call("x", 1)))
                message = wire.decode_message(frame.payload)
                self.assertEqual(message["args"], [1])
                self.assertIsNone(wire.func_of(message))

    def test_unknown_kind_carries_a_valid_message(self):
        (frame,) = wire.decode_frames(wire.malformed_frame("unknown_kind"))
        self.assertEqual(frame.kind, 0x1234)
        self.assertEqual(wire.decode_message(frame.payload), wire.DEFAULT_MALFORMED_MESSAGE)

    def test_unknown_malformed_kind_is_refused(self):
        with self.assertRaises(ValueError):
            wire.malformed_frame("nonsense")

    def test_split_bytes_cuts_at_offsets(self):
        self.assertEqual(wire.split_bytes(b"abcdef", [4, 1, 1, 0, 9]), [b"a", b"bcd", b"ef"])
        self.assertEqual(wire.split_bytes(b"abc", []), [b"abc"])


if __name__ == "__main__":
    unittest.main()
