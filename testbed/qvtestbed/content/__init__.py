"""Generated content for the test bed: pictures, sounds and the suite's resource packs."""

import os
import sys

# The picture drawing and PNG writer are shared with the product's picture generators, in
# tools/pictures/ of the repository.
_PICTURES = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "..", "tools", "pictures"))
if _PICTURES not in sys.path:
    sys.path.insert(0, _PICTURES)

from qvpictures.picture import CellPicture, Picture, draw_cells  # noqa: E402,F401
from qvpictures.png import encode_png, png_size  # noqa: E402,F401

from .build import generate, host_path  # noqa: E402,F401
from .malformed import FAULTS  # noqa: E402,F401
from .packs import Region, index_pack, picture_record, blocks_record, bare_record, record_pack  # noqa: E402,F401
