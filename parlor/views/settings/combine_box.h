// The settings dialog's hot-key list: rows of a label and a key name, one of them selected and
// highlighted; a key given to one row is taken from any other.
#pragma once

#include <cstdint>

#include "engine/base/safe_ptr_array.h"
#include "engine/elements/container.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "parlor/views/settings/economy_sink.h"

class CCombineBox : public NEngine::CDxContainer {
 public:
  static constexpr uint8_t kNoRow = 255;
  // The name of a key no row holds.
  static constexpr const char* kNoKey = "无";

  CCombineBox();
  // Deletes the rows' texts.
  ~CCombineBox() override;
  // The rows' texts are the list's own: a copy would share them.
  CCombineBox(const CCombineBox&) = delete;
  CCombineBox& operator=(const CCombineBox&) = delete;

  void InitCombineBox(float x, float y, float width, float height);
  // An empty row below the others: the new row count, or kNoRow when the lists disagree.
  uint8_t AddRow();
  // 1 shows the list (the selected row highlighted, its key told to the sink), 2 hides it.
  void ShowCombineBox(uint8_t type);
  // Column 0 the label, 1 the key (another row holding that key gets "无"); row kNoRow means
  // the selected one. False for a row that does not exist.
  bool SetRowText(uint8_t row, uint8_t column, const char* text);
  // The row's label (at most 11 bytes) and key (at most 5), zero-terminated.
  bool GetRow(uint8_t row, char (&label)[12], char (&key)[6]) const;
  bool GetKeyText(uint8_t row, char (&out)[28]) const;
  NEngine::TResult OnListClick(const NEngine::CEventArgs& args);

  void SetSink(IEconomySink* sink) { m_pSink = sink; }
  uint8_t GetRowCount() const { return m_cbRowCount; }
  uint8_t GetSelected() const { return m_cbSelected; }
  void SetSelected(uint8_t row) { m_cbSelected = row; }
  float GetRowHeight() const { return m_fRowHeight; }
  NEngine::CDxImage& GetHighlight() { return m_imgHighlight; }
  NEngine::CDxImage& GetClickArea() { return m_imgClickArea; }

 private:
  // Selects the row under a point of the list (its own coordinates).
  void SelectRowAt(float y);

  uint8_t m_cbRowCount;
  uint8_t m_cbSelected;
  NEngine::CDxImage m_imgClickArea;
  NEngine::CDxImage m_imgHighlight;
  float m_fRowHeight;
  CSafePtrArray<NEngine::CDxText> m_Labels;
  CSafePtrArray<NEngine::CDxText> m_Keys;
  IEconomySink* m_pSink;
};
