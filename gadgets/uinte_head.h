// The user list's column header: a title and a separator per column, and the interface through
// which the rows ask for column kinds and widths.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/safe_ptr_array.h"
#include "engine/elements/container.h"
#include "engine/events/event_args.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "platform/win32/kernel/types.h"

// Column kinds.
constexpr BYTE kColumnPicture = 1;
constexpr BYTE kColumnText = 2;
constexpr BYTE kNoColumn = 255;

#pragma pack(push, 1)
struct tagColumnItem {
  WORD wWidth;
  // Not always terminated: read at most sizeof bytes.
  char szName[10];
};

// The column block of CRichBox::Initialize: the first wCount of the five entries are read.
struct tagColumnBlock {
  struct Entry {
    BYTE cbKind;
    tagColumnItem item;
  };
  WORD wCount;
  Entry entries[5];
};
#pragma pack(pop)

class IUHeadSink {
 public:
  // The sum of the first n titles' widths; 0 when n exceeds the column count.
  virtual float QueryFrontWidth(WORD n) = 0;
  // The kind of column i; kNoColumn when it does not exist.
  virtual BYTE QueryExternalStyle(WORD i) = 0;
  // The width of column i's title; 0xFFFF when it does not exist.
  virtual WORD QueryExternalWidth(WORD i) = 0;

 protected:
  ~IUHeadSink() = default;
};

class CUinteHead : public NEngine::CDxContainer, public IUHeadSink {
 public:
  CUinteHead();
  // Deletes the titles and separators.
  ~CUinteHead() override;
  // A copy would delete the same titles and separators.
  CUinteHead(const CUinteHead&) = delete;
  CUinteHead& operator=(const CUinteHead&) = delete;

  bool Initialize();
  // Keeps the height and the separators' picture and puts the header at (0, 0), width x height;
  // false for a null name.
  bool SetExternScene(const char* picture, float width, float height);
  // Appends a column; false when its parts cannot be made.
  bool InsertExternalNode(const tagColumnItem& column, BYTE kind);
  // False for a column that does not exist.
  bool ModifyExternalName(WORD index, const char* title);
  BYTE GetExternalCount() const;

  float QueryFrontWidth(WORD n) override;
  BYTE QueryExternalStyle(WORD i) override;
  WORD QueryExternalWidth(WORD i) override;

  NEngine::TResult OnMouseLBUp(const NEngine::CEventArgs& args);
  NEngine::TResult OnMouseMove(const NEngine::CEventArgs& args);

  NEngine::CDxText* GetTitle(int i) const { return m_Titles.GetAt(i); }
  NEngine::CDxImage* GetSeparator(int i) const { return m_Separators.GetAt(i); }
  float GetHeadHeight() const { return m_fHeight; }

 private:
  std::vector<BYTE> m_Kinds;
  CSafePtrArray<NEngine::CDxText> m_Titles;
  CSafePtrArray<NEngine::CDxImage> m_Separators;
  float m_fHeight;
  char m_szSeparatorPicture[MAX_PATH];
};
