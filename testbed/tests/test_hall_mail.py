import unittest

from qvtestbed.hall import mail

from .hall_support import check_builders


class MailTest(unittest.TestCase):
    ROWS = [
        (mail.mail_list_result(count=4), 1,
         lambda a: [m[0] for m in a[0]] == [501, 502, 503, 504]),
        (mail.mail_list_result([mail.mail_entry(9, state=mail.UNREAD, kind=mail.SERVICE)]), 1,
         lambda a: a[0][0][0::3] == [9, 2] and a[0][0][1] == 0),
        (mail.open_mail_result(7), 8, lambda a: a[0] == 7 and a[4] == [[301, 2]]),
        (mail.open_mail_result(7, attachments=[[301, 1], [301, 5]]), 8,
         lambda a: a[4] == [[301, 1], [301, 5]]),
        (mail.get_prop_mail_ok(mail.NO_MAIL), 1, lambda a: a == [-1]),
        (mail.delete_mail_ok(3, mail.ATTACHMENTS_LEFT), 2, lambda a: a == [3, 2]),
        (mail.send_mail_ok(), 1, lambda a: True),
    ]

    def test_builders(self):
        check_builders(self, self.ROWS)


if __name__ == "__main__":
    unittest.main()
