#include "arbor/query_walk.h"

#include <cstring>

#include "arbor/key_normalise.h"
#include "arbor/key_trie.h"
#include "arbor/level_entry.h"
#include "arbor/trie_node.h"
#include "arbor/wildcard_match.h"

namespace arbor::detail {

namespace {

// Remembers, for the '%' nodes that lead further, the text positions from which matching reached
// no stored key, so that stored keys with several '%' do not send the match down the same barren
// branch again and again (each '%' may take any run, so the branches repeat combinatorially).
// Exact for the first kNodes such nodes of a run; further ones are matched without memory.
class BarrenMemo {
 public:
  // The node's index, or -1 when the memo is full.
  int IndexOf(const HTreeNode* node) {
    for (int i = 0; i < used_; ++i) {
      if (nodes_[i] == node) return i;
    }
    if (used_ == kNodes) return -1;
    if (used_ == 0) std::memset(barren_, 0, sizeof barren_);
    nodes_[used_] = node;
    return used_++;
  }
  bool Has(int index, int offset) const { return (barren_[index][offset >> 6] >> (offset & 63)) & 1; }
  void Put(int index, int offset) { barren_[index][offset >> 6] |= uint64_t{1} << (offset & 63); }

 private:
  static constexpr int kNodes = 128;
  int used_ = 0;
  const HTreeNode* nodes_[kNodes];
  uint64_t barren_[kNodes][(HT_MAX_KEY_LEN + 1) / 64];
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
    const HTLevelEntry* entry = Entry(node->value);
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
    int index = remember ? barren_.IndexOf(node) : -1;
    if (index < 0) return MatchSteps(node, offset);
    if (barren_.Has(index, offset)) return true;
    unsigned before = visits_;
    bool result = MatchSteps(node, offset);
    // Matching only reads, so a run from here that visited nothing will visit nothing again.
    if (result && visits_ == before) barren_.Put(index, offset);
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
    if (any->childCount > 0) {
      // The '%' takes nothing, then one character more each time.
      for (int from = offset; from < length_[level_]; ++from) {
        if (!Match(any, from, true)) return false;
      }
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
  unsigned visits_ = 0;
  BarrenMemo barren_;
};

}  // namespace

int32_t RunQuery(HTreeQuery* query) {
  if (!query || !query->pTree || !query->pTree->pRoot) return 0;
  QueryRun run(query);
  if (!run.Prepare()) return 0;
  return run.Run() ? 1 : 0;
}

HTValue NodeValue(const HTreeInfo* tree, const HTreeNode* node) {
  if (!tree || !node || node->value == 0) return 0;
  if (tree->nLevels <= 1) return static_cast<HTValue>(node->value);
  return static_cast<HTValue>(Entry(node->value)->value);
}

}  // namespace arbor::detail
