// Picture strips: the grid, the cell chosen by number or by row and column, stretching kept across
// cell changes, a failed load, and the refusal of an empty grid.
#include "engine/widgets/index_image.h"

#include <gtest/gtest.h>

#include "tests/engine/widgets/widget_scene.h"

namespace {

using NEngine::CIndexImage;
using NEngine::CRect;

class IndexImageTest : public qvtest::WidgetSceneTest {};

// A new image has a 1 x 1 grid, a cell width of 0 and cell number 0.
TEST_F(IndexImageTest, StartsWithAOneByOneGridAndNoCell) {
  CIndexImage image;
  EXPECT_EQ(image.GetRowCount(), 1u);
  EXPECT_EQ(image.GetColumnCount(), 1u);
  EXPECT_EQ(image.GetCellWidth(), 0);
  EXPECT_EQ(image.GetIndexId(), 0);
}

// Four rows and three columns of 20 x 10 cells. Cell 0 is clipped from the top-left corner, and
// the image takes one cell's size.
TEST_F(IndexImageTest, LoadResourceCutsTheGridAndShowsCellZeroAtCellSize) {
  AddStrip("faces", 4, 3, 20, 10);
  CIndexImage image;
  ASSERT_TRUE(image.LoadResource("faces", 4, 3));
  EXPECT_EQ(image.GetCellWidth(), 20);
  EXPECT_EQ(image.GetCellHeight(), 10);
  EXPECT_EQ(image.GetCliperRect(), CRect(0, 0, 20, 10));
  EXPECT_EQ(image._GetSize(), SSize(20, 10));
}

struct CellCase {
  DWORD n;
  CRect clip;
};

TEST_F(IndexImageTest, SetImageByNumberCountsRowByRow) {
  AddStrip("faces", 4, 3, 20, 10);
  CIndexImage image;
  ASSERT_TRUE(image.LoadResource("faces", 4, 3));
  image._SetPos(SPoint(5, 5));
  root_.AddChild(&image);
  // Cell n sits at row n / 3, column n % 3. For example, 7 is row 2, column 1, so x 20 to 40 and y
  // 20 to 30; 11 is row 3, column 2, so (40, 30, 60, 40).
  const CellCase cases[] = {{0, CRect(0, 0, 20, 10)}, {2, CRect(40, 0, 60, 10)}, {3, CRect(0, 10, 20, 20)},
                            {7, CRect(20, 20, 40, 30)}, {11, CRect(40, 30, 60, 40)}};
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.n);
    image.SetImage(c.n);
    EXPECT_EQ(image.GetIndexId(), static_cast<int>(c.n));
    EXPECT_EQ(image.GetCliperRect(), c.clip);
    Draw();
    // (15, 10) falls inside the 20 x 10 image placed at (5, 5), and all 200 of its pixels take the
    // cell's colour.
    EXPECT_EQ(Pixel(15, 10), qvtest::CellColour(static_cast<int>(c.n)));
    EXPECT_EQ(CountPixels(qvtest::CellColour(static_cast<int>(c.n))), 200);
  }
  // Row 2, column 1 gives 2 * 3 + 1 = 7, so the arguments are row then column.
  image.SetImage(2, 1);
  EXPECT_EQ(image.GetIndexId(), 7);
  EXPECT_EQ(image.GetCliperRect(), CRect(20, 20, 40, 30));
}

TEST_F(IndexImageTest, AStretchedCellStaysStretchedAcrossSetImage) {
  AddStrip("row", 1, 4, 10, 10);
  CIndexImage image;
  ASSERT_TRUE(image.LoadResource("row", 1, 4));
  // A size set by hand survives the change of cell, and all 40 x 30 drawn pixels show cell 3.
  image._SetSize(SSize(40, 30));
  image.SetImage(3u);
  EXPECT_EQ(image._GetSize(), SSize(40, 30));
  root_.AddChild(&image);
  Draw();
  EXPECT_EQ(CountPixels(qvtest::CellColour(3)), 40 * 30);
}

TEST_F(IndexImageTest, InitRectLaysCellsInARowOrAColumn) {
  AddStrip("strip", 1, 1, 60, 30);
  CIndexImage image;
  ASSERT_TRUE(image.LoadResource("strip"));
  // Cuts the 60 x 30 picture into 3 columns of 20 x 30, or into 3 rows of 60 x 10.
  image.InitRect(3, true);
  EXPECT_EQ(image.GetRowCount(), 1u);
  EXPECT_EQ(image.GetColumnCount(), 3u);
  EXPECT_EQ(image._GetSize(), SSize(20, 30));
  image.InitRect(3, false);
  EXPECT_EQ(image.GetRowCount(), 3u);
  EXPECT_EQ(image._GetSize(), SSize(60, 10));
}

TEST_F(IndexImageTest, AnEmptyGridIsRefusedAndTheEarlierOneStays) {
  AddStrip("row", 1, 4, 10, 10);
  CIndexImage image;
  ASSERT_TRUE(image.LoadResource("row", 1, 4));
  // Zero rows or zero columns still return true, but the 1 x 4 grid stays; InitRect with 0 is
  // ignored too.
  EXPECT_TRUE(image.LoadResource("row", 0, 4));
  EXPECT_TRUE(image.LoadResource("row", 2, 0));
  image.InitRect(0, true);
  EXPECT_EQ(image.GetRowCount(), 1u);
  EXPECT_EQ(image.GetColumnCount(), 4u);
  EXPECT_EQ(image.GetCellWidth(), 10);
  image.SetImage(5u);  // 5 / 4 columns: row 1, column 1; no division by zero
  EXPECT_EQ(image.GetIndexId(), 5);
}

TEST_F(IndexImageTest, AFailedLoadStillSetsUpTheGridFromTheKeptSize) {
  AddStrip("row", 1, 4, 10, 10);
  CIndexImage image;
  ASSERT_TRUE(image.LoadResource("row", 1, 4));
  image.SetImage(2u);
  // The load fails, but two columns are still cut from the kept width of 40, giving cells of 20.
  // The clip keeps its earlier 4-column rectangle.
  EXPECT_FALSE(image.LoadResource("missing", 1, 2));
  EXPECT_EQ(image.GetColumnCount(), 2u);
  EXPECT_EQ(image.GetCellWidth(), 20);
  EXPECT_EQ(image.GetCliperRect(), CRect(20, 0, 30, 10));  // not clipped while unbound
  EXPECT_EQ(image.GetIndexId(), 2);
}

TEST_F(IndexImageTest, ACopyTakesTheGridAndCellButNoCallbacks) {
  AddStrip("row", 1, 4, 10, 10);
  CIndexImage image;
  ASSERT_TRUE(image.LoadResource("row", 1, 4));
  image.SetImage(3u);
  int heard = 0;
  struct Counter {
    int* n;
    NEngine::TResult On(const NEngine::CEventArgs&) { return ++*n, NEngine::TR_HANDLED; }
  } counter{&heard};
  // A hook on the original is not copied, so firing the event on the copy reaches no counter.
  image.HookEvent("EVT_HOVER", NEngine::TCallBack(&Counter::On, &counter));
  CIndexImage copy(image);
  EXPECT_EQ(copy.GetIndexId(), 3);
  EXPECT_EQ(copy.GetColumnCount(), 4u);
  EXPECT_EQ(copy.GetCliperRect(), CRect(30, 0, 40, 10));
  copy.FireEvent("EVT_HOVER", NEngine::CEventArgs());
  EXPECT_EQ(heard, 0);
}

}  // namespace
