"""Generated content for the test bed: pictures, sounds and the suite's resource packs."""

from .build import generate, host_path  # noqa: F401
from .malformed import FAULTS  # noqa: F401
from .packs import Region, index_pack, picture_record, blocks_record, bare_record, record_pack  # noqa: F401
from .picture import CellPicture, Picture, draw_cells  # noqa: F401
from .png import encode_png, png_size  # noqa: F401
