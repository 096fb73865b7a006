import unittest

from qvtestbed import circus_command

LINE = ('"Z:\\\\dist\\\\Tourney.exe" /[1,0,1,50123,7200,101,900000000001,7,5,16777343,"127.0.0.1","alice",'
        '"tok-abc","cardgame",1,"周五杯","5f0c3a9e1b7d4c2a8e6f0b1d3c5a7e9f","u10001","",50,119,"127.0.0.1",'
        '7100,5001,0,"Alice",10000,20,"周五杯比赛大厅"]')


class CircusCommandTest(unittest.TestCase):
    def test_the_last_recorded_command_line_is_read_as_gbk(self):
        record = b"old /[]\n" + LINE.encode("gbk") + b"\nregistered\n"
        self.assertEqual(circus_command.last_command_line(record), LINE)

    def test_values_are_checked_one_by_one(self):
        report, wrong = circus_command.check(LINE, {11: "alice", 16: "token", 23: 5001, 15: "周五杯"})
        self.assertEqual(wrong, [])
        self.assertEqual(len(report), 29)
        # The token admits the match hall on the lobby's link: the report does not show it.
        self.assertEqual(report[16], "[16] link token = (a link token) ok")
        self.assertNotIn("5f0c3a9e", "\n".join(report))
        _, wrong = circus_command.check(LINE, {12: "token", 25: "Bob"})
        self.assertEqual(wrong, ["login token", "nickname"])

    def test_a_started_process_s_command_line_is_read_from_its_environment(self):
        environment = b"HOME=/tmp\0QV_COMMAND_LINE=" + LINE.encode("gbk") + b"\0LANG=C\0"
        self.assertEqual(circus_command.started_command_line(environment), LINE)
        with self.assertRaises(ValueError):
            circus_command.started_command_line(b"HOME=/tmp\0")

    def test_an_array_of_another_length_is_refused(self):
        with self.assertRaises(ValueError):
            circus_command.values_of("/[1,2,3]")


if __name__ == "__main__":
    unittest.main()
