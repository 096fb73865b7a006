"""The hall server's message set: builders of every reply and push with generated data, their
malformed variants, the requests the client may send, and the hall's script."""

from .catalogue import MESSAGES, build, find  # noqa: F401
from .requests import REQUESTS, request_faults  # noqa: F401
from .script import HallScript  # noqa: F401
