"""Shared check of the hall's builder tables."""

from qvtestbed import wire


def check_builders(case, rows):
    """rows: (message, argument count, check on the args); each must also survive the wire."""
    for message, count, check in rows:
        with case.subTest(message["func"], args=str(message["args"])[:60]):
            case.assertEqual(wire.decode_message(wire.encode_message(message)), message)
            case.assertEqual(len(message["args"]), count)
            case.assertTrue(check(message["args"]))
