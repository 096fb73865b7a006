"""The hall's answer to each request when the script names none: valid replies built from the
request's own values, so a client can walk through every view without a script."""

from __future__ import annotations

from typing import Any, Callable, Dict, Optional

from . import exchange, guest, items, mail, matches, notices

NOT_ANSWERED = ("groupListExit", "startGameConfirm", "getGlobalDic", "onConnect")


def _arg(args: Any, n: int, default: Any = 0) -> Any:
    return args[n] if isinstance(args, list) and len(args) > n else default


def _int_arg(args: Any, n: int, default: int = 0) -> int:
    value = _arg(args, n, default)
    return value if isinstance(value, int) and not isinstance(value, bool) else default


def _group_list(args: Any, fields: dict) -> dict:
    kind_id = _int_arg(args, 0, 101)
    return matches.group_list_result(kind_id, first_id=kind_id * 10 + 1, **fields)


def _match_info(args: Any, fields: dict) -> dict:
    return matches.result_match_info(match_id=_int_arg(args, 0, 1001), **fields)


def _search(args: Any) -> dict:
    return exchange.buy_panl_info(page=max(_int_arg(args, 2, 1), 1))


# Answers to group requests take the script's group fields (such as the sign-up server).
GROUP_ANSWERS: Dict[str, Callable[[Any, dict], Any]] = {
    "groupListGet": _group_list,
    "getMatchInfo": _match_info,
}
DEFAULTS: Dict[str, Callable[[Any], Any]] = {
    "useProp": lambda args: items.use_prop_result(_int_arg(args, 0, 301), 1),
    "getMailList": lambda args: mail.mail_list_result(),
    "openMail": lambda args: mail.open_mail_result(_int_arg(args, 0, 501)),
    "getPropMail": lambda args: mail.get_prop_mail_ok(_int_arg(args, 0, 501)),
    "deleteMail": lambda args: mail.delete_mail_ok(_int_arg(args, 0, 501)),
    "sendMail": lambda args: mail.send_mail_ok(),
    "serchItem": _search,
    "getSellPanl": lambda args: exchange.sell_panl_info(),
    # No named reply for the exchange's actions: the result notice refreshes the buy page.
    "buyItem": lambda args: notices.exchange_result(False, "购买成功。"),
    "sellItem": lambda args: [notices.exchange_result(True, "物品已上架。"),
                              exchange.sell_panl_info()],
    "sellCancel": lambda args: exchange.sell_panl_info(count=1),
    # The hall server answers "fastJoin" from its registry of guests (guest.GuestRegistry).
    "fastJoin": lambda args: guest.fast_join_result(guest.JOINED),
}


def default_reply(func: str, args: Any, group_fields: Optional[dict] = None) -> Any:
    if func in GROUP_ANSWERS:
        return GROUP_ANSWERS[func](args, group_fields or {})
    answer = DEFAULTS.get(func)
    return None if answer is None else answer(args)
