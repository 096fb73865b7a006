"""The trading exchange: a page of offers to buy and the player's own offers."""

from __future__ import annotations

from typing import List, Optional

from ..wire import call
from .message_form import HallMessage, NO_LIMIT

ITEMS = [(301, "参赛券"), (302, "记牌器"), (303, "双倍经验卡"), (304, "改名卡")]
SELLERS = ["小明", "阿强", "牌王", "Lucy"]


def offer(offer_id: int = 9001, index: int = 0, seller: Optional[str] = None) -> list:
    """A buy-page offer: [offer id, item id, count, seller, price per piece, text]."""
    item_id, item_name = ITEMS[index % len(ITEMS)]
    return [offer_id, item_id, 1 + index % 5,
            SELLERS[index % len(SELLERS)] if seller is None else seller,
            50 * (index + 1), f"{item_name}，先到先得"]


def own_offer(offer_id: int = 9101, index: int = 0) -> list:
    """An own offer: [offer id, item id, count, price per piece, text]."""
    item_id, item_name = ITEMS[index % len(ITEMS)]
    return [offer_id, item_id, 1 + index % 3, 80 + 10 * index, f"出售{item_name}"]


def buy_panl_info(page: int = 1, pages: int = 3, offers: Optional[List[list]] = None,
                  count: int = 6) -> dict:
    offers = [offer(9001 + n, n) for n in range(count)] if offers is None else offers
    return call("buyPanlInfo", page, pages, offers)


def sell_panl_info(offers: Optional[List[list]] = None, count: int = 2) -> dict:
    offers = [own_offer(9101 + n, n) for n in range(count)] if offers is None else offers
    return call("sellPanlInfo", offers)


MESSAGES = [
    HallMessage("buyPanlInfo", buy_panl_info, texts={(2, 0, 3): NO_LIMIT}, entry=(2, 0),
                pushed=False),
    HallMessage("sellPanlInfo", sell_panl_info, first_read=(0, 0, 0),
                texts={(0, 0, 4): NO_LIMIT}, entry=(0, 0), pushed=False),
]
