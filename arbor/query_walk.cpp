#include "arbor/query_walk.h"

#include <cstring>
#include <new>

#include "arbor/key_normalise.h"
#include "arbor/key_trie.h"
#include "arbor/level_entry.h"
#include "arbor/trie_node.h"
#include "arbor/wildcard_match.h"

namespace arbor::detail {

namespace {

// Remembers, for the '%' nodes that lead further, the text positions from which matching reached
// no stored key (each one, and "this one and every later one"), so that stored keys with several
// '%' do not send the match down the same barren branch again and again (each '%' may take any
// run, so the branches repeat combinatorially).
// Exact for every such node of a run: a hash table on the stack holds the first kInlineSlots / 2
// nodes and a table twice as large is taken from the heap whenever it is half full. Should the
// heap refuse, further nodes are matched without memory (the answers stay right, only slower).
class BarrenMemo {
 public:
  BarrenMemo() = default;
  ~BarrenMemo() {
    if (slots_ != inline_) delete[] slots_;
  }
  BarrenMemo(const BarrenMemo&) = delete;
  BarrenMemo& operator=(const BarrenMemo&) = delete;

  // Matching the text from `offset` below the node reaches no stored key.
  bool Has(const HTreeNode* node, int offset) const {
    if (used_ == 0) return false;
    const Slot& slot = slots_[Find(slots_, capacity_, node)];
    if (slot.node != node) return false;
    return HasFrom(slot, offset) || ((slot.barren[offset >> 6] >> (offset & 63)) & 1);
  }
  // Nor does matching from any later position.
  bool HasFrom(const HTreeNode* node, int offset) const {
    if (used_ == 0) return false;
    const Slot& slot = slots_[Find(slots_, capacity_, node)];
    return slot.node == node && HasFrom(slot, offset);
  }
  void Put(const HTreeNode* node, int offset) {
    Slot* slot = SlotOf(node);
    if (slot) slot->barren[offset >> 6] |= uint64_t{1} << (offset & 63);
  }
  void PutFrom(const HTreeNode* node, int offset) {
    Slot* slot = SlotOf(node);
    if (slot && (slot->barrenFrom == 0 || offset + 1 < slot->barrenFrom))
      slot->barrenFrom = static_cast<uint16_t>(offset + 1);
  }

 private:
  struct Slot {
    const HTreeNode* node;
    uint16_t barrenFrom;  // 1 + the first position of a barren suffix of positions; 0: none
    uint64_t barren[(HT_MAX_KEY_LEN + 1) / 64];
  };
  static constexpr size_t kInlineSlots = 256;  // a power of two

  static bool HasFrom(const Slot& slot, int offset) {
    return slot.barrenFrom != 0 && offset >= slot.barrenFrom - 1;
  }

  // The node's slot, made when missing; null when the table is full and cannot grow.
  Slot* SlotOf(const HTreeNode* node) {
    if (used_ == 0 && slots_ == inline_) std::memset(inline_, 0, sizeof inline_);
    size_t at = Find(slots_, capacity_, node);
    if (slots_[at].node != node) {
      if (2 * (used_ + 1) > capacity_) {
        if (!Grow()) return nullptr;
        at = Find(slots_, capacity_, node);
      }
      slots_[at].node = node;
      ++used_;
    }
    return &slots_[at];
  }

  // The node's slot or the empty one where it would go (open addressing, linear probing).
  static size_t Find(const Slot* slots, size_t capacity, const HTreeNode* node) {
    uint64_t hash = (static_cast<uint64_t>(reinterpret_cast<uintptr_t>(node)) >> 3) * 0x9E3779B97F4A7C15ull;
    size_t at = static_cast<size_t>(hash >> 32) & (capacity - 1);
    while (slots[at].node != nullptr && slots[at].node != node) at = (at + 1) & (capacity - 1);
    return at;
  }

  bool Grow() {
    size_t capacity = capacity_ * 2;
    Slot* slots = new (std::nothrow) Slot[capacity];
    if (!slots) return false;
    std::memset(slots, 0, capacity * sizeof(Slot));
    for (size_t i = 0; i < capacity_; ++i) {
      if (slots_[i].node) slots[Find(slots, capacity, slots_[i].node)] = slots_[i];
    }
    if (slots_ != inline_) delete[] slots_;
    slots_ = slots;
    capacity_ = capacity;
    return true;
  }

  Slot inline_[kInlineSlots];
  Slot* slots_ = inline_;
  size_t capacity_ = kInlineSlots;
  size_t used_ = 0;
};

class QueryRun {
 public:
  explicit QueryRun(HTreeQuery* query) : q_(query), tree_(query->pTree) {}

  // Reads and checks the record; false refuses the query.
  bool Prepare() {
    levels_ = tree_->nLevels;
    if (levels_ < 1 || levels_ > HT_MAX_LEVELS) return false;
    multi_ = levels_ > 1;
    for (int level = 0; level < levels_; ++level) {
      mode_[level] = q_->nMode[level];
      ascending_[level] = q_->bAscending[level];
      text_[level] = "";
      length_[level] = 0;
      if (mode_[level] < HT_SELECT_EXACT || mode_[level] > HT_SELECT_PATTERN) continue;
      const char* text = q_->pszKey[level];
      if (!text) return false;
      size_t length = BoundedLength(text, HT_MAX_KEY_LEN);
      if (length > HT_MAX_KEY_LEN) return false;
      if (mode_[level] == HT_SELECT_EXACT) {
        if (!NormaliseKey(text, tree_->nKeyType[level], exact_[level])) return false;
        text = exact_[level];
        length = std::strlen(text);
      }
      text_[level] = text;
      length_[level] = static_cast<int>(length);
    }
    limit_ = q_->bLimit == 1;
    maxResult_ = q_->nMaxResult;
    callback_ = q_->pfnCallback;
    altVisit_ = q_->nAltVisit != 0;
    altCallback_ = q_->pfnAltVisit;
    if (altVisit_ && !altCallback_) return false;
    sign_ = q_->bSign;
    return true;
  }

  bool Run() {
    SetLevel(0);
    count_ = 0;
    q_->nResultCount = 0;
    if (!multi_) return SelectOnTrie(static_cast<HTKeyTrie*>(tree_->pRoot));
    const HTLevelEntry* root = static_cast<const HTLevelEntry*>(tree_->pRoot);
    if (root->trie == 0) return true;
    return SelectOnTrie(Trie(root->trie));
  }

 private:
  void SetLevel(int level) {
    level_ = level;
    q_->nCurLevel = level;
  }
  void SetSign(uint8_t sign) {
    sign_ = sign;
    q_->bSign = sign;
  }
  int32_t KeyType() const { return tree_->nKeyType[level_]; }

  bool SelectOnTrie(const HTKeyTrie* trie) {
    const HTreeNode* root = trie->root ? Node(trie->root) : nullptr;
    switch (mode_[level_]) {
      case HT_SELECT_ALL:
        return root ? Walk(root, ascending_[level_], false) : true;
      case HT_SELECT_EXACT: {
        const HTreeNode* node = TrieFindNode(trie, text_[level_]);
        return (node && node->value != 0) ? Visit(node) : true;
      }
      case HT_SELECT_MATCH: {
        if (!root) return true;
        if (length_[level_] == 0) {
          BlockRef any = Child(root, kAnyRun);
          return (any != 0 && Node(any)->value != 0) ? Visit(Node(any)) : true;
        }
        return Match(root, 0, false);
      }
      case HT_SELECT_PATTERN:
        return root ? SelectPattern(trie) : true;
      default:
        return true;
    }
  }

  // A stored key of the current level: a result, or the way into the next level.
  bool Visit(const HTreeNode* node) {
    ++visits_;
    HTreeNode* mutableNode = const_cast<HTreeNode*>(node);
    if (!multi_) {
      q_->pCurNode[level_] = mutableNode;
      return Emit();
    }
    const HTLevelEntry* entry = Entry(EntryRef(node->value));
    if (entry->trie == 0) {
      if (entry->value == 0) return true;
      q_->pCurNode[level_] = mutableNode;
      return Emit();
    }
    if (level_ + 1 >= levels_) return true;  // deeper than the tree: nothing stored there
    q_->pCurNode[level_] = mutableNode;
    SetLevel(level_ + 1);
    if (!SelectOnTrie(Trie(entry->trie))) return false;  // the level stays where it stopped
    SetLevel(level_ - 1);
    return true;
  }

  bool Emit() {
    if (altVisit_) return altCallback_(q_) != 0;
    if (limit_ && maxResult_ <= 0) return false;
    ++count_;
    q_->nResultCount = count_;
    if (callback_ && callback_(q_) == 0) return false;
    if (limit_ && count_ >= maxResult_) return false;
    return true;
  }

  bool Accepts(const HTreeNode* node, bool pattern) {
    if (!pattern) return true;
    char key[HT_MAX_KEY_LEN + 1];
    KeyText(node, key);
    return PatternAccepts(text_[level_], key);
  }

  // One child of a walk: a key before the longer keys it begins (ascending) or after them.
  bool Step(const HTreeNode* child, uint8_t base, uint8_t order, bool pattern) {
    if (order != 0) {
      if (child->value != 0 && Accepts(child, pattern) && !Visit(child)) return false;
      return Walk(child, base, pattern);
    }
    if (!Walk(child, base, pattern)) return false;
    if (child->value != 0 && Accepts(child, pattern) && !Visit(child)) return false;
    return true;
  }

  bool Walk(const HTreeNode* node, uint8_t base, bool pattern) {
    bool numeric = IsNumericKeyType(KeyType());
    if (numeric && node->depth == 0) {
      // Only the signed branches of a numeric level hold keys; negatives come first ascending.
      BlockRef plus = Child(node, '+');
      BlockRef minus = Child(node, '-');
      BlockRef first = base == 0 ? plus : minus;
      BlockRef second = base == 0 ? minus : plus;
      uint8_t firstSign = base == 0 ? 1 : 0;
      if (first != 0) {
        SetSign(firstSign);
        if (!Step(Node(first), base, base, pattern)) return false;
      }
      if (second != 0) {
        SetSign(static_cast<uint8_t>(1 - firstSign));
        if (!Step(Node(second), base, base, pattern)) return false;
      }
      return true;
    }
    uint8_t order = base;
    // Below '-' a larger magnitude is a smaller number.
    if (numeric && sign_ == 0) order = order == 0 ? 1 : 0;
    const BlockRef* slots = Slots(node);
    int count = SlotCount(node->arrayKind);
    if (order == 1) {
      for (int i = 0; i < count; ++i) {
        if (slots[i] != 0 && !Step(Node(slots[i]), base, order, pattern)) return false;
      }
    } else {
      for (int i = count - 1; i >= 0; --i) {
        if (slots[i] != 0 && !Step(Node(slots[i]), base, order, pattern)) return false;
      }
    }
    return true;
  }

  bool SelectPattern(const HTKeyTrie* trie) {
    const char* pattern = text_[level_];
    size_t prefix = std::strcspn(pattern, "%?");
    if (prefix == 0) return Walk(Node(trie->root), ascending_[level_], true);
    char head[HT_MAX_KEY_LEN + 1];
    std::memcpy(head, pattern, prefix);
    head[prefix] = '\0';
    const HTreeNode* node = TrieFindNode(trie, head);
    if (!node) return true;
    if (node->value != 0 && PatternAccepts(pattern, head) && !Visit(node)) return false;
    return Walk(node, ascending_[level_], true);
  }

  // Stored keys (with wildcards) below `node` that match the text of the level from `offset` to
  // its end, which is not empty.
  bool Match(const HTreeNode* node, int offset, bool remember) {
    if (!remember) return MatchSteps(node, offset);
    if (barren_.Has(node, offset)) return true;
    uint64_t before = visits_;
    bool result = MatchSteps(node, offset);
    // Matching only reads, so a run from here that visited nothing will visit nothing again.
    if (result && visits_ == before) barren_.Put(node, offset);
    return result;
  }

  bool MatchSteps(const HTreeNode* node, int offset) {
    // The three children this node offers, looked up once.
    BlockRef literal = 0;
    BlockRef one = 0;
    BlockRef run = 0;
    if (node->arrayKind != kNoArray) {
      literal = Child(node, CodeChar(text_[level_][offset]));
      one = Child(node, kAnyOne);
      run = Child(node, kAnyRun);
    }
    // Descending tries the literal character first, ascending the '%' first.
    if (ascending_[level_] == 0) {
      return MatchLiteral(literal, offset) && MatchOne(one, offset) && MatchRun(run, offset);
    }
    return MatchRun(run, offset) && MatchOne(one, offset) && MatchLiteral(literal, offset);
  }

  bool MatchLiteral(BlockRef childRef, int offset) {
    if (childRef == 0) return true;
    const HTreeNode* child = Node(childRef);
    if (offset + 1 < length_[level_]) return Match(child, offset + 1, false);
    if (child->value != 0 && !Visit(child)) return false;
    // A key ending in a single '%' also matches the empty rest.
    BlockRef anyRef = child->arrayKind != kNoArray ? Child(child, kAnyRun) : 0;
    if (anyRef != 0 && Node(anyRef)->value != 0 && !Visit(Node(anyRef))) return false;
    return true;
  }

  bool MatchOne(BlockRef childRef, int offset) {
    if (childRef == 0) return true;
    const HTreeNode* child = Node(childRef);
    if (offset + 1 < length_[level_]) return Match(child, offset + 1, false);
    return child->value != 0 ? Visit(child) : true;
  }

  bool MatchRun(BlockRef anyRef, int offset) {
    if (anyRef == 0) return true;
    const HTreeNode* any = Node(anyRef);
    if (any->childCount > 0 && !barren_.HasFrom(any, offset)) {
      // The '%' takes nothing, then one character more each time.
      uint64_t before = visits_;
      for (int from = offset; from < length_[level_]; ++from) {
        if (!Match(any, from, true)) return false;
      }
      if (visits_ == before) barren_.PutFrom(any, offset);
    }
    return any->value != 0 ? Visit(any) : true;
  }

  HTreeQuery* q_;
  const HTreeInfo* tree_;
  int levels_ = 0;
  bool multi_ = false;
  int level_ = 0;
  int32_t count_ = 0;
  int32_t mode_[HT_MAX_LEVELS];
  uint8_t ascending_[HT_MAX_LEVELS];
  const char* text_[HT_MAX_LEVELS];
  int length_[HT_MAX_LEVELS];
  char exact_[HT_MAX_LEVELS][HT_MAX_KEY_LEN + 1];
  bool limit_ = false;
  int32_t maxResult_ = 0;
  HTreeCallback callback_ = nullptr;
  bool altVisit_ = false;
  HTreeCallback altCallback_ = nullptr;
  uint8_t sign_ = 0;
  uint64_t visits_ = 0;
  BarrenMemo barren_;
};

}  // namespace

int32_t RunQuery(HTreeQuery* query) {
  if (!query || !query->pTree || !query->pTree->pRoot) return HT_QUERY_REFUSED;
  QueryRun run(query);
  if (!run.Prepare()) return HT_QUERY_REFUSED;
  return run.Run() ? 1 : 0;
}

HTValue NodeValue(const HTreeInfo* tree, const HTreeNode* node) {
  if (!tree || !node || node->value == 0) return 0;
  if (tree->nLevels <= 1) return static_cast<HTValue>(node->value);
  return static_cast<HTValue>(Entry(EntryRef(node->value))->value);
}

}  // namespace arbor::detail
