"""Stand-in servers for the QV client suite's end-to-end tests and the local demo."""

from .wire import call, decode_message, encode_message, FrameDecoder  # noqa: F401
from .framed_server import FramedServer, FramedConnection, ScenarioFailure  # noqa: F401
from .http_server import HttpServer, Resource  # noqa: F401
