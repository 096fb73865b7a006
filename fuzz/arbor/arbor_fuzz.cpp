// Sequences of insertions, removals, lookups and queries decoded from the input, run on one tree
// whose shape the input chooses, with a plain map beside it as the reference for what is stored.
// After each input the tree is dropped and the pool closed: the pool must then hold no bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "arbor/arbor.h"
#include "arbor/buffer_pool.h"

namespace {

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  // A key text: mostly short, drawn from a small alphabet with the wildcards so paths meet;
  // sometimes raw bytes, sometimes longer than the limit.
  std::string Text() {
    uint8_t head = Byte();
    size_t length = head & 0x0f;
    if (head & 0x80) length = 200 + Byte();  // up to 455: over the 255-byte limit too
    std::string text;
    bool raw = head & 0x40;
    static const char kAlphabet[] = "ab%?-+019\xd6\xd0";
    for (size_t i = 0; i < length; ++i) {
      uint8_t c = Byte();
      if (raw) {
        // The byte 1 shares its slot with '?' in full nodes, by design: the model leaves it out.
        text.push_back(static_cast<char>(c <= 1 ? 2 : c));
      } else {
        text.push_back(kAlphabet[c % (sizeof kAlphabet - 1)]);
      }
    }
    return text;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

struct Collector {
  int stopAfter;
  int seen;
};

BYTE Callback(HTreeQuery* query) {
  auto* collector = static_cast<Collector*>(query->pUserData);
  char key[256];
  for (int level = 0; level <= query->nCurLevel; ++level) {
    if (!HTreeGetCurrentKey(query, level, key)) abort();
    if (std::strlen(key) > 255) abort();
  }
  HTreeGetCurrentValue(query);
  return ++collector->seen < collector->stopAfter;
}

const int32_t kTypes[] = {HT_KEY_INT8, HT_KEY_UINT8, HT_KEY_INT16, HT_KEY_UINT16, HT_KEY_INT32,
                          HT_KEY_UINT32, HT_KEY_INT64, HT_KEY_DECIMAL, HT_KEY_TEXT, HT_KEY_TEXT};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  HTSysConfig config = {in.Byte() % 8, 600000, in.Byte() % 8, 0};
  HTSysInit(&config);
  arbor::detail::HTPoolSystem& pool = arbor::detail::ThePool();

  HTreeDesc desc = {};
  desc.nLevels = 1 + in.Byte() % 3;
  for (int i = 0; i < desc.nLevels; ++i) desc.nKeyType[i] = kTypes[in.Byte() % (sizeof kTypes / sizeof kTypes[0])];
  HTreeInfo* tree = HTreeCreate(&desc);
  if (!tree) abort();
  const int levels = desc.nLevels;
  // What a one-level text tree holds, by stored text.
  const bool modelled = levels == 1 && desc.nKeyType[0] == HT_KEY_TEXT;
  std::map<std::string, HTValue> model;
  bool dry = false;  // the pool may refuse blocks

  for (int step = 0; step < 64 && !in.Empty(); ++step) {
    uint8_t op = in.Byte();
    std::vector<std::string> texts;
    std::vector<const char*> path;
    for (int i = 0; i < levels; ++i) texts.push_back(in.Text());
    for (const std::string& text : texts) path.push_back(text.c_str());
    // The model's key: the bytes 255 and 254 are stored as the wildcards they code.
    std::string stored = texts[0];
    for (char& c : stored) {
      if (c == '\xff') c = '%';
      if (c == '\xfe') c = '?';
    }
    switch (op % 10) {
      case 0:
      case 1: {
        HTValue value = 1 + in.Byte();
        BYTE added = HTreeAddKey(tree, path.data(), value);
        if (modelled && texts[0].size() <= 255 && !texts[0].empty() && added != (model.count(stored) == 0 ? 1 : 0)) {
          // Only running dry may refuse a new key.
          if (added || !dry) abort();
        }
        if (modelled && added && !texts[0].empty()) model[stored] = value;
        break;
      }
      case 2: {
        HTValue removed = HTreeRemoveKey(tree, path.data());
        if (modelled && !texts[0].empty() && texts[0].size() <= 255) {
          auto found = model.find(stored);
          if (removed != (found == model.end() ? 0 : found->second)) abort();
          if (found != model.end()) model.erase(found);
        }
        break;
      }
      case 3: {
        HTValue value = HTreeGetKeyValue(tree, path.data());
        if (modelled && !texts[0].empty() && texts[0].size() <= 255) {
          auto found = model.find(stored);
          if (value != (found == model.end() ? 0 : found->second)) abort();
        }
        break;
      }
      case 4:
      case 5: {
        HTreeQuery query;
        std::memset(&query, 0, sizeof query);
        query.pTree = tree;
        query.bLimit = 1;
        query.nMaxResult = in.Byte() % 16;
        for (int i = 0; i < levels; ++i) {
          query.nMode[i] = in.Byte() % 5;
          query.bAscending[i] = in.Byte() % 3;
          query.pszKey[i] = path[i];
        }
        Collector collector = {1 + in.Byte() % 8, 0};
        query.pfnCallback = Callback;
        query.pUserData = &collector;
        HTreeSelect(&query);
        if (query.nResultCount > 16) abort();
        break;
      }
      case 6: {
        BYTE order[HT_MAX_LEVELS];
        for (int i = 0; i < levels; ++i) order[i] = in.Byte() % 2;
        HTreeNode* nodes[HT_MAX_LEVELS] = {};
        HTValue removed = (op & 0x10) ? HTreeRemoveHead(tree, order) : HTreeRemoveTail(tree, order);
        if (modelled && removed != 0) {
          bool known = false;
          for (auto it = model.begin(); it != model.end(); ++it) {
            const char* key[] = {it->first.c_str()};
            if (it->second == removed && HTreeGetKeyValue(tree, key) == 0) {
              model.erase(it);
              known = true;
              break;
            }
          }
          if (!known) abort();
        }
        if (HTreeGetHeadPosition(tree, order, nodes)) {
          char key[256];
          HTreeGetNodeKey(tree, nodes[0], key);
          HTreeGetNodeValue(tree, nodes[levels - 1]);
        }
        break;
      }
      case 7:
        HTreeCompact(tree);
        HTSysCheck();
        break;
      case 8:
        // Let the pool run dry for a while, or fill again.
        dry = (op & 0x10) == 0;
        pool.SetHeapLimit(dry ? pool.Counters().nHeapBytes + in.Byte() : -1);
        break;
      case 9:
        if ((op & 0xf0) == 0) {
          HTreeRemoveAll(tree, nullptr, nullptr);
          model.clear();
        } else {
          const char* const match[HT_MAX_LEVELS] = {path[0], levels > 1 ? path[1] : nullptr,
                                                    levels > 2 ? path[2] : nullptr};
          HTreeGetMatchValue(tree, match);
        }
        break;
    }
    if (modelled) {
      // The only key the model does not hold is the empty key, kept on the root.
      int32_t extra = HTreeGetCount(tree) - static_cast<int32_t>(model.size());
      if (extra != 0 && extra != 1) abort();
    }
  }
  pool.SetHeapLimit(-1);
  HTreeDrop(tree, nullptr, nullptr);
  HTSysDestroy();
  if (pool.Counters().nHeapBytes != 0) abort();
  return 0;
}
