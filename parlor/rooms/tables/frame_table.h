// The table grid of an open game room: the room's tables in pages of four columns (three rows in
// screen mode 1, two in screen mode 2), each with its picture (occupied or empty), its number, a
// picture of its chair count, a game badge while a player is ready or a game runs, and per chair
// the player's figure and a ready mark. The geometry comes from data\table.hdd.
//
// Only twelve table visuals exist, whatever the number of tables: a page change hands them to
// the tables of the new page. The stepped scroll bar moves the page by rows; a click on a chair
// asks the room to seat the user (IRoomTable::SitDown).
//
// Everything runs on the UI thread. The face worker reports on its own thread; its reports are
// posted to the UI thread before any image is touched.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/elements/container.h"
#include "engine/events/event_args.h"
#include "engine/net/face_down_sink.h"
#include "engine/net/face_thread.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/scroll_ctrl.h"
#include "parlor/app/common/ui_thread_post.h"
#include "parlor/rooms/idler_records.h"
#include "parlor/rooms/tables/table_control.h"
#include "parlor/rooms/tables/table_interfaces.h"
#include "parlor/rooms/tables/table_layout.h"

// One place on the page: the table it shows and its pictures.
struct tagTableVisual {
  uint16_t wTableIndex = 0;
  NEngine::CDxText txtNumber;
  NEngine::CDxImage imgBadge;
  NEngine::CDxImage imgChairKind;
  NEngine::CDxImage imgTable;
  NEngine::CDxImage imgReady[tagTableLayout::kMaxChairs];
  NEngine::CDxImage imgFigure[tagTableLayout::kMaxChairs];
};

class CFrameTable : public NEngine::CDxContainer,
                    public IFrameTableSink,
                    public IFaceDownSink,
                    public NEngine::IScrollExtend {
 public:
  static constexpr int kVisuals = 12;
  static constexpr int kColumns = 4;
  // The grid's left edge in the room: hit tests measure from it.
  static constexpr float kGridX = 220;
  // Cells of the pictures.
  static constexpr int kTableHalf = 180;
  static constexpr int kChairKindCell = 52, kChairKindHeight = 71;
  static constexpr int kBadgeCell = 43, kBadgeHeight = 28;
  static constexpr int kFigureCell = 26;

  CFrameTable();
  // DestroyTables first.
  ~CFrameTable() override;
  CFrameTable(const CFrameTable&) = delete;
  CFrameTable& operator=(const CFrameTable&) = delete;

  // IUnknownEx. The grid is a member of its room and is never deleted through Release.
  bool IsValid() override { return true; }
  bool Release() override { return true; }
  void* QueryInterface(const GUID& id, DWORD version) override;

  // IFrameTableSink.
  bool UpdateTable(uint16_t table, uint16_t chair) override;
  bool SetRoomInfo(const tagRoomInfo* info) override;
  // Throws the text "桌子资源丢失" when the layout cannot be read and "分配桌子空间出错" when
  // the tables cannot be allocated (both as const char*); false for more than 8 chairs.
  bool CreateTables(uint16_t tableCount, uint16_t chairCount, IUnknownEx* room) override;
  uint16_t GetTableCount() override { return m_wTableCount; }
  uint16_t GetChairCount() override { return m_wChairCount; }
  bool DestroyTables() override;
  bool IsTablePlaying(uint16_t table) override;
  const uint8_t* GetTableFlags(uint16_t table) override;
  IUserStatus* GetChairUser(uint16_t table, uint16_t chair) override;
  uint16_t CountFreeChairs(uint16_t table, uint16_t* out) override;
  void SetTablePlaying(uint16_t table, bool playing) override;
  bool SetChairUser(uint16_t table, uint16_t chair, IUserStatus* user) override;

  // IFaceDownSink, called on the face worker: the report is posted to the UI thread, where
  // ApplyFaceDownload runs. False for an empty path.
  bool OnFaceDownload(unsigned short table, unsigned short chair, const char* localPath) override;
  bool OnFaceDownloadFail(const char*) override { return true; }

  // IScrollExtend: moves the page by four tables a step.
  bool OnScrollEnlarge(int steps, unsigned char kind) override;

  // Lays out visual i for the chair kind (chairs - 3) and the game's picture kind.
  virtual void LayoutTable(uint16_t index, uint16_t chairKind, uint16_t pictureKind);
  // 1 shows the grid, 2 hides it.
  virtual void ChangeViewMode(uint8_t step);
  virtual void ApplyScreenMode(uint8_t screenMode);
  // True when the table is known and nobody sits at the chair (a chair beyond the count too).
  virtual bool IsChairFree(uint16_t table, uint16_t chair);

  // Reads the layout of `chairs` chairs from "<program folder>data\table.hdd".
  bool ReadTableLayout(uint16_t chairs);
  // Shows the tables from `first` on; false when first is not below the table count.
  bool RefreshPage(uint16_t first);
  // The place (0..page size - 1) under a point of the room, or 0xFFFF; remembers its offset.
  uint16_t HitTable(const SPoint& point);
  // The chair under a point in the last hit place, or 0xFFFF.
  uint16_t HitChair(const SPoint& point);
  // The face picture of a seat, on the UI thread.
  bool ApplyFaceDownload(uint16_t table, uint16_t chair, const char* localPath);

  NEngine::TResult OnTableMouseUp(const NEngine::CEventArgs& args);
  NEngine::TResult OnTableMouseMove(const NEngine::CEventArgs& args);
  NEngine::TResult OnTableMouseDown(const NEngine::CEventArgs& args);

  // For the room and the tests.
  uint16_t GetFirstShown() const { return m_wFirstShown; }
  uint8_t GetPageSize() const { return m_cbPageSize; }
  uint8_t GetScreenMode() const { return m_cbScreenMode; }
  uint16_t GetPressedCell() const { return m_wPressedCell; }
  uint16_t GetPressedChair() const { return m_wPressedChair; }
  const tagTableLayout& GetLayout() const { return m_Layout; }
  const tagRoomInfo& GetRoomInfo() const { return m_RoomInfo; }
  tagTableVisual& GetVisual(int index) { return m_Visuals[index]; }
  NEngine::CDxImage& GetHitImage() { return m_imgHit; }
  NEngine::CDxImage& GetHighlight() { return m_imgHighlight; }
  NEngine::CDxImage& GetSpareImage() { return m_imgSpare; }
  NEngine::CScrollCtrl& GetScrollBar() { return m_ScrollBar; }
  CFaceThread& GetFaceThread() { return m_FaceThread; }
  CUiThreadPost& GetUiPost() { return m_UiPost; }

 private:
  bool TableKnown(uint16_t table) const { return m_pTables && table < m_wTableCount; }
  // Hides every picture and the number of place p.
  void ClearTableVisual(int place);
  // The origin of place p's cell.
  SPoint CellOrigin(int place) const;
  // The grid's y in the room, as the hit tests measure it.
  float GridY() const { return _GetY(); }
  // The point a mouse event carries; false for other arguments.
  static bool MousePoint(const NEngine::CEventArgs& args, SPoint* out);

  uint16_t m_wPressedOffsetX = 0;
  uint16_t m_wPressedOffsetY = 0;
  uint16_t m_wPressedCell = kNoTable;
  uint16_t m_wPressedChair = kNoChair;
  uint16_t m_wTableCount = 0;
  uint16_t m_wChairCount = 0;
  uint16_t m_wFirstShown = 0;
  // 255 until the first ApplyScreenMode, so that one always counts as a change.
  uint8_t m_cbScreenMode = 255;
  uint8_t m_cbPageSize = 12;
  NEngine::CDxImage m_imgSpare;
  NEngine::CDxImage m_imgHighlight;
  NEngine::CDxImage m_imgHit;
  tagTableVisual m_Visuals[kVisuals];
  IRoomTable* m_pRoomTable = nullptr;
  std::unique_ptr<CTableControl[]> m_pTables;
  NEngine::CScrollCtrl m_ScrollBar;
  tagTableLayout m_Layout;
  // Before the face worker: it outlives the worker, which posts to it until it has stopped.
  CUiThreadPost m_UiPost;
  CFaceThread m_FaceThread;
  tagRoomInfo m_RoomInfo;
};
